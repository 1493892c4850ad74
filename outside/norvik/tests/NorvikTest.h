/*
 * Gives the tests short ways to build file paths, look up ids and load a building.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"

namespace norvik_test {

inline std::string TestFile(const char* name) { return std::string(TEST_SOURCE_DIR) + "/" + name; }
inline std::string FixtureFile(const char* name) { return std::string(NORVIK_FIXTURES) + "/" + name; }

inline long Comp(const char* name) { return Nvx_GetDBComponentID(name); }
// A property is looked up within its component, whose own lookup result is passed on unchecked.
inline long Id(const char* component, const char* property) {
    return Nvx_GetDatabaseID(property, Nvx_GetDBComponentID(component), 0, 0);
}

// Loads a fixture file, failing the test with the stand-in's error.
inline void Load(const std::string& path) {
    // ASSERT_EQ leaves only this function, not its caller.
    ASSERT_EQ(1, NorvikStandIn_Load(path.c_str())) << NorvikStandIn_LastError();
}

}  // namespace norvik_test
