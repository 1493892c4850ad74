#include "outside/engine/SimvraStandIn.h"
#include "platform/Export.h"

// The module's entry point, as the controller's engine factory looks it up.
// Nothing may throw across it.
extern "C" TRESK_EXPORT ISimvraCOM* SimvraCOM_CreateInstance() {
    try {
        return new CSimvraStandIn();
    } catch (...) {
        return nullptr;
    }
}
