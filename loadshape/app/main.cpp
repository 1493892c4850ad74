#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "loadshape/app/Interactive.h"
#include "loadshape/core/Frame.h"
#include "platform/Paths.h"

namespace {

// The program's own path with the extension ".ini".
std::string SettingsPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return plat::JoinPath(plat::ExecutableFolder(), "Curvato.ini");
    return self.replace_extension(".ini").string();
}

}  // namespace

int main(int argc, char** argv) {
    // The mode is decided from the arguments before any user interface
    // exists: a quiet run never needs a display.
    std::vector<std::string> arguments(argv, argv + argc);
    if (curvato::IsInteractiveStart(arguments, SettingsPath()))
        return curvato::RunInteractiveProgram(arguments, SettingsPath());
    auto state = std::make_unique<curvato::ProcessorState>();
    state->ProgramFolder = plat::ExecutableFolder();
    curvato::StartProcessor(*state, arguments, SettingsPath());
    return curvato::ProcessorExitCode(*state);
}
