#pragma once
#include <string>
#include <vector>

class CInputTextFile;

// One glazing system of a window-program report. Every number starts at
// kNotRead; the reader fills what the report gives.
constexpr float kNotRead = -999.0f;
constexpr int kMaxGlazingPanes = 5;
constexpr int kMaxGlazingGaps = 4;
constexpr int kOpticalValues = 11;  // ten incidence angles, then hemispherical

struct GlazingRecord {
    GlazingRecord();

    std::string Name;         // at most 32 characters
    std::string Description;  // at most 64 characters
    int NumGlazings;
    float GapThickness[kMaxGlazingGaps];
    float GapConductance[kMaxGlazingGaps];
    float GapdConductance[kMaxGlazingGaps];
    float GapViscosity[kMaxGlazingGaps];
    float GapdViscosity[kMaxGlazingGaps];
    float GapDensity[kMaxGlazingGaps];
    float GapdDensity[kMaxGlazingGaps];
    float GapPrandtl[kMaxGlazingGaps];
    float GapdPrandtl[kMaxGlazingGaps];
    float Tsol[kOpticalValues];
    float Tvis[kOpticalValues];
    float Abs1[kOpticalValues];
    float Abs2[kOpticalValues];
    float Abs3[kOpticalValues];
    float Abs4[kOpticalValues];
    float Abs5[kOpticalValues];
    float RbsolHemis;
    float RbvisHemis;
    float ShadingCoefficient;
    float PaneTIR[kMaxGlazingPanes];
    float PaneEmisFront[kMaxGlazingPanes];
    float PaneEmisBack[kMaxGlazingPanes];
    float PaneThickness[kMaxGlazingPanes];
    float PaneConductance[kMaxGlazingPanes];
    float FilmCoefficients[3];
    float UCenter;
    std::string GapFill[kMaxGlazingGaps];
    float PaneID[kMaxGlazingPanes];
    int FilmFlag;  // 1 when the report's program version writes film coefficients
};

// Window reports are a few kilobytes. A report that is not a regular file
// (a FIFO or a device would never end, or block the open) or is longer than
// this is refused with the parse error, never read whole; a report that grows
// while it is read stops at this many bytes.
constexpr long long kMaxWindowReportBytes = 1 << 20;
// 1 when path names a regular file of at most kMaxWindowReportBytes; looks
// at the file without opening it.
int IsWindowReportReadable(const std::string& path);

// Reads one entry of an open report (comment character ";") into record.
// currentLine carries the next entry's header from one call to the next; every
// line read is appended to lines. Problems are added to messages. 1 when every
// line of the entry was understood; 0 otherwise, and after a read error (the
// file is then closed).
int ReadWindowReportFile(CInputTextFile& file, GlazingRecord& record, std::vector<std::string>& lines,
                         std::string& currentLine, const std::string& reportPath, std::vector<std::string>& messages,
                         int firstNameNumber, int checkDuplicateNames);
// The same; readError tells a read that stopped on an error (file closed)
// from an entry whose lines were not all understood, headerFound whether
// there was an entry at all.
int ReadWindowReportEntry(CInputTextFile& file, GlazingRecord& record, std::vector<std::string>& lines,
                          std::string& currentLine, const std::string& reportPath, std::vector<std::string>& messages,
                          int firstNameNumber, int checkDuplicateNames, bool& readError, bool& headerFound);

// Checks that every value the input language needs is present and in range;
// one message per problem. 1 when it added none.
int ParseWindowReportRecords(GlazingRecord& record, std::vector<std::string>& messages);

// 1 for one run of number characters (digits, signs, ".", exponent letters
// E, e, D, d) with blanks or tabs around it, and for an empty text; 0 for
// anything else and for null. Reports are read in the C locale whatever the
// user's number format.
int IsNumericText(const char* text);
