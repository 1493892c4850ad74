/*
 * Reads glazing entries from a text report of the Window program and checks them.
 * ReadWindowReportEntry takes one entry per call, passing each line to a reader chosen by its
 * label or by the table that EntryState says is open. The caller keeps currentLine between calls,
 * because the header that ends one entry is also the start of the next. Numbers not found keep the
 * value kNotRead from the constructor, and ParseWindowReportRecords, run after reading, turns
 * these and values out of range into messages.
 */
#include "wizard-converter/envelope/WindowReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/InputTextFile.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Clock.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlWriter.h"

namespace {

constexpr int kMaxNameLength = 32;
constexpr int kMaxDescriptionLength = 64;
// Leaves four of the 32 characters for the suffix, enough for a dash and a number up to 999.
constexpr int kNumberedNameLength = 28;

// The report program's standard conditions, first 23 characters of the four
// lines after the one that follows "Solar     ".
const char* const kNfrcConditions[4] = {
    "   0        0.00   4.00",
    "   0        6.71  30.84",
    " 783        0.00   4.00",
    " 783        6.71  30.84",
};

// Includes D and d because the report may write exponents that way; the caller changes them to e
// before converting.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'D' ||
           c == 'd';
}

// A decimal number from the field [start, start + length): leading blanks
// skipped, ended by the first character that cannot belong to it; 0 when empty.
float FieldValue(const std::string& line, size_t start, size_t length) {
    // Text is cut to the field's columns first, so digits of a neighbouring field that touches it
    // are not read along. A line that ends before the field gives 0, which is why the callers
    // check line lengths themselves.
    if (start >= line.size()) return 0.0f;
    std::string field = line.substr(start, length);
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    std::string number;
    for (; i < field.size(); ++i) {
        char c = field[i];
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e')) break;
        number += c;
    }
    if (number.empty()) return 0.0f;
    return static_cast<float>(plat::Strtod(number.c_str(), nullptr));
}

std::string TrimTrailing(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n' ||
                             text.back() == '\v' || text.back() == '\f'))
        text.pop_back();
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// What one entry's reading keeps from line to line.
struct EntryState {
    // Until a header is seen, lines are skipped; afterwards they are read as part of the entry.
    bool header = false;
    std::string headerFirst;
    std::string headerVersion;
    // While set, lines are taken as numbered rows of the gap table, whatever they start with.
    bool gapMode = false;
    int uValueStep = 0;  // 0 none; 1 the line to skip; 2..5 the four condition lines
    // Stays set once a line fails, but reading goes on, so one run gathers the messages for the
    // whole entry.
    bool failed = false;
};

// Keeps the program name and version for a made-up description and sets FilmFlag from the version.
// "Window5 v5.2.17a" gives "Window5" and "v5.2.17a".
void ReadHeader(const std::string& line, EntryState& state, GlazingRecord& record) {
    state.header = true;
    // Searching from position 7 passes over the blank directly after "Window", so "Window 5.2"
    // stays together as the first part.
    size_t blank = line.find(' ', 7);
    state.headerFirst = line.substr(0, blank);
    state.headerVersion.clear();
    if (blank != std::string::npos) {
        size_t v = line.find('v', blank);
        if (v != std::string::npos) {
            size_t end = line.find(' ', v);
            state.headerVersion = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
        }
    }
    record.FilmFlag = 0;
    std::string version = state.headerVersion.empty() ? std::string() : state.headerVersion.substr(1);
    size_t dot1 = version.find('.');
    size_t dot2 = dot1 == std::string::npos ? std::string::npos : version.find('.', dot1 + 1);
    // A version without two dots cannot be compared, so FilmFlag stays 0.
    if (dot2 == std::string::npos) return;
    int major = std::atoi(version.substr(0, dot1).c_str());
    int minor = std::atoi(version.substr(dot1 + 1, dot2 - dot1 - 1).c_str());
    size_t buildEnd = dot2 + 1;
    // The build number ends at the first letter or blank: "17a" gives build 17 with a suffix.
    while (buildEnd < version.size() && !std::isalpha(static_cast<unsigned char>(version[buildEnd])) &&
           version[buildEnd] != ' ')
        ++buildEnd;
    int build = std::atoi(version.substr(dot2 + 1, buildEnd - dot2 - 1).c_str());
    bool suffixed = major == 5 && minor == 2 && build == 17 && buildEnd < version.size() && version[buildEnd] != ' ';
    // FilmFlag makes ReadUValueLine read the film coefficients and ParseWindowReportRecords check
    // them. Version 5.2.17 leaves it 0, while 5.2.17a, 5.2.18 and 6.0.0 set it.
    if (major != 5 || minor > 2 || build > 17 || suffixed) record.FilmFlag = 1;
}

std::string FormName(const std::string& base, int number) {
    // Cuts before adding the number, so the suffix is not lost from a long name: "Double Clear"
    // with 3 becomes "Double Clear-3".
    return TrimTrailing(base.substr(0, kNumberedNameLength)) + plat::Format("-%d", number);
}

bool NameInUse(const std::string& name) { return VexlExpIsDuplicateUName(name.c_str(), -1) != 0; }

bool ReadDescription(const std::string& line, const EntryState& state, GlazingRecord& record, int firstNameNumber,
                     int checkDuplicateNames) {
    // The text starts at position 14, so a shorter line has none and fails the entry.
    if (line.size() < 15) return false;
    // Cleaned once, here: the include file's glass type and the input
    // file's GLASS-TYPE-CODE carry the same name.
    std::string description = CleanDelimitedText(line.substr(14), 0);
    // An entry with a blank description gets one made from the header and the current time, and a
    // name ending in the given number. That name is not looked up for duplicates.
    if (description.empty()) {
        std::string stamp = plat::FormatLocalNow("%m/%d/%y @ %H:%M");
        std::string first = state.headerFirst.substr(0, 12);
        std::string second = state.headerVersion.substr(0, 9);
        if (!first.empty() && !second.empty())
            record.Description = plat::Format("%s, %s Import - %s", first.c_str(), second.c_str(), stamp.c_str());
        else if (!first.empty() || !second.empty())
            record.Description = plat::Format("%s Import - %s", (first.empty() ? second : first).c_str(), stamp.c_str());
        else
            record.Description = "Window Import - " + stamp;
        record.Name = (first.empty() ? std::string("Window") : first) + " Import - gtc" + std::to_string(firstNameNumber);
        record.Description = CleanDelimitedText(record.Description, 0);
        record.Name = CleanDelimitedText(record.Name, '"');
        return true;
    }
    record.Description = TrimTrailing(description.substr(0, kMaxDescriptionLength));
    std::string base = CleanDelimitedText(TrimTrailing(description.substr(0, kMaxNameLength)), '"');
    record.Name = base;
    // With checking on, the plain name is used if it is free and a number is added only when it is
    // taken. With checking off, the number is added right away without a lookup.
    if (!checkDuplicateNames || NameInUse(record.Name)) record.Name = FormName(base, firstNameNumber);
    if (checkDuplicateNames) {
        // Starts at the number just tried and counts up until a free name turns up.
        int number = firstNameNumber;
        while (NameInUse(record.Name)) record.Name = FormName(base, ++number);
    }
    return true;
}

void TooFew(std::vector<std::string>& messages, int recordNumber, size_t length) {
    messages.push_back(plat::Format("Invalid data record (%d has too few characters (%d))", recordNumber,
                                    static_cast<int>(length)));
}

// Used for rows beyond the last gap and for rows too short to read. The zeros lie within the
// limits ParseWindowReportRecords sets for gap values.
void SetAir(GlazingRecord& record, int g) {
    record.GapFill[g] = "Air";
    record.GapThickness[g] = record.GapConductance[g] = record.GapdConductance[g] = 0.0f;
    record.GapViscosity[g] = record.GapdViscosity[g] = record.GapDensity[g] = 0.0f;
    record.GapdDensity[g] = record.GapPrandtl[g] = record.GapdPrandtl[g] = 0.0f;
}

// 1 when the gap row was understood.
bool ReadGapRow(const std::string& line, EntryState& state, GlazingRecord& record, std::vector<std::string>& messages) {
    // The first two characters hold the gap number. Rows 1 to 4 keep the table open; row 5 or any
    // other number closes it, and a number outside 1 to 5 also fails the entry.
    int number = std::atoi(line.substr(0, 2).c_str());
    if (number < 1 || number > 5) {
        state.gapMode = false;
        messages.push_back(plat::Format("Invalid Gap Number (%d)", number));
        return false;
    }
    state.gapMode = number <= 4;
    if (number == 5) return true;
    int g = number - 1;
    bool ok = true;
    // Three panes have two gaps, so rows 1 and 2 are read and rows 3 and 4 become air. NumGlazings
    // must be known by now, so the "Glazings" line has to come before the gap table.
    if (g < record.NumGlazings - 1) {
        // The last field starts at 67 and is 8 long, so a complete row has at least 75 characters.
        if (line.size() < 75) {
            messages.push_back(plat::Format("Invalid Gap record (%d has too few characters (%d))", g,
                                            static_cast<int>(line.size())));
            SetAir(record, g);
            return false;
        }
        record.GapFill[g] = TrimTrailing(line.substr(2, 9));
        record.GapThickness[g] = FieldValue(line, 11, 5);
        record.GapConductance[g] = FieldValue(line, 16, 8);
        record.GapdConductance[g] = FieldValue(line, 24, 7);
        record.GapViscosity[g] = FieldValue(line, 31, 7);
        record.GapdViscosity[g] = FieldValue(line, 38, 7);
        record.GapDensity[g] = FieldValue(line, 45, 7);
        record.GapdDensity[g] = FieldValue(line, 52, 8);
        record.GapPrandtl[g] = FieldValue(line, 60, 7);
        record.GapdPrandtl[g] = FieldValue(line, 67, 8);
    } else {
        SetAir(record, g);
    }
    return ok;
}

// Handles the lines after "Solar", one per call: the first is skipped, the next four must begin
// with the standard conditions in order. The step goes back to 0 after the fourth or at the first
// mismatch, and lines are then read by label again.
bool ReadUValueLine(const std::string& line, EntryState& state, GlazingRecord& record,
                    std::vector<std::string>& messages) {
    if (state.uValueStep == 1) {
        state.uValueStep = 2;
        return true;
    }
    // Steps 2 to 5 map to the conditions 0 to 3.
    int k = state.uValueStep - 2;
    if (line.compare(0, 23, kNfrcConditions[k]) != 0 || line.size() < 23) {
        state.uValueStep = 0;
        messages.push_back(
            "Invalid U-value Conditions - likely due to non-NFRC conditions being specified in the Window program.");
        return false;
    }
    // U-center and the film coefficients come from the second condition line. If it is too short
    // they stay unread, and the later check reports them as not found.
    if (k == 1 && line.size() > 46) {
        record.UCenter = FieldValue(line, 41, 5);
        if (record.FilmFlag) {
            record.FilmCoefficients[0] = FieldValue(line, 16, 7);
            record.FilmCoefficients[1] = FieldValue(line, 23, 6);
            record.FilmCoefficients[2] = FieldValue(line, 29, 6);
        }
    }
    state.uValueStep = k == 3 ? 0 : state.uValueStep + 1;
    return true;
}

// Keys are exactly ten characters, padded with blanks. Lines come in without trailing blanks, so a
// short label standing alone on its line does not match.
float* PaneRow(GlazingRecord& record, const std::string& key) {
    if (key == "Layer ID# ") return record.PaneID;
    if (key == "Tir       ") return record.PaneTIR;
    if (key == "Emis F    ") return record.PaneEmisFront;
    if (key == "Emis B    ") return record.PaneEmisBack;
    if (key == "Thickness(") return record.PaneThickness;
    if (key == "Cond(W/m2-") return record.PaneConductance;
    return nullptr;
}

// For the two reflectances the pointer leads to a single float, not an array. The caller has to
// heed hemisphericalOnly, or it would write past that float.
float* OpticalRow(GlazingRecord& record, const std::string& key, bool& hemisphericalOnly) {
    hemisphericalOnly = false;
    if (key == "Tsol ") return record.Tsol;
    if (key == "Abs1 ") return record.Abs1;
    if (key == "Abs2 ") return record.Abs2;
    if (key == "Abs3 ") return record.Abs3;
    if (key == "Abs4 ") return record.Abs4;
    if (key == "Abs5 ") return record.Abs5;
    if (key == "Tvis ") return record.Tvis;
    hemisphericalOnly = true;
    if (key == "Rbsol") return &record.RbsolHemis;
    if (key == "Rbvis") return &record.RbvisHemis;
    return nullptr;
}

// One line of the entry after its header; false when it was not understood.
bool ReadEntryLine(const std::string& line, int recordNumber, EntryState& state, GlazingRecord& record,
                   std::vector<std::string>& messages, int firstNameNumber, int checkDuplicateNames) {
    // The open tables come first because their rows carry no label; only when neither is open does
    // the start of the line choose the reader.
    if (state.gapMode) return ReadGapRow(line, state, record, messages);
    if (state.uValueStep > 0) return ReadUValueLine(line, state, record, messages);

    std::string key10 = line.substr(0, 10);
    if (key10 == "Desc      ") return ReadDescription(line, state, record, firstNameNumber, checkDuplicateNames);
    if (key10 == "Glazings  ") {
        if (line.size() <= 13) return false;
        int count = std::atoi(line.c_str() + 13);
        if (count < 1 || count > kMaxGlazingPanes) {
            messages.push_back(plat::Format("Number of Glazings out of range (%d)", count));
            // The count is brought into range even though the entry has failed, so that the gap
            // rows that follow have a usable number of panes.
            record.NumGlazings = count <= 0 ? 1 : kMaxGlazingPanes;
            return false;
        }
        record.NumGlazings = count;
        return true;
    }
    if (key10 == "Gap       ") {
        state.gapMode = true;
        return true;
    }
    if (float* pane = PaneRow(record, key10)) {
        if (line.size() < 67) {
            TooFew(messages, recordNumber, line.size());
            return false;
        }
        bool conductance = key10 == "Cond(W/m2-";
        // The conductance row starts one column later than the others, and both end before
        // position 23. The further panes follow from 24 in steps of 9: 24, 33, 42 and so on.
        pane[0] = conductance ? FieldValue(line, 17, 6) : FieldValue(line, 16, 7);
        for (int k = 1; k < kMaxGlazingPanes; ++k) pane[k] = FieldValue(line, 24 + 9 * (k - 1), 8);
        return true;
    }
    if (key10 == "Solar     ") {
        state.uValueStep = 1;
        return true;
    }
    bool hemisphericalOnly = false;
    if (float* optical = OpticalRow(record, line.substr(0, 5), hemisphericalOnly)) {
        if (line.size() < 71) {
            TooFew(messages, recordNumber, line.size());
            return false;
        }
        float values[kOpticalValues];
        // Fields are 6 wide and start at 5, so the third value begins at 5 + 6 * 2 = 17.
        for (int k = 0; k < kOpticalValues; ++k) values[k] = FieldValue(line, 5 + 6 * k, 6);
        if (hemisphericalOnly)
            *optical = values[kOpticalValues - 1];
        else
            std::copy(values, values + kOpticalValues, optical);
        return true;
    }
    if (StartsWith(line, "SC:")) {
        if (line.size() < 5) {
            TooFew(messages, recordNumber, line.size());
            return false;
        }
        std::string text = line.substr(3);
        if (text.find("N/A") != std::string::npos) {
            messages.push_back(
                "Invalid Shading Coefficient - likely due to NFRC Winter or non-NFRC conditions specified in the "
                "Window program.");
            return false;
        }
        // Checked before converting, because this text has no fixed field to cut it to and a stray
        // letter has to be reported.
        if (IsNumericText(text.c_str())) {
            // The number conversion expects e as the exponent mark, so "8.7D-01" becomes "8.7e-01"
            // first.
            std::replace(text.begin(), text.end(), 'd', 'e');
            std::replace(text.begin(), text.end(), 'D', 'e');
            record.ShadingCoefficient = static_cast<float>(plat::Atof(text));
            return true;
        }
        messages.push_back(plat::Format("Invalid Shading Coefficient (record %d)", recordNumber));
        return false;
    }
    // Lines with an unknown label are passed over without failing the entry.
    return true;
}

}  // namespace

// Fills the numbers with kNotRead so that a value missing from the report can be told from one
// that was read. FilmFlag starts at 0 instead, as it is a switch and not a reading.
GlazingRecord::GlazingRecord() : NumGlazings(static_cast<int>(kNotRead)), FilmFlag(0) {
    for (float* array : {GapThickness, GapConductance, GapdConductance, GapViscosity, GapdViscosity, GapDensity,
                         GapdDensity, GapPrandtl, GapdPrandtl})
        std::fill(array, array + kMaxGlazingGaps, kNotRead);
    for (float* array : {Tsol, Tvis, Abs1, Abs2, Abs3, Abs4, Abs5}) std::fill(array, array + kOpticalValues, kNotRead);
    for (float* array : {PaneTIR, PaneEmisFront, PaneEmisBack, PaneThickness, PaneConductance, PaneID})
        std::fill(array, array + kMaxGlazingPanes, kNotRead);
    std::fill(FilmCoefficients, FilmCoefficients + 3, kNotRead);
    RbsolHemis = RbvisHemis = ShadingCoefficient = UCenter = kNotRead;
}

// Tests only the characters, not their order: "1-2" passes, as does blank text. Blanks are allowed
// at the ends but not in between, and null gives 0.
int IsNumericText(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    while (IsNumberChar(*p)) ++p;
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0' ? 1 : 0;
}

// Turns away missing files, directories and other things that are not regular files, and files
// over the size bound. The file can still grow afterwards, so the bound is tested again while
// reading.
int IsWindowReportReadable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxWindowReportBytes ? 1 : 0;
}

int ReadWindowReportFile(CInputTextFile& file, GlazingRecord& record, std::vector<std::string>& lines,
                         std::string& currentLine, const std::string& reportPath, std::vector<std::string>& messages,
                         int firstNameNumber, int checkDuplicateNames) {
    // For callers that need only the result: a read error and a faulty entry both give 0 here and
    // cannot be told apart.
    bool readError = false, headerFound = false;
    return ReadWindowReportEntry(file, record, lines, currentLine, reportPath, messages, firstNameNumber,
                                 checkDuplicateNames, readError, headerFound);
}

// Returns 1 if no line failed. The end of the file without a header also gives 1, so headerFound
// has to be checked to see whether there was an entry. With result 0, readError tells a file that
// could not be read from an entry with faulty lines.
int ReadWindowReportEntry(CInputTextFile& file, GlazingRecord& record, std::vector<std::string>& lines,
                          std::string& currentLine, const std::string& reportPath, std::vector<std::string>& messages,
                          int firstNameNumber, int checkDuplicateNames, bool& readError, bool& headerFound) {
    EntryState state;
    // Assumes an error until the loop has ended normally, so each handler can return without
    // setting it.
    readError = true;
    headerFound = false;
    try {
        for (;;) {
            // A header left over from the previous call is long enough to be used without reading.
            // Once the header is taken, each round reads a new line.
            if (currentLine.size() < 10 || state.header) {
                try {
                    file.ReadLine();
                } catch (CFileException* e) {
                    // Anything but the end of the file is thrown on to the outer handler, which
                    // deletes the exception; deleting it here as well would leave that handler
                    // with a dead pointer.
                    if (e->m_cause != CFileException::endOfFile) throw;
                    e->Delete();
                    // Nothing is left over for a next call, which will then try to read and meet
                    // the end again.
                    currentLine.clear();
                    break;
                }
                // A report that grew past its bound is no window report.
                if (file.GetPosition() > kMaxWindowReportBytes)
                    ThrowQzFileException(qzExpectingCharacter, reportPath, "", file.m_nLineCount, 0);
                currentLine = TrimTrailing(std::string(file.m_Line, static_cast<size_t>(file.m_nLineLength)));
                lines.push_back(currentLine);
            }
            const std::string line = currentLine;
            // Counts the lines gathered so far, so the numbers in messages run on over several
            // entries if the caller keeps the same vector.
            const int recordNumber = static_cast<int>(lines.size());
            if (!state.header) {
                if (line.size() >= 10 && plat::StartsWithNoCase(line, "Window")) ReadHeader(line, state, record);
                else currentLine.clear();
                continue;
            }
            // Such short lines are skipped before any table sees them, so they do not use up a
            // step of the U-value lines or count as a bad gap row.
            if (line.size() <= 4) continue;
            // "Window ID" lines belong to the current entry, although they start like a header.
            if (line.size() >= 10 && plat::StartsWithNoCase(line, "Window") && !plat::StartsWithNoCase(line, "Window ID"))
                break;  // the next entry's header stays the current line
            if (!ReadEntryLine(line, recordNumber, state, record, messages, firstNameNumber, checkDuplicateNames))
                state.failed = true;
        }
    } catch (CQzFileException* e) {
        // The file is closed on each error path, so the caller cannot go on to a next entry with
        // it.
        e->Delete();
        file.Close();
        messages.push_back(plat::Format("Error Parsing Window Report File: '%s'", reportPath.c_str()));
        return 0;
    } catch (CFileException* e) {
        e->Delete();
        file.Close();
        return 0;
    } catch (...) {
        file.Close();
        messages.push_back(plat::Format("Error Parsing Window Report File: '%s'", reportPath.c_str()));
        return 0;
    }
    readError = false;
    headerFound = state.header;
    return state.failed ? 0 : 1;
}

namespace {

// One line of the table of checks. It points into the record, so it is valid only as long as the
// record is; a count of 0 switches the check off.
struct RangeRow {
    const char* label;
    const float* values;
    int count;
    float low;
    float high;
};

void CheckRange(const RangeRow& row, std::vector<std::string>& messages) {
    for (int i = 0; i < row.count; ++i) {
        float v = row.values[i];
        // Tested before the range, so that a missing value is reported as not found and not as out
        // of range.
        if (v == kNotRead)
            messages.push_back(plat::Format("%s #%d not found", row.label, i + 1));
        else if (!(v >= row.low && v <= row.high))
            messages.push_back(plat::Format("%s #%d (%g) not in valid range (%g - %g)", row.label, i + 1,
                                            static_cast<double>(v), static_cast<double>(row.low),
                                            static_cast<double>(row.high)));
    }
}

}  // namespace

// Returns 1 only if this call added no message; messages already in the vector do not count. The
// record itself can change, as unknown gap fills are replaced.
int ParseWindowReportRecords(GlazingRecord& record, std::vector<std::string>& messages) {
    const size_t before = messages.size();
    if (record.Description.empty())
        messages.push_back("Missing or invalid Glazing Description");
    else if (record.Name.empty() || record.Name.find('"') != std::string::npos)
        messages.push_back("Missing or invalid Glazing Name");

    // An unread or odd count must not lead past the arrays. Three panes give two gaps, and the
    // absorptances are then checked for panes 1 to 3 only.
    const int panes = std::clamp(record.NumGlazings, 0, kMaxGlazingPanes);
    const int gaps = std::max(panes - 1, 0);
    for (int g = 0; g < gaps; ++g) {
        std::string& fill = record.GapFill[g];
        if (fill.empty())
            messages.push_back(plat::Format("Gap Fill #%d not found", g + 1));
        else if (fill != "Air" && fill != "Argon" && fill != "Krypton")
            fill = "Argon";
    }
    if (record.NumGlazings == static_cast<int>(kNotRead)) messages.push_back("Number of Glazings not found");

    const RangeRow rows[] = {
        {"Gap Thickness", record.GapThickness, gaps, 0.0f, 100.0f},
        {"Gap Conductance", record.GapConductance, gaps, 0.0f, 1.0f},
        {"Gap dConductance", record.GapdConductance, gaps, 0.0f, 20.0f},
        {"Gap Viscosity", record.GapViscosity, gaps, 0.0f, 10.0f},
        {"Gap dViscosity", record.GapdViscosity, gaps, 0.0f, 100.0f},
        {"Gap Density", record.GapDensity, gaps, 0.0f, 100.0f},
        {"Gap dDensity", record.GapdDensity, gaps, -10.0f, 10.0f},
        {"Gap Prandtl Num", record.GapPrandtl, gaps, 0.0f, 10.0f},
        {"Gap dPrandtl Num", record.GapdPrandtl, gaps, -0.1f, 0.1f},
        {"Solar Transmittance (Tsol)", record.Tsol, kOpticalValues, 0.0f, 100.0f},
        {"Visible Transmittance (Tvis)", record.Tvis, kOpticalValues, 0.0f, 100.0f},
        {"Pane 1 Solar Absorptance", record.Abs1, panes >= 1 ? kOpticalValues : 0, 0.0f, 1.0f},
        {"Pane 2 Solar Absorptance", record.Abs2, panes >= 2 ? kOpticalValues : 0, 0.0f, 1.0f},
        {"Pane 3 Solar Absorptance", record.Abs3, panes >= 3 ? kOpticalValues : 0, 0.0f, 1.0f},
        {"Pane 4 Solar Absorptance", record.Abs4, panes >= 4 ? kOpticalValues : 0, 0.0f, 1.0f},
        {"Pane 5 Solar Absorptance", record.Abs5, panes >= 5 ? kOpticalValues : 0, 0.0f, 1.0f},
        {"Solar Reflectance (from inside) (Rbsol-Hemis)", &record.RbsolHemis, 1, 0.0f, 1.0f},
        {"Visible Reflectance (from inside) (Rbvis-Hemis)", &record.RbvisHemis, 1, 0.0f, 1.0f},
        {"Shading Coefficient (SC)", &record.ShadingCoefficient, 1, 0.0f, 2.0f},
        {"Pane ID", record.PaneID, panes, 0.0f, 100000.0f},
        {"Pane TIR", record.PaneTIR, panes, 0.0f, 1.0f},
        {"Pane Front Emis.", record.PaneEmisFront, panes, 0.0f, 1.0f},
        {"Pane Back Emis.", record.PaneEmisBack, panes, 0.0f, 1.0f},
        {"Pane Thickness", record.PaneThickness, panes, 0.0f, 100.0f},
        {"Pane Conductance", record.PaneConductance, panes, 0.0f, 10000.0f},
        {"Film Coefficient", record.FilmCoefficients, record.FilmFlag ? 3 : 0, 0.0f, 33.0f},
        {"U-Center", &record.UCenter, 1, 0.0f, 30.0f},
    };
    // Limits are inclusive, and one bad value does not stop the rest, so the caller gets the full
    // list of problems at once.
    for (const RangeRow& row : rows) CheckRange(row, messages);
    return messages.size() == before ? 1 : 0;
}
