// Must not compile: the writers are below the conversion that drives them.
#include "wizard-converter/conversion/ConversionState.h"
