#include <dlfcn.h>
#include <gtest/gtest.h>

#include "language-extension/Tolvane.h"
#include "language-extension/tests/Compiler.h"

namespace {

// What a host sees: the library loaded by path, which brings the compiler
// library and the keyword reader with it.
TEST(TolvaneLibrary, LoadsWithTheCompilerLibraryAndAnswersByName) {
    void* handle = dlopen(TOLVANE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    LoadedCompiler compiler;
    auto init = reinterpret_cast<int (*)(std::string)>(
        dlsym(handle, "_Z12Tolvane_InitNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
    auto valid = reinterpret_cast<int (*)(int)>(dlsym(handle, "VexlExt_IsValidVexlCommand"));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(init(""), 1);  // the stand-in the test loaded is the one the library binds
    EXPECT_EQ(valid(64), 1);
    dlclose(handle);
}

}  // namespace
