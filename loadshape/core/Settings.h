#pragma once
#include <string>
#include <vector>

#include "loadshape/core/ProcessorState.h"

// "Curvato.ini": read once at start. Integers and floats that are not
// numbers, and keys that are missing, take their defaults; booleans are
// integers (non-zero is true) or "true"/"false" in any letter case.
namespace curvato {

constexpr const char* kSettingsFileName = "Curvato.ini";

// Reads every key into state.settings and the first demand hours into
// state.T05FirstDemandHour / T08FirstDemandHour (0 when missing), and
// builds state.DemandDayTypes. Reports nothing.
void ReadSettings(ProcessorState& state, const std::string& iniPath);

// Problems of the settings just read, as stopping messages, in the order
// they are reported: first demand hours missing or 0 (or beyond the year),
// then values that would index tables out of range. A value out of range is
// replaced by its default (a first demand hour by 0) so it is never used.
std::vector<std::string> CheckSettings(ProcessorState& state);

}  // namespace curvato
