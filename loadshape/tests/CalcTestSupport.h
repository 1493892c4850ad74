#pragma once
#include <memory>
#include <string>

#include "loadshape/core/ProcessorState.h"
#include "platform/testing/TestSupport.h"

// Shared by the calculation and output tests: a fresh state for a run whose
// files lie in one folder, and a look at the messages it raised.
namespace calc_test {

// Clears the recorded messages; the state's files are under dataRoot (with
// a trailing "/"), the hourly reports named after climate zone 3.
inline std::unique_ptr<curvato::ProcessorState> NewRunState(const std::string& dataRoot) {
    testing_support::Messages().Clear();
    auto state = std::make_unique<curvato::ProcessorState>();
    state->inputs.edDataRootDir = dataRoot;
    state->inputs.edBaseHourly = "Res-w03-c01.csv";
    state->inputs.edMeasHourly = "Res-w03-c02.csv";
    state->WriteHourlyShape = true;
    return state;
}

// Whether a recorded message holds text.
inline bool Said(const std::string& text) {
    for (const auto& t : testing_support::Messages().Texts())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace calc_test
