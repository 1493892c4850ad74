#include "tools/wizard-convert/WizardConvert.h"

#include <dlfcn.h>

#include <cstdlib>

#include "outside/norvik/NorvikStandIn.h"

namespace wizconvert {

namespace {

using EntryFn = int (*)(const char*, const char*, std::string&, int, const char*, const char*,
                        FmkApplicableSystemTable*, FmkSystemDXTable*);

// The C++ export is found under its mangled name, as a host built against
// the library's header would bind it.
constexpr const char* kEntrySymbol = "_Z20Fmk_WizardToVexlFilePKcS0_RNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEiS0_"
                                     "S0_P24FmkApplicableSystemTableP16FmkSystemDXTable";

EntryFn LoadEntry(std::string& error) {
    static void* handle = nullptr;
    static EntryFn entry = nullptr;
    if (entry) return entry;
    if (!handle) handle = dlopen(FenmarkLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "dlopen failed";
        return nullptr;
    }
    entry = reinterpret_cast<EntryFn>(dlsym(handle, kEntrySymbol));
    if (!entry) error = "Fmk_WizardToVexlFile not exported by " + FenmarkLibraryPath();
    return entry;
}

}  // namespace

std::string FenmarkLibraryPath() {
    if (const char* path = std::getenv("FENMARK_LIBRARY"); path && *path) return path;
    return FENMARK_LIBRARY;
}

ConversionResult Convert(const Conversion& c) {
    ConversionResult out;
    EntryFn entry = LoadEntry(out.loadError);
    if (!entry) return out;
    out.result = entry(c.inputFilePath.c_str(), c.userRateFolder, out.messages, c.appendMessages,
                       c.windowReportFolder, c.includeFolder, c.applicableSystemTable, c.systemDXTable);
    return out;
}

bool LoadFixture(const std::string& fixturePath, std::string& error) {
    if (NorvikStandIn_Load(fixturePath.c_str()) == 1) return true;
    const char* why = NorvikStandIn_LastError();
    error = why ? why : "fixture not loaded";
    return false;
}

}  // namespace wizconvert
