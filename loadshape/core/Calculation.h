#pragma once
#include "loadshape/core/ProcessorState.h"

namespace curvato {

// The run flow (ProcessHourlyData) calls these in this order:
//   1. for the types Standard, DirMult and None it reads the annual data and,
//      unless the hourly data are skipped, the hourly data of both runs;
//   2. RunCalculation: the calculation of state.CalcType (Standard, DirMult
//      and None from the arrays just read; Scale and Copy from the
//      reference impact's files), the demand comparison and the record slots;
//   3. WriteAnnualResults;
//   4. WriteHourlyOutputs: the whole-building and (with DirectEU) end-use
//      load-shape files and their zips.
// Problems are reported through WriteLogMessage; false means the step could
// not run at all (also reported).
bool RunCalculation(ProcessorState& state);
bool WriteHourlyOutputs(ProcessorState& state);

}  // namespace curvato
