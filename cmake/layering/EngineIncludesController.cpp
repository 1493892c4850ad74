// Must not compile: the stand-in reaches the controller only through the engine interface.
#include "controller/runs/SimvraCOM.h"
