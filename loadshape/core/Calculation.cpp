#include "loadshape/core/Calculation.h"

namespace curvato {

bool RunCalculation(ProcessorState& state) { return true; }

bool WriteHourlyOutputs(ProcessorState& state) { return true; }

}  // namespace curvato
