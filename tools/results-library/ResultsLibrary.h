#pragma once
#include <string>
#include <vector>

#include "tools/loadshape-inputs/LoadShapeInputs.h"

// A small results library for the stand-in engine: for each run ID the
// result file the engine leaves in the run's output folder (the run ID with
// ".csv", an hourly report as the load-shape processor reads it), kept in a
// folder of its own: <library>/<run ID>/<run ID>.csv.
namespace results_library {

struct LibraryOptions {
    int hourlyLines = 8760;
    loadshape_inputs::AnnualLayout layout;
};

std::string RunFolder(const std::string& library, const std::string& runID);
std::string ResultFileName(const std::string& runID);

// A run whose case field is a measure case ("Msr", "M05", "M08").
bool IsMeasureRun(const std::string& runID);

// The load scale of a run: the same for every run of one building, climate
// zone, vintage, HVAC, thermostat and schedule, so base and measure runs of
// a configuration pair up and measure runs save.
double RunScale(const std::string& runID);

// Writes one run's result file; false when the run ID is not a plain file
// name or the file cannot be written.
bool WriteRun(const std::string& library, const std::string& runID, const LibraryOptions& options = {});
// Writes every run; false when any fails (the others are still written).
bool WriteLibrary(const std::string& library, const std::vector<std::string>& runIDs,
                  const LibraryOptions& options = {});

// Writes the stand-in engine's settings, naming the library, into an engine
// folder (the program folder's "Simvra/").
bool WriteStandInSettings(const std::string& engineDir, const std::string& library);

}  // namespace results_library
