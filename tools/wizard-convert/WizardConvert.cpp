/*
 * Loads the converter library at run time, finds its export by name and calls it. Convert keeps
 * one library open for the whole process, while a FreshLibrary object opens and closes a copy of
 * its own; both share Open, FindEntry and Call. A failed load is reported as text in loadError,
 * with result left at 0.
 */
#include "tools/wizard-convert/WizardConvert.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "outside/norvik/NorvikStandIn.h"

namespace wizconvert {

namespace {

using EntryFn = int (*)(const char*, const char*, std::string&, int, const char*, const char*,
                        FmkApplicableSystemTable*, FmkSystemDXTable*);

// The C++ export is found under its mangled name, as a host built against
// the library's header would bind it.
constexpr const char* kEntrySymbol = "_Z20Fmk_WizardToVexlFilePKcS0_RNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEiS0_"
                                     "S0_P24FmkApplicableSystemTableP16FmkSystemDXTable";

void* Open(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here, with a reason, rather than in the middle of
    // a conversion; RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "dlopen failed";
    }
    return handle;
}

EntryFn FindEntry(void* handle, const std::string& path, std::string& error) {
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle, kEntrySymbol));
    if (!entry) error = "Fmk_WizardToVexlFile not exported by " + path;
    return entry;
}

EntryFn LoadEntry(std::string& error) {
    // Only success is remembered: after a failed open the next call tries again, and after a
    // failed lookup the open handle is reused. Once the entry is found, a changed FENMARK_LIBRARY
    // no longer matters to Convert.
    static void* handle = nullptr;
    static EntryFn entry = nullptr;
    if (entry) return entry;
    if (!handle) handle = Open(FenmarkLibraryPath(), error);
    if (!handle) return nullptr;
    entry = FindEntry(handle, FenmarkLibraryPath(), error);
    return entry;
}

ConversionResult Call(EntryFn entry, const Conversion& c, ConversionResult out) {
    out.result = entry(c.inputFilePath.c_str(), c.userRateFolder, out.messages, c.appendMessages, c.windowReportFolder,
                       c.includeFolder, c.applicableSystemTable, c.systemDXTable);
    return out;
}

}  // namespace

FreshLibrary::FreshLibrary(const std::string& copyPath) {
    std::error_code failed;
    // A copy is needed because dlopen on a file that is already loaded returns the existing
    // instance, with its static data as earlier conversions left it.
    std::filesystem::copy_file(FenmarkLibraryPath(), copyPath, std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed) {
        error_ = "cannot copy " + FenmarkLibraryPath() + " to " + copyPath + ": " + failed.message();
        return;
    }
    handle_ = Open(copyPath, error_);
    if (handle_) entry_ = reinterpret_cast<void*>(FindEntry(handle_, copyPath, error_));
}

FreshLibrary::~FreshLibrary() {
    // entry_ points into the library, so it ends with this handle.
    if (handle_) dlclose(handle_);
}

ConversionResult FreshLibrary::Convert(const Conversion& conversion) const {
    ConversionResult out;
    // One test covers a failed copy, open or lookup, since each leaves entry_ null and its reason
    // in error_.
    if (!entry_) {
        out.loadError = error_;
        return out;
    }
    return Call(reinterpret_cast<EntryFn>(entry_), conversion, std::move(out));
}

std::string FenmarkLibraryPath() {
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("FENMARK_LIBRARY"); path && *path) return path;
    return FENMARK_LIBRARY;
}

ConversionResult Convert(const Conversion& c) {
    ConversionResult out;
    EntryFn entry = LoadEntry(out.loadError);
    if (!entry) return out;
    return Call(entry, c, std::move(out));
}

bool LoadFixture(const std::string& fixturePath, std::string& error) {
    if (NorvikStandIn_Load(fixturePath.c_str()) == 1) return true;
    const char* why = NorvikStandIn_LastError();
    error = why ? why : "fixture not loaded";
    return false;
}

}  // namespace wizconvert
