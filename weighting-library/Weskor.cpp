#include "weighting-library/Weskor.h"

#include <functional>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TechID.h"
#include "controller/weighting/TstatWeighter.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {

constexpr int kVariants = 5;
const char kErrorLogName[] = "WeskorErrorLog.txt";

// The folder of path with its trailing "/" ("" when it has none) and the
// file name without its extension.
struct PathPieces {
    explicit PathPieces(const std::string& path) {
        const size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        title = name.substr(0, name.rfind('.'));
    }
    std::string folder;
    std::string title;
};

// The weighter reads its table beside this library, not beside the host.
CTstatWeighter LibraryWeighter() {
    return CTstatWeighter(plat::ModuleFolder(reinterpret_cast<const void*>(&Weskor_WeightRun)));
}

// No exception crosses an export.
bool Guarded(const std::function<bool()>& call) {
    try {
        return call();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

}  // namespace

bool Weskor_WeightRun(std::string) { return false; }

bool Weskor_ParseTechID(std::string path) {
    return Guarded([&] { return CTechID().ParseTechIDFields(PathPieces(path).title, true); });
}

bool Weskor_ParseRunID(std::string path) {
    return Guarded([&] {
        std::string folder = PathPieces(path).folder;
        if (!folder.empty()) folder.pop_back();
        const size_t slash = folder.rfind('/');
        const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
        // The parser takes an empty text for a valid ID.
        return !name.empty() && CRunID().ParseRunIDFields(name, true, false);
    });
}

bool Weskor_ReadCSVFileWriteNewWeightedCSVF(std::string path) {
    return Guarded([&] {
        const PathPieces pieces(path);
        return LibraryWeighter().RewriteHourlyCSV(path, pieces.folder + pieces.title + "-Wghted", 0);
    });
}

bool Weskor_Find5TstatFiles(std::string path) {
    return Guarded([&] {
        CStringArray files;
        return CTstatWeighter().FindTstatFiles(path, files, kVariants);
    });
}

bool Weskor_Weight5TstatFiles(std::string path) {
    return Guarded([&] {
        // Kept from call to call: opened for appending. A log that cannot be
        // opened loses its lines only.
        CFile log;
        const bool logOpen = log.Open((PathPieces(path).folder + kErrorLogName).c_str(),
                                      CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        if (logOpen) log.SeekToEnd();
        const bool ok = LibraryWeighter().WeightCombinedTstatFilesIntoCombinedWeightedFile(path,
                                                                                           logOpen ? &log : nullptr,
                                                                                           kVariants, 1, 1.0, 1.0, 3);
        log.Abort();
        return ok;
    });
}

bool Weskor_Weight5Tstat2MeterFiles(std::string path) {
    return Guarded([&] { return LibraryWeighter().WeightTstatCSVFiles(path, "", kVariants, 2, 1.0, 1.0, 0); });
}
