#pragma once

// The seasons of the project's hourly profiles: the year cut into date periods
// in calendar order, each belonging to one season. Dates are month and day on
// a calendar without 29 February.

constexpr int kMaxSeasonPeriods = 19;
// The seasons the main wizard can define; the thermostat profiles add one.
constexpr int kMaxWizardSeasons = 3;

class CWizHourlyProfileSeasons {
public:
    CWizHourlyProfileSeasons();
    virtual ~CWizHourlyProfileSeasons() = default;

    // With a source, a copy of its seasons and periods; without one, the
    // seasons of the main wizard.
    void Load(const CWizHourlyProfileSeasons* source);
    // n > 0 opens n slots at position (the periods from there move up); n < 0
    // removes -n periods from position on. False, changing nothing, when the
    // list cannot take it.
    bool ShiftPeriods(int n, int position);

    int m_iNumSeasons = 0;
    // 1 once the thermostat profiles add their constant set-point season,
    // whose index is m_iNumSeasons.
    int m_iNumAddedSeasons = 0;
    int m_iNumPeriods = 0;
    int m_iEndMonth[kMaxSeasonPeriods];  // 1-12
    int m_iEndDay[kMaxSeasonPeriods];
    int m_iSeason[kMaxSeasonPeriods];
    // The main wizard's date periods needed more periods than the list holds:
    // the last one was stretched to 31 December.
    bool m_bPeriodsCut = false;
};

// One season's date range, month x 100 + day at both ends.
struct SeasonDateRange {
    int start;
    int end;
    int season;
};

// Walks the year from 1 January over the ranges into periods (season 0 where
// no range lies), in calendar order: a range overlapping the periods before it
// keeps only its days after them.
void BuildSeasonPeriods(CWizHourlyProfileSeasons& seasons, const SeasonDateRange* ranges, int count);

// Inserts a period of season `season` from start to end (month x 100 + day,
// real dates, start <= end): the periods it starts and ends in are split,
// those inside it removed. False, changing nothing, when the list cannot hold
// the result.
bool CutSeasonPeriod(CWizHourlyProfileSeasons& seasons, int start, int end, int season);

// Month index 0-11. 0 on 1 January (and for a month index outside 0-11),
// leaving the date as it was; else 1 with the day before written back.
int PreviousMonthDay(int& monthIndex, int& day);
// 1 with the next day written back (31 December is followed by 1 January);
// 0 for a month index outside 0-11.
int NextMonthDay(int& monthIndex, int& day);
// Days of a month 1-12; 0 outside.
int DaysInMonth(int month);
// month x 100 + day names a day of the calendar (no 29 February).
bool IsCalendarMonthDay(int monthDay);
