/*
 * Blends loads, one after another, into a single profile of hourly fractions, weighting each by
 * its peak. A load call picks a period mode, rebuilds the year's periods if the mode changes,
 * derives monthly factors from monthly peaks or energies, then mixes the day shapes into the
 * stored values. Periods point to week blocks, which several periods may share. The mode, the
 * period list, the values and the accumulated peak persist between calls, so each load builds on
 * what the earlier ones left. Monthly energy becomes a peak through a calendar of the analysis
 * year's weekdays and checked holidays.
 */
#include "wizard-converter/model/ExteriorProfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "outside/interfaces/Norvik.h"
#include "result-reader/Ostrel.h"
#include "wizard-converter/model/Holidays.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ProfileSeasons.h"

namespace {

constexpr int kFirstYear = 1900, kLastYear = 2050;
constexpr int kSunday = 1;

// The day shapes' 24-value properties in day-type order.
int WizardDatabaseIDRecord::*const kFinalProperties[kDayTypes] = {
    &WizardDatabaseIDRecord::ShapeWiz_FinalMon, &WizardDatabaseIDRecord::ShapeWiz_FinalTue,
    &WizardDatabaseIDRecord::ShapeWiz_FinalWed, &WizardDatabaseIDRecord::ShapeWiz_FinalThu,
    &WizardDatabaseIDRecord::ShapeWiz_FinalFri, &WizardDatabaseIDRecord::ShapeWiz_FinalSat,
    &WizardDatabaseIDRecord::ShapeWiz_FinalSun, &WizardDatabaseIDRecord::ShapeWiz_FinalHol,
    &WizardDatabaseIDRecord::ShapeWiz_FinalHDD, &WizardDatabaseIDRecord::ShapeWiz_FinalCDD,
};

// The object index of an object number (index + 1) of a component; -1 when
// it names no object.
int ObjectIndexOfNumber(float number, int componentId) {
    const int count = Nvx_GetNumObjects(componentId, 0, 0);
    // The negated test also rejects NaN, which would pass two separate out-of-range tests. With 5
    // objects, 3 gives index 2, while 0.5 and 5.5 give -1.
    if (!(number >= 1.0f && number <= static_cast<float>(count))) return -1;
    return static_cast<int>(number) - 1;
}

// The object number a property element names; -1 when absent, 0 or none.
int ReadObjectNumber(int propertyId, int element, int componentId) {
    float number = 0.0f;
    if (propertyId <= 0 || !ReadWizardFloat(propertyId + element, number) || number == 0.0f) return -1;
    return ObjectIndexOfNumber(number, componentId);
}

// The 24 values of one day type of a ShapeWiz object; false leaves them.
bool ReadFinalDay(int shapeObject, int dayType, float (&values)[kHoursPerDay]) {
    return shapeObject >= 0 && Nvx_SetDataFloatArray(WizardDatabaseIDs.*kFinalProperties[dayType], values, kHoursPerDay,
                                                     0, 1, shapeObject, 0, 0) != 0;
}

// Orders dates within a year as plain integers, since a day stays below 100: May 15 is 515 and
// comes before June 1, 601.
int MonthDayKey(int month, int day) { return month * 100 + day; }

}  // namespace

// Every slot starts at -1, which the monthly sums skip, so a calendar that could not be built adds
// no days rather than counting as day type 0.
AnalysisYearCalendar::AnalysisYearCalendar() {
    std::fill(&m_iDayType[0][0], &m_iDayType[0][0] + kMonths * kMonthDaySlots, -1);
}

int BuildAnalysisYearCalendar(AnalysisYearCalendar& calendar) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    float yearValue = 0.0f;
    ReadWizardFloat(ids.MainWiz_AnalysisYear, yearValue);
    // The upper bound is exclusive at the year after the last, so a fraction such as 2050.5 still
    // truncates to 2050. NaN fails the test too, and the calendar then keeps its -1 entries.
    if (!(yearValue >= kFirstYear && yearValue < kLastYear + 1)) return 0;
    const int year = static_cast<int>(yearValue);
    calendar.m_iYear = year;
    for (int m = 0; m < kMonths; ++m) {
        // The analysis year's own weekdays: in a leap year the months from
        // March on start a day later than in a common year.
        const int weekday = Osr_GetDayOfWeek(year, m + 1, 1, 1);
        // Turns a weekday number counted from Sunday as 1 into a day type counted from Monday as
        // 0. A month starting on Wednesday (4) gives 2, so its sixth day gets (2 + 5) % 7 = 0,
        // Monday.
        const int first = weekday == kSunday ? 6 : weekday - 2;
        // Slots past the end of a short month are filled as well; readers have to stop at the
        // month's length.
        for (int d = 0; d < kMonthDaySlots; ++d) calendar.m_iDayType[m][d] = (first + d) % 7;
    }
    int error = 0;
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(ids.MainWiz_HolidayChecked, error);
    // Without the property type no holiday is read. The element count is also cut to the holiday
    // table's size, so the loop stays within both the property and the table.
    const int elements = type ? std::max(type->m_iNumValues, 0) : 0;
    std::vector<int> checked(static_cast<std::size_t>(std::min(elements, kHolidayCount)), 0);
    for (int i = 0; i < static_cast<int>(checked.size()); ++i)
        ReadWizardInt(ids.MainWiz_HolidayChecked + i, checked[i]);
    // Has to follow the weekday fill, because holidays overwrite the weekday type of their date.
    MarkHolidays(calendar, checked.data(), static_cast<int>(checked.size()));
    return 1;
}

void MarkHolidays(AnalysisYearCalendar& calendar, const int* checked, int count) {
    // The holiday table knows 20 holidays; elements past it name none.
    for (int i = 0; i < std::min(count, kHolidayCount); ++i) {
        if (checked[i] <= 0) continue;
        // Easter outside the years the table knows leaves both as they are.
        std::int16_t month = 0, day = 0;
        GetHolidayMonthDay(month, day, calendar.m_iYear, i);
        if (month < 1 || month > kMonths || day < 1 || day > DaysInMonth(month)) continue;
        calendar.m_iDayType[month - 1][day - 1] = kHolidayDayType;
    }
}

// Gives each day type its daily total as a fraction of peak hours: 24 values of 50 percent sum to
// 12. Without a shape object the caller's sums stay as they were, so they should start at zero.
void SumDailyShapes(float (&sums)[kCalendarDayTypes], int shapePropertyId, int season) {
    const int shape = ReadObjectNumber(shapePropertyId, season, WizardDatabaseIDs.ShapeWiz);
    if (shape < 0) return;
    for (int d = 0; d < kCalendarDayTypes; ++d) {
        float values[kHoursPerDay] = {};
        ReadFinalDay(shape, d, values);
        float sum = 0.0f;
        for (float v : values) sum += v * 0.01f;
        sums[d] = sum;
    }
}

// Finds the peak at which the shapes would use each month's energy: 3000 over 30 days with a daily
// sum of 10 gives 3000 / 300 = 10. A month whose days sum to nothing gets 0.
void ComputeMonthlyPeaks(const MonthlyEnergyInputs& in, float (&monthPeaks)[kMonths], float& largestPeak) {
    largestPeak = 0.0f;
    // The period index runs on across months and never steps back, so the periods must be in date
    // order. Days after the last period's end still use that last period.
    int period = 0;
    for (int m = 0; m < kMonths; ++m) {
        monthPeaks[m] = 0.0f;
        float total = 0.0f;
        for (int d = 0; d < DaysInMonth(m + 1); ++d) {
            const int key = MonthDayKey(m + 1, d + 1);
            while (period < in.periods - 1 && MonthDayKey(in.endMonth[period], in.endDay[period]) < key) ++period;
            const int season = in.periods > 0 ? in.season[period] : 0;
            const int dayType = in.calendar->m_iDayType[m][d];
            // Days without a valid season or day type are left out of the total, which also keeps
            // both indexes inside the sums table.
            if (season < 0 || season >= in.numSeasons || dayType < 0 || dayType >= kCalendarDayTypes) continue;
            total += in.seasonSums[season][dayType];
        }
        if (total > 0.0f) {
            monthPeaks[m] = in.energy[m] / total;
            largestPeak = std::max(largestPeak, monthPeaks[m]);
        }
    }
}

// Month -1 marks a period that belongs to no single month.
CWizExteriorEnduseHourlyProfile::CWizExteriorEnduseHourlyProfile() {
    std::fill(std::begin(m_iMonth), std::end(m_iMonth), -1);
}

// Replaces the period list for the new mode and carries the values blended so far into the new
// week blocks. A mode outside the known range changes nothing.
void CWizExteriorEnduseHourlyProfile::BuildPeriods(int mode) {
    if (mode < kExteriorSeasonal || mode > kExteriorBoth) return;
    // What the earlier mode held, for the carry-over.
    const int oldMode = m_iMode;
    const int oldPeriods = m_iNumPeriods;
    int oldSeason[kMaxExteriorPeriods], oldMonth[kMaxExteriorPeriods], oldWeek[kMaxExteriorPeriods];
    std::copy(std::begin(m_iSeason), std::end(m_iSeason), oldSeason);
    std::copy(std::begin(m_iMonth), std::end(m_iMonth), oldMonth);
    std::copy(std::begin(m_iWeek), std::end(m_iWeek), oldWeek);
    // The old values need their own copy because the new week blocks are written over the same
    // array, with a different numbering.
    auto oldValues = std::make_unique<float[]>(sizeof(m_fValues) / sizeof(float));
    std::memcpy(oldValues.get(), m_fValues, sizeof(m_fValues));

    CWizHourlyProfileSeasons seasons;
    seasons.Load(nullptr);
    m_iNumSeasons = seasons.m_iNumSeasons;
    m_iNumPeriods = 0;
    m_bPeriodsCut = false;
    // False when the list is full: the last period then reaches the year end.
    auto add = [this](int endMonthDay, int season, int month, int week) {
        if (m_iNumPeriods == kMaxExteriorPeriods) {
            m_iEndMonth[m_iNumPeriods - 1] = 12;
            m_iEndDay[m_iNumPeriods - 1] = 31;
            m_bPeriodsCut = true;
            return false;
        }
        const int k = m_iNumPeriods++;
        m_iEndMonth[k] = endMonthDay / 100;
        m_iEndDay[k] = endMonthDay % 100;
        m_iSeason[k] = season;
        m_iMonth[k] = month;
        m_iWeek[k] = week;
        return true;
    };

    // With fewer than two seasons, a seasonal profile is one period for the whole year, and the
    // combined mode reduces to the twelve months, all in season 0.
    const bool oneSeason = m_iNumSeasons < 2;
    if (mode == kExteriorSeasonal && oneSeason) {
        add(1231, 0, -1, 0);
    } else if (mode == kExteriorMonthly || oneSeason) {
        for (int m = 0; m < kMonths; ++m) add((m + 1) * 100 + DaysInMonth(m + 1), 0, m, m);
    } else if (mode == kExteriorSeasonal) {
        // The season number serves as the week block, so a season that returns later in the year
        // shares its values with its first period.
        for (int k = 0; k < seasons.m_iNumPeriods; ++k)
            add(seasons.m_iEndMonth[k] * 100 + seasons.m_iEndDay[k], seasons.m_iSeason[k], -1, seasons.m_iSeason[k]);
        m_bPeriodsCut = m_bPeriodsCut || seasons.m_bPeriodsCut;
    } else {
        // Each season period cut at the month ends it spans; pieces of one
        // month and season share a week.
        int largestWeek = -1;
        int startMonth = 1;
        bool full = false;
        for (int k = 0; k < seasons.m_iNumPeriods && !full; ++k) {
            const int endMonth = seasons.m_iEndMonth[k], endDay = seasons.m_iEndDay[k], season = seasons.m_iSeason[k];
            // A season ending May 15 followed by one ending September 30 gives pieces ending on
            // May 15, May 31, June 30 and so on; May then has two blocks, one for each season.
            for (int m = startMonth; m <= endMonth; ++m) {
                int week = -1;
                for (int p = 0; p < m_iNumPeriods && week < 0; ++p)
                    if (m_iMonth[p] == m - 1 && m_iSeason[p] == season) week = m_iWeek[p];
                if (week < 0) week = ++largestWeek;
                if (!add(m * 100 + (m == endMonth ? endDay : DaysInMonth(m)), season, m - 1, week)) {
                    full = true;
                    break;
                }
            }
            // A season that ends inside a month leaves the rest of that month to the next one, so
            // the next starts in the same month; after a full month it starts in the following
            // one.
            startMonth = endDay == DaysInMonth(endMonth) ? endMonth + 1 : endMonth;
        }
        m_bPeriodsCut = m_bPeriodsCut || seasons.m_bPeriodsCut;
    }
    m_iMode = mode;

    std::memset(m_fValues, 0, sizeof(m_fValues));
    // No earlier mode means there are no values to carry over, and the zeroed blocks stand.
    if (oldMode < 0) return;
    constexpr std::size_t kBlock = kDayTypes * kHoursPerDay;
    for (int p = 0; p < m_iNumPeriods; ++p) {
        for (int q = 0; q < oldPeriods; ++q) {
            // The match uses only what the old mode told apart. Going from seasonal to combined,
            // each month piece starts with a copy of its season's block; going from monthly, with
            // a copy of its month's block.
            const bool same = oldMode == kExteriorSeasonal ? oldSeason[q] == m_iSeason[p]
                              : oldMode == kExteriorMonthly
                                  ? oldMonth[q] == m_iMonth[p]
                                  : oldSeason[q] == m_iSeason[p] && oldMonth[q] == m_iMonth[p];
            if (!same) continue;
            // Blocks, not period positions: periods share week blocks.
            std::memcpy(&m_fValues[m_iWeek[p]][0][0], oldValues.get() + std::size_t(oldWeek[q]) * kBlock,
                        kBlock * sizeof(float));
            break;
        }
    }
}

// Adds one load to the profile. Monthly peaks take precedence over monthly energies, and either
// replaces the given peak when it yields a positive one. Returns 0, with the profile untouched,
// when neither the peak nor the monthly data is positive.
int CWizExteriorEnduseHourlyProfile::LoadProfile(int monthlyDayShapes, const char* name, float peak,
                                                 int shapePropertyId, float scale, int monthlyEnergyPropertyId,
                                                 int monthlyPeakPropertyId) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    float monthPeaks[kMonths] = {}, energy[kMonths] = {};
    float largestPeak = 0.0f, energySum = 0.0f;
    if (monthlyPeakPropertyId > 0) {
        for (int m = 0; m < kMonths; ++m) {
            float v = 0.0f;
            if (!ReadWizardFloat(monthlyPeakPropertyId + m, v)) continue;
            monthPeaks[m] = v * scale;
            largestPeak = std::max(largestPeak, monthPeaks[m]);
        }
    } else if (monthlyEnergyPropertyId > 0) {
        for (int m = 0; m < kMonths; ++m) {
            float v = 0.0f;
            if (!ReadWizardFloat(monthlyEnergyPropertyId + m, v) || !(v > 0.0f)) continue;
            energy[m] = v * scale;
            energySum += energy[m];
        }
    }
    if (!(peak > 0.0f) && !(energySum > 0.0f) && !(largestPeak > 0.0f)) return 0;

    m_strName = name ? name : "";
    m_strScheduleName = m_strName + " Sch";

    const bool monthlyShapes = monthlyDayShapes != 0;
    // Monthly peaks vary by month as monthly energy does.
    const bool monthlyData = energySum > 0.0f || largestPeak > 0.0f;
    int mode;
    // The mode only widens from one load to the next, so values already blended lose no detail.
    // Seasonal shapes on a monthly profile, or monthly shapes on a seasonal one, lead to the
    // combined mode.
    if (m_iMode == kExteriorBoth)
        mode = kExteriorBoth;  // already holds what either kind of load needs
    else if ((m_iMode == kExteriorMonthly && !monthlyShapes) || (m_iMode == kExteriorSeasonal && monthlyShapes))
        mode = kExteriorBoth;
    else if (m_iMode == kExteriorMonthly || monthlyShapes)
        mode = monthlyShapes ? kExteriorMonthly : kExteriorSeasonal;
    else
        mode = monthlyData ? kExteriorBoth : kExteriorSeasonal;
    // Must come before the monthly peaks and the blending, which both use the period list built
    // here.
    if (mode != m_iMode) BuildPeriods(mode);

    // At least one season is handled even if none is defined, and the upper bound keeps the season
    // index inside the sums table.
    const int numSeasons = std::clamp(m_iNumSeasons, 1, kMaxWizardSeasons);
    float factors[kMonths];
    std::fill(std::begin(factors), std::end(factors), 1.0f);
    if (energySum > 0.0f) {
        AnalysisYearCalendar calendar;
        // The result can be ignored: for an unusable year all day types stay -1, the monthly peaks
        // come out 0, and the factors stay 1 with the given peak in use.
        BuildAnalysisYearCalendar(calendar);
        float sums[kMaxWizardSeasons][kCalendarDayTypes] = {};
        for (int s = 0; s < numSeasons; ++s) SumDailyShapes(sums[s], shapePropertyId, s);
        const MonthlyEnergyInputs inputs{energy,      &calendar, sums,      numSeasons,
                                         m_iEndMonth, m_iEndDay, m_iSeason, m_iNumPeriods};
        ComputeMonthlyPeaks(inputs, monthPeaks, largestPeak);
    }
    if (largestPeak > 0.0f) {
        // Monthly peaks of 10 and 5 give factors 1 and 0.5, so the shape keeps its full height in
        // the largest month and the peak carries the size.
        for (int m = 0; m < kMonths; ++m) factors[m] = monthPeaks[m] / largestPeak;
        peak = largestPeak;
    }

    // A load without a usable peak weighs nothing beside earlier ones, and
    // never divides by zero.
    const float added = std::max(peak, 0.0f);
    float oldWeight = 0.0f, newWeight = 1.0f;
    if (m_fAccumulatedPeak > 0.0f && m_fAccumulatedPeak + added > 0.0f) {
        // With 30 accumulated and 10 added, the weights are 0.75 and 0.25. The blended fraction
        // times the new total of 40 then equals the two loads' sum.
        oldWeight = m_fAccumulatedPeak / (m_fAccumulatedPeak + added);
        newWeight = added / (m_fAccumulatedPeak + added);
    }
    m_fAccumulatedPeak += added;

    // Each week block once, with the month and season of its periods.
    int weekMonth[kMaxExteriorPeriods], weekSeason[kMaxExteriorPeriods];
    // -2 marks blocks no period uses. It differs from -1, the month of seasonal blocks, and
    // matches no month or season in the loops below.
    std::fill(std::begin(weekMonth), std::end(weekMonth), -2);
    std::fill(std::begin(weekSeason), std::end(weekSeason), -2);
    for (int p = m_iNumPeriods - 1; p >= 0; --p) {
        weekMonth[m_iWeek[p]] = m_iMonth[p];
        weekSeason[m_iWeek[p]] = m_iSeason[p];
    }

    // Must run once per block and load. A second run for periods that share a block would apply
    // the old weight twice and shrink the earlier loads.
    auto blend = [&](int week, const float(&shape)[kDayTypes][kHoursPerDay], float factor) {
        for (int d = 0; d < kDayTypes; ++d)
            for (int h = 0; h < kHoursPerDay; ++h)
                m_fValues[week][d][h] = newWeight * shape[d][h] * factor + oldWeight * m_fValues[week][d][h];
    };
    if (monthlyShapes) {
        for (int m = 0; m < kMonths; ++m) {
            float shape[kDayTypes][kHoursPerDay] = {};
            const int object = ReadObjectNumber(shapePropertyId, m, ids.DayShape);
            // One day shape serves all day types of the month. If it can't be read the shape stays
            // zero, but the blend still runs, since earlier values must be scaled down to the
            // larger accumulated peak.
            if (object >= 0 && Nvx_SetDataFloatArray(ids.DayShape_Shape, shape[0], kHoursPerDay, 0, 1, object, 0, 0))
                for (int d = 1; d < kDayTypes; ++d) std::copy(shape[0], shape[0] + kHoursPerDay, shape[d]);
            for (int w = 0; w < kMaxExteriorPeriods; ++w)
                if (weekMonth[w] == m) blend(w, shape, factors[m]);
        }
    } else {
        for (int s = 0; s < numSeasons; ++s) {
            float shape[kDayTypes][kHoursPerDay] = {};
            const int object = ReadObjectNumber(shapePropertyId, s, ids.ShapeWiz);
            for (int d = 0; d < kDayTypes; ++d) {
                ReadFinalDay(object, d, shape[d]);
                for (float& v : shape[d]) v *= 0.01f;
            }
            // In the combined mode a season has a block for each month it touches, each scaled by
            // that month's factor. Purely seasonal blocks have no month and use 1.
            for (int w = 0; w < kMaxExteriorPeriods; ++w)
                if (weekSeason[w] == s) blend(w, shape, weekMonth[w] >= 0 ? factors[weekMonth[w]] : 1.0f);
        }
    }
    return 1;
}
