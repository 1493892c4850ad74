/*
 * Creates the engine object through an installed creator or, without one, by loading a shared
 * module and calling its exported entry point. The creator is process-wide state, read and
 * replaced under one mutex. The functions answer null on failure.
 */
#include "controller/runs/SimvraCOM.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/Paths.h"

namespace {

std::mutex g_creatorMutex;
SimvraCOMCreator g_creator;

std::unique_ptr<ISimvraCOM> CreateFromHandle(void* handle, std::string* error) {
    auto create = reinterpret_cast<SimvraCOMCreateFunction>(dlsym(handle, kSimvraCOMEntryPoint));
    if (!create) {
        if (error) *error = std::string("no entry point ") + kSimvraCOMEntryPoint;
        return nullptr;
    }
    // The module stays loaded for the life of the process: objects it made
    // may outlive any one owner.
    std::unique_ptr<ISimvraCOM> engine(create());
    if (!engine && error) *error = "the engine module made no object";
    return engine;
}

std::unique_ptr<ISimvraCOM> CreateByDefault() {
    std::string error;
    auto beside = plat::JoinPath(plat::ExecutableFolder(), kSimvraCOMModuleName);
    // A module file beside the executable settles the choice: if it fails to load, the loader's
    // path is not tried.
    if (plat::FileExists(beside)) return CreateSimvraCOMFromModule(beside, &error);
    return CreateSimvraCOMFromModule(kSimvraCOMModuleName, &error);
}

}  // namespace

std::unique_ptr<ISimvraCOM> CreateSimvraCOMFromModule(const std::string& modulePath, std::string* error) {
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // dlerror forgets its text once read, so it is fetched once and kept.
            const char* why = dlerror();
            *error = why ? why : "cannot load " + modulePath;
        }
        return nullptr;
    }
    return CreateFromHandle(handle, error);
}

std::unique_ptr<ISimvraCOM> CreateSimvraCOM() {
    SimvraCOMCreator creator;
    {
        // Only the copy is made under the lock, so a creator may itself call SetSimvraCOMCreator
        // without deadlock.
        std::lock_guard<std::mutex> lock(g_creatorMutex);
        creator = g_creator;
    }
    return creator ? creator() : CreateByDefault();
}

void SetSimvraCOMCreator(SimvraCOMCreator creator) {
    std::lock_guard<std::mutex> lock(g_creatorMutex);
    g_creator = std::move(creator);
}
