// Must not compile: the load-shape contract is below both programs.
#include "loadshape/core/ProcessorState.h"
