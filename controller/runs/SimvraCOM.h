#pragma once
#include <functional>
#include <memory>
#include <string>

#include "outside/interfaces/ISimvraCOM.h"

// The controller's factory of the engine object.

using SimvraCOMCreator = std::function<std::unique_ptr<ISimvraCOM>()>;

// Creates the engine object; null when it cannot be had. By default the
// module is looked for beside the executable, then on the loader's path.
std::unique_ptr<ISimvraCOM> CreateSimvraCOM();

// Loads the module at the given path and creates its object; null on failure,
// with the reason in error when given.
std::unique_ptr<ISimvraCOM> CreateSimvraCOMFromModule(const std::string& modulePath, std::string* error = nullptr);

// Replaces the way CreateSimvraCOM finds the engine; an empty creator
// restores the default.
void SetSimvraCOMCreator(SimvraCOMCreator creator);
