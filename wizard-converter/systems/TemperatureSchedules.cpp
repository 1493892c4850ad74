#include "wizard-converter/systems/TemperatureSchedules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/systems/ProfileSchedules.h"

namespace {

constexpr int kCutLength = 30;

struct ChainNames {
    std::string day, week;
};

// The day and week names from the annual name; then the annual name itself
// with the affixes.
ChainNames MakeChainNames(const CNamePrefixSuffix* affixes, std::string& annualName) {
    // Suffixes longer than 30 characters leave nothing of the name, never a
    // negative length.
    const auto keep = static_cast<std::size_t>(std::max(0, kCutLength - GetNameSuffixLength(affixes)));
    ChainNames names{annualName.substr(0, keep) + "-D", annualName.substr(0, keep) + "-W"};
    ApplyComponentNamePrefixSuffix(names.day, affixes, 0, 1);
    ApplyComponentNamePrefixSuffix(names.week, affixes, 0, 1);
    ApplyComponentNamePrefixSuffix(annualName, affixes, 0, 1);
    return names;
}

// Day (its keywords from dayKeywords), week and annual schedule of one TYPE.
// The three are named as they are written (the day and week names, cut to
// 30 characters, are alike for annual names alike in their first 30), and
// refer to each other, and the caller to the annual one, by the names written.
void WriteChain(CVexlOutputFile& file, ChainNames names, std::string& annualName, const char* type,
                const std::function<void(VexlCommand&)>& dayKeywords) {
    annualName = NameComponent(file, "SCHEDULE-QZ", annualName);
    names.day = NameComponent(file, "DAY-SCHEDULE-QZ", names.day);
    names.week = NameComponent(file, "WEEK-SCHEDULE-QZ", names.week);
    {
        VexlCommand daySchedule(file, "DAY-SCHEDULE-QZ", names.day);
        daySchedule.Symbol("TYPE", type);
        dayKeywords(daySchedule);
    }
    const std::vector<std::string> day{names.day}, week{names.week};
    {
        VexlCommand weekSchedule(file, "WEEK-SCHEDULE-QZ", names.week);
        weekSchedule.Symbol("TYPE", type);
        weekSchedule.StringList("DAY-SCHEDULES", day, 1, 0);
    }
    const float month = 12.0f, lastDay = 31.0f;
    VexlCommand annual(file, "SCHEDULE-QZ", annualName);
    annual.Symbol("TYPE", type);
    annual.NumberList("MONTH", &month, 1, 0, -1);
    annual.NumberList("DAY", &lastDay, 1, 0, -1);
    annual.StringList("WEEK-SCHEDULES", week, 1, 0);
}

}  // namespace

void WriteResetTempSchedule(CVexlOutputFile& file, const CNamePrefixSuffix* affixes, std::string& annualName,
                            float supplyLow, float supplyHigh, float outsideLow, float outsideHigh) {
    const ChainNames names = MakeChainNames(affixes, annualName);
    const float values[] = {supplyLow, supplyHigh, outsideLow, outsideHigh};
    if (!std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); })) {
        ReportInvalidScheduleValues(file, annualName);
        return;
    }
    WriteChain(file, names, annualName, "RESET-TEMP", [&](VexlCommand& day) {
        day.Number("SUPPLY-LO", supplyLow);
        day.Number("SUPPLY-HI", supplyHigh);
        day.Number("OUTSIDE-LO", outsideLow);
        day.Number("OUTSIDE-HI", outsideHigh);
    });
}

void WriteTemperatureSchedule(CVexlOutputFile& file, const CNamePrefixSuffix* affixes, std::string& annualName,
                              float temperature) {
    const ChainNames names = MakeChainNames(affixes, annualName);
    if (!std::isfinite(temperature)) {
        ReportInvalidScheduleValues(file, annualName);
        return;
    }
    WriteChain(file, names, annualName, "TEMPERATURE",
               [&](VexlCommand& day) { day.NumberList("VALUES", &temperature, 1, 0, 1); });
}
