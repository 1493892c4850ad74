/*
 * Turns the main wizard's season date ranges into a gapless list of periods covering the year, and
 * edits that list afterwards. A period stores its end date and season but no start: it begins the
 * day after the previous period ends, the first on 1 January. Loading gathers valid ranges and
 * hands them to a walk that fills uncovered days with season 0. Later edits shift array slots or
 * cut a new period in, and rely on the last period ending on 31 December.
 */
#include "wizard-converter/model/ProfileSeasons.h"

#include <algorithm>
#include <vector>

#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kYearStart = 101;
constexpr int kYearEnd = 1231;
// No range starts here: the walk's "nothing left".
constexpr int kNoRangeStart = 9999;
constexpr int kMaxWalkRounds = 21;

// Month x 100 + day in and out, so 301 gives 228. 101 comes back unchanged, because the step back
// stops at 1 January.
int DayBefore(int monthDay) {
    int month = monthDay / 100 - 1, day = monthDay % 100;
    PreviousMonthDay(month, day);
    return (month + 1) * 100 + day;
}

// 228 gives 301, and 1231 wraps to 101, so loops over the year must test for the year end
// themselves.
int DayAfter(int monthDay) {
    int month = monthDay / 100 - 1, day = monthDay % 100;
    NextMonthDay(month, day);
    return (month + 1) * 100 + day;
}

}  // namespace

int DaysInMonth(int month) { return month >= 1 && month <= 12 ? kMonthDays[month - 1] : 0; }

// A zero or out-of-range month has 0 days, so no day can pass: 0, 1301 and 229 are all rejected.
bool IsCalendarMonthDay(int monthDay) {
    const int day = monthDay % 100;
    return monthDay > 0 && day >= 1 && day <= DaysInMonth(monthDay / 100);
}

int PreviousMonthDay(int& monthIndex, int& day) {
    if (monthIndex < 0 || monthIndex > 11) return 0;
    if (day > 1) {
        --day;
        return 1;
    }
    if (monthIndex == 0) return 0;
    --monthIndex;
    day = kMonthDays[monthIndex];
    return 1;
}

int NextMonthDay(int& monthIndex, int& day) {
    if (monthIndex < 0 || monthIndex > 11) return 0;
    if (day < kMonthDays[monthIndex]) {
        ++day;
        return 1;
    }
    monthIndex = (monthIndex + 1) % 12;
    day = 1;
    return 1;
}

CWizHourlyProfileSeasons::CWizHourlyProfileSeasons() {
    // -1 marks entries not yet filled. It is no end marker: removals leave old values behind, so
    // m_iNumPeriods alone tells which entries count.
    std::fill(std::begin(m_iEndMonth), std::end(m_iEndMonth), -1);
    std::fill(std::begin(m_iEndDay), std::end(m_iEndDay), -1);
    std::fill(std::begin(m_iSeason), std::end(m_iSeason), -1);
}

void CWizHourlyProfileSeasons::Load(const CWizHourlyProfileSeasons* source) {
    if (source) {
        *this = *source;
        return;
    }
    *this = CWizHourlyProfileSeasons();
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    int numSeasons = 0;
    // Without a positive season count the object stays as constructed, with no seasons and no
    // periods.
    if (!ReadWizardInt(ids.MainWiz_NumSeasons, numSeasons) || numSeasons <= 0) return;
    m_iNumSeasons = std::min(numSeasons, kMaxWizardSeasons);
    if (m_iNumSeasons == 1) {
        BuildSeasonPeriods(*this, nullptr, 0);
        return;
    }
    std::vector<SeasonDateRange> ranges;
    for (int s = 2; s <= m_iNumSeasons; ++s) {
        // The dates of one season sit under consecutive IDs, so period j is read at the start or
        // end ID plus j.
        const int startId = s == 2 ? ids.MainWiz_SecSeasStartMoDa : ids.MainWiz_TerSeasStartMoDa;
        const int endId = s == 2 ? ids.MainWiz_SecSeasEndMoDa : ids.MainWiz_TerSeasEndMoDa;
        int numPeriods = 0;
        ReadWizardInt(ids.MainWiz_NumDatePeriods + s - 2, numPeriods);
        // More ranges than the list has periods could never be placed.
        numPeriods = std::clamp(numPeriods, 0, kMaxSeasonPeriods);
        for (int j = 0; j < numPeriods; ++j) {
            int start = 0, end = 0;
            ReadWizardInt(startId + j, start);
            ReadWizardInt(endId + j, end);
            if (!IsCalendarMonthDay(start) || !IsCalendarMonthDay(end)) continue;
            // A range running over New Year is split, as the walk needs start <= end: 1101 to 228
            // becomes 101-228 and 1101-1231, both with the same season.
            if (end < start) {
                ranges.push_back({kYearStart, end, s - 1});
                ranges.push_back({start, kYearEnd, s - 1});
            } else {
                ranges.push_back({start, end, s - 1});
            }
        }
    }
    BuildSeasonPeriods(*this, ranges.data(), static_cast<int>(ranges.size()));
}

// Example: 601-831 for season 1 and 801-930 for season 2 give periods ending 531 (season 0), 831
// (season 1), 930 (season 2) and 1231 (season 0). The second range has its start moved to 901.
void BuildSeasonPeriods(CWizHourlyProfileSeasons& seasons, const SeasonDateRange* ranges, int count) {
    std::vector<SeasonDateRange> left;
    if (ranges && count > 0) left.assign(ranges, ranges + count);
    seasons.m_iNumPeriods = 0;
    seasons.m_bPeriodsCut = false;

    // False when the list is full: the periods so far then reach to the year
    // end.
    auto addPeriod = [&seasons](int endMonthDay, int season) {
        int& n = seasons.m_iNumPeriods;
        if (n >= kMaxSeasonPeriods) {
            seasons.m_iEndMonth[n - 1] = 12;
            seasons.m_iEndDay[n - 1] = 31;
            seasons.m_bPeriodsCut = true;
            return false;
        }
        seasons.m_iEndMonth[n] = endMonthDay / 100;
        seasons.m_iEndDay[n] = endMonthDay % 100;
        seasons.m_iSeason[n] = season;
        ++n;
        return true;
    };

    int cursor = kYearStart;
    for (int round = 0; round < kMaxWalkRounds; ++round) {
        // What lies before the cursor is covered already.
        std::erase_if(left, [cursor](const SeasonDateRange& r) { return r.end < cursor; });
        for (SeasonDateRange& r : left) r.start = std::max(r.start, cursor);

        auto next = left.end();
        for (auto it = left.begin(); it != left.end(); ++it)
            if (next == left.end() || it->start < next->start) next = it;
        const int start = next == left.end() ? kNoRangeStart : next->start;

        // Fills the gap before the next range with season 0, or the rest of the year when no range
        // is left.
        if (cursor < start && !addPeriod(next == left.end() ? kYearEnd : DayBefore(start), 0)) return;
        if (next != left.end()) {
            if (!addPeriod(next->end, next->season)) return;
            left.erase(next);
        }
        const int n = seasons.m_iNumPeriods;
        const int lastEnd = seasons.m_iEndMonth[n - 1] * 100 + seasons.m_iEndDay[n - 1];
        // Stopping here is necessary: the day after 1231 is 101, which would start the year over.
        if (lastEnd == kYearEnd) return;
        cursor = DayAfter(lastEnd);
    }
    // Every round ends a period later than the one before, so the list fills
    // first; the year still ends on 31 December.
    const int n = seasons.m_iNumPeriods;
    seasons.m_iEndMonth[n - 1] = 12;
    seasons.m_iEndDay[n - 1] = 31;
    seasons.m_bPeriodsCut = true;
}

bool CWizHourlyProfileSeasons::ShiftPeriods(int n, int position) {
    if (n == 0) return true;
    if (n > 0) {
        // Insertion accepts a total of at most 18 periods, one below the array size.
        if (position < 0 || position > m_iNumPeriods || m_iNumPeriods + n > kMaxSeasonPeriods - 1) return false;
        // Copies from the top down so that no entry is overwritten before it has moved. The opened
        // slots keep their old contents until the caller fills them.
        for (int k = m_iNumPeriods - 1; k >= position; --k) {
            m_iEndMonth[k + n] = m_iEndMonth[k];
            m_iEndDay[k + n] = m_iEndDay[k];
            m_iSeason[k + n] = m_iSeason[k];
        }
        m_iNumPeriods += n;
        return true;
    }
    const int removed = -n;
    // Removing every period is refused, so at least one remains to cover the year.
    if (removed >= m_iNumPeriods || position < 0 || position + removed > m_iNumPeriods) return false;
    // The days of removed periods pass to the period that follows them, since its start is implied
    // by the end before it.
    for (int k = position; k + removed < m_iNumPeriods; ++k) {
        m_iEndMonth[k] = m_iEndMonth[k + removed];
        m_iEndDay[k] = m_iEndDay[k + removed];
        m_iSeason[k] = m_iSeason[k + removed];
    }
    m_iNumPeriods -= removed;
    // True when the tail was removed: taking 2 of 4 periods from position 2 leaves 2, and the last
    // one kept must now reach the year end.
    if (position == m_iNumPeriods) {
        m_iEndMonth[m_iNumPeriods - 1] = 12;
        m_iEndDay[m_iNumPeriods - 1] = 31;
    }
    return true;
}

bool CutSeasonPeriod(CWizHourlyProfileSeasons& seasons, int start, int end, int season) {
    if (!IsCalendarMonthDay(start) || !IsCalendarMonthDay(end) || end < start) return false;
    // The result is built in scratch arrays, so a refusal halfway leaves the list untouched.
    // Cutting 601-831 out of a single full-year period gives ends 531, 831 and 1231, the outer two
    // keeping their season.
    int endMonthDay[kMaxSeasonPeriods + 2];
    int periodSeason[kMaxSeasonPeriods + 2];
    int n = 0;
    bool placed = false;
    int periodStart = kYearStart;
    for (int k = 0; k < seasons.m_iNumPeriods; ++k) {
        const int periodEnd = seasons.m_iEndMonth[k] * 100 + seasons.m_iEndDay[k];
        const int own = seasons.m_iSeason[k];
        // The part of this period before the cut, the cut itself once, the
        // part after it.
        if (periodStart < start) {
            if (n == kMaxSeasonPeriods) return false;
            endMonthDay[n] = std::min(periodEnd, DayBefore(start)), periodSeason[n++] = own;
        }
        if (!placed && periodEnd >= start) {
            if (n == kMaxSeasonPeriods) return false;
            endMonthDay[n] = end, periodSeason[n++] = season;
            placed = true;
        }
        // Also keeps periods lying wholly after the cut. A period inside the cut passes neither
        // this test nor the first one, and so disappears.
        if (periodEnd > end) {
            if (n == kMaxSeasonPeriods) return false;
            endMonthDay[n] = periodEnd, periodSeason[n++] = own;
        }
        periodStart = DayAfter(periodEnd);
        if (periodEnd == kYearEnd) break;
    }
    // No period reaches the start date, as with an empty list.
    if (!placed) return false;
    for (int k = 0; k < n; ++k) {
        seasons.m_iEndMonth[k] = endMonthDay[k] / 100;
        seasons.m_iEndDay[k] = endMonthDay[k] % 100;
        seasons.m_iSeason[k] = periodSeason[k];
    }
    seasons.m_iNumPeriods = n;
    return true;
}
