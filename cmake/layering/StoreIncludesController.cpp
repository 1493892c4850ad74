// Must not compile: the store is below the controller.
#include "controller/identifiers/RunID.h"
