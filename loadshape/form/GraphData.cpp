/*
 * Turns the processor's arrays into titled lines ready to draw, for hourly, monthly and day type
 * graphs. The functions only read the state and return fresh copies, so a graph must be built
 * again after a new calculation. Hours, days and day types count from 1 in the state, while the
 * vectors returned count from 0; most index arithmetic here converts between the two.
 */
#include "loadshape/form/GraphData.h"

#include "loadshape/core/DayRanking.h"
#include "platform/StringUtil.h"

namespace curvato::graphs {
namespace {

// A year of 365 days, as 1991 was; MonthlyAverages walks the days of the state with these lengths.
constexpr int kMonthDays[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[kMonths] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

Line Hourly(const char* title, const HourArray& values) {
    return {title, std::vector<double>(values.begin(), values.end())};
}

}  // namespace

HourlyGraph AnnualGraph(const ProcessorState& state, int annualOption) {
    switch (annualOption) {
        case 1:
            return {"Whole Building kW: Base and Measure Run (Raw Data)",
                    Hourly("Base Whole-Building kW", state.BaseTotal),
                    Hourly("Measure Whole-Building kW", state.MeasTotal)};
        case 2:
            return {"Measure End-Use kW: Base and Measure Run (Raw Data)",
                    Hourly("Base End-Use kW", state.BaseMeasureUse),
                    Hourly("Measure End-Use kW", state.MeasMeasureUse)};
        case 3: {
            Line interactive{"Direct Measure Impacts", {}};
            interactive.values.reserve(kHours);
            // Interactive impact is the whole-building saving less the direct one: a saving of 5
            // with an end use falling from 10 to 7 leaves 5 - 3 = 2.
            for (int h = 1; h <= kHours; ++h)
                interactive.values.push_back(state.HourlySavings[h] -
                                             (state.BaseMeasureUse[h] - state.MeasMeasureUse[h]));
            return {"Interactive Impacts (Smoothed data)", std::move(interactive), {}};
        }
        // Item 0 and an index outside 1 to 3 share this graph, the only one with date labels.
        default: {
            HourlyGraph graph{"Hourly Impacts: Raw and Smoothed data", Hourly("Raw hourly results", state.RawSavings),
                              Hourly("Processed hourly results", state.HourlySavings)};
            graph.dateLabels = true;
            return graph;
        }
    }
}

std::string HourDateLabel(int hour) {
    int month = 0, day = 0;
    // Hour 24 is still day 1 (23 / 24 + 1) and hour 25 opens day 2, giving "01/02".
    DayToMonthDay((hour - 1) / kHoursPerDay + 1, month, day);
    return plat::Format("%02d/%02d", month, day);
}

std::pair<int, int> WeekWindow(int week) {
    // Week 2 runs from hour 169 to 336. Week 53 runs from 8737 to 8904, past the 8760 hours of the
    // year, so the end is an axis limit and no safe array index.
    const int first = (week - 1) * kHoursPerWeek + 1;
    return {first, first + kHoursPerWeek - 1};
}

bool DayCodeIn(int code, int dayKind) {
    switch (dayKind) {
        case kWeekdays:
            return code >= 1 && code <= 5;
        case kWeekends:
            return code >= 6 && code <= 8;
        default:
            return true;
    }
}

std::array<Line, kMonths> MonthlyAverages(const ProcessorState& state, bool smoothed, int dayKind, int impactKind) {
    const HourArray& whole = smoothed ? state.HourlySavings : state.RawSavings;
    auto impact = [&](int h) {
        // The direct part comes from the same two arrays whether smoothed is set or not; the flag
        // changes only the indirect and total impacts.
        const double direct = state.BaseMeasureUse[h] - state.MeasMeasureUse[h];
        switch (impactKind) {
            case kDirectImpact:
                return direct;
            case kIndirectImpact:
                return whole[h] - direct;
            default:
                // The cast keeps the return type double in each branch, which the lambda's type
                // deduction requires.
                return static_cast<double>(whole[h]);
        }
    };
    std::array<Line, kMonths> months;
    int day = 1;
    for (int m = 0; m < kMonths; ++m) {
        std::vector<double> sums(kHoursPerDay, 0.0);
        int count = 0;
        for (int d = day; d < day + kMonthDays[m]; ++d) {
            if (!DayCodeIn(state.ReportDayType[d], dayKind)) continue;
            ++count;
            // Day 32, hour 1 reads hour 31 * 24 + 1 = 745 and adds to slot 0.
            for (int hr = 1; hr <= kHoursPerDay; ++hr) sums[hr - 1] += impact((d - 1) * kHoursPerDay + hr);
        }
        // Without a matching day the sums stay 0; dividing by a count of 0 would give NaN.
        if (count > 0)
            for (double& sum : sums) sum /= count;
        months[m] = {kMonthNames[m], std::move(sums)};
        day += kMonthDays[m];
    }
    return months;
}

std::vector<ProfileLine> DayTypeProfiles(const ProcessorState& state, bool normalized) {
    const ProfileTable& table = normalized ? state.NormDayTypeProfile : state.DayTypeProfile;
    std::vector<ProfileLine> lines;
    for (int n = 1; n <= kDayTypes; ++n) {
        // Skipped types leave gaps, so the line carries its number n: with types 1 and 4 defined,
        // the second element has dayType 4.
        if (state.inputs.LSIgrid[day_grid::DayTypeRow(n)][day_grid::kDaysColumn].empty()) continue;
        Line line{plat::Format("Day Type %d", n), {}};
        for (int hr = 1; hr <= kHoursPerDay; ++hr) line.values.push_back(table[n][hr]);
        lines.push_back({n, std::move(line)});
    }
    return lines;
}

}  // namespace curvato::graphs
