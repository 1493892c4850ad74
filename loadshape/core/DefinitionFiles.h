#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// The report definition file (what each hourly report column holds) and the
// day type definition file (day types, hourly weights, demand hours and
// options), read into the state and the day type table.
namespace curvato {

// Reads the report definition file: end-use labels, column kinds and
// multipliers. A missing file is reported (stop) and changes nothing.
void ReadReportDefinition(ProcessorState& state, const std::string& path);

// Reads the day type definition file into the day type table (rows 2..11),
// the weights, the demand hours and the options (which it first resets to
// their defaults after a read). A missing file is reported (stop) and
// changes nothing.
void ReadDayTypeDefinition(ProcessorState& state, const std::string& path);

// Resets the day type options to their state after a definition file read.
void ResetDayTypeOptions(FormInputs& inputs);

// Writes the day type table, weights, demand hours and options to path,
// replacing the file only once it is complete. False (reported) on failure.
bool WriteDayTypeDefinition(ProcessorState& state, const std::string& path);

// Puts the headings and row titles into the day type table.
void PrepareDayTypeTable(FormInputs& inputs);

}  // namespace curvato
