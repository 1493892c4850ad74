/*
 * Turns a utility rate's seasons, time-of-use hours and block prices into schedule and
 * BLOCK-CHARGE commands. ReadRateSecondSeason yields the date pair b and c, which the season and
 * time-of-use schedule writers take to split the year; both end in the same helper for the annual
 * schedule, after the day and week schedules it names. Prices travel as parallel arrays of type,
 * size and cost, filled from the database or from flat charges, then cut into runs for the charge
 * command. That command selects its hours by a schedule name and a flag value, so the flag has to
 * match the numbers written into the schedule.
 */
#include "wizard-converter/systems/RateSchedules.h"

#include <algorithm>
#include <array>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ProfileSeasons.h"

namespace {

constexpr int kYearEnd = 1231;
constexpr int kDaysPerWeekSchedule = 8;
constexpr int kDayKinds = 3;
// Where the hourly periods of day kind 0 start in the hourly-period property.
constexpr int kFirstPeriodHourElement = 18;

// The VALUES list carries a single entry, not 24, since the flag is the same at every hour; the
// week schedule below likewise names just one day schedule.
void WriteFlagDaySchedule(CVexlOutputFile& file, const std::string& name, int value) {
    VexlCommand day(file, "DAY-SCHEDULE-QZ", name);
    day.Symbol("TYPE", "FLAG");
    day.IntList("VALUES", &value, 1);
}

void WriteFlagWeekSchedule(CVexlOutputFile& file, const std::string& name, const std::string& daySchedule) {
    VexlCommand week(file, "WEEK-SCHEDULE-QZ", name);
    week.Symbol("TYPE", "FLAG");
    const char* days[] = {daySchedule.c_str()};
    week.StringList("DAY-SCHEDULES", days, 1, 0);
}

// The SCHEDULE-QZ: with two seasons and b different from c, the first-season
// week before and after the second season's dates (the last period left out
// when the later date is 31 December); otherwise one week all year.
void WriteSeasonPeriods(CVexlOutputFile& file, const std::string& scheduleName, const char* type,
                        const std::string& week1, const std::string& week2, int twoSeasons, int b, int c) {
    VexlCommand schedule(file, "SCHEDULE-QZ", scheduleName);
    schedule.Symbol("TYPE", type);
    if (twoSeasons && b != c) {
        // Periods are listed by end date, so the earlier of b and c comes first. With b 531 and c
        // 930 they end 5/31, 9/30 and 12/31 and take weeks 1, 2, 1. With b 1031 and c 430 they end
        // 4/30, 10/31 and 12/31 and take weeks 2, 1, 2.
        const int first = std::min(b, c), second = std::max(b, c);
        const int months[] = {first / 100, second / 100, 12};
        const int days[] = {first % 100, second % 100, 31};
        // A second season starting on 1 January has b 1231: with c 531 the two periods are week 2
        // to 5/31 and week 1 to 12/31. A third would repeat the 12/31 end date.
        const int count = second == kYearEnd ? 2 : 3;
        const char* inSeason[] = {week1.c_str(), week2.c_str(), week1.c_str()};
        const char* acrossYearEnd[] = {week2.c_str(), week1.c_str(), week2.c_str()};
        schedule.IntList("MONTH", months, count);
        schedule.IntList("DAY", days, count);
        schedule.StringList("WEEK-SCHEDULES", c > b ? inSeason : acrossYearEnd, count, 0);
    } else {
        const int month = 12, day = 31;
        // Two seasons get here only with b equal to c, when the second season fills the year and
        // the first week is not named.
        const char* weeks[] = {twoSeasons ? week2.c_str() : week1.c_str()};
        schedule.IntList("MONTH", &month, 1);
        schedule.IntList("DAY", &day, 1);
        schedule.StringList("WEEK-SCHEDULES", weeks, 1, 0);
    }
}

// One season of a time-of-use schedule as the database gives it.
struct TimeOfUseSeason {
    int number = 0;
    // Kept as read, even outside 0 to 2; the week writer replaces such a kind by a day schedule
    // that exists.
    int dayKinds[kDaysPerWeekSchedule] = {};
    bool kindUsed[kDayKinds] = {};
    // Filled just for kinds in use; the rows of the others stay 0.
    int periods[kDayKinds][24] = {};
};

// Day assignments are read first because they decide which kinds have their hours read. The counts
// are added to hours, not set, which is why the array has to arrive zeroed.
TimeOfUseSeason ReadTimeOfUseSeason(int number, int dayAssignProperty, int periodHrsProperty, int* hours,
                                    int numPeriods) {
    TimeOfUseSeason season;
    season.number = number;
    for (int day = 0; day < kDaysPerWeekSchedule; ++day) {
        int kind = 0;
        ReadWizardInt(dayAssignProperty + day, kind);
        season.dayKinds[day] = kind;
        if (kind >= 0 && kind < kDayKinds) season.kindUsed[kind] = true;
    }
    for (int kind = 0; kind < kDayKinds; ++kind) {
        if (!season.kindUsed[kind]) continue;
        for (int hour = 0; hour < 24; ++hour) {
            int period = 0;
            // Each kind takes 24 consecutive elements after the first 18: kind 1 starts at element
            // 42 and kind 2 ends at element 89.
            ReadWizardInt(periodHrsProperty + kFirstPeriodHourElement + 24 * kind + hour, period);
            season.periods[kind][hour] = period;
            // A kind counts once however many days use it, so two kinds in use add at most 48
            // hours. A period outside 1 to numPeriods is stored but not counted, which also keeps
            // the index inside the array.
            if (period >= 1 && period <= numPeriods) ++hours[period - 1];
        }
    }
    return season;
}

bool AnyKindUsed(const TimeOfUseSeason& season) {
    return std::any_of(std::begin(season.kindUsed), std::end(season.kindUsed), [](bool used) { return used; });
}

}  // namespace

bool BreaksQuotedName(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for being
        // below 0x20; the cast keeps accented and multibyte characters from being reported.
        const auto byte = static_cast<unsigned char>(c);
        return c == '"' || byte < 0x20 || byte == 0x7F;
    });
}

void DayBeforeMoDa(int& moDa) {
    // 1 January is handled apart because the year wraps; other dates go through PreviousMonthDay
    // with a month index counted from 0, so 601 becomes 531.
    if (moDa == 101) {
        moDa = kYearEnd;
        return;
    }
    int monthIndex = moDa / 100 - 1, day = moDa % 100;
    PreviousMonthDay(monthIndex, day);
    moDa = (monthIndex + 1) * 100 + day;
}

float SeasonFractionOfMonth(int month, int b, int c) {
    const int bm = b / 100, bd = b % 100, cm = c / 100, cd = c % 100;
    const float days = static_cast<float>(DaysInMonth(month));
    // The second season lies within one year: b is the last first-season day before it and c its
    // own last day. With b 514 and c 920, May gives 14/31, June to August 0 and September 10/30.
    // When both fall in one month, as 709 and 719, the days on either side add up to 21/31.
    if (c > b) {
        if (month < bm || month > cm) return 1.0f;
        if (month > bm && month < cm) return 0.0f;
        if (month == bm && month < cm) return static_cast<float>(bd) / days;
        if (month > bm && month == cm) return (days - static_cast<float>(cd)) / days;
        return (days - static_cast<float>(cd) + static_cast<float>(bd)) / days;
    }
    // The second season crosses the year end, so the first season is the stretch after c through
    // b. With c 315 and b 1114, March gives 16/31, April to October 1 and November 14/30; with
    // both in May, 505 and 520, the share is 15/31.
    if (c < b) {
        if (month < cm || month > bm) return 0.0f;
        if (month > cm && month < bm) return 1.0f;
        if (month == cm && month < bm) return (days - static_cast<float>(cd)) / days;
        if (month > cm && month == bm) return static_cast<float>(bd) / days;
        return static_cast<float>(bd - cd) / days;
    }
    // Equal dates mean the second season takes the whole year, leaving no share to the first.
    return 0.0f;
}

RateSecondSeason ReadRateSecondSeason(const RateSeasonProperties& properties, bool wholeYearRule) {
    RateSecondSeason season;
    int have = 0;
    // Without a second season the defaults stand: b and c are 0 and each month share is 1.
    if (!ReadWizardInt(properties.haveSecSeason, have) || have <= 0) return season;
    ReadWizardInt(properties.startMoDa, season.start);
    ReadWizardInt(properties.endMoDa, season.end);
    // On the schedules' calendar (29 February is 28 February); then only
    // real days: a day 99 would be written as such and give month shares
    // above 1.
    const int start = MonthDayOnConversionCalendar(season.start), end = MonthDayOnConversionCalendar(season.end);
    // Checked before b is derived, so a rejected pair leaves b, c and the shares at their defaults
    // while start and end keep the dates as read for a message.
    if (!IsCalendarMonthDay(start) || !IsCalendarMonthDay(end)) {
        season.datesRejected = 1;
        return season;
    }
    season.b = start;
    DayBeforeMoDa(season.b);
    season.c = end;
    // A start of 101 with an end of 1231, or 601 with 531, makes b equal to c. Such a season is
    // flagged through wholeYear, not hasSecondSeason.
    if (season.b != season.c) {
        season.hasSecondSeason = 1;
        for (int m = 1; m <= 12; ++m) season.monthFractions[m - 1] = SeasonFractionOfMonth(m, season.b, season.c);
    } else if (wholeYearRule) {
        season.wholeYear = 1;
        std::fill(std::begin(season.monthFractions), std::end(season.monthFractions), 0.0f);
    }
    return season;
}

void WriteSeasonSchedule(CVexlOutputFile& file, const std::string& scheduleName, const std::string& prefix,
                         int twoSeasons, int b, int c) {
    // Equal nonzero dates without the two-season flag are how ReadRateSecondSeason hands over a
    // whole-year season; the test for 0 keeps a rate with no second season, where both are 0, on
    // flag 1.
    const bool wholeYear = !twoSeasons && b == c && b != 0;
    const std::string day1 = prefix + "1 Day", week1 = prefix + "1 Week";
    const std::string day2 = prefix + "2 Day", week2 = prefix + "2 Week";
    WriteFlagDaySchedule(file, day1, wholeYear ? 2 : 1);
    WriteFlagWeekSchedule(file, week1, day1);
    if (twoSeasons) {
        WriteFlagDaySchedule(file, day2, 2);
        WriteFlagWeekSchedule(file, week2, day2);
    }
    // Only the first week is named with one season.
    WriteSeasonPeriods(file, scheduleName, "FLAG", week1, week2, twoSeasons, b, c);
}

int WriteTimeOfUseSchedule(const TimeOfUseScheduleParams& p) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    constexpr int numPeriods = kTimeOfUsePeriods;
    std::vector<TimeOfUseSeason> seasons;
    // With b equal to c the first season has no days, so it is neither read nor checked, and
    // hours1 stays untouched.
    if (!(p.twoSeasons && p.b == p.c))
        seasons.push_back(ReadTimeOfUseSeason(1, ids.ERateWiz_TOUDayAssignSeas1, ids.ERateWiz_TOUPeriodHrsSeas1,
                                              p.hours1, numPeriods));
    if (p.twoSeasons)
        seasons.push_back(ReadTimeOfUseSeason(2, ids.ERateWiz_TOUDayAssignSeas2, ids.ERateWiz_TOUPeriodHrsSeas2,
                                              p.hours2, numPeriods));

    // A season without a day schedule has no week, yet the schedule would
    // name it.
    for (const TimeOfUseSeason& season : seasons) {
        // All seasons are checked before the first command is written, so returning 0 leaves no
        // partial set of schedules behind. The hour counts have already been added by then.
        if (AnyKindUsed(season)) continue;
        ReportConversionMessage(
            p.file, plat::Format("Error:  Season %d of time-of-use schedule '%s' assigns no day one of the three day "
                                 "types;\nthe schedule and the charges on it are not written.",
                                 season.number, p.scheduleName.c_str()));
        return 0;
    }

    const char* type = p.onOffForm ? "ON/OFF" : "FLAG";
    const std::string week1 = p.prefix + "1 Week", week2 = p.prefix + "2 Week";
    for (const TimeOfUseSeason& season : seasons) {
        std::array<std::string, kDayKinds> dayNames;
        std::string fallback;
        for (int kind = 0; kind < kDayKinds; ++kind) {
            if (!season.kindUsed[kind]) continue;
            dayNames[kind] = plat::Format("%s%d Day%d", p.prefix.c_str(), season.number, kind + 1);
            float values[24];
            for (int hour = 0; hour < 24; ++hour) {
                const int period = season.periods[kind][hour];
                // In flag form season 2, period 3 gives 2.3, and an hour with no valid period
                // gives the bare season number, 2.0. The on/off form does not tell the seasons
                // apart.
                if (p.onOffForm)
                    values[hour] = period == 2 ? 1.0f : 0.0f;
                else if (period >= 1 && period <= numPeriods)
                    values[hour] = static_cast<float>(season.number) + static_cast<float>(period) / 10.0f;
                else
                    values[hour] = static_cast<float>(season.number);
            }
            {
                VexlCommand day(p.file, "DAY-SCHEDULE-QZ", dayNames[kind]);
                day.Symbol("TYPE", type);
                day.NumberList("VALUES", values, 24, 1, 4);
            }
            // The lowest kind in use stands in for days whose kind is out of range; the check
            // above guarantees that there is one.
            if (fallback.empty()) fallback = dayNames[kind];
        }
        std::vector<std::string> days;
        // No name here can be empty: a valid kind in dayKinds was marked used when read, so its
        // day schedule was written above.
        for (int kind : season.dayKinds) days.push_back(kind >= 0 && kind < kDayKinds ? dayNames[kind] : fallback);
        // Chosen by season number, not list position, because season 2 can be the only entry.
        const std::string& week = season.number == 1 ? week1 : week2;
        VexlCommand weekSchedule(p.file, "WEEK-SCHEDULE-QZ", week);
        weekSchedule.Symbol("TYPE", type);
        weekSchedule.StringList("DAY-SCHEDULES", days, kDaysPerWeekSchedule, 2);
    }
    WriteSeasonPeriods(p.file, p.scheduleName, type, week1, week2, p.twoSeasons, p.b, p.c);
    return 1;
}

// The three arrays need room for kMaxRateBlocks rows. Rows without a positive type, a size or a
// cost are skipped and later ones move up, so a stored index may differ from the database row.
int ReadRateBlocks(int typeProperty, int sizeProperty, int costProperty, int* types, float* sizes, float* costs,
                   int blocksAre) {
    int stored = 0;
    for (int i = 0; i < kMaxRateBlocks; ++i) {
        int type = 0;
        if (!ReadWizardInt(typeProperty + i, type) || type <= 0) continue;
        float size = 0, cost = 0;
        const bool haveSize = ReadWizardFloat(sizeProperty + i, size);
        const bool haveCost = ReadWizardFloat(costProperty + i, cost);
        if (!haveSize || !haveCost) continue;
        // 99999 marks the open last block.
        const bool last = size == 99999.0f;
        // The open block gets a very large upper limit when sizes are cumulative, and size 1
        // otherwise, including when the blocks-are code is not given. Rows after it are not read.
        if (last) size = blocksAre == kBlocksCumulative ? 99999999.0f : 1.0f;
        types[stored] = type;
        sizes[stored] = size;
        costs[stored] = cost;
        ++stored;
        if (last) break;
    }
    // Costs of 0.10, 0.08 and 0 with positive sizes return 2. Rows with a zero cost before the
    // last priced one are kept, since they hold their place in the block order. An empty table
    // returns 0.
    for (int i = stored - 1; i >= 0; --i) {
        if (sizes[i] > 0 && costs[i] > 0) return i + 1;
    }
    return -stored;
}

// Only neighbouring rows join: types 1, 1, 4, 1 give three runs, starting at rows 0, 2 and 3. A
// row count of 0 or below, as ReadRateBlocks can return, gives no runs.
std::vector<BlockRun> CutBlockRuns(const int* types, int rowCount) {
    std::vector<BlockRun> runs;
    for (int i = 0; i < rowCount; ++i) {
        if (!runs.empty() && runs.back().type == types[i])
            ++runs.back().count;
        else
            runs.push_back({i, 1, types[i]});
    }
    return runs;
}

const char* BlockTypeSymbol(int type) {
    switch (type) {
        case kBlockEnergy:
            return "ENERGY";
        case kBlockEnergyPerDemand:
            return "KWH/KW";
        case kBlockEnergyPerDemandLimitSum:
            return "KWH/KW-LIMITSUM";
        case kBlockDemand:
            return "DEMAND";
        default:
            return nullptr;
    }
}

int WriteBlockCharge(CVexlOutputFile& file, const std::string& name, std::string& scheduleName, float flagValue,
                     const int* types, const float* sizes, const float* costs, int rowCount, int blocksAre) {
    VexlCommand charge(file, "BLOCK-CHARGE", name);
    // The code for blocks-are not given matches neither branch, so the keyword is left out.
    if (blocksAre == kBlocksIncremental)
        charge.Symbol("BLOCKS-ARE", "INCREMENTAL");
    else if (blocksAre == kBlocksCumulative)
        charge.Symbol("BLOCKS-ARE", "CUMULATIVE");
    // The alias has to be looked up before BLOCK-SCH is written, or the charge would name a
    // schedule that was replaced by an equal one.
    scheduleName = file.Context().ScheduleAlias(scheduleName);
    charge.Quoted("BLOCK-SCH", scheduleName);
    charge.Number("SCH-FLAG", flagValue);
    int written = 0;
    for (const BlockRun& run : CutBlockRuns(types, rowCount)) {
        const char* symbol = BlockTypeSymbol(run.type);
        if (!symbol) continue;  // no type the engine knows: the caller reports it
        if (written == kMaxBlockRuns) break;
        // Numbered by runs written, not runs found, so a skipped type leaves no gap: types 1, 9, 4
        // become BLOCK1 ENERGY and BLOCK2 DEMAND.
        ++written;
        charge.Symbol(plat::Format("BLOCK%d-TYPE", written).c_str(), symbol);
        charge.NumberList(plat::Format("BLOCKS-%d", written).c_str(), sizes + run.first, run.count, 0, -1);
        charge.NumberList(plat::Format("COSTS-%d", written).c_str(), costs + run.first, run.count, 0, -1);
    }
    return 1;
}

// The arrays need room for two rows.
int UniformChargeRows(float demandCharge, float energyCharge, int* types, float* sizes, float* costs) {
    int rows = 0;
    auto add = [&](int type, float cost) {
        types[rows] = type;
        sizes[rows] = 1.0f;
        costs[rows] = cost;
        ++rows;
    };
    if (energyCharge > 0) {
        add(kBlockEnergy, energyCharge);
        if (demandCharge > 0) add(kBlockDemand, demandCharge);
    } else {
        // Added without a test, so there is at least one row even when both charges are 0.
        add(kBlockDemand, demandCharge);
    }
    return rows;
}
