#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "loadshape/core/ProcessorState.h"

// Ranking of the year's days and their grouping into day types.
namespace curvato {

using DailyValues = Array1<float, kDays>;
using RankList = Array1<std::int32_t, kDays>;  // day numbers 1..365

// Reorders the day numbers in order from the largest value to the smallest.
// Neighbour swaps on strictly smaller values only, so ties keep their order.
void RankDays(const DailyValues& values, RankList& order);

// The cells "Days" .. "Stop Date " of one day type definition row.
struct DayTypeDefinition {
    std::string days;
    std::string endUse;
    std::string percentFrom;
    std::string percentTo;
    std::string minDays;
    std::string rankType;
    std::string startDate;
    std::string stopDate;
};

struct RankingInputs {
    const DailyValues* energy1;
    const DailyValues* energy2;
    const DailyValues* peak1;
    const DailyValues* peak2;
    const RankList* energyRank1;
    const RankList* energyRank2;
    const RankList* peakRank1;
    const RankList* peakRank2;
};

using DayTypeRows = Array1<DayTypeDefinition, kDayTypes>;

using ProblemReport = std::function<void(const std::string& message)>;

// Gives each day the number (1..10) of the first definition row that takes
// it, 0 when none does. A ranked row whose band percentages are not numbers
// is reported and takes no day.
void AssignDayTypes(DayBytes& assigned, const DayBytes& reportDayType, const RankingInputs& inputs,
                    const DayTypeRows& rows, const std::string& endUse1Label, const std::string& endUse2Label,
                    const ProblemReport& report = {});

// Month and day of month of a day of the year (365-day year; 366 wraps to 1).
void DayToMonthDay(int dayOfYear, int& month, int& dayOfMonth);

// Day of the year (1..365) of a date text "m/d/yyyy", "m/d" or "yyyy-mm-dd";
// false when the text is no valid date.
bool DateTextToDayOfYear(const std::string& text, int& dayOfYear);

}  // namespace curvato
