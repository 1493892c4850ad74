#pragma once
#include <string>

#include "wizard-converter/model/WizardSchedules.h"

// Whole-building loads (exterior lighting, remote refrigeration, hot water)
// shaped by one annual schedule each, normalised to a peak. Such a profile
// may vary by month as well as by season; a profile loaded twice holds both
// loads weighted by their peaks.

constexpr int kMaxExteriorPeriods = 31;
constexpr int kMonths = 12;
constexpr int kMonthDaySlots = 31;
// Day types the daily shape sums cover: Monday .. Sunday and holiday.
constexpr int kCalendarDayTypes = 8;
constexpr int kHolidayDayType = 7;

// The analysis year: a day type 0-7 for each day of each month, -1 where none
// was given.
struct AnalysisYearCalendar {
    int m_iYear = 0;
    int m_iDayType[kMonths][kMonthDaySlots];
    AnalysisYearCalendar();
};

// Weekdays of MainWiz AnalysisYear and its ticked holidays. 0, leaving the
// calendar without day types, for a year outside 1900..2050.
int BuildAnalysisYearCalendar(AnalysisYearCalendar& calendar);
// Day type 7 on the holidays ticked in checked (element i for holiday i; only
// the known holidays are asked, however many elements there are).
void MarkHolidays(AnalysisYearCalendar& calendar, const int* checked, int count);

// The sums of the 24 values x 0.01 of the day shapes Monday .. Sunday and
// holiday of the ShapeWiz object named at element season of the property;
// sums untouched when it names none.
void SumDailyShapes(float (&sums)[kCalendarDayTypes], int shapePropertyId, int season);

// Monthly factors from monthly energy: each month's energy over the sum of
// its days' shape sums (by the season of the day's period and the calendar's
// day type), relative to the largest. largestPeak receives the largest
// month peak (0 when no month has shapes).
struct MonthlyEnergyInputs {
    const float* energy;  // 12
    const AnalysisYearCalendar* calendar;
    const float (*seasonSums)[kCalendarDayTypes];  // per season
    int numSeasons;
    // The season of each day: the period list's ends and seasons.
    const int* endMonth;
    const int* endDay;
    const int* season;
    int periods;
};
void ComputeMonthlyPeaks(const MonthlyEnergyInputs& inputs, float (&monthPeaks)[kMonths], float& largestPeak);

enum ExteriorProfileMode { kExteriorNotBuilt = -1, kExteriorSeasonal = 0, kExteriorMonthly = 1, kExteriorBoth = 2 };

class CWizExteriorEnduseHourlyProfile {
public:
    CWizExteriorEnduseHourlyProfile();
    virtual ~CWizExteriorEnduseHourlyProfile() = default;

    // Adds one load: monthlyDayShapes 1 when the shape property names one
    // DayShape per month, 0 when it names one ShapeWiz per season. Property
    // ids of 0 or less are not read. 1; 0, changing nothing, without a peak.
    int LoadProfile(int monthlyDayShapes, const char* name, float peak, int shapePropertyId, float scale,
                    int monthlyEnergyPropertyId, int monthlyPeakPropertyId);
    // The period list of a mode; values of an earlier mode carried over.
    void BuildPeriods(int mode);

    int m_iMode = kExteriorNotBuilt;
    int m_iNumSeasons = 0;
    int m_iNumPeriods = 0;
    int m_iEndMonth[kMaxExteriorPeriods] = {};
    int m_iEndDay[kMaxExteriorPeriods] = {};
    int m_iSeason[kMaxExteriorPeriods] = {};
    int m_iMonth[kMaxExteriorPeriods] = {};  // 0-11; -1 not tied to a month
    int m_iWeek[kMaxExteriorPeriods] = {};   // the block of values used
    int m_iDuplicateCheck = 0;
    int m_iType = -1;
    int m_iIndex = -1;
    std::string m_strName;
    std::string m_strScheduleName;
    float m_fValues[kMaxExteriorPeriods][kDayTypes][kHoursPerDay] = {};
    float m_fAccumulatedPeak = 0.0f;
    // The year needed more periods than the list holds: the last one was
    // stretched to 31 December (reported when written).
    bool m_bPeriodsCut = false;
};
