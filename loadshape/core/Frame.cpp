#include "loadshape/core/Frame.h"

#include "loadshape/core/AnnualResults.h"
#include "loadshape/core/Calculation.h"
#include "loadshape/core/DefinitionFiles.h"
#include "loadshape/core/HourlyInput.h"
#include "loadshape/core/HourlyOutput.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape/core/Settings.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

constexpr const char* kSwitches[] = {"/NOZIP", "/DELCSV", "/LOGDEM", "/LOADONLY", "/BATCH"};

bool IsSwitch(const std::string& upper) {
    for (const char* name : kSwitches)
        if (upper == name) return true;
    return false;
}

bool HasSwitch(const ProcessorState& state, const char* name) {
    for (const auto& parameter : state.ParamList)
        if (parameter == name) return true;
    return false;
}

bool ReadsDefinitionFiles(const ProcessorState& state) {
    return state.CalcType == kCalcStandard || state.CalcType == kCalcDirMult || state.CalcType == kCalcNone;
}

// Value k of the command line, without surrounding blanks.
std::string Value(const ProcessorState& state, int k) { return plat::Trim(state.Arguments[static_cast<size_t>(k)]); }

// Takes values 1, 2, 4, 5 .. 11 and then 3; reads the definition files the
// calculation type needs.
void TakeValues(ProcessorState& state) {
    FormInputs& in = state.inputs;
    const int count = state.PositionalCount;
    if (count >= 1) {
        const std::string type = plat::ToUpper(Value(state, 1));
        state.CalcType = type == "SCALE"     ? kCalcScale
                         : type == "COPY"    ? kCalcCopy
                         : type == "DIRMULT" ? kCalcDirMult
                         : type == "NONE"    ? kCalcNone
                                             : kCalcStandard;
        in.rgCalcType = state.CalcType;
    }
    if (count >= 2) {
        in.cbDirectEU = plat::ToUpper(Value(state, 2)) != "NONE";
        state.DirectEU = in.cbDirectEU;
        state.CalcType = static_cast<std::uint8_t>(in.rgCalcType);
        state.results.processEnabled = CheckInputsReady(state);
    }
    if (count >= 4) {
        in.edHrlyRep = state.settings.ReportDefDir + Value(state, 4);
        if (ReadsDefinitionFiles(state)) ReadReportDefinition(state, in.edHrlyRep);
    }
    std::string* const fields[] = {&in.edDataRootDir, &in.edBaseHourly,  &in.edMeasHourly, &in.edImpactID,
                                   &in.edLoadShapeID, &in.edReferenceFN, &in.edScaleBasis};
    for (int k = 5; k <= 11 && k <= count; ++k) *fields[k - 5] = Value(state, k);
    if (count >= 3) {
        in.edDayDef = state.settings.DayDefDir + Value(state, 3);
        if (ReadsDefinitionFiles(state)) ReadDayTypeDefinition(state, in.edDayDef);
    }
}

void CheckBatchFile(ProcessorState& state) {
    const std::string file = state.Arguments.size() > 1 ? plat::Trim(state.Arguments[1]) : std::string();
    if (!CanOpenFile(file)) WriteLogMessage(state, "Error: cannot open Batch file: " + file, true);
}

// The IDs name output files: each must be a plain file name.
bool CheckIDs(ProcessorState& state) {
    bool ok = true;
    const std::pair<const char*, const std::string*> ids[] = {{"ImpactID", &state.inputs.edImpactID},
                                                              {"LoadShapeID", &state.inputs.edLoadShapeID}};
    for (const auto& [name, id] : ids) {
        if (plat::IsPlainFileName(*id)) continue;
        WriteLogMessage(state, std::string("ERROR: the ") + name + " is not a plain file name: \"" + *id + "\"", true);
        ok = false;
    }
    return ok;
}

}  // namespace

RunModeKind ChooseMode(ProcessorState& state, const std::vector<std::string>& arguments) {
    state.Arguments.clear();
    state.ParamList.clear();
    state.PositionalCount = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // An empty argument is none, as an empty pair of quotes.
        if (i > 0 && arguments[i].empty()) continue;
        state.Arguments.push_back(arguments[i]);
        state.ParamList.push_back(plat::ToUpper(plat::Trim(arguments[i])));
        if (state.Arguments.size() > 1 && !IsSwitch(state.ParamList.back())) ++state.PositionalCount;
    }
    if (state.Arguments.empty()) {
        state.Arguments.emplace_back();
        state.ParamList.emplace_back();
    }
    const int count = state.PositionalCount;
    const bool quietSetting = plat::ToUpper(state.settings.RunMode) == "QUIET";
    const bool loadOnly = HasSwitch(state, "/LOADONLY");
    if (HasSwitch(state, "/BATCH") && count == 1) return RunModeKind::BatchCheck;
    if (!loadOnly && count == 11) return RunModeKind::Quiet;
    if (loadOnly || count < 2 || !quietSetting) return RunModeKind::Interactive;
    return RunModeKind::ParameterError;
}

void StartProcessor(ProcessorState& state, const std::vector<std::string>& arguments, const std::string& iniPath) {
    FormInputs& in = state.inputs;
    state.DirectEU = in.cbDirectEU;
    ReadSettings(state, iniPath);
    const CurvatoSettings& s = state.settings;
    in.edInDirRatio = s.set_InDirRatio;
    in.edLogFN = s.LogFile;
    in.cbLogDemandComparison = s.LogDemandComp;
    in.edDemCompLogFN = s.DemandCompLogFile;
    PrepareDayTypeTable(in);

    state.Mode = ChooseMode(state, arguments);
    // Decided before anything is reported: a run that will be quiet logs
    // every message, also those of the start-up.
    state.QuietMode = plat::ToUpper(s.RunMode) == "QUIET" || state.Mode == RunModeKind::Quiet ||
                      state.Mode == RunModeKind::BatchCheck;

    for (const auto& problem : CheckSettings(state)) WriteLogMessage(state, problem, true);
    in.rgResultOptions = state.settings.option;

    if (s.debugparams) {
        std::string all;
        for (const auto& argument : state.Arguments) all += argument + " ";
        WriteLogMessage(state, all, false);
    }

    if (HasSwitch(state, "/NOZIP"))
        in.rgResultOptions = kCsvOnly;
    else if (HasSwitch(state, "/DELCSV"))
        in.rgResultOptions = kMoveCsvToZip;
    if (HasSwitch(state, "/LOGDEM")) in.cbLogDemandComparison = true;

    TakeValues(state);

    switch (state.Mode) {
        case RunModeKind::BatchCheck:
            state.QuietMode = true;
            state.ShowForm = true;
            CheckBatchFile(state);
            state.EndRequested = true;
            break;
        case RunModeKind::Quiet:
            state.QuietMode = true;
            state.ShowForm = false;
            ProcessHourlyData(state);
            state.EndRequested = true;
            break;
        case RunModeKind::Interactive:
            state.QuietMode = false;
            state.ShowForm = true;
            state.WeeklyView = false;
            state.EndUse1Label = "Cooling";
            state.EndUse2Label = "Heating";
            state.results.processEnabled = CheckInputsReady(state);
            break;
        case RunModeKind::ParameterError:
            WriteLogMessage(state, "Incorrect Number of Parameters sent to program", true);
            state.ShowForm = false;
            break;
    }
}

std::string MeasureTechIDOf(const std::string& impactID) {
    const size_t at = impactID.find("-m");
    if (at == std::string::npos) return "measure TechID not found";
    std::string tech = impactID.substr(at + 2);
    const size_t dot = tech.find('.');
    if (dot != std::string::npos) tech.resize(dot);
    return "T08-" + tech;
}

bool ProcessHourlyData(ProcessorState& state) {
    const int stopsBefore = state.StoppingMessages;
    bool ran = CheckIDs(state);
    if (ran) {
        StagedOutputs::RemoveLeftOvers({AnnualResultsPath(state), LoadShapeCsvPath(state, true),
                                        LoadShapeZipPath(state, true), LoadShapeCsvPath(state, false),
                                        LoadShapeZipPath(state, false)});
        state.MeasureTechID = MeasureTechIDOf(state.inputs.edImpactID);
        state.WriteHourlyShape = plat::ToUpper(state.inputs.edImpactID) == plat::ToUpper(state.inputs.edLoadShapeID);
        if (ReadsDefinitionFiles(state)) {
            ReadAnnualData(state);
            if (HourlyDataNeeded(state)) ReadHourlyData(state);
        }
        ran = RunCalculation(state);
        WriteAnnualResults(state);
        ran = WriteHourlyOutputs(state) && ran;
    }

    // A quiet run that met a stopping error leaves no outputs behind; the
    // form's user has seen every message and keeps what was written.
    state.RunFailed = !ran || state.StoppingMessages > stopsBefore;
    if (state.QuietMode && (state.RunFailed || state.StoppingMessages > 0)) {
        state.outputs.Discard();
        return false;
    }
    std::vector<std::string> notRenamed;
    if (!state.outputs.Commit(&notRenamed)) {
        for (const auto& path : notRenamed)
            WriteLogMessage(state, "ERROR: output file could not be put in place: " + path, true);
        state.RunFailed = true;
    }
    return !state.RunFailed;
}

int ProcessorExitCode(const ProcessorState& state) {
    switch (state.Mode) {
        case RunModeKind::Interactive:
            return 0;
        default:
            return state.StoppingMessages > 0 || state.RunFailed ? 1 : 0;
    }
}

}  // namespace curvato
