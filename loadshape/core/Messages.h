#pragma once
#include <ctime>
#include <string>

#include "loadshape/core/ProcessorState.h"

// How the processor reports: the processing log in a quiet run, an error
// dialog (through the platform's message sink) otherwise.
namespace curvato {

constexpr const char* kProgramTitle = "Tresk Ruvi Zezov Azeredavu";
constexpr const char* kErrorLogName = "ERROR.LOG.TXT";

// The one way every part of the processor reports a problem. Quiet: one line
// "<date time>,<ImpactID>,<message>" appended to the processing log (or, when
// that fails, two lines to ERROR.LOG.TXT in the current folder); stop asks the
// program to end once the current operation is over. Otherwise an error
// dialog with Abort and Ignore; Abort asks the program to end.
// A message with stop set makes the run count as failed.
void WriteLogMessage(ProcessorState& state, const std::string& message, bool stop);

// Appends one line to the demand comparison log; never asks to end.
void WriteDemandCompareLog(ProcessorState& state, const std::string& line);

// True when the file can be opened for reading now.
bool CanOpenFile(const std::string& path);

// Dates and times as the processor writes them: short date "m/d/yyyy",
// long time "hh:mm:ss".
std::string ShortDateText(std::time_t when);
std::string DateTimeText(std::time_t when);

}  // namespace curvato
