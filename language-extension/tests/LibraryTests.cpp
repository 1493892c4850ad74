#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "language-extension/Tolvane.h"
#include "language-extension/tests/Compiler.h"

namespace {

// What a host sees: the library loaded by path, which brings the compiler
// library and the keyword reader with it.
TEST(TolvaneLibrary, LoadsAndExportsExactlyItsInterface) {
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

    FILE* nm = popen("nm -D --defined-only -C '" TOLVANE_LIBRARY "'", "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> exported;
    char line[2048];
    while (std::fgets(line, sizeof line, nm)) {
        std::string text = line;
        text.erase(text.find_last_not_of("\n") + 1);
        // "<address> <kind> <name>"
        const size_t name = text.find(' ', text.find(' ') + 1);
        if (name != std::string::npos) exported.insert(text.substr(name + 1));
    }
    ASSERT_EQ(pclose(nm), 0);
    std::set<std::string> expected = {
        "GetVexlCommandFromSymbolIdx", "Tolvane_GetHourlyResultSeriesArray", "Tolvane_GetSymbolString",
        "Tolvane_GetSymbolTypeArray", "Tolvane_LoadSymbolData", "Tolvane_LoadVexlSymbolTypeArray",
        "Tolvane_RepBlockTypeToResultSymType", "Tolvane_UpdateINIPaths", "VexlExt_CreateVexlReferenceList",
        "VexlExt_DefaultFillModifiedComponents", "VexlExt_IsNumericChar", "VexlExt_IsValidVexlCommand",
        "VexlExt_StringToFloat", "VexlExt_StringToLong",
        "Tolvane_Init(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >)",
        "VexlExt_FloatToString(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >&, "
        "float, int, int)",
        "VexlExt_SetUnitsString(int, std::__cxx11::basic_string<char, std::char_traits<char>, "
        "std::allocator<char> >&, int, int)",
        "CVexlSymArray::DeleteContents()", "CVexlSymArray::Find(int) const", "CVexlSymArray::ForType(int)",
        "CVexlSymArray::GetSize() const", "CVexlSymArray::SerializeTable(CArchive&, int)",
        "CVexlSymArray::CVexlSymArray()", "CVexlSymArray::~CVexlSymArray()",
        "CVexlSymTypeArray::Add(CVexlSymbol*)", "CVexlSymTypeArray::AddSymbol(char const*, int)",
        "CVexlSymTypeArray::CVexlSymTypeArray()", "CVexlSymTypeArray::DeleteContents()",
        "CVexlSymTypeArray::ElementAt(int)", "CVexlSymTypeArray::GetAt(int) const",
        "CVexlSymTypeArray::GetSize() const", "CVexlSymTypeArray::RemoveAll()",
        "CVexlSymTypeArray::Serialize(CArchive&)", "CVexlSymTypeArray::~CVexlSymTypeArray()",
        "CVexlSymbol::CVexlSymbol()", "CVexlSymbol::CVexlSymbol(char const*, int)",
        "CVexlSymbol::Serialize(CArchive&)", "CVexlSymbol::~CVexlSymbol()",
    };
    for (const char* cls : {"CVexlSymArray", "CVexlSymTypeArray", "CVexlSymbol"})
        for (const char* what : {"typeinfo for ", "typeinfo name for ", "vtable for "})
            expected.insert(std::string(what) + cls);
    EXPECT_EQ(exported, expected);
}

}  // namespace
