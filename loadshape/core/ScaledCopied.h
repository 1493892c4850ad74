#pragma once
#include "loadshape/core/ProcessorState.h"

// Impacts taken from a reference impact's load shape and annual results:
// scaled by the ratio of the scale bases, or copied unchanged.
namespace curvato {

void ProcessScaledCalc(ProcessorState& state);
void ProcessCopiedCalc(ProcessorState& state);

}  // namespace curvato
