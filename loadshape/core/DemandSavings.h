#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// Peak demand savings of the 2005 and 2008 demand periods and of the summer
// afternoons, from the hourly savings or from an existing load shape.
namespace curvato {

// The number after the first "-w" in the name of the base hourly file, up to
// the next "-"; 0 when there is none.
int ClimateZoneOf(const std::string& baseHourlyFile);

void CompareDemandSavings(ProcessorState& state);

// Reads the two values of the "Normalized Demand Savings" line of the load
// shape stem + ".csv" (or its zip). Values not found keep what they held.
void ReadReferenceDemand(ProcessorState& state, const std::string& stem, double& first, double& second);

}  // namespace curvato
