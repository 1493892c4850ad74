#pragma once
#include "loadshape/core/ProcessorState.h"

// The direct-multiplier variant of the standard calculation: each hour's
// direct savings times the ratio of whole-building to direct savings.
namespace curvato {

// Per calendar month; the direct savings are rounded to three decimals.
// A month without direct savings gets the multiplier 1.
void DirectMultiplierMonthly(HourArray& rawSavings, HourArray& hourlySavings, const HourArray& total,
                             const HourArray& direct);

// Over a window of 2 * halfWindow + 1 hours centred on each hour, taken
// around the year (halfWindow is held to 0 .. 4379, the whole year).
void DirectMultiplierWindow(HourArray& rawSavings, HourArray& hourlySavings, const HourArray& total,
                            const HourArray& direct, int halfWindow);

}  // namespace curvato
