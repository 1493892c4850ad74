#pragma once
#include "loadshape/core/ProcessorState.h"

// The engine's hourly report files of the base and the measure run: the
// "Annual Data" block (one data line) and the "Hourly Data" block (one line
// per hour, in the column order of the report definition).
namespace curvato {

// Reads the annual data line of the base file, then of the measure file,
// into the annual record: base texts and values, measure texts, and the
// impacts (base minus measure) in the general number format.
void ReadAnnualData(ProcessorState& state);

// Whether the standard calculation reads the hourly blocks: unless the run
// writes no hourly shape and takes its demand from the existing one.
bool HourlyDataNeeded(const ProcessorState& state);

// Clears the eight hourly input arrays and the day counts, sets
// IndirectRatioLimit, and reads the hourly blocks of the base and the
// measure file. At hour DLS_StartHour the previous line is used again, at
// DLS_EndHour one line is passed over.
void ReadHourlyData(ProcessorState& state);

}  // namespace curvato
