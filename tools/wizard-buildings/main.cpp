// Writes a fixture building:
//   wizard-buildings <path> [shells] [zone groups per shell] [systems]
#include <cstdio>
#include <cstdlib>

#include "tools/wizard-buildings/WizardBuildings.h"

int main(int argc, char** argv) {
    // argc counts the program name, so 2 to 5 means the path and up to three counts.
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: wizard-buildings <path> [shells] [zone groups per shell] [systems]\n");
        return 2;
    }
    wizbuild::BuildingSpec spec;
    // Counts go by position: giving the systems requires both counts before it, and an omitted one
    // keeps the spec's 1.
    if (argc > 2) spec.shells = std::atoi(argv[2]);
    if (argc > 3) spec.zoneGroupsPerShell = std::atoi(argv[3]);
    if (argc > 4) spec.systems = std::atoi(argv[4]);
    if (!wizbuild::WriteWizardBuilding(argv[1], spec)) {
        std::fprintf(stderr, "wizard-buildings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
