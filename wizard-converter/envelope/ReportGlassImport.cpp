/*
 * Turns a window-program report into a glass-type include file and names that file in the input
 * file by an "##include" line. Both public functions run Import, which works in steps (folders,
 * report name, report file, parsing) and stops at the first that fails with that step's message.
 * Report turns an empty message into 1, and any other into one conversion message and 0. The
 * "##include" line is written only after the parser has succeeded, so a failed import adds no
 * reference to the input file.
 */
#include "wizard-converter/envelope/ReportGlassImport.h"

#include <sys/stat.h>

#include <cstdlib>

#include <cstring>
#include <vector>

#include "common/InputTextFile.h"
#include "platform/Clock.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/GlassTypeWriters.h"

namespace {

// Lowest database code that counts as a chosen report: 98 is answered with "not specified", while
// 99 goes on to have its name read.
constexpr int kFirstReportCode = 99;
// Numbers set aside for each shell: windows start at 0, doors at 3 and the skylight at 6, so a
// larger count of entries per kind needs new bases as well as a new step.
constexpr int kNamesPerShell = 7;

// Indexes are counted from 0 but shown from 1. The skylight text has no entry number, because a
// shell has a single skylight glass.
std::string LocationText(int kind, int shellIndex, int glassTypeIndex) {
    switch (kind) {
    case kReportGlassWindow: return plat::Format(" (Shell #%d, Window glass type #%d)", shellIndex + 1, glassTypeIndex + 1);
    case kReportGlassDoor: return plat::Format(" (Shell #%d, Door glass type #%d)", shellIndex + 1, glassTypeIndex + 1);
    case kReportGlassSkylight: return plat::Format(" (Shell #%d, Skylight glass type)", shellIndex + 1);
    default: return " (?\?\?)";
    }
}

// The report's name comes from the database: it must stay a name inside the
// report folder.
bool IsSafeReportName(const std::string& name) {
    // Whole path parts are compared, so "sub/report" and "a..b" pass while "sub/../report" does
    // not. A leading slash is refused as well.
    if (name.empty() || name[0] == '/') return false;
    for (const std::string& part : plat::Split(name, '/'))
        if (part == "..") return false;
    return true;
}

// A link may lead out of the report folder as ".." would: the file the path
// names, its links followed, must lie inside the folder's own.
bool InsideFolder(const std::string& path, const char* folder) {
    // realpath allocates its result, which is freed below, and answers null for a path that does
    // not exist; either null makes the answer false.
    char* file = ::realpath(path.c_str(), nullptr);
    char* root = ::realpath(folder, nullptr);
    // The closing slash makes the comparison end at a folder boundary: without it
    // "/reports2/a.txt" would count as lying inside "/reports".
    const std::string resolved = file ? file : "", base = root ? std::string(root) + "/" : "";
    std::free(file);
    std::free(root);
    return !resolved.empty() && !base.empty() && resolved.compare(0, base.size(), base) == 0;
}

// The message of the step that failed; empty on success.
std::string Import(int kind, std::string& glassTypeName, int shellIndex, int glassTypeIndex, const char* reportFolder,
                   const char* projectFolder, const std::string* reportName, CVexlOutputFile& file) {
    const std::string location = LocationText(kind, shellIndex, glassTypeIndex);
    // Both folders are joined to file names with nothing put between, so callers must pass them
    // with their closing separator.
    if (!reportFolder || std::strlen(reportFolder) < 3) return "Window4/5 Report path unknown";
    if (!projectFolder || std::strlen(projectFolder) < 3)
        return "Window4/5 Report parsing error:  project path unknown";

    std::string name;
    if (reportName) {
        name = *reportName;
    } else {
        const auto& ids = WizardDatabaseIDs;
        // The same database item is read twice, first as a code that tells whether a report is
        // chosen, then as text for its name. A kind that is neither window nor door is read as the
        // skylight.
        const int id = kind == kReportGlassWindow ? ids.ShellWiz_GTC_WindowFile
                       : kind == kReportGlassDoor ? ids.ShellWiz_DGTC_WindowFile
                                                  : ids.ShellWiz_GlazingType;
        int code = 0;
        if (!ReadElementInt(id, glassTypeIndex, code) || code < kFirstReportCode)
            return "Window4/5 Report file not specified" + location;
        if (!ReadElementString(id, glassTypeIndex, name)) name.clear();
    }
    if (name.empty() || !IsSafeReportName(name)) return "Unable to retrieve Window4/5 Report file name" + location;

    const std::string reportPath = std::string(reportFolder) + name + ".txt";
    // Existence is tested before InsideFolder, which also answers false for a missing file and
    // would give the wrong message.
    struct stat st {};
    if (::stat(reportPath.c_str(), &st) != 0)
        return plat::Format("Window4/5 Report file not found%s:\n   %s", location.c_str(), reportPath.c_str());
    if (!InsideFolder(reportPath, reportFolder)) return "Unable to retrieve Window4/5 Report file name" + location;

    // Gives each glass type of the project its own first name number: door entry 2 of shell 1 gets
    // 3 + 7 * 1 + 2 + 1 = 13.
    const int base = kind == kReportGlassWindow ? 0 : kind == kReportGlassDoor ? 3 : 6;
    const int firstNameNumber = base + kNamesPerShell * shellIndex + glassTypeIndex + 1;
    const char letter = kind == kReportGlassWindow ? 'W' : kind == kReportGlassDoor ? 'D' : 'S';
    const std::string includeName = plat::Format("%cG-%d-%d_%s.inc", letter, shellIndex + 1, glassTypeIndex + 1,
                                                 plat::FormatLocalNow("%y%m%d-%H%M%S").c_str());
    const std::string includePath = std::string(projectFolder) + includeName;

    std::vector<std::string> messages;
    std::string path = reportPath;
    // The parser writes the include file, fills in the glass type's name and collects its
    // messages. It works on a copy of the path, so the texts below show reportPath as it was
    // built.
    if (Fmk_ParseWindowReportFile(nullptr, path, messages, firstNameNumber, 0, glassTypeName, 0,
                                  includePath.c_str())) {
        file.Write("##include " + includeName, 2);
        return {};
    }
    // The parser can fail without a message; the caller still needs a text, since an empty one
    // means success.
    if (messages.empty())
        return plat::Format("Unknown error encountered parsing Window4/5 Report file%s:\n   %s", location.c_str(),
                            reportPath.c_str());
    std::string message = plat::Format("%d Error(s) Encountered Parsing Window Report File%s:\n   %s",
                                       static_cast<int>(messages.size()), location.c_str(), reportPath.c_str());
    for (const std::string& m : messages) message += "\n      " + m;
    return message;
}

int Report(const std::string& message, const CVexlOutputFile& file) {
    if (message.empty()) return 1;
    ReportConversionMessage(file, message);
    return 0;
}

}  // namespace

int ImportReportGlassType(int kind, std::string& glassTypeName, int shellIndex, int glassTypeIndex,
                          const char* reportFolder, const char* projectFolder, CVexlOutputFile& file) {
    return Report(Import(kind, glassTypeName, shellIndex, glassTypeIndex, reportFolder, projectFolder, nullptr, file),
                  file);
}

// Passing the name makes Import skip the database lookup; the name still goes through the same
// checks as one read from there.
int ImportReportGlassFile(int kind, std::string& glassTypeName, int shellIndex, int glassTypeIndex,
                          const char* reportFolder, const char* projectFolder, const std::string& reportName,
                          CVexlOutputFile& file) {
    return Report(Import(kind, glassTypeName, shellIndex, glassTypeIndex, reportFolder, projectFolder, &reportName,
                         file),
                  file);
}
