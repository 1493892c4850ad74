#pragma once
#include <memory>
#include <string>
#include <vector>

#include "outside/interfaces/NorvikRecords.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/model/WizardSchedules.h"

class CNamePrefixSuffix;
class CVexlOutputFile;
class CVexlShellInfo;
class CWizHourlyProfiles;

// Annual MULTIPLIER schedules of a shell's windows, one per facade direction,
// from the occupancy profile and the percentages of shades closed when
// occupied and unoccupied in each shade season. Month-days are month x 100 +
// day on a calendar without 29 February.

constexpr int kMaxShadeSeasons = 3;

class CQuickDaySchedule : public CObject {
public:
    ~CQuickDaySchedule() override;

    std::string m_strName;
    float m_fValues[kHoursPerDay] = {};
};

class CQuickWeekSchedule : public CObject {
public:
    ~CQuickWeekSchedule() override;

    std::string m_strName;
    int m_iProfileSeason = 0;
    int m_iPercentOccupied = 0;
    int m_iPercentUnoccupied = 0;
    std::string m_strDaySchedules[kDayTypes];  // Mon .. Sun, Hol, HDD, CDD
};

using CQuickDayScheduleArray = std::vector<std::unique_ptr<CQuickDaySchedule>>;
using CQuickWeekScheduleArray = std::vector<std::unique_ptr<CQuickWeekSchedule>>;

// The first day schedule whose values all lie within 0.001 of these; else a
// new one "WinShade Day <n>" with the affixes. Its index; -2 when it could not
// be added.
int FindOrAddQuickDaySchedule(CQuickDayScheduleArray& days, const CNamePrefixSuffix* affixes,
                              const float* values);
// The index of the week schedule with these keys; -1 after adding a new one
// (the last); -2 when it could not be added.
int FindOrAddQuickWeekSchedule(CQuickWeekScheduleArray& weeks, int profileSeason, int percentOccupied,
                               int percentUnoccupied);

// The day before; 100 for 101 and anything below.
int DayBeforeMonthDay(int monthDay);
// The day after; 1232 after 31 December; 0 for a month outside 1..12.
int DayAfterMonthDay(int month, int day);

// What the shell wizard gives the shade schedules.
struct WindowShadeInputs {
    int numSeasons = 0;
    int numDirections = 0;
    float visibleTransMultiplier = 0.0f;
    // Start and end of the second and third seasons (index 1, 2).
    int seasonStart[kMaxShadeSeasons] = {9999, 9999, 9999};
    int seasonEnd[kMaxShadeSeasons] = {9999, 9999, 9999};
    int percentOccupied[kMaxShadeSeasons][kFacetDirections] = {};
    int percentUnoccupied[kMaxShadeSeasons][kFacetDirections] = {};
};

// Reads the active shell's values. false when the schedules are not to be
// written; a season's missing dates are reported.
bool ReadWindowShadeInputs(WindowShadeInputs& inputs, const std::string& shellName, int appendMessages,
                           std::string& messageText);

// Writes the day, week and annual schedules and gives the annual schedule
// name of each direction. false, writing nothing, without a usable profile.
bool WriteWindowShadeSchedulesFrom(const WindowShadeInputs& inputs, const CNamePrefixSuffix* affixes,
                                   const CWizHourlyProfiles* profiles, int profileIndex, CVexlOutputFile& file,
                                   std::string (&namesByDirection)[kFacetDirections]);

// The shell's shade schedules in end-use detail mode: fills its schedule
// names by direction and sets its written flag.
void WriteWindowShadeSchedules(CVexlShellInfo& shell, const CWizHourlyProfiles* profiles, int profileIndex,
                               CVexlOutputFile& file);
