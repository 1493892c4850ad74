// Must not compile: the envelope writers stand beside the system writers.
#include "wizard-converter/systems/SystemEnumeration.h"
