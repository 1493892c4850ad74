#include "wizard-converter/systems/TemperatureSchedules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/model/ProfileScheduleWriters.h"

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
                const std::function<void()>& dayKeywords) {
    annualName = NameComponent(file, "SCHEDULE-QZ", annualName);
    names.day = NameComponent(file, "DAY-SCHEDULE-QZ", names.day);
    names.week = NameComponent(file, "WEEK-SCHEDULE-QZ", names.week);
    WriteComponentHeader(file, "DAY-SCHEDULE-QZ", names.day.c_str());
    WriteSymbolKeyword(file, "TYPE", type, nullptr);
    dayKeywords();
    WriteCommandTerminator(file);

    const std::vector<std::string> day{names.day}, week{names.week};
    WriteComponentHeader(file, "WEEK-SCHEDULE-QZ", names.week.c_str());
    WriteSymbolKeyword(file, "TYPE", type, nullptr);
    WriteCStringListKeyword(file, "DAY-SCHEDULES", day, 1, 0, nullptr, nullptr);
    WriteCommandTerminator(file);

    const float month = 12.0f, lastDay = 31.0f;
    WriteComponentHeader(file, "SCHEDULE-QZ", annualName.c_str());
    WriteSymbolKeyword(file, "TYPE", type, nullptr);
    WriteNumericListKeyword(file, "MONTH", &month, 1, 0, -1, kNoListDefault, nullptr);
    WriteNumericListKeyword(file, "DAY", &lastDay, 1, 0, -1, kNoListDefault, nullptr);
    WriteCStringListKeyword(file, "WEEK-SCHEDULES", week, 1, 0, nullptr, nullptr);
    WriteCommandTerminator(file);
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
    WriteChain(file, names, annualName, "RESET-TEMP", [&] {
        WriteNumericKeyword(file, "SUPPLY-LO", supplyLow, nullptr);
        WriteNumericKeyword(file, "SUPPLY-HI", supplyHigh, nullptr);
        WriteNumericKeyword(file, "OUTSIDE-LO", outsideLow, nullptr);
        WriteNumericKeyword(file, "OUTSIDE-HI", outsideHigh, nullptr);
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
               [&] { WriteNumericListKeyword(file, "VALUES", &temperature, 1, 0, 1, kNoListDefault, nullptr); });
}
