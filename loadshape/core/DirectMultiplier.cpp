/*
 * Scales each hour's direct savings so that, over a month or a sliding window, they take on the
 * size of the whole-building savings. Both methods pass the totals through unchanged as raw
 * savings and differ only in how they gather the sums behind the multiplier. Hours run from 1, so
 * slot 0 of the arrays is not touched.
 */
#include "loadshape/core/DirectMultiplier.h"

#include <algorithm>
#include <cmath>

namespace curvato {
namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double RoundToThousandths(double value) { return std::nearbyint(value * 1000.0) / 1000.0; }

// The window sums are kept in fixed point so that taking an hour out undoes
// exactly what adding it did: a window without direct savings sums to
// exactly zero however long the year's running sums have run.
using FixedSum = __int128;
constexpr double kFixedScale = 1099511627776.0;  // 2^40
// Bounds the sums: 1e15 times 2^40 is about 1.1e27, and 8760 such hours reach about 1e31, far
// below the 1.7e38 a signed 128-bit integer holds.
constexpr double kFixedLimit = 1e15;

FixedSum ToFixed(float value) {
    double v = std::clamp(static_cast<double>(value), -kFixedLimit, kFixedLimit);
    return static_cast<FixedSum>(std::nearbyint(v * kFixedScale));
}

double FromFixed(FixedSum value) { return static_cast<double>(value) / kFixedScale; }

}  // namespace

void DirectMultiplierMonthly(HourArray& rawSavings, HourArray& hourlySavings, const HourArray& total,
                             const HourArray& direct) {
    int first = 1;
    for (int m = 0; m < 12; ++m) {
        int end = first + kMonthDays[m] * kHoursPerDay;
        double directSum = 0, totalSum = 0;
        for (int h = first; h < end; ++h) {
            directSum += RoundToThousandths(direct[h]);
            totalSum += total[h];
        }
        // Totals of 8 over direct savings of 1 and 3 give 8 / 4 = 2, so the hours become 2 and 6.
        double multiplier = directSum != 0 ? totalSum / directSum : 1.0;
        for (int h = first; h < end; ++h) {
            rawSavings[h] = total[h];
            hourlySavings[h] = static_cast<float>(RoundToThousandths(direct[h]) * multiplier);
        }
        first = end;
    }
}

void DirectMultiplierWindow(HourArray& rawSavings, HourArray& hourlySavings, const HourArray& total,
                            const HourArray& direct, int halfWindow) {
    const int w = std::clamp(halfWindow, 0, (kHours - 1) / 2);
    // Wraps around the year: hour 0 becomes kHours and hour kHours + 1 becomes 1.
    auto at = [](int h) { return ((h - 1) % kHours + kHours) % kHours + 1; };
    FixedSum totalSum = 0, directSum = 0;
    for (int k = 1 - w; k <= 1 + w; ++k) {
        totalSum += ToFixed(total[at(k)]);
        directSum += ToFixed(direct[at(k)]);
    }
    for (int h = 1; h <= kHours; ++h) {
        if (h > 1) {
            // With w = 1 the step to hour 2 drops hour kHours and takes in hour 3. Hours already
            // written are read again here, so hourlySavings must not be the same array as direct
            // or total.
            int leaving = at(h - 1 - w), entering = at(h + w);
            totalSum += ToFixed(total[entering]) - ToFixed(total[leaving]);
            directSum += ToFixed(direct[entering]) - ToFixed(direct[leaving]);
        }
        double multiplier = directSum != 0 ? FromFixed(totalSum) / FromFixed(directSum) : 1.0;
        rawSavings[h] = total[h];
        hourlySavings[h] = static_cast<float>(direct[h] * multiplier);
    }
}

}  // namespace curvato
