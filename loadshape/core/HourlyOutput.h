#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// The hourly load-shape files of an impact, whole building and end use, with
// their zips (names and layout in loadshape-contract/HourlyFile.h).
namespace curvato {

// A copy of text with "," turned into ";" and double quotes, CR and LF left out.
std::string CommasToSemicolons(const std::string& text);

// The CSV file's path: the folder of the measure hourly file and the CSV name
// of the ImpactID's whole-building or end-use shape.
std::string LoadShapeCsvPath(const ProcessorState& state, bool wholeBuilding);
// The same with ".zip" in place of ".csv".
std::string LoadShapeZipPath(const ProcessorState& state, bool wholeBuilding);

// The whole file: ten header lines and the 8760 values divided by their sum
// (by 1 when the sum is 0), every line ended by CR LF.
std::string LoadShapeText(const ProcessorState& state, bool wholeBuilding);

// Writes one shape (nothing unless WriteHourlyShape is set) and, unless the
// results option is "CSV only", its zip; "Move CSV to ZIP" drops the CSV once
// the zip is in place. A zip that cannot be written or fails its test is
// removed and reported (stop), and the CSV is kept. False when a file could
// not be written.
bool WriteHourlyLoadShape(ProcessorState& state, bool wholeBuilding);

// The whole-building shape and, with DirectEU, the end-use shape, made side
// by side; problems are reported in that order.
bool WriteHourlyLoadShapes(ProcessorState& state);

}  // namespace curvato
