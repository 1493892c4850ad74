/*
 * Works out the demand savings of a run and fills the result fields that show them.
 * CompareDemandSavings takes one of two paths: it averages the run's hourly savings over fixed
 * periods, or it scales normalized demand values read from a reference load shape by the annual
 * savings. The hourly path needs the savings arrays filled beforehand, the reference path the
 * annual totals. Both paths leave their figures in the state, from which the result fields are
 * formatted at the end.
 */
#include "loadshape/core/DemandSavings.h"

#include <algorithm>
#include <ctime>

#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/ReferenceFiles.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape-contract/HourlyFile.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// Average of the nine hours F + j + 24 i (i, j = 0..2) of each series.
void NinePeriodHours(ProcessorState& state, int first,
                     std::initializer_list<std::pair<const HourArray*, double*>> sums) {
    // Cleared before the range check, so that a refused first hour leaves zeros and not the
    // figures of an earlier run.
    for (auto& [series, sum] : sums) *sum = 0;
    // The last hour read is first + 50, two hours and two days after the first, and it must still
    // lie within the year.
    if (first < 1 || first + 2 + 48 > kHours) {
        // A zero first hour was reported when the settings were read.
        if (first != 0)
            WriteLogMessage(state, plat::Format("Demand period first hour %d is outside 1..%d", first, kHours - 50),
                            true);
        return;
    }
    // For a first hour of 100 the hours are 100 to 102, 124 to 126 and 148 to 150, and their sum
    // is divided by 9.
    for (auto& [series, sum] : sums) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) *sum += (*series)[first + j + 24 * i];
        *sum /= 9;
    }
}

std::string Fixed5(double value) { return FixedNumberFormat(value, 5); }

}  // namespace

// Takes the digits between the first \"-w\" and the next dash: \"base-w07-run\" gives 7. The
// result is 0 when a tag, a closing dash or a plain number is lacking, and callers treat 0 as out
// of range.
int ClimateZoneOf(const std::string& baseHourlyFile) {
    const std::string name = NamePart(baseHourlyFile);
    const size_t tag = name.find("-w");
    if (tag == std::string::npos) return 0;
    const size_t end = name.find('-', tag + 2);
    if (end == std::string::npos) return 0;
    const std::string digits = name.substr(tag + 2, end - tag - 2);
    // The limit of six digits keeps the conversion within an int, so stoi cannot throw.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

// When the file cannot be loaded, both outputs keep the values the caller gave them, so callers
// must set them first.
void ReadReferenceDemand(ProcessorState& state, const std::string& stem, double& first, double& second) {
    std::string text;
    switch (LoadReferenceText(stem, text)) {
        case ReferenceStatus::Missing:
            WriteLogMessage(state, "Can't find the Referenced LoadShape hourly File (CSV or ZIP): " + stem, true);
            return;
        case ReferenceStatus::Unreadable:
            WriteLogMessage(state, "ERROR reading the referenced loadshape file, can't open the file: " + stem + ".csv",
                            true);
            return;
        case ReferenceStatus::Loaded:
            break;
    }
    std::vector<std::string> lines = SplitLines(text);
    std::string line;
    bool found = false;
    // The search ends at the first line that contains the tag, wherever in the line it stands.
    for (const std::string& l : lines) {
        line = l;
        if (l.find(lsc::keys::kDemandTag) != std::string::npos) {
            found = true;
            break;
        }
    }
    if (!found)
        WriteLogMessage(state,
                        std::string("ERROR reading the referenced loadshape file, did not find demand tag (\"") +
                            std::string(lsc::keys::kDemandTag) + "\")",
                        true);
    auto fields = plat::Split(line, ',');
    // A field beyond the end of the line is handled as empty text. When the text does not parse,
    // the output becomes -999 and the problem is reported.
    auto value = [&](size_t index, const char* what, double& out) {
        std::string field = index < fields.size() ? fields[index] : std::string();
        if (!ParseNumberText(field, out)) {
            out = -999;
            WriteLogMessage(state, std::string("ERROR translating the ") + what + " normalized demand value: " + field,
                            true);
        }
    };
    value(1, "T05", first);
    value(2, "T08", second);
}

// Needs the savings arrays and annual totals of the current calculation, so it has to run after
// them.
void CompareDemandSavings(ProcessorState& state) {
    FormResults& r = state.results;
    // Of these fields, the three summer kWh fields are filled only on the hourly path with a valid
    // zone; otherwise they keep \"na\". The rest are overwritten at the end.
    for (std::string* field :
         {&r.ledT05RawDem, &r.ledT05EUDem, &r.ledT08RawDem, &r.ledT08ProcDem, &r.ledT08EUDem, &r.ledSumRawDem,
          &r.ledSumProcDem, &r.ledSumEUDem, &r.ledSummerkWh, &r.ledSummerInter, &r.ledSummerEUkWh})
        *field = "na";
    const CurvatoSettings& s = state.settings;

    // The hourly path is used when this run writes its own shape or demand is not synchronised;
    // otherwise the reference shape supplies the demand.
    if (state.WriteHourlyShape || !s.opt_SynchDemand) {
        const int zone = ClimateZoneOf(state.inputs.edBaseHourly);
        if (zone < 1 || zone > kClimateZones) {
            WriteLogMessage(state,
                            DateTimeText(std::time(nullptr)) + state.inputs.edImpactID +
                                ",Tresk Demand Savings not accessible (CZ out-of-range)",
                            false);
        } else {
            // The first hours are looked up by climate zone, which is why the zone is checked
            // before any of the period averages are formed.
            NinePeriodHours(state, state.T05FirstDemandHour[zone],
                            {{&state.RawSavings, &state.T05RawDemand}, {&state.EndUseSavings, &state.T05EUDemand}});
            NinePeriodHours(state, state.T08FirstDemandHour[zone],
                            {{&state.HourlySavings, &state.T08ProcDemand},
                             {&state.RawSavings, &state.T08RawDemand},
                             {&state.EndUseSavings, &state.T08EUDemand}});

            state.SummerRawDemand = state.SummerProcDemand = state.SummerEUDemand = 0;
            // Clamping keeps the hour index inside the arrays. When the start lies after the end,
            // no hour is counted and the sums stay 0.
            const int firstDay = std::max(s.dem_start_day, 1), lastDay = std::min(s.dem_end_day, kDays);
            const int firstHour = std::max(s.dem_start_hour, 1), lastHour = std::min(s.dem_end_hour, kHoursPerDay);
            int count = 0;
            for (int d = firstDay; d <= lastDay; ++d)
                for (int t = firstHour; t <= lastHour; ++t) {
                    // Hours count from 1 through the year: day 2, hour 1 is (2 - 1) * 24 + 1 = 25.
                    const int h = (d - 1) * kHoursPerDay + t;
                    state.SummerRawDemand += state.RawSavings[h];
                    state.SummerProcDemand += state.HourlySavings[h];
                    state.SummerEUDemand += state.EndUseSavings[h];
                    ++count;
                }
            // The kWh fields must be set here, while the variables still hold sums; the division
            // below turns the same variables into averages.
            r.ledSummerkWh = FixedNumberFormat(state.SummerRawDemand, 1);
            r.ledSummerInter = FixedNumberFormat(state.SummerRawDemand - state.SummerEUDemand, 1);
            r.ledSummerEUkWh = FixedNumberFormat(state.SummerEUDemand, 1);
            // Guards against dividing by zero when the period is empty.
            if (count > 0) {
                state.SummerRawDemand /= count;
                state.SummerProcDemand /= count;
                state.SummerEUDemand /= count;
            }
        }
        // The log line is written on the hourly path only, and also when the zone was out of
        // range.
        if (state.inputs.cbLogDemandComparison) {
            std::string line = DateTimeText(std::time(nullptr)) + "," + state.inputs.edImpactID;
            for (auto [label, value] : {std::pair{"T05 Raw Demand", state.T05RawDemand},
                                        {"T05 EU Demand", state.T05EUDemand},
                                        {"T08 Raw Demand", state.T08RawDemand},
                                        {"T08 Proc Demand", state.T08ProcDemand},
                                        {"T08 EU Demand", state.T08EUDemand},
                                        {"Summer Raw Demand", state.SummerRawDemand},
                                        {"Summer Proc Demand", state.SummerProcDemand},
                                        {"Summer EU Demand", state.SummerEUDemand}})
                line += std::string(",") + label + "," + Fixed5(value);
            WriteDemandCompareLog(state, line);
        }
    } else {
        const std::string shape = state.inputs.edDataRootDir + state.inputs.edLoadShapeID;
        // The zeros stay in place when the reference file cannot be loaded, and the scaled demands
        // then come out as 0.
        double r1 = 0, r2 = 0;
        ReadReferenceDemand(state, lsc::HourlyStem(shape), r1, r2);
        // The value -999 marks the figures that this path does not work out.
        state.T08RawDemand = state.T05RawDemand = state.T05EUDemand = -999;
        // The reference values are demand per 1000 units of annual savings: a value of 0.2 with
        // annual savings of 5000 gives 0.2 / 1000 * 5000 = 1.
        state.SummerProcDemand = r1 / 1000 * state.AnnualkWhSavings;
        state.T08ProcDemand = state.AnnualkWhSavings * r2 / 1000;
        // The end-use shape has a file of its own and is scaled by the end-use annual savings, not
        // by the whole-building total.
        if (state.DirectEU) {
            double e1 = 0, e2 = 0;
            ReadReferenceDemand(state, lsc::HourlyStem(shape, lsc::ShapeKind::EndUse), e1, e2);
            state.SummerEUDemand = e1 / 1000 * state.EUAnnualkWhSavings;
            state.T08EUDemand = state.EUAnnualkWhSavings * e2 / 1000;
        } else {
            state.SummerEUDemand = state.SummerRawDemand;
            state.T08EUDemand = state.T08RawDemand;
        }
    }

    // Runs after both paths, so these eight fields end up with a number in place of \"na\".
    r.ledT05RawDem = Fixed5(state.T05RawDemand);
    r.ledT05EUDem = Fixed5(state.T05EUDemand);
    r.ledT08RawDem = Fixed5(state.T08RawDemand);
    r.ledT08ProcDem = Fixed5(state.T08ProcDemand);
    r.ledT08EUDem = Fixed5(state.T08EUDemand);
    r.ledSumRawDem = Fixed5(state.SummerRawDemand);
    r.ledSumProcDem = Fixed5(state.SummerProcDemand);
    r.ledSumEUDem = Fixed5(state.SummerEUDemand);
}

}  // namespace curvato
