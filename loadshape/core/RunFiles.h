#pragma once
#include <string>
#include <vector>

#include "loadshape/core/ProcessorState.h"

// Where a run's files are: inputs under the data root unless they name a
// folder, outputs beside the measure run's hourly report.
namespace curvato {

bool HasFolderPart(const std::string& path);
// The folder part with its trailing "/" (empty when there is none).
std::string FolderPart(const std::string& path);
// What follows the last "/".
std::string NamePart(const std::string& path);

// path when it has a folder part, else the data root followed by it.
std::string UnderDataRoot(const ProcessorState& state, const std::string& path);
std::string BaseHourlyPath(const ProcessorState& state);
std::string MeasureHourlyPath(const ProcessorState& state);
// Folder of the measure hourly file (with trailing "/"; empty: the current
// folder). Output file names are this followed by the ImpactID.
std::string OutputFolder(const ProcessorState& state);
// The reference impact's path without extension (edReferenceFN under the
// data root).
std::string ReferencePath(const ProcessorState& state);

}  // namespace curvato

namespace curvato {

// Whether processing can start with the current inputs (by CalcType: the
// hourly files, definition files, reference annual file and IDs it needs).
bool CheckInputsReady(const ProcessorState& state);
// What processing still lacks, one text each naming the input (and the path
// looked for); empty when CheckInputsReady holds.
std::vector<std::string> MissingInputs(const ProcessorState& state);

}  // namespace curvato
