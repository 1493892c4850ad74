/*
 * Builds the text of an hourly load shape and writes it as a CSV and, if asked, a one-entry zip,
 * under staged names that state.outputs hands out. Each shape goes through StageShape,
 * ProduceShape and FinishShape in that order, with a ShapeFiles record carrying the paths and the
 * outcome between them. Staging and finishing change the shared state and run on the calling
 * thread. Producing only reads it and keeps its failures in the record, so the whole-building and
 * end-use shapes can be produced at the same time.
 */
#include "loadshape/core/HourlyOutput.h"

#include <future>

#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape-contract/HourlyFile.h"
#include "platform/zip/Zip.h"
#include "platform/TextFile.h"

namespace curvato {
namespace {

lsc::ShapeKind ShapeKindOf(bool wholeBuilding) {
    return wholeBuilding ? lsc::ShapeKind::WholeBuilding : lsc::ShapeKind::EndUse;
}

// Line 4: the demand savings normalized by the annual kWh savings.
void WriteDemandLine(lsc::HourlyTextWriter& writer, const ProcessorState& state, bool wholeBuilding) {
    const double annual = wholeBuilding ? state.AnnualkWhSavings : state.EUAnnualkWhSavings;
    // Guards the divisions below; a line is still written, so the header keeps its fixed number of
    // lines.
    if (annual == 0) {
        writer.HeaderLine({lsc::keys::kDemandNone, "0", "0"});
        return;
    }
    const double summer = wholeBuilding ? state.SummerProcDemand : state.SummerEUDemand;
    const double t08 = wholeBuilding ? state.T08ProcDemand : state.T08EUDemand;
    // Demand per 1000 annual kWh: a summer demand of 50 with 200000 kWh gives 50 / 200000 * 1000 =
    // 0.25, written as 0.2500000000.
    writer.HeaderLine({wholeBuilding ? lsc::keys::kDemandWholeBuilding : lsc::keys::kDemandEndUse,
                       FixedNumberFormat(summer / annual * 1000, 10), FixedNumberFormat(t08 / annual * 1000, 10)});
}

}  // namespace

// The result holds no comma, quote or line end, so it can stand as one field of a comma-separated
// line: a,"b" becomes a;b.
std::string CommasToSemicolons(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ',')
            out += ';';
        else if (c != '"' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

std::string LoadShapeCsvPath(const ProcessorState& state, bool wholeBuilding) {
    return OutputFolder(state) + lsc::HourlyCsvName(state.inputs.edImpactID, ShapeKindOf(wholeBuilding));
}

std::string LoadShapeZipPath(const ProcessorState& state, bool wholeBuilding) {
    return OutputFolder(state) + lsc::HourlyZipName(state.inputs.edImpactID, ShapeKindOf(wholeBuilding));
}

std::string LoadShapeText(const ProcessorState& state, bool wholeBuilding) {
    namespace keys = lsc::keys;
    const FormInputs& in = state.inputs;
    // Scaled and copied shapes come from a reference file, so they name that file and show the
    // base, measure and report files as not applicable; other types do the reverse.
    const bool referenced = state.CalcType == kCalcScale || state.CalcType == kCalcCopy;
    std::string_view calcName = keys::kStandard;
    if (state.CalcType == kCalcScale)
        calcName = keys::kScaled;
    else if (state.CalcType == kCalcCopy)
        calcName = keys::kCopied;
    else if (state.CalcType == kCalcNone)
        calcName = keys::kNoSmoothing;
    const std::string na(keys::kNotApplicable);

    std::string text;
    // Room for about 24 characters per value plus the header, so that the text rarely has to be
    // moved while it grows.
    text.reserve(kHours * 24 + 1024);
    lsc::HourlyTextWriter writer(text);
    writer.HeaderLine({state.settings.FirstLine});
    writer.HeaderLine({keys::kImpactID, in.edImpactID});
    writer.HeaderLine({keys::kLoadshapeType, wholeBuilding ? keys::kWholeBuildingNormalized : keys::kEndUseNormalized});
    WriteDemandLine(writer, state, wholeBuilding);
    writer.HeaderLine({keys::kCalculationType, calcName});
    writer.HeaderLine({keys::kBaseFile, referenced ? na : NamePart(in.edBaseHourly), keys::kMeasureFile,
                       referenced ? na : NamePart(in.edMeasHourly)});
    // A run without smoothing still names its base and measure files but no day definitions.
    const bool dayDefinitions = !referenced && state.CalcType != kCalcNone;
    writer.HeaderLine({keys::kDayDefinitionFile, dayDefinitions ? NamePart(in.edDayDef) : na, keys::kReportFile,
                       referenced ? na : NamePart(in.edHrlyRep)});
    writer.HeaderLine({keys::kReferenceImpactID, referenced ? NamePart(in.edReferenceFN) : na});
    writer.HeaderLine({state.settings.YearBasis});
    writer.HeaderLine({keys::kScaleBasis, in.edScaleBasis});

    const HourArray& values = wholeBuilding ? state.HourlySavings : state.EndUseSavings;
    double sum = 0;
    // Hours count from 1. The float values are added up in a double, which keeps small hours from
    // being lost in a large total.
    for (int h = 1; h <= kHours; ++h) sum += values[h];
    // With a sum of 400 an hour of 0.2 is written as 0.0005. A negative sum turns the signs round:
    // -2 out of -400 gives 0.005. A sum of 0 leaves the values as they are.
    const double divisor = sum == 0 ? 1.0 : sum;
    for (int h = 1; h <= kHours; ++h) writer.Value(values[h] / divisor, AppendGeneralNumber);
    return text;
}

namespace {

// One shape's files: where they go and how writing them went.
struct ShapeFiles {
    bool wholeBuilding = true;
    bool zip = false;
    std::string csvPath, zipPath;    // final names
    std::string csvWrite, zipWrite;  // staged names written now
    bool csvWritten = false;
    // Empty when the zip succeeded or was never tried; it tells something only once csvWritten is
    // true.
    std::string zipFailure;  // message of a zip that failed
};

// Registers the names in state.outputs, so it has to be done before any ProduceShape runs on
// another thread.
ShapeFiles StageShape(ProcessorState& state, bool wholeBuilding) {
    ShapeFiles files;
    files.wholeBuilding = wholeBuilding;
    files.csvPath = LoadShapeCsvPath(state, wholeBuilding);
    files.csvWrite = state.outputs.Stage(files.csvPath);
    // The zip paths stay empty when no zip is wanted, so later steps must check zip before using
    // them.
    files.zip = state.inputs.rgResultOptions > kCsvOnly;
    if (files.zip) {
        files.zipPath = LoadShapeZipPath(state, wholeBuilding);
        files.zipWrite = state.outputs.Stage(files.zipPath);
    }
    return files;
}

// The staged name is a temporary of its own already: a plain write, whose
// failure (a full disk included) shows at its close.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    plat::TextWriter writer;
    if (!writer.Open(path, plat::TextWriter::Mode::Create)) return false;
    writer.WriteRaw(bytes);
    return writer.Close();
}

// Builds and writes the files; reads the state only, so that two shapes can
// be produced at once.
void ProduceShape(const ProcessorState& state, ShapeFiles& files) {
    const std::string text = LoadShapeText(state, files.wholeBuilding);
    files.csvWritten = WriteBytes(files.csvWrite, text);
    // Without its CSV a shape gets no zip; FinishShape then drops both names.
    if (!files.csvWritten || !files.zip) return;
    // The entry carries the final CSV name, not the staged one, so unpacking gives the expected
    // file.
    const std::string entry = NamePart(files.csvPath);
    std::string error, image;
    // Built in memory and written plainly under the staged name, as the csv is.
    bool zipped = plat::BuildSingleEntryZip(entry, text, state.settings.compression, image, &error);
    if (zipped && !WriteBytes(files.zipWrite, image)) {
        zipped = false;
        error = "cannot write " + files.zipWrite;
    }
    // The optional test reads the staged zip from disk, so it must come after the write; a zip
    // that failed earlier is not tested.
    if (!zipped)
        files.zipFailure = "ERROR: the hourly results zip file could not be written: " + files.zipPath + " (" + error +
                           ")";
    else if (state.settings.test_zip_file && !plat::TestZip(files.zipWrite, entry, &text, &error))
        files.zipFailure = "Testing of Zipped file FAILED: " + files.zipPath;
}

// Reports and drops here, not in ProduceShape, because logging and dropping both change the state.
bool FinishShape(ProcessorState& state, const ShapeFiles& files) {
    if (!files.csvWritten) {
        state.outputs.Drop(files.csvPath);
        if (files.zip) state.outputs.Drop(files.zipPath);
        WriteLogMessage(state, "ERROR: new hourly results file could not be written: " + files.csvPath, true);
        return false;
    }
    if (!files.zip) return true;
    if (!files.zipFailure.empty()) {
        // The CSV stays staged: the run has failed, so a quiet run discards
        // it with the rest, and only the form's user keeps it.
        state.outputs.Drop(files.zipPath);
        WriteLogMessage(state, files.zipFailure, true);
        return false;
    }
    // Reached only with a zip that was written and passed its test if one was asked for, so the
    // CSV is not given up before its replacement exists.
    if (state.inputs.rgResultOptions == kMoveCsvToZip) state.outputs.Drop(files.csvPath);
    return true;
}

}  // namespace

bool WriteHourlyLoadShape(ProcessorState& state, bool wholeBuilding) {
    // Having nothing to write counts as success.
    if (!state.WriteHourlyShape) return true;
    state.results.graphicsEnabled = true;
    ShapeFiles files = StageShape(state, wholeBuilding);
    ProduceShape(state, files);
    return FinishShape(state, files);
}

bool WriteHourlyLoadShapes(ProcessorState& state) {
    if (!state.DirectEU) return WriteHourlyLoadShape(state, true);
    if (!state.WriteHourlyShape) return true;
    state.results.graphicsEnabled = true;
    // Both shapes are staged before the thread starts, since ProduceShape reads the state while it
    // runs.
    ShapeFiles whole = StageShape(state, true);
    ShapeFiles endUse = StageShape(state, false);
    // Deflating is most of the work: the end-use shape is made beside the
    // whole-building one.
    auto other = std::async(std::launch::async, [&] { ProduceShape(state, endUse); });
    ProduceShape(state, whole);
    // Waits for the end-use shape and passes on an exception from its thread. FinishShape changes
    // the state, so neither call may come before this.
    other.get();
    const bool ok = FinishShape(state, whole);
    // FinishShape stands first so that it runs even when the whole-building shape failed; the
    // other order would skip the end-use reports and drops.
    return FinishShape(state, endUse) && ok;
}

}  // namespace curvato
