/*
 * Prints to standard error that the form cannot be used, names the eleven values a quiet run takes
 * instead, and returns 2 without touching the state.
 */
#include <cstdio>

#include "loadshape/app/Interactive.h"

namespace curvato {

// Stands in until the form exists.
int RunInteractiveForm(ProcessorState& state) {
    std::fprintf(stderr,
                 "Curvato: the interactive form is not available yet. Run it with the eleven values "
                 "of a quiet run (calculation type, direct end use, day type definition file, report "
                 "definition file, data root folder, base hourly file, measure hourly file, ImpactID, "
                 "LoadShapeID, reference ImpactID, scale basis).\n");
    return 2;
}

}  // namespace curvato
