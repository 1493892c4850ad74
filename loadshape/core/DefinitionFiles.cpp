/*
 * Loads the two definition files that describe a run, and writes the day type file back. The
 * report definition is read in two passes, first for the end-use labels and then for the columns.
 * The day type file is read in a single forward pass, so its parts must come in the order day type
 * rows, weights, demand hours, options. Parts that are not found get fallback values and a log
 * message, while absent options silently take their defaults. The writer produces the same order
 * and labels that the reader expects.
 */
#include "loadshape/core/DefinitionFiles.h"

#include <ctime>

#include "loadshape/core/DayRanking.h"
#include "loadshape/core/LineFields.h"
#include "loadshape/core/LineSource.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/RunFiles.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace curvato {
namespace {

// Ties a word of the report definition to the column kind stored in the state.
struct KindWord {
    const char* word;
    std::uint8_t kind;
};
constexpr KindWord kKindWords[] = {
    {"DayDef1", kColDayDef1}, {"DayDef2", kColDayDef2}, {"Measure", kColMeasure}, {"Total", kColTotal},
    {"DayType", kColDayType}, {"Skip", kColSkip},       {"ResVent", kColResVent},
};

// The line's key: its first blank field, cut at a comma so that a word may be
// followed directly by ",number". The position is left after the key.
std::string LineKey(const std::string& line, int& position) {
    position = 1;
    std::string key = NextBlankField(line, position);
    const size_t comma = key.find(',');
    if (comma != std::string::npos) {
        // Moves back over the comma and the text after it, so that the number can still be read.
        // For \"DayDef1,0.5\" that is 11 - 7 = 4 characters.
        position -= static_cast<int>(key.size() - comma);
        key.resize(comma);
    }
    return key;
}

// Words must match in full and in case. The result 0 means no known kind, and the reader then
// gives the line no column.
std::uint8_t KindOf(const std::string& key) {
    for (const auto& entry : kKindWords)
        if (key == entry.word) return entry.kind;
    return 0;
}

// Only the first character of the field counts, so these signs may appear later in a line without
// making it a comment.
bool IsComment(const std::string& field) {
    return !field.empty() && (field[0] == '!' || field[0] == '$' || field[0] == ';');
}

// Restarts at position 1, so it can be called on each new line whatever position held before.
std::string FirstField(const std::string& line, int& position) {
    position = 1;
    return NextCommaField(line, position);
}

// Reads on until a line whose first field is label (or the end); true when
// the line it stopped on has that label. position is left after the label.
bool SearchLabel(LineSource& file, const std::string& label, std::string& line, int& position) {
    // A line is read before the end is tested, so callers check AtEnd first. Lines passed over are
    // gone for later searches, which is why the labels must follow one another in the file in the
    // order they are searched.
    std::string first;
    do {
        line = file.ReadLine();
        first = FirstField(line, position);
    } while (first != label && !file.AtEnd());
    return first == label;
}

// The reader compares the upper-case text with YES, so these words survive a write and a read.
const char* YesNo(bool on) { return on ? "YES" : "NO"; }

}  // namespace

// The labels are collected over the whole file before it is opened again for the columns, so they
// may stand before or after the report blocks.
void ReadReportDefinition(ProcessorState& state, const std::string& path) {
    if (!CanOpenFile(path)) {
        WriteLogMessage(state, "Error reading hourly report definition file: " + path + " not found.", true);
        return;
    }
    LineSource file;
    file.Open(path);
    state.EndUse1Label.clear();
    state.EndUse2Label.clear();
    while (!file.AtEnd()) {
        const std::string line = file.ReadLine();
        int position = 1;
        const std::string key = NextBlankField(line, position);
        // When a label line occurs more than once, the last one counts.
        if (key == "Label:DayDef1") state.EndUse1Label = NextBlankField(line, position);
        if (key == "Label:DayDef2") state.EndUse2Label = NextBlankField(line, position);
    }
    // A missing label only raises the warning; the columns are still read.
    if (state.EndUse1Label.empty() || state.EndUse2Label.empty()) {
        state.results.lblWarning2Visible = true;
        state.results.lblWarning2Text = "Warning: End-Use Labels for DayDefs not found!";
    }

    // Columns that no DayDef line sets keep the multiplier 1.
    state.EndUseMultiplier.Fill(1.0f);
    file.Open(path);
    std::string line;
    int position = 1;
    bool atReport = false;
    while (!file.AtEnd() && !atReport) {
        line = file.ReadLine();
        atReport = LineKey(line, position) == "Report:";
    }
    // Each \"Report:\" line starts the count again at column 1, so a later block overwrites an
    // earlier one. Reading ends at the end of the file or as soon as one block has filled
    // kReportColumns columns.
    while (atReport) {
        atReport = false;
        int count = 0;
        while (!file.AtEnd() && count < kReportColumns) {
            line = file.ReadLine();
            const std::string key = LineKey(line, position);
            if (key == "Report:") {
                atReport = true;
                break;
            }
            const std::uint8_t kind = KindOf(key);
            // An unknown word takes up no column. The word Skip is a known kind and does take one,
            // which keeps the later columns in their places.
            if (kind == 0) continue;
            ++count;
            state.ReportColumnType[count] = kind;
            if (kind == kColDayDef1 || kind == kColDayDef2) {
                std::uint8_t status = 0;
                state.EndUseMultiplier[count] = static_cast<float>(NextCommaReal(line, position, status));
                if (status != 0) WriteLogMessage(state, "Error reading end use multiplier from" + line, true);
            }
        }
        state.ReportColumnCount = count;
        if (count >= kReportColumns) break;
    }
}

// The limit text edInDirRatio is not reset here; it keeps its value until a file supplies another.
void ResetDayTypeOptions(FormInputs& in) {
    in.cbPreInDir = true;
    in.cbPostInDir = true;
    in.cbFinalImp = false;
    in.cbMonAveDirMult = true;
    in.cbFilterInDirLS = false;
    in.cbFilterInDirDaily = false;
    in.cbSumImpactsbyDayType = false;
}

// A missing file turns processEnabled off and leaves the table alone. After a read,
// CheckInputsReady decides the flag from the inputs as they then stand.
void ReadDayTypeDefinition(ProcessorState& state, const std::string& path) {
    FormInputs& in = state.inputs;
    if (!CanOpenFile(path)) {
        state.results.processEnabled = false;
        WriteLogMessage(state, "Error reading daytype definition file: " + path + " not found.", true);
        return;
    }
    LineSource file;
    file.Open(path);
    using namespace day_grid;
    // Holds the last row filled, so the file's rows start one below it. With a heat wave row in
    // place the file supplies one row fewer.
    int row = kHeadingRow;
    if (state.settings.HeatWaveDayTypeUsed) {
        const std::string zoneText = GetDashField(NamePart(in.edBaseHourly), "-w");
        int zone = 0;
        // Text that is no number becomes zone 0, which fails the range test below.
        if (!ParseIntegerText(zoneText, zone)) zone = 0;
        std::string startText, stopText;
        if (zone >= 1 && zone <= kClimateZones) {
            // Hour 4502 gives 4502 / 24 + 1 = 188, which is July 7; with the stop two days later
            // the period covers 7/7 to 7/9. The year 1991 is no leap year, so the texts convert
            // back to the same day numbers.
            const int startDay = state.T08FirstDemandHour[zone] / 24 + 1;
            int month = 0, day = 0;
            DayToMonthDay(startDay, month, day);
            startText = plat::Format("%d/%d/1991", month, day);
            DayToMonthDay(startDay + 2, month, day);
            stopText = plat::Format("%d/%d/1991", month, day);
        } else {
            WriteLogMessage(state,
                            DateTimeText(std::time(nullptr)) + in.edImpactID +
                                ",Tresk Heat wave day type not possible (CZ out-of-range)",
                            false);
        }
        // The heat wave takes the first day type.
        row = kFirstDayTypeRow;
        auto& cells = in.LSIgrid[row];
        // The leading cells and the number cell keep their contents; the others describe a
        // three-day period ranked by cooling energy.
        cells = {cells[0], cells[kNameColumn], "HeatWave", "Cooling",           "0", "100", "3",
                 "Energy", startText,          stopText,   cells[kNumberColumn]};
    }

    std::string line;
    int position = 1;
    while (row < kLastDayTypeRow && !file.AtEnd()) {
        line = file.ReadLine();
        const std::string first = FirstField(line, position);
        // The first field is only tested, not stored. Rows are filled in file order, whatever
        // number the field names.
        if (first.empty() || IsComment(first)) continue;
        ++row;
        for (int column = kDaysColumn; column <= kNumberColumn; ++column)
            in.LSIgrid[row][column] = NextCommaField(line, position);
    }
    // Too few rows means the file has been read to its end, so the weights and demand hours below
    // all take their fallbacks.
    if (row != kLastDayTypeRow)
        WriteLogMessage(state,
                        "Error reading daytype definition file: " + path + "; not enough day type definition lines",
                        true);

    // If the label is absent, the search uses up the rest of the file, and the demand hours and
    // options then fall back as well.
    if (!file.AtEnd() && SearchLabel(file, "Weights", line, position)) {
        for (auto& weight : in.WtGrid) weight = NextCommaField(line, position);
    } else {
        in.WtGrid.fill("na");
        WriteLogMessage(state, "Error reading daytype definition file: " + path + "; hourly weights not found", false);
    }

    // Shares line and position with the code around it, so each call goes on where the last search
    // stopped.
    auto demandHour = [&](const char* label, const char* missing, const char* fallback, std::string& field) {
        if (!file.AtEnd() && SearchLabel(file, label, line, position)) {
            field = NextCommaField(line, position);
            return;
        }
        WriteLogMessage(state, "Error reading daytype definition file: " + path + missing, false);
        field = fallback;
    };
    demandHour("Demand From", "; Demand Start Hour not found", "12", in.edDemFrom);
    demandHour("Demand To", "; Demand End Hour not found", "18", in.edDemTo);

    // The reset must come before the option lines are read, so that an option absent from this
    // file gets its default and not the choice left by an earlier one.
    ResetDayTypeOptions(in);
    while (!file.AtEnd()) {
        line = file.ReadLine();
        const std::string label = FirstField(line, position);
        // Any word other than YES, in upper or lower case, switches a listed option off, and so
        // does an empty field.
        const bool yes = plat::ToUpper(NextCommaField(line, position)) == "YES";
        // The label spellings are part of the file format. WriteDayTypeDefinition writes the same
        // texts, and a label changed on one side only would no longer be recognised.
        if (label == "Apply Weigths to Pre-IndirLS calc")
            in.cbPreInDir = yes;
        else if (label == "Apply Weigths to Post-IndirLS calc")
            in.cbPostInDir = yes;
        else if (label == "Apply Weigths to Final Impacts")
            in.cbFinalImp = yes;
        else if (label == "Use Monthly Average for Direct Multiplier")
            in.cbMonAveDirMult = yes;
        else if (label == "Filter Indirect Impact Ratios") {
            in.cbFilterInDirLS = yes;
            // An empty limit keeps the ratio already in the inputs.
            const std::string limit = NextCommaField(line, position);
            if (!limit.empty()) in.edInDirRatio = limit;
        } else if (label == "Also Filter Indirect Impact Ratios for Daily Totals")
            in.cbFilterInDirDaily = yes;
        else if (label == "Sum Impacts by Day Type")
            in.cbSumImpactsbyDayType = yes;
    }
    file.Close();
    state.results.processEnabled = CheckInputsReady(state);
}

bool WriteDayTypeDefinition(ProcessorState& state, const std::string& path) {
    const FormInputs& in = state.inputs;
    // The leading exclamation mark makes the reader skip this line as a comment.
    std::string text = "!Day Type Definitions created on " + ShortDateText(std::time(nullptr)) + "\n";
    for (int n = 1; n <= kDayTypes; ++n) {
        // The row title fills the first field, which must not be empty, or the reader would pass
        // over the row. The number column is not written.
        text += plat::Format("Day Type %d,", n);
        for (int column = day_grid::kDaysColumn; column <= day_grid::kStopColumn; ++column)
            text += in.LSIgrid[day_grid::DayTypeRow(n)][column] + ",";
        text += "\n";
    }
    text += "Weights,";
    for (const auto& weight : in.WtGrid) text += weight + ",";
    text += "\n";
    text += "Demand From," + in.edDemFrom + "\n";
    text += "Demand To," + in.edDemTo + "\n";
    text += std::string("Apply Weigths to Pre-IndirLS calc,") + YesNo(in.cbPreInDir) + "\n";
    text += std::string("Apply Weigths to Post-IndirLS calc,") + YesNo(in.cbPostInDir) + "\n";
    text += std::string("Apply Weigths to Final Impacts,") + YesNo(in.cbFinalImp) + "\n";
    text += std::string("Use Monthly Average for Direct Multiplier,") + YesNo(in.cbMonAveDirMult) + "\n";
    text += std::string("Filter Indirect Impact Ratios,") + YesNo(in.cbFilterInDirLS) + "," + in.edInDirRatio + "\n";
    text += std::string("Also Filter Indirect Impact Ratios for Daily Totals,") + YesNo(in.cbFilterInDirDaily) + ",\n";
    text += std::string("Sum Impacts by Day Type,") + YesNo(in.cbSumImpactsbyDayType) + "\n";

    plat::TextWriter writer;
    // The steps stop at the first failure, and Abandon then drops the unfinished output.
    if (!writer.Open(path, plat::TextWriter::Mode::Replace) || !writer.Write(text) || !writer.Close()) {
        writer.Abandon();
        WriteLogMessage(state, "Error writing daytype definition file: " + path, false);
        return false;
    }
    return true;
}

// Sets titles only; the definition cells of the day type rows are not touched.
void PrepareDayTypeTable(FormInputs& in) {
    // The headings must stay in column order from kDaysColumn to kNumberColumn, because they are
    // looked up by the distance from the first.
    static const char* const kHeadings[] = {"Days",     "End-Use", "% From",     "% To",  "Min",
                                            "RankType", "Start",   "Stop Date ", "Number"};
    using namespace day_grid;
    for (int column = kDaysColumn; column <= kNumberColumn; ++column)
        in.LSIgrid[kHeadingRow][column] = kHeadings[column - kDaysColumn];
    for (int n = 1; n <= kDayTypes; ++n) in.LSIgrid[DayTypeRow(n)][kNameColumn] = plat::Format("Day Type %d", n);
    in.LSIgrid[kTotalRow][kNameColumn] = "       Total";
}

}  // namespace curvato
