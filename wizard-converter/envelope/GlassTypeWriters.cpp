/*
 * Turns window reports into GLASS-TYPE-CODE text, either one include file from a report's first
 * entry or a library with one entry per given name. Both routes fill a GlazingRecord through
 * ReadWindowReportEntry and hand it to WriteGlassTypeLibraryEntry, which writes the heading and
 * leaves the properties to WriteBody. The include route collects its problems in messages, while
 * the library route reports them through the callback. The exported functions at the end wrap the
 * two routes in plat::NoThrow with their own failure values.
 */
#include "wizard-converter/envelope/GlassTypeWriters.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/InputTextFile.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/envelope/WindowReport.h"

namespace {

constexpr size_t kMaxListLine = 78;
// As wide as the list heads passed in by WriteBody, so wrapped values line up under the first one.
constexpr std::string_view kListContinuation = "                   ";  // 19 blanks

// A list line: the head, then " value," pieces, ")" after the last, wrapped
// before a piece would pass column 78.
class ListLine {
public:
    ListLine(CInputTextFile& file, const char* head) : file_(file), line_(head) {}

    // Pieces are never split. With three decimals a piece such as " 0.123," takes 7 columns, so 8
    // of them reach column 75 and the ninth starts a new line. A piece longer than 59 characters
    // passes column 78 even on a fresh line.
    void Add(const std::string& piece) {
        if (line_.size() + piece.size() > kMaxListLine) {
            file_.WriteLine(line_);
            line_ = kListContinuation;
        }
        line_ += piece;
    }
    // Add writes a line only when it wraps, so the last line is lost unless Finish is called,
    // once, after the last Add.
    void Finish() { file_.WriteLine(line_); }

private:
    CInputTextFile& file_;
    std::string line_;
};

// The closing bracket comes with the last value, so count must be at least 1. The values 0.5 and
// 0.25 with three decimals become " 0.500," and " 0.250)".
void WriteValues(CInputTextFile& file, const char* head, const float* values, int count, int decimals) {
    ListLine line(file, head);
    for (int i = 0; i < count; ++i)
        line.Add(plat::Format(" %.*f%c", decimals, static_cast<double>(values[i]), i + 1 < count ? ',' : ')'));
    line.Finish();
}

// Same layout as WriteValues, for text. The names go out without quotes, exactly as they are
// stored.
void WriteNames(CInputTextFile& file, const char* head, const std::string* values, int count) {
    ListLine line(file, head);
    for (int i = 0; i < count; ++i) line.Add(plat::Format(" %s%c", values[i].c_str(), i + 1 < count ? ',' : ')'));
    line.Finish();
}

// Null, an empty text and the exact lower-case word "none" all mean that there is no comment line
// to write.
bool IsComment(const char* text) { return text && *text && std::strcmp(text, "none") != 0; }

void WriteBody(CInputTextFile& file, const GlazingRecord& r) {
    // A quote inside the description would end the text early: it goes
    // between asterisks, where an asterisk would.
    const char quote = r.Description.find('"') == std::string::npos ? '"' : '*';
    file.WriteLine(
        plat::Format("DESCRIPTION=%c%s%c", quote, CleanDelimitedText(r.Description, quote).c_str(), quote));
    file.WriteLine(plat::Format("   NLAYER       = %d", r.NumGlazings));
    file.WriteLine(plat::Format("   RBSOL-HEMI   = %.3f", static_cast<double>(r.RbsolHemis)));
    file.WriteLine(plat::Format("   RBVIS-HEMI   = %.3f", static_cast<double>(r.RbvisHemis)));
    file.WriteLine(plat::Format("   SHDCOF       = %.3f", static_cast<double>(r.ShadingCoefficient)));
    file.WriteLine(plat::Format("   U-CENTER     = %.3f", static_cast<double>(r.UCenter)));
    // A single pane has no gaps, so these lists are left out. With two or more panes the full
    // kMaxGlazingGaps slots are written, whatever the number of panes.
    if (r.NumGlazings > 1) {
        WriteNames(file, "   GAPS-FILL    = (", r.GapFill, kMaxGlazingGaps);
        WriteValues(file, "   GAPS-THICK   = (", r.GapThickness, kMaxGlazingGaps, 1);
        // Five decimals keep small values that three would lose: 0.0004 would print as 0.000.
        WriteValues(file, "   GAPS-COND    = (", r.GapConductance, kMaxGlazingGaps, 5);
        WriteValues(file, "   GAPS-DCOND   = (", r.GapdConductance, kMaxGlazingGaps, 3);
        WriteValues(file, "   GAPS-VISC    = (", r.GapViscosity, kMaxGlazingGaps, 3);
        WriteValues(file, "   GAPS-DVISC   = (", r.GapdViscosity, kMaxGlazingGaps, 3);
        WriteValues(file, "   GAPS-DENS    = (", r.GapDensity, kMaxGlazingGaps, 3);
        WriteValues(file, "   GAPS-DDENS   = (", r.GapdDensity, kMaxGlazingGaps, 4);
        WriteValues(file, "   GAPS-PR      = (", r.GapPrandtl, kMaxGlazingGaps, 3);
        WriteValues(file, "   GAPS-DPR     = (", r.GapdPrandtl, kMaxGlazingGaps, 4);
    }
    WriteValues(file, "   TSOL         = (", r.Tsol, kOpticalValues, 3);
    WriteValues(file, "   TVIS         = (", r.Tvis, kOpticalValues, 3);
    // Lets the loop reach the separately named arrays by pane number. If kMaxGlazingPanes grows,
    // the new array must be added here, since a slot without one would be a null pointer that
    // WriteValues reads through.
    const float* absorptances[kMaxGlazingPanes] = {r.Abs1, r.Abs2, r.Abs3, r.Abs4, r.Abs5};
    // ABS-1 is written even when NumGlazings is 0; three panes give ABS-1 to ABS-3. Unlike these,
    // the PANES lists below have a fixed length of kMaxGlazingPanes.
    for (int pane = 0; pane < kMaxGlazingPanes && (pane == 0 || pane < r.NumGlazings); ++pane)
        WriteValues(file, plat::Format("   ABS-%d        = (", pane + 1).c_str(), absorptances[pane], kOpticalValues, 3);
    // The ids are stored as floats; zero decimals print them as whole numbers.
    WriteValues(file, "   PANES-ID     = (", r.PaneID, kMaxGlazingPanes, 0);
    WriteValues(file, "   PANES-TIR    = (", r.PaneTIR, kMaxGlazingPanes, 3);
    WriteValues(file, "   PANES-EMIS-F = (", r.PaneEmisFront, kMaxGlazingPanes, 3);
    WriteValues(file, "   PANES-EMIS-B = (", r.PaneEmisBack, kMaxGlazingPanes, 3);
    WriteValues(file, "   PANES-THICK  = (", r.PaneThickness, kMaxGlazingPanes, 2);
    WriteValues(file, "   PANES-COND   = (", r.PaneConductance, kMaxGlazingPanes, 1);
    if (r.FilmFlag) WriteValues(file, "   FILMS-COND   = (", r.FilmCoefficients, 3, 2);
    file.WriteLine("   ..");
}

// Lets the code and comment lists be shorter than the name list: a missing text becomes empty, and
// IsComment then drops it.
std::string At(const std::vector<std::string>& texts, size_t i) { return i < texts.size() ? texts[i] : std::string(); }

}  // namespace

int WriteGlassTypeLibraryEntry(CInputTextFile& file, const GlazingRecord& record, const std::string& /*outputPath*/,
                               std::vector<std::string>& /*messages*/, int asLibraryEntry, const char* entryCode,
                               const char* entryName, const char* comment1, const char* comment2) {
    try {
        // A library entry takes its name from entryName, padded to 32 characters so that the
        // keyword starts in one column unless the name is longer. The plain command uses the
        // record's own name, in quotes, and ignores the code and comment arguments.
        if (asLibraryEntry) {
            file.WriteLine("");
            file.WriteLine(plat::Format("$LIBRARY-ENTRY %-32sGLASS-TYPE-CODE %s", entryName ? entryName : "",
                                        entryCode ? entryCode : ""));
            if (IsComment(comment1)) file.WriteLine(plat::Format("$%s", comment1));
            if (IsComment(comment2)) file.WriteLine(plat::Format("$%s", comment2));
        } else {
            file.WriteLine(plat::Format("\"%s\" = GLASS-TYPE-CODE", record.Name.c_str()));
        }
        WriteBody(file, record);
    } catch (CException* e) {
        // The exception arrives by pointer, so the handler has to release it. The failure goes on
        // as a plain 0, without a message.
        e->Delete();
        return 0;
    } catch (...) {
        return 0;
    }
    return 1;
}

std::string IncludePathForReport(const std::string& reportPath) {
    const size_t slash = reportPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = reportPath.rfind('.');
    // The dot must come after the first character of the file name. "/a/win.txt" gives
    // "/a/win.inc", but "/a.b/win" and "/a/.win" keep their whole text and get ".inc" added.
    if (dot != std::string::npos && dot > nameStart) return reportPath.substr(0, dot) + ".inc";
    return reportPath + ".inc";
}

namespace {

// Works in strict order: read and check the report, ask about overwriting, then write. An unusable
// report therefore leaves an existing include file untouched.
int ParseWindowReportFile(std::string& reportPath, std::vector<std::string>& messages, int firstNameNumber,
                          int checkDuplicateNames, std::string& glassTypeName, int askBeforeOverwrite,
                          const char* outputPath) {
    if (!IsWindowReportReadable(reportPath)) {
        struct stat st {};
        // The stat call only chooses the message: a file that exists but cannot be read as a
        // report, or one that is not there.
        messages.push_back(::stat(reportPath.c_str(), &st) == 0
                               ? plat::Format("Error Parsing Window Report File: '%s'", reportPath.c_str())
                               : plat::Format("Window Report File Not Found: '%s'", reportPath.c_str()));
        return 0;
    }
    GlazingRecord record;
    std::vector<std::string> lines;
    int checked = 0;
    {
        // The report lives in this inner block, so it is closed before the include file is opened.
        CInputTextFile report;
        if (!report.Open(reportPath, 1, nullptr, ';')) {
            messages.push_back(plat::Format("Error Opening Window Report File: '%s'", reportPath.c_str()));
            return 0;
        }
        std::string currentLine;
        bool readError = false, headerFound = false;
        int read = ReadWindowReportEntry(report, record, lines, currentLine, reportPath, messages, firstNameNumber,
                                         checkDuplicateNames, readError, headerFound);
        if (readError) return 0;
        report.Close();
        // Tested before the result in read is used, so an empty report gets its own message.
        if (lines.empty()) {
            messages.push_back(plat::Format("No records found in Window Report File: '%s'", reportPath.c_str()));
            return 0;
        }
        // The parse stands first in the condition so that it runs, and can add its messages, even
        // when read is 0.
        checked = ParseWindowReportRecords(record, messages) && read;
    }
    // A single message is enough to stop, even if both steps returned success.
    if (!checked || !messages.empty()) return 0;

    const std::string includePath = outputPath ? std::string(outputPath) : IncludePathForReport(reportPath);
    // The question is put only when the file exists, and before it is opened for writing. Any
    // answer but Yes ends the call with 0.
    if (askBeforeOverwrite && FileExists(includePath) &&
        MessageBox(plat::Format("OK to overwrite file:\n   %s", includePath.c_str()), "Overwrite?",
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
        messages.push_back(plat::Format("User chose not to overwrite file: '%s'", includePath.c_str()));
        return 0;
    }
    CInputTextFile include;
    if (!include.Open(includePath, 3, nullptr, ';')) {
        messages.push_back(plat::Format("Error Opening Window Report File: '%s'", includePath.c_str()));
        return 0;
    }
    try {
        // The report's own lines are kept at the top of the include file, each behind "$ ".
        for (const std::string& line : lines) include.WriteLine("$ " + line);
        include.WriteLine(" ");
        include.WriteLine(" ");
        // The writer catches its own exceptions and returns 0. The throw turns that 0 into the
        // catch-all below, so the file is aborted and the message added there.
        if (!WriteGlassTypeLibraryEntry(include, record, includePath, messages, 0, nullptr, nullptr, nullptr,
                                        nullptr))
            throw 0;
        // Closing inside the try makes an exception from Close count as a write error too.
        include.Close();
    } catch (CException* e) {
        e->Delete();
        include.Abort();
        messages.push_back(plat::Format("Error Writing Window Report File: '%s'", includePath.c_str()));
        return 0;
    } catch (...) {
        include.Abort();
        messages.push_back(plat::Format("Error Writing Window Report File: '%s'", includePath.c_str()));
        return 0;
    }
    // Set last, once the include file is closed. From here reportPath names the output and no
    // longer the report.
    reportPath = includePath;
    glassTypeName = record.Name;
    return 1;
}

int GenerateWindowLibrary(const std::string& reportPath, const std::string& libraryPath, const char* libraryName,
                          const char* units, const std::vector<std::string>& entryCodes,
                          const std::vector<std::string>& entryNames, const std::vector<std::string>& comments1,
                          const std::vector<std::string>& comments2, WindowLibraryCallback callback) {
    // The callback is optional; without one the texts are dropped and the return value alone tells
    // the outcome.
    auto report = [callback](const std::string& text, int code) {
        if (callback) callback(text.c_str(), code);
    };
    CInputTextFile library;
    if (!library.Open(libraryPath, 3, nullptr, ';')) {
        report(plat::Format("    Error Opening Vexl Window Library File: '%s'", libraryPath.c_str()), 0);
        return -1;
    }
    // Tells the code after the try which file was in use when an exception came. It is false only
    // while ReadWindowReportEntry runs.
    bool libraryStage = true;
    try {
        library.WriteLine(plat::Format("$LIBRARY-NAME %s", libraryName ? libraryName : ""));
        library.WriteLine(plat::Format("$UNITS %s", units ? units : ""));
        library.WriteLine("");

        CInputTextFile input;
        struct stat st {};
        // A missing report passes this test and fails in Open below, so the two cases get
        // different texts.
        if (::stat(reportPath.c_str(), &st) == 0 && !IsWindowReportReadable(reportPath)) {
            report(plat::Format("    Error Parsing Window Report File: '%s'", reportPath.c_str()), 0);
            library.Close();
            return -1;
        }
        if (!input.Open(reportPath, 1, nullptr, ';')) {
            report(plat::Format("    Error Opening Window Report File: '%s'", reportPath.c_str()), 0);
            library.Close();
            return -1;
        }
        GlazingRecord record;  // shared by the whole run
        std::vector<std::string> messages;
        // Declared outside the loop and passed to each read together with the same open input, so
        // that one entry can follow on from the last.
        std::string currentLine;
        int written = 0;
        // The names set the number of entries. With three names and two codes, the third entry is
        // written with an empty code.
        for (size_t i = 0; i < entryNames.size(); ++i) {
            report("----------", 10);
            report(plat::Format("Processing window library entry:  %s", entryNames[i].c_str()), 10);
            std::vector<std::string> lines;
            bool readError = false, headerFound = false;
            libraryStage = false;
            int read = ReadWindowReportEntry(input, record, lines, currentLine, reportPath, messages, 0, 0, readError,
                                             headerFound);
            libraryStage = true;
            // A report with fewer entries than names must not repeat the last one.
            if (readError || !headerFound || !read || !messages.empty()) {
                report(plat::Format("    Error Parsing Window Report File: '%s'", reportPath.c_str()), 0);
                // Entries written before the error stay in the library file, which is closed and
                // not removed, although the result is -1.
                library.Close();
                return -1;
            }
            WriteGlassTypeLibraryEntry(library, record, libraryPath, messages, 1, At(entryCodes, i).c_str(),
                                       entryNames[i].c_str(), At(comments1, i).c_str(), At(comments2, i).c_str());
            if (!messages.empty()) {
                report(plat::Format("    Error Opening Vexl Window Library File: '%s'", libraryPath.c_str()), 0);
                library.Close();
                return -1;
            }
            ++written;
        }
        input.Close();
        library.Close();
        // Equals the number of names. An empty name list gives 0 and a file holding just the
        // heading lines.
        return written;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // Reached only after an exception; the other failures have reported and returned already.
    if (libraryStage)
        report(plat::Format("    Error Writing Vexl Window Library File: '%s'", libraryPath.c_str()), 0);
    else
        report(plat::Format("    Error Parsing Window Report File: '%s'", reportPath.c_str()), 0);
    // Close may throw as well. Catching that here keeps the result at -1.
    try {
        library.Close();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return -1;
}

}  // namespace

int Fmk_ParseWindowReportFile(void* /*parentWindow*/, std::string& reportPath, std::vector<std::string>& messages,
                              int firstNameNumber, int checkDuplicateNames, std::string& glassTypeName,
                              int askBeforeOverwrite, const char* outputPath) {
    return plat::NoThrow(0, [&] {
        return ParseWindowReportFile(reportPath, messages, firstNameNumber, checkDuplicateNames, glassTypeName,
                                     askBeforeOverwrite, outputPath);
    });
}

int Fmk_GenerateWindowLibrary(const std::string& reportPath, const std::string& libraryPath, const char* libraryName,
                              const char* units, const std::vector<std::string>& entryCodes,
                              const std::vector<std::string>& entryNames, const std::vector<std::string>& comments1,
                              const std::vector<std::string>& comments2, WindowLibraryCallback callback) {
    // The failure value is -1 because 0 is a valid count for an empty name list.
    return plat::NoThrow(-1, [&] {
        return GenerateWindowLibrary(reportPath, libraryPath, libraryName, units, entryCodes, entryNames, comments1,
                                     comments2, callback);
    });
}
