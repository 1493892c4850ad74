#pragma once
#include <string>
#include <vector>

#include "wizard-converter/core/VexlWriter.h"

// What the utility rate writers and the demand hourly reports share: a rate's
// second season, the season and time-of-use flag schedules, block tables and
// the BLOCK-CHARGE command. Dates are month x 100 + day on a calendar without
// 29 February.

constexpr int kMaxRateBlocks = 10;
constexpr int kMaxBlockRuns = 5;
constexpr int kTimeOfUsePeriods = 5;

// Block types of a block table row.
enum RateBlockKind { kBlockEnergy = 1, kBlockEnergyPerDemand = 2, kBlockEnergyPerDemandLimitSum = 3, kBlockDemand = 4 };
// Blocks-are codes.
constexpr int kBlocksIncremental = 0;
constexpr int kBlocksCumulative = 1;
constexpr int kBlocksNotGiven = -1;

// The second season of the active rate record. It runs from the day after b
// through c, across the year end when c is below b. Both dates are taken onto
// the schedules' calendar (29 February is 28 February) and must then be real
// calendar days; otherwise every value is 0 and every month lies wholly in the
// first season.
struct RateSecondSeason {
    int hasSecondSeason = 0;
    // Start and end a day apart: the second season is the whole year (b equal
    // to c); the rate writers then price every month as season 2.
    int wholeYear = 0;
    int b = 0;
    int c = 0;
    // The share of each month's days in the first season.
    float monthFractions[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // A second season was asked for with a start or end that is no day of
    // the year; the dates as read.
    int datesRejected = 0;
    int start = 0;
    int end = 0;
};

// The database ids of a rate component's three season properties.
struct RateSeasonProperties {
    int haveSecSeason;
    int startMoDa;
    int endMoDa;
};

// Reads the second season of the component's active record. Without
// wholeYearRule (the demand reports) a whole-year season is no season.
RateSecondSeason ReadRateSecondSeason(const RateSeasonProperties& properties, bool wholeYearRule);

// The day before: 101 becomes 1231.
void DayBeforeMoDa(int& moDa);
// The share of month (1-12) outside the second season after b through c.
float SeasonFractionOfMonth(int month, int b, int c);

// The FLAG schedule holding 1 in the first season and 2 in the second; with
// one season and b equal to c (not 0) it holds 2 all year.
void WriteSeasonSchedule(CVexlOutputFile& file, const std::string& scheduleName, const std::string& prefix,
                         int twoSeasons, int b, int c);

// The time-of-use schedule of the active rate record (its day assignments
// and period hours of each season): per hour s + p / 10 (season s, period p)
// in flag form, or 1 in period 2 and 0 elsewhere in on/off form. With two
// seasons and b equal to c season 2 holds the whole year.
struct TimeOfUseScheduleParams {
    CVexlOutputFile& file;
    const std::string& scheduleName;
    const std::string& prefix;  // of its day and week schedules
    int twoSeasons;
    int b, c;
    // Count how many hours of the day kinds in use fall in each period
    // (kTimeOfUsePeriods each, zeroed by the caller).
    int* hours1;
    int* hours2;
    int onOffForm = 0;
};
// 1 when written; 0, with nothing written and a message, when a season taken
// assigns no day a day kind its week could name.
int WriteTimeOfUseSchedule(const TimeOfUseScheduleParams& p);

// Reads up to ten rows of a block table (type, size and cost properties) of
// the active record. The number of rows to write, after dropping the rows that
// follow the last one with size and cost above 0; minus the rows read when no
// row has both above 0.
int ReadRateBlocks(int typeProperty, int sizeProperty, int costProperty, int* types, float* sizes, float* costs,
                   int blocksAre);

// One run of consecutive rows of equal block type.
struct BlockRun {
    int first;
    int count;
    int type;
};
std::vector<BlockRun> CutBlockRuns(const int* types, int rowCount);
// The symbol of a block type; null for none of 1 to 4.
const char* BlockTypeSymbol(int type);

// The BLOCK-CHARGE command: rows cut into runs of equal type, the first five
// runs of a known type written. The schedule name is replaced by the name of
// the schedule it was found equal to, for the caller's later block charges
// too. 1.
int WriteBlockCharge(CVexlOutputFile& file, const std::string& name, std::string& scheduleName, float flagValue,
                     const int* types, const float* sizes, const float* costs, int rowCount, int blocksAre);

// The block rows of a flat demand and energy charge: energy, then demand when
// above 0; demand alone when there is no energy charge. The row count.
int UniformChargeRows(float demandCharge, float energyCharge, int* types, float* sizes, float* costs);

// A name that would break a quoted name or list: a double quote or a control
// character.
bool BreaksQuotedName(const std::string& name);
