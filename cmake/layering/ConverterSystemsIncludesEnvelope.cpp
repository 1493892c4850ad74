// Must not compile: the system writers stand beside the envelope writers.
#include "wizard-converter/envelope/ShellSurfaces.h"
