#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "loadshape/app/Interactive.h"
#include "loadshape/core/Frame.h"
#include "loadshape/core/Settings.h"
#include "platform/Paths.h"

// The form lives in a module of its own that only the interactive mode
// loads: a quiet run maps no Qt library and needs no display.
namespace curvato {
namespace {

constexpr const char* kFormModuleName = "CurvatoForm.so";
constexpr const char* kFormEntryName = "CurvatoRunInteractive";

using FormEntry = int (*)(int argc, const char* const* argv, const char* iniPath);

// Beside the program first; a program run from its build folder also finds
// the module where the build put it.
std::vector<std::string> ModuleCandidates() {
    std::vector<std::string> candidates{plat::JoinPath(plat::ExecutableFolder(), kFormModuleName)};
#ifdef CURVATO_FORM_MODULE
    candidates.emplace_back(CURVATO_FORM_MODULE);
#endif
    return candidates;
}

}  // namespace

bool IsInteractiveStart(const std::vector<std::string>& arguments, const std::string& iniPath) {
    auto scratch = std::make_unique<ProcessorState>();
    ReadSettings(*scratch, iniPath);
    return ChooseMode(*scratch, arguments) == RunModeKind::Interactive;
}

int RunInteractiveProgram(const std::vector<std::string>& arguments, const std::string& iniPath) {
    std::string failures;
    for (const auto& path : ModuleCandidates()) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failures += std::string("  ") + dlerror() + "\n";
            continue;
        }
        auto entry = reinterpret_cast<FormEntry>(dlsym(module, kFormEntryName));
        if (!entry) {
            failures += "  " + path + ": no entry " + kFormEntryName + "\n";
            continue;
        }
        std::vector<const char*> argv;
        for (const auto& argument : arguments) argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        // The module stays loaded until the process ends.
        return entry(static_cast<int>(arguments.size()), argv.data(), iniPath.c_str());
    }
    std::fprintf(stderr, "Curvato: the interactive form could not be loaded:\n%s", failures.c_str());
    return 2;
}

}  // namespace curvato
