#pragma once
#include <array>
#include <string>

#include "loadshape/core/DayRanking.h"

// Indirect savings profiles per day type, their spreading over the days, and
// the five-hour running weights.
namespace curvato {

using HourlyWeights = std::array<float, 5>;  // Hr-2 .. Hr+2

constexpr HourlyWeights kDefaultHourlyWeights = {0.0f, 0.25f, 0.5f, 0.25f, 0.0f};
// The texts the weight cells get back when they held no numbers.
const std::array<std::string, 5>& DefaultHourlyWeightTexts();

// False when any cell is not a number; the weights are then left alone.
bool ParseHourlyWeights(const std::array<std::string, 5>& cells, HourlyWeights& weights);

// Each new value from the unweighted series, hours taken around the year.
void ApplyHourlyWeights(HourArray& series, const HourlyWeights& weights);
// The same per row from startRow to 10, hours taken around the day.
void ApplyHourlyWeightsToProfiles(ProfileTable& table, const HourlyWeights& weights, int startRow);

// Flags a direct/indirect pair whose indirect part is implausibly large.
struct IndirectRatioTest {
    bool enabled = false;
    double limit = 2.0;
    bool Flags(double direct, double indirect) const;
};

struct ProfileOptions {
    IndirectRatioTest ratioTest;
    bool weightHourly = false;    // weight the hourly indirect series first
    bool weightProfiles = false;  // weight the normalized profiles
    int profileStartRow = 1;      // first normalized row that the weights touch
    HourlyWeights weights = kDefaultHourlyWeights;
    double flatRatioLimit = 2.5;  // set_LSratio
};

// Builds the average indirect profile of each day type and its normalized
// form. total and direct are the whole-building and end-use savings per hour.
void CalcIndirectImpacts(ProfileTable& profile, ProfileTable& normalized, const DayBytes& assigned,
                         const HourArray& total, const HourArray& direct, const ProfileOptions& options);

// Spreads each typed day's indirect savings by its day type's profile and
// adds back each hour's direct savings; untyped days keep the raw savings.
void ApplyDayTypeProfiles(HourArray& rawSavings, HourArray& hourlySavings, const ProfileTable& normalized,
                          const DailyValues& dailyTotal, const DailyValues& dailyDirect, const HourArray& total,
                          const HourArray& direct, const DayBytes& assigned);

}  // namespace curvato
