#include "loadshape/core/ScaledCopied.h"

#include <algorithm>

#include "loadshape/core/LineFields.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RecordSlots.h"
#include "loadshape/core/ReferenceFiles.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape-contract/HourlyFile.h"

namespace curvato {
namespace {

constexpr size_t kScaleLineSearch = 15;

// The reference load shape's lines, or empty (reported) when it cannot be had.
std::vector<std::string> ReferenceHourlyLines(ProcessorState& state, const char* missingLead) {
    const std::string stem = lsc::HourlyStem(ReferencePath(state));
    std::string text;
    switch (LoadReferenceText(stem, text)) {
        case ReferenceStatus::Missing:
            WriteLogMessage(state, missingLead + stem, true);
            return {};
        case ReferenceStatus::Unreadable:
            WriteLogMessage(state, "ERROR reading the reference file, can't open the file: " + stem + ".csv", true);
            return {};
        case ReferenceStatus::Loaded:
            break;
    }
    std::vector<std::string> lines = SplitLines(text);
    // An empty result means failure to the callers, so an empty file is passed on as one empty
    // line. FindScaleLine also relies on this, as it takes lines.size() - 1 and reads that line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// The scale line, the first beginning with "Scale". Found past the 15th
// line, or not at all, it is reported; the search then goes on with the last
// line it read, which for the copied calculation is the 16th at most.
struct ScaleLine {
    size_t index = 0;
    bool hasComma = false;
    std::string text;  // what follows the first ","
};

ScaleLine FindScaleLine(ProcessorState& state, const std::vector<std::string>& lines, bool stopPast15) {
    size_t i = 0;
    bool found = false;
    for (; i < lines.size(); ++i) {
        found = lines[i].compare(0, 5, "Scale") == 0;
        // Index 15 is the 16th line, which is still tested for "Scale" before the search gives up.
        if (found || (stopPast15 && i == kScaleLineSearch)) break;
    }
    // A scale line at index 14, the 15th line, is accepted silently. One at index 15 or later is
    // reported and still used.
    if (!found || i >= kScaleLineSearch) {
        WriteLogMessage(state, "ERROR reading the reference file, read past 15 lines looking for data", true);
        // When the loop ran off the end, i equals lines.size() and is brought back to the last
        // line; in the other cases it stays where it was.
        i = std::min(i, lines.size() - 1);
    }
    ScaleLine scale;
    scale.index = i;
    const size_t comma = lines[i].find(',');
    scale.hasComma = comma != std::string::npos;
    if (scale.hasComma) scale.text = lines[i].substr(comma + 1);
    return scale;
}

// The 8760 lines after the scale line into HourlySavings; a line that is no
// number keeps its hour's value. A short file is reported at its end.
void ReadReferenceShape(ProcessorState& state, const std::vector<std::string>& lines, size_t scaleLine,
                        const char* problemLead) {
    for (int h = 1; h <= kHours; ++h) {
        // Hour 1 is the line right after the scale line: with the scale line at index 3, hour 1 is
        // at index 4 and hour 8760 at index 8763.
        const size_t index = scaleLine + static_cast<size_t>(h);
        const std::string line = index < lines.size() ? lines[index] : std::string();
        double value;
        if (ParseNumberText(line, value)) {
            state.HourlySavings[h] = static_cast<float>(value);
        } else {
            WriteLogMessage(state, problemLead + line, true);
            // Past the end of the file each further hour would fail alike, so one message is
            // enough. The remaining hours keep their values.
            if (index >= lines.size()) break;
        }
    }
}

// Line 2 of the reference annual results file, or empty (reported).
bool ReferenceAnnualLine(ProcessorState& state, const char* unreadableLead, std::string& line) {
    const std::string stem = ReferencePath(state) + ".annual";
    std::string text;
    switch (LoadReferenceText(stem, text)) {
        case ReferenceStatus::Missing:
            WriteLogMessage(state, "Can't find the Annual Reference File (CSV or ZIP): " + stem, true);
            return false;
        case ReferenceStatus::Unreadable:
            WriteLogMessage(state, unreadableLead + stem + ".csv", true);
            return false;
        case ReferenceStatus::Loaded:
            break;
    }
    std::vector<std::string> lines = SplitLines(text);
    // A file with fewer than two lines gives an empty line and still counts as read, so the caller
    // goes on to fill the slots from it.
    line = lines.size() > 1 ? lines[1] : std::string();
    return true;
}

}  // namespace

// The hourly file is read even when no hourly shape is wanted, because its scale line supplies the
// divisor. A scale basis of 150 against a reference scale of 100 gives a ratio of 1.5.
void ProcessScaledCalc(ProcessorState& state) {
    double scaleRatio = 1.0;
    std::vector<std::string> lines = ReferenceHourlyLines(state, "Can't find the Reference File (CSV or ZIP): ");
    if (!lines.empty()) {
        const ScaleLine scale = FindScaleLine(state, lines, false);
        const std::string& refText = scale.text;
        if (!scale.hasComma)
            WriteLogMessage(state, "ERROR reading the reference file, can't find the Reference Scale Basis", true);

        // A scale that cannot be read leaves the ratio at 1: dividing by a
        // stand-in value would turn every scaled value around.
        double scaleBasis, refScale;
        // The two numbers start without a value, so they may be used just where their flags show
        // that they were read.
        const bool basisRead = ParseNumberText(state.inputs.edScaleBasis, scaleBasis);
        if (!basisRead) WriteLogMessage(state, "ERROR translating the Scale Basis: " + state.inputs.edScaleBasis, true);
        const bool refRead = ParseNumberText(refText, refScale);
        if (!refRead) WriteLogMessage(state, "ERROR translating the Reference Scale: " + refText, true);
        if (refRead && refScale == 0)
            WriteLogMessage(state, "ERROR: Reference Scale is translated as 0 (not allowed): " + refText, true);
        else if (basisRead && refRead)
            scaleRatio = scaleBasis / refScale;

        // The shape goes into HourlySavings as the file has it; in this function the ratio is
        // applied to annual fields alone.
        if (state.WriteHourlyShape)
            ReadReferenceShape(state, lines, scale.index, "problem conveting reference data to value: ");
    }

    std::string line;
    if (!ReferenceAnnualLine(state, "ERROR reading the reference file, can't open: ", line)) return;
    const CurvatoSettings& s = state.settings;
    // These are the last slots of three consecutive ranges. With the default settings they are 28,
    // 30 and 180: slots 1..28 are copied, 29..30 scaled, 31..180 copied and 181..334 scaled.
    const int noScale = s.dB_NoScale, scaled = s.dB_NoScale + s.dB_Scale, bases = scaled + s.Arvolo_BaseImpact;
    int position = 1;
    std::uint8_t status = 0;
    // The leading ID field has no slot. It is read and dropped so that the next field lands in
    // slot 1.
    if (s.db_InsertIDfield) NextCommaField(line, position);
    for (int slot = 1; slot <= noScale; ++slot) SetSlot(state, slot, NextCommaField(line, position));
    // Shares position with the loops around it, so the four loops must run in slot order. A field
    // that gives no number puts the marker text in its slot, and the marker tells which of the two
    // scaled ranges it was in.
    auto scaledValue = [&](const char* invalid) {
        const double value = NextCommaReal(line, position, status);
        return status == 0 ? GeneralNumberFormat(value * scaleRatio) : std::string(invalid);
    };
    for (int slot = noScale + 1; slot <= scaled; ++slot) SetSlot(state, slot, scaledValue("-999"));
    // Comes after the text fields because the default slot, 18, lies among them and would
    // otherwise keep the reference's TechID.
    SetSlot(state, s.dB_TechID, state.MeasureTechID);
    for (int slot = scaled + 1; slot <= bases; ++slot) SetSlot(state, slot, NextCommaField(line, position));
    for (int slot = bases + 1; slot <= s.dB_Params; ++slot) SetSlot(state, slot, scaledValue("-998"));
}

void ProcessCopiedCalc(ProcessorState& state) {
    if (state.WriteHourlyShape) {
        std::vector<std::string> lines = ReferenceHourlyLines(state,
                                                              "Can't find the Hourly Reference File (CSV or ZIP): ");
        if (!lines.empty()) {
            const ScaleLine scale = FindScaleLine(state, lines, true);
            // The scale basis of a copied impact is that of its reference, so the form input is
            // overwritten with the text after the comma.
            state.inputs.edScaleBasis = scale.hasComma ? scale.text : "na";
            ReadReferenceShape(state, lines, scale.index, "problem converting reference data to value: ");
        }
    }

    std::string line;
    if (!ReferenceAnnualLine(state, "ERROR reading the annual reference file, can't open the file: ", line)) return;
    int position = 1;
    if (state.settings.db_InsertIDfield) NextCommaField(line, position);
    for (int slot = 1; slot <= state.settings.dB_Params; ++slot) SetSlot(state, slot, NextCommaField(line, position));
    // Has to follow the loop, which has just put the reference's own TechID in this slot.
    SetSlot(state, state.settings.dB_TechID, state.MeasureTechID);
}

}  // namespace curvato
