/*
 * Stamps the identity slots of the annual record and turns the record into a two-line text, the
 * FirstLine setting and one line of slots. Stamping comes first because the line is read from the
 * same slots. Text slots are followed by numeric slots, which are checked but written as they
 * stand; the file goes through the run's staged outputs and is dropped again when writing fails.
 */
#include "loadshape/core/AnnualResults.h"

#include <ctime>

#include "loadshape/core/HourlyOutput.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RecordSlots.h"
#include "loadshape/core/RunFiles.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace curvato {

std::string AnnualResultsPath(const ProcessorState& state) {
    return OutputFolder(state) + state.inputs.edImpactID + ".annual.csv";
}

void WriteAnnualResults(ProcessorState& state) {
    const CurvatoSettings& s = state.settings;
    const FormInputs& in = state.inputs;
    AnnualRecord& record = state.annualRecord;

    using namespace record_slot;
    record[kImpactID] = in.edImpactID;
    record[kLoadShapeID] = in.edLoadShapeID;
    record[kShapeID] = in.edLoadShapeID + (state.DirectEU ? "_EU" : "");
    record[kVersionText] = s.dB_VersionStr;
    record[kVersionNumber] = plat::Format("%d", s.dB_VersionInt);
    record[kStatus] = s.dB_Status;
    switch (state.CalcType) {
        case kCalcScale:
            record[kComment] = "Scaled from " + in.edReferenceFN;
            break;
        case kCalcCopy:
            record[kComment] = "Copied from " + in.edReferenceFN;
            break;
        case kCalcNone:
            record[kComment] = "No Smoothing Applied to Hourly Data";
            break;
        default:
            record[kComment] = s.dB_Comment;
            break;
    }
    record[kWritten] = plat::FormatTime("%Y-%m-%d %H:%M:%S", std::time(nullptr));
    record[kLoaded] = "1";
    // The sector is the character after the first dash, "R-ILTG-1" giving "I"; without a dash it
    // is the first character. A dash at the very end leaves the sector empty.
    const std::string& techID = record[kTechID];
    const size_t dash = techID.find('-');
    if (techID.empty())
        record[kSector].clear();
    else if (dash == std::string::npos)
        record[kSector] = techID.substr(0, 1);
    else
        record[kSector] = techID.substr(dash + 1, 1);
    record[kZero] = "0";

    const std::string path = AnnualResultsPath(state);
    std::string line = s.db_InsertIDfield ? "0," : "";
    for (int slot = 1; slot <= s.dB_NoScale; ++slot) line += CommasToSemicolons(record[slot]) + ",";
    // With dB_NoScale 28, dB_Scale 10 and Arvolo_BaseImpact 3 the last slot is 44, and the loop
    // checks slots 29 to 44.
    const int last = s.dB_NoScale + s.dB_Scale + 2 * s.Arvolo_BaseImpact;
    int invalid = 0;
    for (int slot = s.dB_NoScale + 1; slot <= last; ++slot) {
        double value = 0.0;
        if (ParseNumberText(record[slot], value)) {
            line += record[slot] + ",";
        } else {
            // Kept free of commas so the record's columns stay in place.
            line += "invalid float (" + CommasToSemicolons(record[slot]) + "),";
            ++invalid;
        }
    }

    plat::TextWriter writer;
    // Each step runs only if the one before succeeded, and a failed Close counts as a failed
    // write.
    const bool written = writer.Open(state.outputs.Stage(path), plat::TextWriter::Mode::Create) &&
                         writer.Write(s.FirstLine + "\n" + line + "\n") && writer.Close();
    if (!written) {
        writer.Abandon();
        state.outputs.Drop(path);
        WriteLogMessage(state, "ERROR: new annual results file could not be written: " + path, true);
        return;
    }
    if (invalid > 0)
        WriteLogMessage(state, plat::Format("%d errors trying to write annual data as values to ", invalid) + path,
                        true);
}

}  // namespace curvato
