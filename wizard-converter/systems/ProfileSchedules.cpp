/*
 * Writes hourly profiles as three layers of commands: day schedules, the week schedules that name
 * them, and an annual schedule that assigns a week to each date period. The writers work from the
 * bottom up, because each layer needs the final names of the one below; names are passed by
 * reference and read back after the call. Registries in the file's context, shared by all
 * schedules of a conversion, let a command be skipped when a match is already there. Values are
 * checked before the first command, so a refused schedule leaves no stray days or weeks behind.
 */
#include "wizard-converter/systems/ProfileSchedules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/model/ProfileSeasons.h"
#include "wizard-converter/model/SystemSchedules.h"

namespace {

// Indexed by day type, the same order in which values and week entries are stored; the constants
// below must keep step with it.
const char* const kDayLabels[kDayTypes] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Hol", "HDD", "CDD"};
constexpr int kMonday = 0, kFriday = 4, kSaturday = 5, kSunday = 6, kHoliday = 7, kHeatingDesign = 8,
              kCoolingDesign = 9;
constexpr int kValueDecimals = 4;

// Both a nonzero check flag and a key of two non-negative numbers are needed. Otherwise the
// registry is neither searched nor added to, and the command is written every time.
bool UseRegistry(int duplicateCheck, int keyType, int keyIndex) {
    return duplicateCheck != 0 && keyType >= 0 && keyIndex >= 0;
}

using DayValues = float[kHoursPerDay];

// Compares exactly, with no tolerance: days that differ only in the last bit are written as two
// schedules, even if both print the same at four decimals.
bool SameDay(const DayValues& a, const DayValues& b) { return std::equal(a, a + kHoursPerDay, b); }

// The profile's own numbers may be sums of database values; anything that
// is not a finite number would reach the file as "nan" or "inf".
bool AllFinite(const float* values, std::size_t count) {
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// Covers every week and day the schedule owns, including those no period refers to, since the
// writer outputs all of them.
bool AllFinite(const CQzVexlSchedule& schedule) {
    for (const auto& week : schedule.m_Weeks)
        for (const auto& day : week->m_Days)
            if (!AllFinite(day->m_fValues, kHoursPerDay)) return false;
    return true;
}

}  // namespace

void ReportInvalidScheduleValues(const CVexlOutputFile& file, const std::string& name) {
    ReportConversionMessage(
        file, plat::Format("ERROR:  Schedule '%s' holds a value that is not a number and was not written.", name.c_str()));
}

// Only reports; the periods have already been adjusted by the time the schedule gets here.
void ReportCutSchedulePeriods(const CVexlOutputFile& file, const std::string& name) {
    ReportConversionMessage(file, plat::Format("Warning:  Schedule '%s' needs more date periods than a schedule holds; its "
                                         "last period was extended to 12/31.",
                                         name.c_str()));
}

void ReportYearEndExtended(const CVexlOutputFile& file, const std::string& name) {
    ReportConversionMessage(file, plat::Format("Warning:  The wizard dates of schedule '%s' do not end the year on 12/31; "
                                         "its last period was extended to 12/31.",
                                         name.c_str()));
}

// The dash wins over the number. For profile "Office" with letter "S" and label "WD" the name is
// "Office S- WD" with a dash, "Office S2 WD" for number 2 of several, and "Office WD" for a single
// season. The caller gets the name back with its affixes.
int WriteDaySchedule(const ProfileWeekNaming& naming, const char* label, const float* values, float scale,
                     std::string& name, CVexlOutputFile& file) {
    const char* profile = naming.profileName ? naming.profileName->c_str() : "";
    const char* letterText = naming.letter ? naming.letter : "";
    if (naming.dash && *naming.dash)
        name = plat::Format("%s %s%s %s", profile, letterText, naming.dash, label);
    else if (naming.several)
        name = plat::Format("%s %s%d %s", profile, letterText, naming.number, label);
    else
        name = plat::Format("%s %s", profile, label);
    ApplyComponentNamePrefixSuffix(name, naming.affixes, 1, 1);

    // Scaling goes into a copy, leaving the profile unchanged, and comes before the finite check,
    // so a product that overflows is caught too.
    float scaled[kHoursPerDay];
    for (int h = 0; h < kHoursPerDay; ++h) scaled[h] = values[h] * scale;
    return WriteDayScheduleCommand(name, naming.type, scaled, file, naming.duplicateCheck, naming.keyType,
                                   naming.keyIndex);
}

// Returns 0 only for values that are not finite. A day found in the registry counts as success,
// because the week can refer to it by name just as well.
int WriteDayScheduleCommand(std::string& name, const char* type, const float* values, CVexlOutputFile& file,
                            int duplicateCheck, int keyType, int keyIndex) {
    // Comes before the registry so that a refused day is never registered and later matched by
    // another schedule.
    if (!AllFinite(values, kHoursPerDay)) {
        ReportInvalidScheduleValues(file, name);
        return 0;
    }
    if (UseRegistry(duplicateCheck, keyType, keyIndex) &&
        file.Context().registries.daySchedules.FindOrAdd(name, keyType, keyIndex, {values, std::size_t(kHoursPerDay)}))
        return 1;
    VexlCommand day(file, "DAY-SCHEDULE-QZ", name);
    day.Symbol("TYPE", type);
    day.NumberList("VALUES", values, kHoursPerDay, 1, kValueDecimals);
    return 1;
}

// Expects the ten day names in their final form: they are part of what the registry is given to
// compare, and they are written as the references to the day schedules.
void WriteWeekScheduleCommand(std::string& name, const char* type, const std::string (&dayNames)[kDayTypes],
                              CVexlOutputFile& file, int duplicateCheck, int keyType, int keyIndex) {
    if (UseRegistry(duplicateCheck, keyType, keyIndex) &&
        file.Context().registries.weekSchedules.FindOrAdd(name, keyType, keyIndex, type, dayNames, kDayTypes))
        return;
    VexlCommand week(file, "WEEK-SCHEDULE-QZ", name);
    week.Symbol("TYPE", type);
    const std::vector<std::string> list(std::begin(dayNames), std::end(dayNames));
    week.StringList("DAY-SCHEDULES", list, kDayTypes, 2);
}

// Writes as few day schedules as the equal days allow, then the week over them. If the weekdays
// match, Saturday equals Sunday, the holiday differs and both design days equal Monday, three are
// written: "WD", "WE" and "Hol". Returns 0 when a day was refused, and the week is then left out.
int WriteProfileWeek(const float (&values)[kDayTypes][kHoursPerDay], std::string& weekName,
                     const ProfileWeekNaming& naming, CVexlOutputFile& file) {
    auto same = [&values](int a, int b) { return SameDay(values[a], values[b]); };
    auto sameAs = [&](int reference, std::initializer_list<int> days) {
        return std::all_of(days.begin(), days.end(), [&](int d) { return same(d, reference); });
    };

    std::string names[kDayTypes];
    bool written = true;
    // One day schedule from the values of day type `from`, used by `days`.
    auto day = [&](int from, const char* label, std::initializer_list<int> days) {
        std::string name;
        // The call stands before the && so that the remaining days are still tried and reported
        // after one has failed; once false, the flag stays false.
        written = WriteDaySchedule(naming, label, values[from], 1.0f, name, file) != 0 && written;
        for (int d : days) names[d] = name;
    };

    // Tested first because a week of ten equal days needs a single schedule, which the groupings
    // below would split in two.
    if (sameAs(kMonday, {1, 2, 3, 4, 5, 6, 7, 8, 9})) {
        day(kMonday, "All", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    } else {
        const bool weekdays = sameAs(kMonday, {1, 2, 3, 4});
        if (weekdays) {
            day(kMonday, "WD", {0, 1, 2, 3, 4});
        } else {
            for (int d = kMonday; d <= kFriday; ++d) day(d, kDayLabels[d], {d});
        }
        // Sunday must equal Saturday for any sharing here. If only the holiday matches Saturday,
        // all three days are written separately.
        if (same(kSunday, kSaturday) && same(kHoliday, kSaturday)) {
            day(kSaturday, "WEH", {kSaturday, kSunday, kHoliday});
        } else if (same(kSunday, kSaturday)) {
            day(kSaturday, "WE", {kSaturday, kSunday});
            day(kHoliday, "Hol", {kHoliday});
        } else {
            for (int d = kSaturday; d <= kHoliday; ++d) day(d, kDayLabels[d], {d});
        }
        // Design days borrow Monday's schedule only when it stands for all weekdays. With
        // differing weekdays they get their own, even if their values equal Monday's.
        if (weekdays && same(kHeatingDesign, kMonday) && same(kCoolingDesign, kMonday)) {
            names[kHeatingDesign] = names[kCoolingDesign] = names[kMonday];
        } else if (same(kCoolingDesign, kHeatingDesign)) {
            day(kHeatingDesign, "DD", {kHeatingDesign, kCoolingDesign});
        } else {
            day(kHeatingDesign, "HDD", {kHeatingDesign});
            day(kCoolingDesign, "CDD", {kCoolingDesign});
        }
    }
    // Done before the week is registered or written, and also when a day failed, so the caller's
    // name carries the affixes either way.
    ApplyComponentNamePrefixSuffix(weekName, naming.affixes, 1, 1);
    if (!written) return 0;

    WriteWeekScheduleCommand(weekName, naming.type, names, file, naming.duplicateCheck, naming.keyType,
                             naming.keyIndex);
    return 1;
}

// The three arrays run in parallel and must each hold at least as many entries as there are
// periods: entry k is the week in force up to the end month and day k.
void WriteProfileAnnualSchedule(const std::string& name, const char* type, const std::string* weekNames,
                                const int* endMonths, const int* endDays, int periods, int duplicateCheck, int keyType,
                                int keyIndex, CVexlOutputFile& file) {
    // The registry takes a name it can change, so it works on a copy; the command keeps the name
    // the caller passed.
    std::string registered = name;
    if (UseRegistry(duplicateCheck, keyType, keyIndex) &&
        file.Context().registries.annualSchedules.FindOrAdd(registered, keyType, keyIndex, type,
                                                            {weekNames, std::size_t(periods)},
                                                            {endMonths, std::size_t(periods)},
                                                            {endDays, std::size_t(periods)}, periods))
        return;
    VexlCommand annual(file, "SCHEDULE-QZ", name);
    annual.Symbol("TYPE", type);
    annual.IntList("MONTH", endMonths, periods);
    annual.IntList("DAY", endDays, periods);
    const std::vector<std::string> list(weekNames, weekNames + periods);
    annual.StringList("WEEK-SCHEDULES", list, periods, 0);
}

// Checks everything first, then writes one week for each season in use and finally the annual
// schedule. The schedule name goes out as it stands, so its affixes must already be on it; day and
// week names get theirs on the way down.
void WriteSchedule(const CSeasonalHourlyProfiles& profile, const CWizHourlyProfileSeasons& seasons,
                   const CNamePrefixSuffix* affixes, const char* type, CVexlOutputFile& file) {
    // An added season follows the regular ones: with 2 regular and 1 added there are 3, and index
    // 2 is the added one, named with "S-" instead of "S3".
    const int numSeasons = std::clamp(seasons.m_iNumSeasons + seasons.m_iNumAddedSeasons, 0, kProfileSeasons);
    const int periods = std::clamp(seasons.m_iNumPeriods, 0, kMaxSeasonPeriods);
    if (periods == 0) return;
    for (int k = 0; k < periods; ++k) {
        // A period of no season would name a week that is never written.
        if (seasons.m_iSeason[k] < 0 || seasons.m_iSeason[k] >= numSeasons) {
            ReportInvalidScheduleValues(file, profile.m_strScheduleName);
            return;
        }
    }
    // Reads the seasons as one contiguous run from the first value, so a bad number in a season no
    // period uses also stops the schedule.
    if (!AllFinite(&profile.m_fValues[0][0][0], std::size_t(numSeasons) * kDayTypes * kHoursPerDay)) {
        ReportInvalidScheduleValues(file, profile.m_strScheduleName);
        return;
    }
    // Reported only after the checks, so a refused schedule does not also warn about its periods.
    if (seasons.m_bPeriodsCut) ReportCutSchedulePeriods(file, profile.m_strScheduleName);

    std::string weekNames[kProfileSeasons];
    for (int s = 0; s < numSeasons; ++s) {
        // A season without a period would give a week nothing refers to. Its name stays empty and
        // is not read below.
        if (std::find(seasons.m_iSeason, seasons.m_iSeason + periods, s) == seasons.m_iSeason + periods) continue;
        const bool added = s == seasons.m_iNumSeasons;
        const ProfileWeekNaming naming{affixes,
                                       &profile.m_strName,
                                       type,
                                       "S",
                                       added ? "-" : "",
                                       numSeasons > 1,
                                       s + 1,
                                       profile.m_iDuplicateCheck,
                                       profile.m_iSetType,
                                       profile.m_iIndex};
        std::string& week = weekNames[s];
        if (numSeasons < 2)
            week = profile.m_strName + " Wk";
        else if (added)
            week = profile.m_strName + " S- Wk";
        else
            week = plat::Format("%s S%d Wk", profile.m_strName.c_str(), s + 1);
        if (!WriteProfileWeek(profile.m_fValues[s], week, naming, file)) return;
    }

    // Seasons repeat over the year: with periods in seasons 0, 1, 0 the list is the first week,
    // the second, and the first again.
    std::string periodWeeks[kMaxSeasonPeriods];
    for (int k = 0; k < periods; ++k) periodWeeks[k] = weekNames[seasons.m_iSeason[k]];
    WriteProfileAnnualSchedule(profile.m_strScheduleName, type, periodWeeks, seasons.m_iEndMonth, seasons.m_iEndDay,
                               periods, profile.m_iDuplicateCheck, profile.m_iSetType, profile.m_iIndex, file);
}

// Writes each named profile of the set at most once, with the schedule type and seasons its set
// type and position call for. Repeated calls are harmless, because the written flags live in the
// profile set itself.
void WriteSchedules(CWizHourlyProfiles& profiles, CVexlOutputFile& file, const CNamePrefixSuffix* affixes) {
    const int setType = profiles.m_iSetType;
    // This range also guards the lookup below: the table has one entry per set type in order, so a
    // new set type needs both changed.
    if (setType < kBuildingEnduseProfiles || setType > kHotWaterOrPrimaryLoopProfiles) return;
    // The profiles each set type can hold.
    static const int kProfileCounts[] = {6, 5, 4, 4, 2, 3, 3};
    const int count = kProfileCounts[setType];
    for (int p = 0; p < count; ++p) {
        const CSeasonalHourlyProfiles& profile = profiles.m_Profiles[p];
        if (profile.m_strScheduleName.empty() || profiles.m_iWritten[p]) continue;
        // Remote refrigeration is written as an exterior profile.
        if (setType == kExteriorEnduseProfiles && p == 1) continue;
        const char* type = "FRACTION";
        const CWizHourlyProfileSeasons* seasons = &profiles.m_Seasons;
        // Position decides the type: the first profile carries flags, the fourth fractions or a
        // design value, and the others are plain on/off.
        if (setType == kSystemOperationProfiles) {
            type = p == 0 ? "ON/OFF/FLAG" : p == 3 ? "FRAC/DESIGN" : "ON/OFF";
        } else if (setType == kSystemInfiltrationProfiles) {
            type = p == 0 ? "MULTIPLIER" : "FRACTION";
        } else if (setType == kThermostatProfiles) {
            // Cooling and heating setpoints follow seasons of their own; further thermostat
            // profiles keep the general ones.
            type = "TEMPERATURE";
            if (p == 0) seasons = &profiles.m_CoolingSeasons;
            if (p == 1) seasons = &profiles.m_HeatingSeasons;
        } else if (setType == kHotWaterOrPrimaryLoopProfiles && p >= 1) {
            type = "ON/OFF/TEMP";
        }
        WriteSchedule(profile, *seasons, affixes, type, file);
        // Set even if the schedule was refused, so its error is reported once and not on every
        // later call.
        profiles.m_iWritten[p] = 1;
    }
}

// Returns 0 with nothing written when the weighted profile cannot be built. A result of 1 tells
// that it was built, while invalid values are still reported by WriteSchedule.
int WriteCombinedProfileSchedule(const CNamePrefixSuffix* affixes, const char* namePrefix, const char* name,
                                 std::string& scheduleName, const CWizHourlyProfileSeasons& seasons,
                                 const float* weights, const CSeasonalHourlyProfiles* const* profiles,
                                 CVexlOutputFile& file) {
    // A profile is 4 KB; the conversion's stack has other uses.
    auto combined = std::make_unique<CSeasonalHourlyProfiles>();
    if (!combined->BuildWeightedProfile(namePrefix, name, scheduleName, weights, profiles)) return 0;
    // The combined profile is registered under the key of the first source profile, so that entry
    // must not be null.
    combined->m_iDuplicateCheck = profiles[0]->m_iDuplicateCheck;
    combined->m_iSetType = profiles[0]->m_iSetType;
    combined->m_iIndex = profiles[0]->m_iIndex;
    // Put on here because WriteSchedule leaves the schedule name alone. The finished name is then
    // handed back for the caller to refer to.
    ApplyComponentNamePrefixSuffix(combined->m_strScheduleName, affixes, 1, 1);
    scheduleName = combined->m_strScheduleName;
    WriteSchedule(*combined, seasons, affixes, "FRACTION", file);
    return 1;
}

// Writes a schedule whose days and weeks are already built, under the names they hold, with no
// affixes added. One without a name, type or period, or with a period that has no week, is skipped
// without a message.
void WriteSchedule(CVexlOutputFile& file, const CQzVexlSchedule& schedule) {
    if (schedule.m_strName.empty() || schedule.m_strType.empty() || schedule.m_iNumPeriods < 1) return;
    for (int k = 0; k < schedule.m_iNumPeriods; ++k) {
        if (!schedule.m_pWeeks[k]) return;
    }
    // Checked first, so that no command of the schedule is left half written.
    if (!AllFinite(schedule)) {
        ReportInvalidScheduleValues(file, schedule.m_strName);
        return;
    }
    if (schedule.m_bYearEndExtended) ReportYearEndExtended(file, schedule.m_strName);
    const int check = schedule.m_iDuplicateCheck, keyType = schedule.m_iType, keyIndex = schedule.m_iIndex;
    // Keyed by object, to turn the pointers of weeks and periods into the names actually written.
    // The maps outlive the loop over the weeks, so a week can also use a day written under an
    // earlier week.
    std::map<const CQzVexlDaySched*, std::string> dayNames;
    std::map<const CQzVexlWeekSched*, std::string> weekNames;
    for (const auto& week : schedule.m_Weeks) {
        for (const auto& day : week->m_Days) {
            std::string name = day->m_strName;
            // The result can be ignored: all values were found finite above, the only thing this
            // call refuses.
            WriteDayScheduleCommand(name, day->m_strType.c_str(), day->m_fValues, file, check, keyType, keyIndex);
            dayNames[day.get()] = name;
        }
        std::string names[kDayTypes];
        // A day type without a day schedule becomes an empty entry, which keeps the later ones in
        // their places.
        for (int d = 0; d < kDayTypes; ++d) names[d] = week->m_pDays[d] ? dayNames[week->m_pDays[d]] : std::string();
        std::string name = week->m_strName;
        WriteWeekScheduleCommand(name, week->m_strType.c_str(), names, file, check, keyType, keyIndex);
        weekNames[week.get()] = name;
    }
    std::string periodWeeks[kMaxSchedulePeriods];
    for (int k = 0; k < schedule.m_iNumPeriods; ++k) periodWeeks[k] = weekNames[schedule.m_pWeeks[k]];
    WriteProfileAnnualSchedule(schedule.m_strName, schedule.m_strType.c_str(), periodWeeks, schedule.m_iEndMonth,
                               schedule.m_iEndDay, schedule.m_iNumPeriods, check, keyType, keyIndex, file);
}

// Periods here name their week directly instead of going through seasons. With weeks 0, 2, 0 the
// count is 3, week 1 is skipped as unused, and the weeks written are "Wk1" and "Wk3".
void WriteSchedule(CVexlOutputFile& file, const CWizExteriorEnduseHourlyProfile& profile,
                   const CNamePrefixSuffix* affixes) {
    const int periods = std::clamp(profile.m_iNumPeriods, 0, kMaxExteriorPeriods);
    if (periods == 0 || profile.m_strScheduleName.empty()) return;
    // Affixes go on a copy, as the profile is const, and before the checks, so that messages show
    // the name as it would appear in the file.
    std::string annualName = profile.m_strScheduleName;
    ApplyComponentNamePrefixSuffix(annualName, affixes, 1, 1);
    bool used[kMaxExteriorPeriods] = {};
    int weeks = 0;
    for (int p = 0; p < periods; ++p) {
        const int week = profile.m_iWeek[p];
        // The week number indexes the arrays below, so it is checked before its first use, and one
        // bad period drops the whole schedule.
        if (week < 0 || week >= kMaxExteriorPeriods) {
            ReportInvalidScheduleValues(file, annualName);
            return;
        }
        used[week] = true;
        weeks = std::max(weeks, week + 1);
    }
    for (int w = 0; w < weeks; ++w) {
        // Only weeks in use are checked; leftover values in an unused week do not stop the
        // schedule, as that week is never written.
        if (used[w] && !AllFinite(&profile.m_fValues[w][0][0], std::size_t(kDayTypes) * kHoursPerDay)) {
            ReportInvalidScheduleValues(file, annualName);
            return;
        }
    }

    if (profile.m_bPeriodsCut) ReportCutSchedulePeriods(file, annualName);

    const std::string& name = profile.m_strName;
    std::string weekNames[kMaxExteriorPeriods];
    for (int w = 0; w < weeks; ++w) {
        if (!used[w]) continue;
        const ProfileWeekNaming naming{affixes,
                                       &name,
                                       "FRACTION",
                                       "W",
                                       "",
                                       weeks > 1,
                                       w + 1,
                                       profile.m_iDuplicateCheck,
                                       profile.m_iType,
                                       profile.m_iIndex};
        // Numbers follow the week's position, not how many were written, and match those in the
        // day names, such as "W3" for "Wk3".
        weekNames[w] = weeks < 2 ? name + " Wk" : plat::Format("%s Wk%d", name.c_str(), w + 1);
        if (!WriteProfileWeek(profile.m_fValues[w], weekNames[w], naming, file)) return;
    }
    std::string periodWeeks[kMaxExteriorPeriods];
    for (int p = 0; p < periods; ++p) periodWeeks[p] = weekNames[profile.m_iWeek[p]];
    WriteProfileAnnualSchedule(annualName, "FRACTION", periodWeeks, profile.m_iEndMonth, profile.m_iEndDay, periods,
                               profile.m_iDuplicateCheck, profile.m_iType, profile.m_iIndex, file);
}
