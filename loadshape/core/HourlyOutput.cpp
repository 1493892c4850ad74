#include "loadshape/core/HourlyOutput.h"

#include <cstdio>

#include "loadshape/core/Messages.h"
#include "loadshape/core/NumberFormat.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape/core/ZipFiles.h"
#include "platform/TextFile.h"

namespace curvato {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string DemandLine(const ProcessorState& state, bool wholeBuilding) {
    const double annual = wholeBuilding ? state.AnnualkWhSavings : state.EUAnnualkWhSavings;
    if (annual == 0)
        return "Normalized Demand Savings (W/annual-kWh-savings),0,0";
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

std::string LoadShapeStem(const ProcessorState& state) {
    return OutputFolder(state) + state.inputs.edImpactID;
}

std::string LoadShapeCsvPath(const ProcessorState& state, bool wholeBuilding) {
    return LoadShapeStem(state) + (wholeBuilding ? ".hourly" : "_EU.hourly") + ".csv";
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
    for (int h = 1; h <= kHours; ++h)
        sum += values[h];
    const double divisor = sum == 0 ? 1.0 : sum;
    for (int h = 1; h <= kHours; ++h) {
        text += GeneralNumberFormat(values[h] / divisor);
        text += kCrLf;
    }
    return text;
}

bool WriteHourlyLoadShape(ProcessorState& state, bool wholeBuilding) {
    if (!state.WriteHourlyShape)
        return true;
    state.results.graphicsEnabled = true;
    const std::string csvPath = LoadShapeCsvPath(state, wholeBuilding);
    const std::string text = LoadShapeText(state, wholeBuilding);
    if (!plat::WriteFileBytesAtomic(state.outputs.Stage(csvPath), text)) {
        state.outputs.Drop(csvPath);
        WriteLogMessage(state, "ERROR: new hourly results file could not be written: " + csvPath, true);
        return false;
    }

    const int option = state.inputs.rgResultOptions;
    if (option <= kCsvOnly)
        return true;
    const std::string zipPath = csvPath.substr(0, csvPath.size() - 4) + ".zip";
    const std::string zipWritePath = state.outputs.Stage(zipPath);
    const bool cleanSoFar = state.StoppingMessages == 0;
    std::string error;
    std::string failure;
    if (!WriteSingleEntryZip(zipWritePath, NamePart(csvPath), text, state.settings.compression, error))
        failure = "ERROR: the hourly results zip file could not be written: " + zipPath + " (" + error + ")";
    else if (state.settings.test_zip_file && !TestZip(zipWritePath, NamePart(csvPath), &text, error))
        failure = "Testing of Zipped file FAILED: " + zipPath;
    if (!failure.empty()) {
        // The zip goes; the CSV's values are sound, so a run that was clean
        // until now keeps it in place even though the run has failed.
        state.outputs.Drop(zipPath);
        if (cleanSoFar && std::rename(state.outputs.StagedPath(csvPath).c_str(), csvPath.c_str()) == 0)
            state.outputs.Drop(csvPath);
        WriteLogMessage(state, failure, true);
        return false;
    }
    if (option == kMoveCsvToZip)
        state.outputs.Drop(csvPath);
    return true;
}

}  // namespace curvato
