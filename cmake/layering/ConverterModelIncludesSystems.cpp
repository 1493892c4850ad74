// Must not compile: the records are below the system writers.
#include "wizard-converter/systems/ZoneCommand.h"
