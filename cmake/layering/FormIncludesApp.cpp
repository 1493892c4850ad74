// Must not compile: the form is below the program.
#include "loadshape/app/Interactive.h"
