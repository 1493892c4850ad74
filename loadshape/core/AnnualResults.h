#pragma once
#include <string>

#include "loadshape/core/ProcessorState.h"

// The annual results file "<ImpactID>.annual.csv": line 1 the FirstLine
// setting, line 2 the record's slots, each followed by ",", CR LF after each.
namespace curvato {

// "<output folder><ImpactID>.annual.csv".
std::string AnnualResultsPath(const ProcessorState& state);

// Stamps the impact's identity slots (1 to 8, 17, 19, 28) and writes the
// file (staged; it takes its name when the run succeeds). A numeric slot that
// is not a number is written "invalid float (<text>)" and reported (stop).
void WriteAnnualResults(ProcessorState& state);

}  // namespace curvato
