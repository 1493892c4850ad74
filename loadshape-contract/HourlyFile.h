#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

// The hourly load-shape file that the processor writes and the controller
// stores, weights and writes again: its names, its header keys, and the
// writer and reader of its text. Ten header lines of ","-separated fields,
// then one value a line; every line ends with CR LF.
namespace lsc {

// ------------------------------------------------------------------ names

// A load shape is named after its ID: the text "<ID>.hourly.csv", zipped
// into "<ID>.hourly.zip" as the archive's one entry. An end-use shape's ID
// carries "_EU".
inline constexpr std::string_view kHourlyMark = ".hourly";
inline constexpr std::string_view kHourlyCsvSuffix = ".hourly.csv";
inline constexpr std::string_view kHourlyZipSuffix = ".hourly.zip";
inline constexpr std::string_view kEndUseMark = "_EU";
static_assert(kHourlyCsvSuffix.starts_with(kHourlyMark) && kHourlyZipSuffix.starts_with(kHourlyMark));

enum class ShapeKind { WholeBuilding, EndUse };

// "<id>.hourly" or "<id>_EU.hourly": the name without ".csv" or ".zip".
std::string HourlyStem(std::string_view id, ShapeKind kind = ShapeKind::WholeBuilding);
// "<id>.hourly.csv" or "<id>_EU.hourly.csv".
std::string HourlyCsvName(std::string_view id, ShapeKind kind = ShapeKind::WholeBuilding);
// "<id>.hourly.zip" or "<id>_EU.hourly.zip".
std::string HourlyZipName(std::string_view id, ShapeKind kind = ShapeKind::WholeBuilding);

// ------------------------------------------------------------------ layout

inline constexpr int kHours = 8760;
inline constexpr int kHeaderLines = 10;
inline constexpr int kHeaderTexts = 25;
// Texts on each header line: 25 in all, numbered 1..25 in the order they stand.
inline constexpr std::array<int, kHeaderLines> kHeaderLineTextCounts = {2, 2, 2, 3, 2, 4, 4, 2, 2, 2};
inline constexpr std::string_view kLineEnd = "\r\n";

// Number of the first text on header line lineIndex (0..9).
constexpr int FirstTextOfLine(int lineIndex) {
    int first = 1;
    for (int i = 0; i < lineIndex; ++i) first += kHeaderLineTextCounts[static_cast<size_t>(i)];
    return first;
}
static_assert(FirstTextOfLine(kHeaderLines) == kHeaderTexts + 1);

// ------------------------------------------------------------------ header keys

// The labels and fixed values the processor writes into the header, line by
// line. Lines 1 (title) and 9 (year basis) come from its settings.
namespace keys {
inline constexpr std::string_view kImpactID = "Tresk Impact ID";      // line 2
inline constexpr std::string_view kLoadshapeType = "Loadshape Type";  // line 3
inline constexpr std::string_view kWholeBuildingNormalized = "Whole Building Normalized";
inline constexpr std::string_view kEndUseNormalized = "End-Use Normalized";
// Line 4 starts with one of three labels sharing kDemandTag, the text a
// reader finds the line by.
inline constexpr std::string_view kDemandTag = "Normalized Demand Savings";
inline constexpr std::string_view kDemandWholeBuilding =
    "Normalized Demand SavingsSummer and Tresk (W/annual-kWh-savings)";
inline constexpr std::string_view kDemandEndUse = "Normalized Demand SavingsSummer and T08 (W/annual-kWh-savings)";
inline constexpr std::string_view kDemandNone = "Normalized Demand Savings (W/annual-kWh-savings)";
static_assert(kDemandWholeBuilding.starts_with(kDemandTag) && kDemandEndUse.starts_with(kDemandTag) &&
              kDemandNone.starts_with(kDemandTag));
inline constexpr std::string_view kCalculationType = "Calculation Type";  // line 5
inline constexpr std::string_view kStandard = "Standard";
inline constexpr std::string_view kScaled = "Scaled";
inline constexpr std::string_view kCopied = "Copied";
inline constexpr std::string_view kNoSmoothing = "NoSmoothing";
inline constexpr std::string_view kBaseFile = "Simvra Base File";  // line 6
inline constexpr std::string_view kMeasureFile = "Simvra Measure File";
inline constexpr std::string_view kDayDefinitionFile = "Day Definition File";  // line 7
inline constexpr std::string_view kReportFile = "Report Configuration File";
inline constexpr std::string_view kReferenceImpactID = "Reference Impact ID";  // line 8
inline constexpr std::string_view kScaleBasis = "Scale Basis";                 // line 10
// In place of a file or ID that a calculation does not use.
inline constexpr std::string_view kNotApplicable = "na";
}  // namespace keys

// ------------------------------------------------------------------ writer

// Appends a load-shape text to a string. Without line ends (withLineEnds
// false) lines and values run together.
class HourlyTextWriter {
public:
    explicit HourlyTextWriter(std::string& text, bool withLineEnds = true)
        : text_(text), lineEnd_(withLineEnds ? kLineEnd : std::string_view()) {}

    // One header line: the fields as they are, joined by ",".
    void HeaderLine(std::initializer_list<std::string_view> fields);

    // The ten header lines from the 25 texts of texts.Text(n), n = 1..25,
    // each line's texts joined by "," (an empty text leaves its field empty).
    template <class Texts>
    void Header(const Texts& texts) {
        int n = 1;
        for (int count : kHeaderLineTextCounts) {
            for (int i = 0; i < count; ++i, ++n) {
                if (i > 0) text_ += ',';
                text_ += std::string_view(texts.Text(n));
            }
            text_ += lineEnd_;
        }
    }

    // One value line; appendNumber(text, value) writes the number.
    template <class AppendNumber>
    void Value(double value, AppendNumber&& appendNumber) {
        appendNumber(text_, value);
        text_ += lineEnd_;
    }

private:
    std::string& text_;
    std::string_view lineEnd_;
};

// ------------------------------------------------------------------ reader

// The fields of header line lineIndex as its texts: fewer fields leave the
// rest empty, more join the surplus onto the line's last text, which is cut
// at a line end left inside it.
std::array<std::string_view, 4> SplitHeaderLine(std::string_view line, int lineIndex);

// A value as the readers take it: C locale, leading white space skipped, read
// as far as a number goes; 0 when there is none.
double ParseValue(std::string_view token);

// Walks a load-shape text line by line: a line ends at LF, a CR before it is
// dropped; the text ends at its first NUL.
class HourlyTextReader {
public:
    explicit HourlyTextReader(std::string_view text);

    // The next line, or false at the end of the text.
    bool NextLine(std::string_view& line);

    // Reads the next line as header line lineIndex (0..9) into texts.Text(n);
    // past the end of the text the line's texts become empty.
    template <class Texts>
    void Header(int lineIndex, Texts& texts) {
        std::string_view line;
        if (!NextLine(line)) line = {};
        const auto fields = SplitHeaderLine(line, lineIndex);
        const int first = FirstTextOfLine(lineIndex);
        for (int k = 0; k < kHeaderLineTextCounts[static_cast<size_t>(lineIndex)]; ++k)
            texts.Text(first + k).assign(fields[static_cast<size_t>(k)]);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace lsc
