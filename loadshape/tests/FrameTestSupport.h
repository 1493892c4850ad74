#pragma once
#include <memory>
#include <string>
#include <vector>

#include "loadshape/core/Frame.h"
#include "loadshape/core/ProcessorState.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

namespace curvato_test {

// The program's argument list: argument 0 and the values.
inline std::vector<std::string> CommandLine(const std::vector<std::string>& values) {
    std::vector<std::string> arguments{"Curvato"};
    arguments.insert(arguments.end(), values.begin(), values.end());
    return arguments;
}

// A processor state started on a generated workspace with the given
// arguments (the workspace's eleven values when none are given).
inline std::unique_ptr<curvato::ProcessorState> Start(const loadshape_inputs::Workspace& workspace,
                                                      std::vector<std::string> values = {}) {
    if (values.empty()) values = workspace.values;
    auto state = std::make_unique<curvato::ProcessorState>();
    curvato::StartProcessor(*state, CommandLine(values), workspace.iniPath);
    return state;
}

inline std::string LogText(const loadshape_inputs::Workspace& workspace) {
    return testing_support::ReadFile(workspace.folder + "/Logs/PostProcessing.log");
}

}  // namespace curvato_test
