#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// Slots of the annual record by number; a number outside 1..400 (from the
// settings) writes nothing and reads as empty.
namespace curvato {

void SetSlot(ProcessorState& state, int slot, const std::string& text);
std::string SlotText(const ProcessorState& state, int slot);
// The slot's text as a number; 0 when it is none (the reading of the annual
// data has reported that already).
double SlotNumber(const ProcessorState& state, int slot);

}  // namespace curvato
