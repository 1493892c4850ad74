/*
 * Turns window shading inputs into day, week and annual schedules of multipliers, with one annual
 * schedule name for each facet direction. The shade seasons and the calendar of the hourly profile
 * set first cut the year into periods. Each period then picks a week schedule, built from day
 * schedules whose hours follow the occupancy profile between the unoccupied and occupied closed
 * percentages. Days, weeks and whole years that repeat are shared. The schedules are collected in
 * memory before the first command is written, so a failure on the way adds nothing to the output
 * file.
 */
#include "wizard-converter/envelope/WindowShadeSchedules.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/model/ProfileSeasons.h"

namespace {

constexpr float kSameDayValue = 0.001f;
// Dates are held as month * 100 + day, so plain integer comparison follows calendar order. 1232 is
// no real day: it ends the walk through the year and also stands for "no boundary found yet".
constexpr int kFirstDay = 101;
constexpr int kLastDay = 1231;
constexpr int kAfterLastDay = 1232;
// Day types Mon .. Hol follow the occupancy profile; then HDD and CDD.
constexpr int kProfileDayTypes = 8;
constexpr int kHeatingDesignDay = 8;
constexpr int kCoolingDesignDay = 9;

// Rounds to the nearest thousandth by adding a half and cutting the fraction: 0.6824 gives 682.9,
// then 682, then 0.682. The half is right only for values that are not negative, as trunc cuts
// toward zero.
float Round3(float v) { return std::trunc(1000.0f * v + 0.5f) / 1000.0f; }

std::string AffixedName(const char* format, int number, const CNamePrefixSuffix* affixes) {
    std::string name = plat::Format(format, number);
    ApplyComponentNamePrefixSuffix(name, affixes, 1, 1);
    return name;
}

// One piece of the year: its end, the profile season and the shade season.
struct ShadePeriod {
    // Last day of the piece, inclusive, as month * 100 + day. The first day is not stored; it is
    // the day after the end of the piece before.
    int end;
    int profileSeason;
    int shadeSeason;
};

// The year cut where the shade seasons and the profile set's calendar
// periods end.
std::vector<ShadePeriod> ShadePeriods(const WindowShadeInputs& in, const CWizHourlyProfileSeasons& calendar) {
    const int* start = in.seasonStart;
    const int* end = in.seasonEnd;
    // A season whose start is later than its end runs over New Year, for example 1101 to 331. Its
    // part at the end of the year has no boundary left ahead, so the season is remembered here.
    // Zero means that the base season closes the year.
    int wrapping = 0;
    if (in.numSeasons >= 2 && start[1] > end[1])
        wrapping = 1;
    else if (in.numSeasons == 3 && start[2] > end[2])
        wrapping = 2;

    std::vector<ShadePeriod> periods;
    int calendarIndex = 0;
    const int calendarPeriods = std::clamp(calendar.m_iNumPeriods, 0, kMaxSeasonPeriods);
    int c = kFirstDay;
    // Each step ends at a later day; the bound only guards against a calendar
    // that never reaches 31 December.
    for (int guard = 0; c <= kLastDay && guard < 2 * 366; ++guard) {
        int e = kLastDay;
        int shade = 0;
        if (in.numSeasons > 1) {
            e = kAfterLastDay;
            shade = -1;
            // When a season starts later on, the piece stops the day before and belongs to the
            // base season. With season 601 to 930, the piece from 101 ends at 531.
            if (start[1] > c && start[1] < e) e = DayBeforeMonthDay(start[1]), shade = 0;
            // Tested after the start because an end that comes first means the season is already
            // running. With 1101 to 331, the piece from 101 is first cut at 1031 and then at 331,
            // and so goes to season 1.
            if (end[1] >= c && end[1] <= e) e = end[1], shade = 1;
            if (in.numSeasons == 3) {
                // The equality case is for a third season of one day that falls on the end found
                // so far. Without it the end test below would match and give the whole piece from
                // c to that season; cutting one day earlier leaves the day as a piece of its own.
                if (start[2] > c && (start[2] < e || (start[2] == e && start[2] == end[2])))
                    e = DayBeforeMonthDay(start[2]), shade = 0;
                if (end[2] >= c && end[2] <= e) e = end[2], shade = 2;
            }
            // No start or end lies ahead, so the rest of the year goes to the season that runs
            // over New Year, or to the base season. This also replaces the provisional -1.
            if (e == kAfterLastDay) shade = wrapping;
        }
        // Once the calendar periods are used up, the remainder runs to 31 December with profile
        // season 0.
        int p = kLastDay;
        int profileSeason = 0;
        if (calendarIndex < calendarPeriods) {
            p = calendar.m_iEndMonth[calendarIndex] * 100 + calendar.m_iEndDay[calendarIndex];
            profileSeason = calendar.m_iSeason[calendarIndex];
        }
        const int recorded = p <= e ? p : e;
        // The calendar moves on only when its own period has ended. If a shade boundary comes
        // first, the next piece continues the same profile season; if both fall on one day, a
        // single piece ends both.
        if (p <= e) ++calendarIndex;
        periods.push_back({recorded, profileSeason, shade});
        c = DayAfterMonthDay(recorded / 100, recorded % 100);
        // DayAfterMonthDay gives 0 for a month outside 1 to 12, which a calendar entry can cause.
        // Going on would restart the walk from a date before the year.
        if (c == 0) break;
    }
    return periods;
}

}  // namespace

CQuickDaySchedule::~CQuickDaySchedule() = default;
CQuickWeekSchedule::~CQuickWeekSchedule() = default;

// Returns the index of a day whose hours all lie within kSameDayValue of the given ones, or of a
// new day added at the end; -2 when memory runs out. The values are copied, so the caller can
// reuse its buffer.
int FindOrAddQuickDaySchedule(CQuickDayScheduleArray& days, const CNamePrefixSuffix* affixes, const float* values) {
    for (size_t i = 0; i < days.size(); ++i) {
        const float* v = days[i]->m_fValues;
        bool same = true;
        for (int h = 0; h < kHoursPerDay && same; ++h) same = std::fabs(v[h] - values[h]) < kSameDayValue;
        if (same) return static_cast<int>(i);
    }
    try {
        auto day = std::make_unique<CQuickDaySchedule>();
        day->m_strName = AffixedName("WinShade Day %d", static_cast<int>(days.size()) + 1, affixes);
        std::copy(values, values + kHoursPerDay, day->m_fValues);
        days.push_back(std::move(day));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return static_cast<int>(days.size()) - 1;
}

// Returns the index of a week with the same three keys, -1 when a new one was added at the end, or
// -2 when memory runs out. After -1 the caller must fill in the name and the day schedule names.
// The transmittance multiplier is not a key, so one array must serve a single multiplier only.
int FindOrAddQuickWeekSchedule(CQuickWeekScheduleArray& weeks, int profileSeason, int percentOccupied,
                               int percentUnoccupied) {
    for (size_t i = 0; i < weeks.size(); ++i) {
        const CQuickWeekSchedule& w = *weeks[i];
        if (w.m_iProfileSeason == profileSeason && w.m_iPercentOccupied == percentOccupied &&
            w.m_iPercentUnoccupied == percentUnoccupied)
            return static_cast<int>(i);
    }
    try {
        auto week = std::make_unique<CQuickWeekSchedule>();
        week->m_iProfileSeason = profileSeason;
        week->m_iPercentOccupied = percentOccupied;
        week->m_iPercentUnoccupied = percentUnoccupied;
        weeks.push_back(std::move(week));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return -1;
}

// The helper counts months from 0, hence the shift by one each way: 401 becomes month 3, day 1,
// steps back to month 2, day 31, and returns 331. For 1 January or earlier the result is 100,
// which is below every real date.
int DayBeforeMonthDay(int monthDay) {
    if (monthDay <= kFirstDay) return 100;
    int month = monthDay / 100 - 1;
    int day = monthDay % 100;
    PreviousMonthDay(month, day);
    return (month + 1) * 100 + day;
}

// Gives kAfterLastDay after 31 December instead of wrapping to January, so that a loop over the
// year ends. A month outside 1 to 12 gives 0.
int DayAfterMonthDay(int month, int day) {
    if (month < 1 || month > 12) return 0;
    if (month == 12 && day >= DaysInMonth(12)) return kAfterLastDay;
    int index = month - 1;
    NextMonthDay(index, day);
    return (index + 1) * 100 + day;
}

// False means that no shade schedules are to be made. Only unusable season dates add a message;
// the other refusals are silent. The counts are checked before the loops below use them as array
// bounds.
bool ReadWindowShadeInputs(WindowShadeInputs& in, const std::string& shellName, int appendMessages,
                           std::string& messageText) {
    const auto& ids = WizardDatabaseIDs;
    int shadeType = 0, seasonError = 1;
    if (!ReadWizardInt(ids.ShellWiz_WinShadeType, shadeType) || shadeType <= 0) return false;
    if (!ReadWizardInt(ids.ShellWiz_WShdNumSeasons, in.numSeasons) || in.numSeasons < 1 ||
        in.numSeasons > kMaxShadeSeasons)
        return false;
    if (!ReadWizardInt(ids.ShellWiz_WinShadeSeasErr, seasonError) || seasonError != 0) return false;
    if (!ReadWizardInt(ids.ShellWiz_NumDirections, in.numDirections) || in.numDirections < 1 ||
        in.numDirections > kFacetDirections)
        return false;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!ReadWizardFloat(ids.ShellWiz_WShdVisTransMult, in.visibleTransMultiplier) ||
        !(in.visibleTransMultiplier > 0.0f))
        return false;

    // The first row is a placeholder: season 0 has no dates and takes the days that the other
    // seasons leave.
    const int dateIds[kMaxShadeSeasons][2] = {{0, 0},
                                              {ids.ShellWiz_WShdSecSeasStMoDa, ids.ShellWiz_WShdSecSeasEnMoDa},
                                              {ids.ShellWiz_WShdTerSeasStMoDa, ids.ShellWiz_WShdTerSeasEnMoDa}};
    for (int s = 1; s < in.numSeasons; ++s) {
        // A date that is no day of the calendar would never be reached.
        const bool read = ReadWizardInt(dateIds[s][0], in.seasonStart[s]) &&
                          ReadWizardInt(dateIds[s][1], in.seasonEnd[s]) && IsCalendarMonthDay(in.seasonStart[s]) &&
                          IsCalendarMonthDay(in.seasonEnd[s]);
        if (!read) {
            ReportConversionMessage(appendMessages, messageText,
                                    plat::Format("Error loading window shading season #%d dates for shell component "
                                                 "'%s'.",
                                                 s + 1, shellName.c_str()));
            return false;
        }
    }
    for (int s = 0; s < in.numSeasons; ++s) {
        for (int d = 0; d < kFacetDirections; ++d) {
            // Elements are stored season by season with a fixed stride of kFacetDirections,
            // whatever numDirections is. With five directions, season 1 and direction 2 is element
            // 7.
            ReadElementInt(ids.ShellWiz_WShdOccPctClsd, s * kFacetDirections + d, in.percentOccupied[s][d]);
            ReadElementInt(ids.ShellWiz_WShdUnoccPctClsd, s * kFacetDirections + d, in.percentUnoccupied[s][d]);
        }
    }
    return true;
}

// Returns false with all names empty when the profile is missing, its index is out of range or a
// schedule cannot be allocated. The names are filled only after everything has been written.
bool WriteWindowShadeSchedulesFrom(const WindowShadeInputs& in, const CNamePrefixSuffix* affixes,
                                   const CWizHourlyProfiles* profiles, int profileIndex, CVexlOutputFile& file,
                                   std::string (&namesByDirection)[kFacetDirections]) {
    for (auto& name : namesByDirection) name.clear();
    if (!profiles || profileIndex < 0 || profileIndex >= kProfilesPerSet) return false;
    const auto& values = profiles->m_Profiles[profileIndex].m_fValues;
    const int seasonsInUse =
        std::clamp(profiles->m_Seasons.m_iNumSeasons + profiles->m_Seasons.m_iNumAddedSeasons, 0, kProfileSeasons);

    const std::vector<ShadePeriod> periods = ShadePeriods(in, profiles->m_Seasons);

    // The range covers all seasons in use and the occupancy day types together, so a given profile
    // value means the same degree of occupancy in every week.
    float smallest = 999.0f, largest = -999.0f;
    for (int s = 0; s < seasonsInUse; ++s)
        for (int t = 0; t < kProfileDayTypes; ++t)
            for (int h = 0; h < kHoursPerDay; ++h) {
                smallest = std::min(smallest, values[s][t][h]);
                largest = std::max(largest, values[s][t][h]);
            }

    CQuickDayScheduleArray days;
    CQuickWeekScheduleArray weeks;
    struct Annual {
        std::string name;
        std::vector<int> weekOfPeriod;
    };
    std::vector<Annual> annuals;
    int annualOfDirection[kFacetDirections] = {-1, -1, -1, -1, -1};
    const int directions = std::clamp(in.numDirections, 0, kFacetDirections);
    const int seasons = std::clamp(in.numSeasons, 1, kMaxShadeSeasons);

    for (int d = 0; d < directions; ++d) {
        // A direction with the same percentages in every season as an earlier one takes over its
        // annual schedule. The earlier one always has an index by now, as directions are handled
        // in order.
        for (int earlier = 0; earlier < d && annualOfDirection[d] < 0; ++earlier) {
            bool same = true;
            for (int s = 0; s < seasons && same; ++s)
                same = in.percentOccupied[s][d] == in.percentOccupied[s][earlier] &&
                       in.percentUnoccupied[s][d] == in.percentUnoccupied[s][earlier];
            if (same) annualOfDirection[d] = annualOfDirection[earlier];
        }
        if (annualOfDirection[d] >= 0) continue;

        Annual annual;
        annual.name = AffixedName("WinShade Year %d", static_cast<int>(annuals.size()) + 1, affixes);
        for (const ShadePeriod& period : periods) {
            const int shade = std::clamp(period.shadeSeason, 0, kMaxShadeSeasons - 1);
            const int occupied = in.percentOccupied[shade][d];
            const int unoccupied = in.percentUnoccupied[shade][d];
            int index = FindOrAddQuickWeekSchedule(weeks, period.profileSeason, occupied, unoccupied);
            if (index == -2) return false;
            if (index == -1) {
                index = static_cast<int>(weeks.size()) - 1;
                CQuickWeekSchedule& week = *weeks.back();
                week.m_strName = AffixedName("WinShade Week %d", index + 1, affixes);
                const float v = in.visibleTransMultiplier;
                // The heating design day uses the larger of the two closed percentages in all
                // hours. With 80 and 20 percent and a multiplier of 0.5 it is 1 - 0.8 * 0.5 = 0.6.
                const float design = Round3(1.0f - static_cast<float>(std::max(occupied, unoccupied)) / 100.0f * v);
                const int ps = std::clamp(period.profileSeason, 0, kProfileSeasons - 1);
                float hours[kHoursPerDay];
                for (int t = 0; t < kDayTypes; ++t) {
                    for (int h = 0; h < kHoursPerDay; ++h) {
                        if (t == kHeatingDesignDay) {
                            hours[h] = design;
                        } else if (t == kCoolingDesignDay) {
                            hours[h] = 1.0f;
                        } else {
                            // Scales the hour to 0 at the smallest and 1 at the largest profile
                            // value. A flat profile would divide by zero, so it takes the middle.
                            const float x =
                                largest == smallest ? 0.5f : (values[ps][t][h] - smallest) / (largest - smallest);
                            // Blends the two percentages by occupancy. With 80 occupied, 20
                            // unoccupied, x = 0.25 and a multiplier of 0.5, the closed share is
                            // (20 + 15) / 100 = 0.35 and the hour becomes 1 - 0.175 = 0.825.
                            const float closed =
                                (x * static_cast<float>(occupied) + (1.0f - x) * static_cast<float>(unoccupied)) /
                                100.0f;
                            hours[h] = Round3(1.0f - closed * v);
                        }
                    }
                    const int day = FindOrAddQuickDaySchedule(days, affixes, hours);
                    if (day == -2) return false;
                    week.m_strDaySchedules[t] = days[static_cast<size_t>(day)]->m_strName;
                }
            }
            // One entry for each period, in the same order, so that the week names line up with
            // the MONTH and DAY lists written later.
            annual.weekOfPeriod.push_back(index);
        }
        annualOfDirection[d] = static_cast<int>(annuals.size());
        annuals.push_back(std::move(annual));
    }

    // Days go out before weeks and weeks before years, so each schedule is defined ahead of the
    // one that names it.
    for (const auto& day : days) {
        VexlCommand schedule(file, "DAY-SCHEDULE-QZ", day->m_strName);
        schedule.Symbol("TYPE", "MULTIPLIER");
        schedule.NumberList("VALUES", day->m_fValues, kHoursPerDay, 1, 4);
    }
    for (const auto& week : weeks) {
        VexlCommand schedule(file, "WEEK-SCHEDULE-QZ", week->m_strName);
        schedule.Symbol("TYPE", "MULTIPLIER");
        const std::vector<std::string> names(week->m_strDaySchedules, week->m_strDaySchedules + kDayTypes);
        schedule.StringList("DAY-SCHEDULES", names, kDayTypes, 2);
    }
    std::vector<int> months, monthDays;
    for (const ShadePeriod& period : periods) {
        months.push_back(period.end / 100);
        monthDays.push_back(period.end % 100);
    }
    for (const Annual& annual : annuals) {
        VexlCommand schedule(file, "SCHEDULE-QZ", annual.name);
        schedule.Symbol("TYPE", "MULTIPLIER");
        const int count = static_cast<int>(periods.size());
        schedule.IntList("MONTH", months.data(), count);
        schedule.IntList("DAY", monthDays.data(), count);
        std::vector<std::string> weekNames;
        for (int index : annual.weekOfPeriod) weekNames.push_back(weeks[static_cast<size_t>(index)]->m_strName);
        schedule.StringList("WEEK-SCHEDULES", weekNames, count, 0);
    }
    for (int d = 0; d < directions; ++d) namesByDirection[d] = annuals[static_cast<size_t>(annualOfDirection[d])].name;
    return true;
}

// The names and the flag are reset before any early return, so results of a previous run cannot
// remain. The flag becomes 1 only when the schedules were written.
void WriteWindowShadeSchedules(CVexlShellInfo& shell, const CWizHourlyProfiles* profiles, int profileIndex,
                               CVexlOutputFile& file) {
    for (auto& name : shell.m_sWinShadeSchByDir) name.clear();
    shell.m_iWinShadeSchWritten = 0;
    if (!profiles || profileIndex < 0) return;
    WindowShadeInputs inputs;
    if (!ReadWindowShadeInputs(inputs, shell.m_sName, file.m_nAppendMessages, file.m_strMessageText)) return;
    if (WriteWindowShadeSchedulesFrom(inputs, &shell.m_NameAffix, profiles, profileIndex, file,
                                      shell.m_sWinShadeSchByDir))
        shell.m_iWinShadeSchWritten = 1;
}
