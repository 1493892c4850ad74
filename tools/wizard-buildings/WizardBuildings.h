#pragma once
#include <string>

// Fixture buildings for the building description database stand-in
// (outside/norvik): any number of shells, each of two floors zoned into
// perimeter and core zones, with its zone groups, served by a number of
// packaged systems, and one electric rate.
namespace wizbuild {

struct BuildingSpec {
    int shells = 1;
    int zoneGroupsPerShell = 1;
    int systems = 1;
};

// The fixture text of the building.
std::string WizardBuilding(const BuildingSpec& spec);
// Writes it to a file; false when the file cannot be written.
bool WriteWizardBuilding(const std::string& path, const BuildingSpec& spec);

}  // namespace wizbuild
