// Must not compile: the converter's core is below the records it writes.
#include "wizard-converter/model/ShellInfo.h"
