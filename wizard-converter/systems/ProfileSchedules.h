#pragma once
#include <string>

#include "wizard-converter/model/HourlyProfiles.h"

class CNamePrefixSuffix;
class CQzVexlSchedule;
class CVexlOutputFile;
class CWizExteriorEnduseHourlyProfile;
class CWizHourlyProfileSeasons;

// Every hourly profile reaches the input file as one annual schedule naming
// week schedules, each naming a day schedule per day type. Day types with
// equal values share one day schedule under a group label; the registries may
// put an equal schedule written earlier in place of one.

// How the day schedules and the week of one week of a profile are named and
// registered.
struct ProfileWeekNaming {
    const CNamePrefixSuffix* affixes;
    const std::string* profileName;
    const char* type;  // the TYPE value
    const char* letter;
    const char* dash;
    int several;
    int number;
    int duplicateCheck, keyType, keyIndex;
};

// One day schedule: named "<profile> <label>", "<profile> <letter><number>
// <label>" (several seasons or weeks) or "<profile> <letter><dash> <label>"
// (a dash text), with the affixes; the values times scale. Registry keys are
// used when duplicateCheck is on and both keys are 0 or more. name receives
// the name to reference (the registered one on reuse). 1; 0, writing nothing
// and reporting, when a scaled value is not a finite number.
int WriteDaySchedule(const ProfileWeekNaming& naming, const char* label, const float* values, float scale,
                     std::string& name, CVexlOutputFile& file);

// The DAY-SCHEDULE-QZ command of 24 values under name, unless the day
// registry (used when duplicateCheck is on and both keys are 0 or more) finds
// an equal one, whose name then replaces name. 1; 0, writing nothing and
// reporting, when a value is not a finite number.
int WriteDayScheduleCommand(std::string& name, const char* type, const float* values, CVexlOutputFile& file,
                            int duplicateCheck, int keyType, int keyIndex);
// The WEEK-SCHEDULE-QZ command naming ten day schedules, unless the week
// registry finds an equal one (its name then replaces name).
void WriteWeekScheduleCommand(std::string& name, const char* type, const std::string (&dayNames)[kDayTypes],
                              CVexlOutputFile& file, int duplicateCheck, int keyType, int keyIndex);

// The day schedules of one week of values (equal day types share one) and
// the week itself; weekName comes in unaffixed and receives the name to
// reference. 0 when a day could not be written (the week is then not either).
int WriteProfileWeek(const float (&values)[kDayTypes][kHoursPerDay], std::string& weekName,
                     const ProfileWeekNaming& naming, CVexlOutputFile& file);

// The SCHEDULE-QZ command of a profile (through the annual registry).
void WriteProfileAnnualSchedule(const std::string& name, const char* type, const std::string* weekNames,
                                const int* endMonths, const int* endDays, int periods, int duplicateCheck, int keyType,
                                int keyIndex, CVexlOutputFile& file);

// Reports a schedule whose values cannot be written.
void ReportInvalidScheduleValues(const CVexlOutputFile& file, const std::string& name);
// Reports a schedule whose date periods did not fit its list, the last one
// stretched to 31 December.
void ReportCutSchedulePeriods(const CVexlOutputFile& file, const std::string& name);
// Reports a schedule whose wizard dates did not run to 31 December, its last
// period stretched to it.
void ReportYearEndExtended(const CVexlOutputFile& file, const std::string& name);

// The day, week and annual schedules of one profile over a season list.
void WriteSchedule(const CSeasonalHourlyProfiles& profile, const CWizHourlyProfileSeasons& seasons,
                   const CNamePrefixSuffix* affixes, const char* type, CVexlOutputFile& file);

// Each loaded, not yet written profile of a set with its TYPE; sets the
// written flags.
void WriteSchedules(CWizHourlyProfiles& profiles, CVexlOutputFile& file, const CNamePrefixSuffix* affixes);

// The weighted sum of the null-terminated sources, keyed as the first one,
// named "<prefix> <name>" (or the name) with " Sch" and the affixes for its
// schedule, written with TYPE "FRACTION". 1; 0 with scheduleName emptied for
// an empty list.
int WriteCombinedProfileSchedule(const CNamePrefixSuffix* affixes, const char* namePrefix, const char* name,
                                 std::string& scheduleName, const CWizHourlyProfileSeasons& seasons,
                                 const float* weights, const CSeasonalHourlyProfiles* const* profiles,
                                 CVexlOutputFile& file);

// The day, week and annual schedules of a schedule built from the wizard
// schedules; nothing without a name, TYPE or period.
void WriteSchedule(CVexlOutputFile& file, const CQzVexlSchedule& schedule);

// One annual schedule of TYPE FRACTION of a whole-building load, a week per
// week block in use.
void WriteSchedule(CVexlOutputFile& file, const CWizExteriorEnduseHourlyProfile& profile,
                   const CNamePrefixSuffix* affixes);
