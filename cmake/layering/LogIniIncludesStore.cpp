// Must not compile: the log writer and INI reader sit below the store.
#include "store/DataStore.h"
