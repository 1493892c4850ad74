#include "loadshape/core/HourlyOutput.h"

#include <future>

#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RunFiles.h"
#include "platform/zip/Zip.h"
#include "platform/TextFile.h"

namespace curvato {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string DemandLine(const ProcessorState& state, bool wholeBuilding) {
    const double annual = wholeBuilding ? state.AnnualkWhSavings : state.EUAnnualkWhSavings;
    if (annual == 0) return "Normalized Demand Savings (W/annual-kWh-savings),0,0";
    const double summer = wholeBuilding ? state.SummerProcDemand : state.SummerEUDemand;
    const double t08 = wholeBuilding ? state.T08ProcDemand : state.T08EUDemand;
    return std::string(wholeBuilding ? "Normalized Demand SavingsSummer and Tresk (W/annual-kWh-savings),"
                                     : "Normalized Demand SavingsSummer and T08 (W/annual-kWh-savings),") +
           FixedNumberFormat(summer / annual * 1000, 10) + "," + FixedNumberFormat(t08 / annual * 1000, 10);
}

}  // namespace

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

std::string LoadShapeStem(const ProcessorState& state) { return OutputFolder(state) + state.inputs.edImpactID; }

std::string LoadShapeCsvPath(const ProcessorState& state, bool wholeBuilding) {
    return LoadShapeStem(state) + (wholeBuilding ? ".hourly" : "_EU.hourly") + ".csv";
}

std::string LoadShapeZipPath(const ProcessorState& state, bool wholeBuilding) {
    return LoadShapeStem(state) + (wholeBuilding ? ".hourly" : "_EU.hourly") + ".zip";
}

std::string LoadShapeText(const ProcessorState& state, bool wholeBuilding) {
    const FormInputs& in = state.inputs;
    const bool referenced = state.CalcType == kCalcScale || state.CalcType == kCalcCopy;
    std::string calcName = "Standard";
    if (state.CalcType == kCalcScale)
        calcName = "Scaled";
    else if (state.CalcType == kCalcCopy)
        calcName = "Copied";
    else if (state.CalcType == kCalcNone)
        calcName = "NoSmoothing";

    std::string dayDefLine = "Day Definition File,na,Report Configuration File,na";
    if (state.CalcType == kCalcNone)
        dayDefLine = "Day Definition File,na,Report Configuration File," + NamePart(in.edHrlyRep);
    else if (!referenced)
        dayDefLine = "Day Definition File," + NamePart(in.edDayDef) + ",Report Configuration File," +
                     NamePart(in.edHrlyRep);

    std::string text;
    text.reserve(8760 * 24 + 1024);
    for (const std::string& line : {
             state.settings.FirstLine,
             "Tresk Impact ID," + in.edImpactID,
             std::string(wholeBuilding ? "Loadshape Type,Whole Building Normalized"
                                       : "Loadshape Type,End-Use Normalized"),
             DemandLine(state, wholeBuilding),
             "Calculation Type," + calcName,
             referenced ? std::string("Simvra Base File,na,Simvra Measure File,na")
                        : "Simvra Base File," + NamePart(in.edBaseHourly) + ",Simvra Measure File," +
                              NamePart(in.edMeasHourly),
             dayDefLine,
             "Reference Impact ID," + (referenced ? NamePart(in.edReferenceFN) : std::string("na")),
             state.settings.YearBasis,
             "Scale Basis," + in.edScaleBasis,
         }) {
        text += line;
        text += kCrLf;
    }

    const HourArray& values = wholeBuilding ? state.HourlySavings : state.EndUseSavings;
    double sum = 0;
    for (int h = 1; h <= kHours; ++h) sum += values[h];
    const double divisor = sum == 0 ? 1.0 : sum;
    for (int h = 1; h <= kHours; ++h) {
        AppendGeneralNumber(text, values[h] / divisor);
        text += kCrLf;
    }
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
    std::string zipFailure;  // message of a zip that failed
};

ShapeFiles StageShape(ProcessorState& state, bool wholeBuilding) {
    ShapeFiles files;
    files.wholeBuilding = wholeBuilding;
    files.csvPath = LoadShapeCsvPath(state, wholeBuilding);
    files.csvWrite = state.outputs.Stage(files.csvPath);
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
    if (!files.csvWritten || !files.zip) return;
    const std::string entry = NamePart(files.csvPath);
    std::string error, image;
    // Built in memory and written plainly under the staged name, as the csv is.
    bool zipped = plat::BuildSingleEntryZip(entry, text, state.settings.compression, image, &error);
    if (zipped && !WriteBytes(files.zipWrite, image)) {
        zipped = false;
        error = "cannot write " + files.zipWrite;
    }
    if (!zipped)
        files.zipFailure = "ERROR: the hourly results zip file could not be written: " + files.zipPath + " (" + error +
                           ")";
    else if (state.settings.test_zip_file && !plat::TestZip(files.zipWrite, entry, &text, &error))
        files.zipFailure = "Testing of Zipped file FAILED: " + files.zipPath;
}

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
    if (state.inputs.rgResultOptions == kMoveCsvToZip) state.outputs.Drop(files.csvPath);
    return true;
}

}  // namespace

bool WriteHourlyLoadShape(ProcessorState& state, bool wholeBuilding) {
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
    ShapeFiles whole = StageShape(state, true);
    ShapeFiles endUse = StageShape(state, false);
    // Deflating is most of the work: the end-use shape is made beside the
    // whole-building one.
    auto other = std::async(std::launch::async, [&] { ProduceShape(state, endUse); });
    ProduceShape(state, whole);
    other.get();
    const bool ok = FinishShape(state, whole);
    return FinishShape(state, endUse) && ok;
}

}  // namespace curvato
