#pragma once
#include "loadshape/core/ProcessorState.h"

// The interactive mode: the form over the processor's state. Only this part
// of the program may bring up a user interface.
namespace curvato {

// Runs the form until it is closed; the program's exit code.
int RunInteractiveForm(ProcessorState& state);

}  // namespace curvato
