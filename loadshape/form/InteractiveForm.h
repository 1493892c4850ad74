#pragma once
#include <string>
#include <vector>

// The interactive mode of the processor, run inside the form's module.
namespace curvato {

// Brings up the application and its message dialogs, starts the processor
// with the arguments and the settings file, and runs the form until it is
// closed. The program's exit code (0).
int RunInteractiveForm(const std::vector<std::string>& arguments, const std::string& iniPath);

}  // namespace curvato
