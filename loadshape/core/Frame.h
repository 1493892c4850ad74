#pragma once
#include <string>
#include <vector>

#include "loadshape/core/ProcessorState.h"

// Start-up of the processor: settings, the command line and the choice of
// mode, the quiet run and the processing of one run's inputs.
namespace curvato {

// The mode the arguments (0 is the program) and the RunMode setting give.
// Fills state.Arguments, ParamList and PositionalCount.
RunModeKind ChooseMode(ProcessorState& state, const std::vector<std::string>& arguments);

// The whole start of the program: reads the settings from iniPath, takes the
// command line, chooses the mode and, for a quiet run or a batch check, does
// its work. For the interactive mode it prepares the state for the form.
// The mode is known before anything is reported, so a quiet run never
// raises a dialog.
void StartProcessor(ProcessorState& state, const std::vector<std::string>& arguments, const std::string& iniPath);

// "Process Hourly Data": reads the inputs, runs the calculation of CalcType
// and writes the annual results and the hourly load shapes. In a quiet run
// that raised a stopping message the outputs are thrown away; otherwise they
// take their names. False when the run failed.
bool ProcessHourlyData(ProcessorState& state);

// "T08-" and what follows the first "-m" of the ImpactID up to its first
// "." (or "measure TechID not found").
std::string MeasureTechIDOf(const std::string& impactID);

// The exit code of a run that is over: 0 unless a stopping message was
// raised in a quiet run, a batch check or a parameter error.
int ProcessorExitCode(const ProcessorState& state);

}  // namespace curvato
