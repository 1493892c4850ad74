#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "loadshape/app/Interactive.h"
#include "loadshape/core/Frame.h"
#include "loadshape/core/Settings.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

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

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether Qt will find a screen: without one it aborts the process. The
// platform variable may list several platforms, separated by ";".
bool DisplayAvailable() {
    const bool x11 = !Environment("DISPLAY").empty();
    const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
    const std::string platforms = Environment("QT_QPA_PLATFORM");
    if (platforms.empty()) return x11 || wayland;
    for (const std::string& platform : plat::Split(platforms, ';')) {
        if (platform.rfind("xcb", 0) == 0) {
            if (x11) return true;
        } else if (platform.rfind("wayland", 0) == 0) {
            if (wayland) return true;
        } else if (!platform.empty()) {
            return true;  // offscreen, minimal, vnc and the like need no display
        }
    }
    return false;
}

}  // namespace

bool IsInteractiveStart(const std::vector<std::string>& arguments, const std::string& iniPath) {
    auto scratch = std::make_unique<ProcessorState>();
    ReadSettings(*scratch, iniPath);
    return ChooseMode(*scratch, arguments) == RunModeKind::Interactive;
}

int RunInteractiveProgram(const std::vector<std::string>& arguments, const std::string& iniPath) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "Curvato: the interactive form needs a display; without one, set "
                     "QT_QPA_PLATFORM=offscreen or start it under xvfb-run.\n");
        return 1;
    }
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
