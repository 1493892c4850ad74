#pragma once
#include <vector>

#include "result-reader/Results.h"

namespace ostrel {

// Level operations.
enum LevelOp { kNoOp = 0, kValue = 1, kMax = 2, kMin = 3, kSum = 4, kAverage = 5 };

// What a filter makes of one series, set up afresh for each series read.
struct AggregationContext {
    int year = 0;
    int rangeStart = 0;  // hour of the year
    int rangeHours = 24;
    int periodLength = 24;
    int weekOffset = 0;
    int stepLength = 1;
    int level1Length = 0, level1Op = kNoOp;
    int level2Length = 0, level2Op = kNoOp;
    int peakLength = 0, peakOp = kNoOp;
    int outputCount = 0;
    // Tracking: the hours chosen for each output position (start, length).
    bool tracking = false;
    std::vector<int> trackStart, trackLength;
    int savedLevel2Op = kNoOp;

    void StartTracking(int outputs);
    void StopTracking();
    bool AnyLevel() const { return level1Op != kNoOp || level2Op != kNoOp || peakOp != kNoOp; }
};

// Sets the context for a series and its filter (the context's year set).
void SetupHourlyPeriod(AggregationContext& ctx, const ResultsSeries& series, const ResultsFilter& filter);
// The hour of the year from which the series' hours are read.
int PeriodReadStart(const AggregationContext& ctx, const ResultsFilter& filter);
// The hours from the start of the hour's day to the next day whose weekday is
// the filter's first day of the week.
int WeekOffset(const AggregationContext& ctx, const ResultsFilter& filter, int hour);
// Reduces rangeHours hourly values into ctx.outputCount outputs.
void AggregateHourlyValues(AggregationContext& ctx, const ResultsSeries& series, const ResultsFilter& filter,
                           std::vector<float>& hours, std::vector<float>& out);

}  // namespace ostrel
