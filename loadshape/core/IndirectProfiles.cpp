#include "loadshape/core/IndirectProfiles.h"

#include <algorithm>
#include <cmath>

#include "loadshape/core/NumberFormat.h"

namespace curvato {
namespace {

template <size_t N>
void WeightAround(const float* x, float* out, const HourlyWeights& w) {
    for (size_t h = 0; h < N; ++h) {
        double v = 0;
        for (int k = -2; k <= 2; ++k)
            v += static_cast<double>(w[k + 2]) * x[(h + N + k) % N];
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
        if (!ParseNumberText(cells[i], v))
            return false;
        parsed[i] = static_cast<float>(v);
    }
    weights = parsed;
    return true;
}

void ApplyHourlyWeights(HourlySeries& series, const HourlyWeights& weights) {
    HourlySeries unweighted = series;
    WeightAround<kYearHours>(unweighted.data(), series.data(), weights);
}

void ApplyHourlyWeightsToProfiles(DayTypeTable& table, const HourlyWeights& weights, int startRow) {
    for (int t = std::max(startRow, 1); t <= kDayTypeCount; ++t) {
        std::array<float, 24> unweighted = table[t - 1];
        WeightAround<24>(unweighted.data(), table[t - 1].data(), weights);
    }
}

bool IndirectRatioTest::Flags(double d, double i) const {
    if (!enabled || std::fabs(d) <= 0.001)
        return false;
    return std::max(std::fabs((d - i) / d), std::fabs(i / d)) > limit;
}

void CalcIndirectImpacts(DayTypeTable& profile, DayTypeTable& normalized, const DayCodes& assigned,
                         const HourlySeries& total, const HourlySeries& direct,
                         const ProfileOptions& options) {
    HourlySeries indirect;
    for (int h = 0; h < kYearHours; ++h) {
        double d = direct[h];
        double i = static_cast<double>(total[h]) - d;
        if (options.ratioTest.Flags(d, i))
            indirect[h] = h == 0 ? 0.0f : indirect[h - 1];
        else
            indirect[h] = static_cast<float>(i);
    }
    if (options.weightHourly)
        ApplyHourlyWeights(indirect, options.weights);

    for (auto& row : profile)
        row.fill(0.0f);
    for (auto& row : normalized)
        row.fill(0.0f);

    for (int t = 1; t <= kDayTypeCount; ++t) {
        auto& row = profile[t - 1];
        int count = 0;
        for (int d = 0; d < kYearDays; ++d) {
            if (assigned[d] != t)
                continue;
            ++count;
            for (int hr = 0; hr < 24; ++hr)
                row[hr] += indirect[d * 24 + hr];
        }
        if (count == 0)
            continue;
        double sum = 0, absSum = 0;
        for (float& v : row) {
            v /= static_cast<float>(count);
            sum += v;
            absSum += std::fabs(v);
        }
        auto& norm = normalized[t - 1];
        if (sum != 0 && absSum / std::fabs(sum) <= options.flatRatioLimit) {
            for (int hr = 0; hr < 24; ++hr)
                norm[hr] = static_cast<float>(row[hr] / sum);
        } else {
            norm.fill(static_cast<float>(1.0 / 24.0));
        }
    }
    // Weighted once over the finished table: every row gets the same smoothing.
    if (options.weightProfiles)
        ApplyHourlyWeightsToProfiles(normalized, options.weights, options.profileStartRow);
}

void ApplyDayTypeProfiles(HourlySeries& rawSavings, HourlySeries& hourlySavings,
                          const DayTypeTable& normalized, const DailyValues& dailyTotal,
                          const DailyValues& dailyDirect, const HourlySeries& total,
                          const HourlySeries& direct, const DayCodes& assigned) {
    for (int d = 0; d < kYearDays; ++d) {
        int t = assigned[d];
        for (int hr = 0; hr < 24; ++hr) {
            int h = d * 24 + hr;
            rawSavings[h] = total[h];
            if (t < 1 || t > kDayTypeCount)
                hourlySavings[h] = rawSavings[h];
            else
                hourlySavings[h] = static_cast<float>(
                    (static_cast<double>(dailyTotal[d]) - dailyDirect[d]) * normalized[t - 1][hr] +
                    direct[h]);
        }
    }
}

}  // namespace curvato
