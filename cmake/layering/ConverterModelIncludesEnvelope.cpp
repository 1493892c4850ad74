// Must not compile: the records are below the envelope writers.
#include "wizard-converter/envelope/Facets.h"
