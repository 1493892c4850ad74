#pragma once
#include <string>
#include <vector>

// The interactive mode: the form over the processor's state. Only this part
// of the program may bring up a user interface.
namespace curvato {

// Whether the arguments (0 is the program) and the settings in iniPath give
// the interactive mode. Reads the settings only; reports nothing.
bool IsInteractiveStart(const std::vector<std::string>& arguments, const std::string& iniPath);

// Runs the interactive mode from its start: the user interface comes up
// before the processor starts, so the messages of the start-up are dialogs;
// then the form runs until it is closed. The program's exit code.
int RunInteractiveProgram(const std::vector<std::string>& arguments, const std::string& iniPath);

}  // namespace curvato
