/*
 * Takes the indirect savings as total minus direct, averages them into a 24-hour profile per day
 * type, and spreads each day's indirect savings by that profile. CalcIndirectImpacts fills the
 * normalized table that ApplyDayTypeProfiles then reads, so it has to run first and with the same
 * day-type assignment. Both can be preceded or refined by five-hour weighting, which treats the
 * year or the day as a closed cycle.
 */
#include "loadshape/core/IndirectProfiles.h"

#include <algorithm>
#include <cmath>

#include "loadshape/core/NumberFormat.h"

namespace curvato {
namespace {

// x and out hold N values of a cycle (a year of hours or a day).
template <int N>
void WeightAround(const Array1<float, N>& x, Array1<float, N>& out, const HourlyWeights& w) {
    for (int h = 1; h <= N; ++h) {
        double v = 0;
        // Adding N before the remainder keeps the index positive: for N = 24, hour 1 and k = -2 it
        // is (0 - 2 + 24) % 24 + 1 = 23.
        for (int k = -2; k <= 2; ++k) v += static_cast<double>(w[k + 2]) * x[(h - 1 + k + N) % N + 1];
        out[h] = static_cast<float>(v);
    }
}

}  // namespace

const std::array<std::string, 5>& DefaultHourlyWeightTexts() {
    static const std::array<std::string, 5> texts = {"0.0", "0.25", "0.50", "0.25", "0.0"};
    return texts;
}

bool ParseHourlyWeights(const std::array<std::string, 5>& cells, HourlyWeights& weights) {
    HourlyWeights parsed;
    for (int i = 0; i < 5; ++i) {
        double v;
        if (!ParseNumberText(cells[i], v)) return false;
        parsed[i] = static_cast<float>(v);
    }
    weights = parsed;
    return true;
}

void ApplyHourlyWeights(HourArray& series, const HourlyWeights& weights) {
    // The copy is needed because each hour reads its neighbours' old values while the series is
    // overwritten.
    HourArray unweighted = series;
    WeightAround(unweighted, series, weights);
}

void ApplyHourlyWeightsToProfiles(ProfileTable& table, const HourlyWeights& weights, int startRow) {
    // A start row below 1 counts as 1; one above kDayTypes leaves the table alone.
    for (int t = std::max(startRow, 1); t <= kDayTypes; ++t) {
        auto unweighted = table[t];
        WeightAround(unweighted, table[t], weights);
    }
}

bool IndirectRatioTest::Flags(double d, double i) const {
    if (!enabled || std::fabs(d) <= 0.001) return false;
    // With the limit 2, d = 10 and i = 25 give 1.5 and 2.5, so the pair is flagged. Tiny direct
    // values were turned away above, as the ratios would explode.
    return std::max(std::fabs((d - i) / d), std::fabs(i / d)) > limit;
}

void CalcIndirectImpacts(ProfileTable& profile, ProfileTable& normalized, const DayBytes& assigned,
                         const HourArray& total, const HourArray& direct, const ProfileOptions& options) {
    HourArray indirect;
    for (int h = 1; h <= kHours; ++h) {
        double d = direct[h];
        double i = static_cast<double>(total[h]) - d;
        // A flagged hour repeats the hour before it, so a run of them carries the last accepted
        // value on; hour 1 has none before it and gets 0.
        if (options.ratioTest.Flags(d, i))
            indirect[h] = h == 1 ? 0.0f : indirect[h - 1];
        else
            indirect[h] = static_cast<float>(i);
    }
    if (options.weightHourly) ApplyHourlyWeights(indirect, options.weights);

    for (auto& row : profile) row.Fill(0.0f);
    for (auto& row : normalized) row.Fill(0.0f);

    for (int t = 1; t <= kDayTypes; ++t) {
        auto& row = profile[t];
        int count = 0;
        for (int d = 1; d <= kDays; ++d) {
            if (assigned[d] != t) continue;
            ++count;
            for (int hr = 1; hr <= kHoursPerDay; ++hr) row[hr] += indirect[(d - 1) * kHoursPerDay + hr];
        }
        // A day type without days keeps its zero rows and avoids a division by 0.
        if (count == 0) continue;
        double sum = 0, absSum = 0;
        for (float& v : row) {
            v /= static_cast<float>(count);
            sum += v;
            absSum += std::fabs(v);
        }
        auto& norm = normalized[t];
        // Hours of mixed sign make the sum small against the absolute sum: 2 against 6 gives 3,
        // above the default 2.5, so the flat profile is used. Either form adds up to 1 before
        // weighting.
        if (sum != 0 && absSum / std::fabs(sum) <= options.flatRatioLimit) {
            for (int hr = 1; hr <= kHoursPerDay; ++hr) norm[hr] = static_cast<float>(row[hr] / sum);
        } else {
            norm.Fill(static_cast<float>(1.0 / 24.0));
        }
    }
    // Weighted once over the finished table: every row gets the same smoothing.
    if (options.weightProfiles) ApplyHourlyWeightsToProfiles(normalized, options.weights, options.profileStartRow);
}

void ApplyDayTypeProfiles(HourArray& rawSavings, HourArray& hourlySavings, const ProfileTable& normalized,
                          const DailyValues& dailyTotal, const DailyValues& dailyDirect, const HourArray& total,
                          const HourArray& direct, const DayBytes& assigned) {
    for (int d = 1; d <= kDays; ++d) {
        int t = assigned[d];
        for (int hr = 1; hr <= kHoursPerDay; ++hr) {
            int h = (d - 1) * kHoursPerDay + hr;
            rawSavings[h] = total[h];
            // Example for a typed day: total 100, direct 40, share 0.05 and 2 direct in the hour
            // give 60 * 0.05 + 2 = 5.
            if (t < 1 || t > kDayTypes)
                hourlySavings[h] = rawSavings[h];
            else
                hourlySavings[h] = static_cast<float>(
                    (static_cast<double>(dailyTotal[d]) - dailyDirect[d]) * normalized[t][hr] + direct[h]);
        }
    }
}

}  // namespace curvato
