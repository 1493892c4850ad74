/*
 * Carries the program from settings and command line to a chosen mode, and one run from its input
 * files to its finished outputs. StartProcessor settles the mode and QuietMode first, then fills
 * the form inputs from the positional values; a quiet run goes straight on to ProcessHourlyData.
 * All steps work on the one ProcessorState, which holds the inputs, the staged outputs and the
 * count of stopping messages. That count, together with RunFailed, decides whether a quiet run
 * keeps its outputs and which exit code it gives.
 */
#include "loadshape/core/Frame.h"

#include "loadshape/core/AnnualResults.h"
#include "loadshape/core/Calculation.h"
#include "loadshape/core/DefinitionFiles.h"
#include "loadshape/core/HourlyInput.h"
#include "loadshape/core/HourlyOutput.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape/core/Settings.h"
#include "loadshape-contract/ProcessorArguments.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

bool HasSwitch(const ProcessorState& state, lsc::Switch which) { return lsc::HasSwitch(state.ParamList, which); }

// Scale and copy runs go without the definition files, and ProcessHourlyData skips the annual and
// hourly input for them as well. CalcType must be settled before this is asked.
bool ReadsDefinitionFiles(const ProcessorState& state) {
    return state.CalcType == kCalcStandard || state.CalcType == kCalcDirMult || state.CalcType == kCalcNone;
}

// Takes values 1, 2, 4, 5 .. 11 and then 3; reads the definition files the
// calculation type needs.
void TakeValues(ProcessorState& state) {
    using lsc::Value;
    FormInputs& in = state.inputs;
    auto has = [&](Value value) { return lsc::HasValue(state.PositionalCount, value); };
    auto value = [&](Value value) { return lsc::ValueOf(state.Arguments, value); };
    if (has(Value::CalcType)) {
        const std::string type = plat::ToUpper(value(Value::CalcType));
        // Case does not matter, and an unknown word gives the standard calculation without a
        // message.
        state.CalcType = type == "SCALE"     ? kCalcScale
                         : type == "COPY"    ? kCalcCopy
                         : type == "DIRMULT" ? kCalcDirMult
                         : type == "NONE"    ? kCalcNone
                                             : kCalcStandard;
        in.rgCalcType = state.CalcType;
    }
    if (has(Value::DirectEndUse)) {
        in.cbDirectEU = plat::ToUpper(value(Value::DirectEndUse)) != "NONE";
        state.DirectEU = in.cbDirectEU;
        // Taken from the form's field, which the CalcType value above has just set, so that block
        // must stay ahead of this one.
        state.CalcType = static_cast<std::uint8_t>(in.rgCalcType);
        state.results.processEnabled = CheckInputsReady(state);
    }
    if (has(Value::ReportFile)) {
        // Joined as plain text: the directory setting has to bring its own closing separator.
        in.edHrlyRep = state.settings.ReportDefDir + value(Value::ReportFile);
        if (ReadsDefinitionFiles(state)) ReadReportDefinition(state, in.edHrlyRep);
    }
    const std::pair<Value, std::string*> fields[] = {{Value::DataFolder, &in.edDataRootDir},
                                                     {Value::BaseHourlyFile, &in.edBaseHourly},
                                                     {Value::MeasureHourlyFile, &in.edMeasHourly},
                                                     {Value::ImpactID, &in.edImpactID},
                                                     {Value::LoadShapeID, &in.edLoadShapeID},
                                                     {Value::ReferenceImpactID, &in.edReferenceFN},
                                                     {Value::ScaleBasis, &in.edScaleBasis}};
    for (const auto& [position, field] : fields)
        if (has(position)) *field = value(position);
    if (has(Value::DayTypeFile)) {
        in.edDayDef = state.settings.DayDefDir + value(Value::DayTypeFile);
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
    // Does not stop at the first bad ID, so one run reports both.
    for (const auto& [name, id] : ids) {
        if (plat::IsPlainFileName(*id)) continue;
        WriteLogMessage(state, std::string("ERROR: the ") + name + " is not a plain file name: \"" + *id + "\"", true);
        ok = false;
    }
    return ok;
}

}  // namespace

// A full set of values means a quiet run whatever the RunMode setting, unless LoadOnly is given.
// Under the QUIET setting any other count from 2 up is an error, while a smaller one still opens
// the form. The Batch switch takes effect only beside exactly one positional value; otherwise the
// later rules decide.
RunModeKind ChooseMode(ProcessorState& state, const std::vector<std::string>& arguments) {
    lsc::ParsedArguments parsed = lsc::ParseArguments(arguments);
    state.Arguments = std::move(parsed.arguments);
    state.ParamList = std::move(parsed.upper);
    state.PositionalCount = parsed.positionalCount;
    const int count = state.PositionalCount;
    const bool quietSetting = plat::ToUpper(state.settings.RunMode) == "QUIET";
    const bool loadOnly = HasSwitch(state, lsc::Switch::LoadOnly);
    if (HasSwitch(state, lsc::Switch::Batch) && count == 1) return RunModeKind::BatchCheck;
    if (!loadOnly && count == lsc::kValueCount) return RunModeKind::Quiet;
    if (loadOnly || count < 2 || !quietSetting) return RunModeKind::Interactive;
    return RunModeKind::ParameterError;
}

void StartProcessor(ProcessorState& state, const std::vector<std::string>& arguments, const std::string& iniPath) {
    FormInputs& in = state.inputs;
    state.DirectEU = in.cbDirectEU;
    // The settings must be read before ChooseMode, which looks at RunMode, and before the form
    // fields below are filled from them.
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

    // The switches override the option setting, so they follow its assignment; NoZip wins when
    // both are given.
    if (HasSwitch(state, lsc::Switch::NoZip))
        in.rgResultOptions = kCsvOnly;
    else if (HasSwitch(state, lsc::Switch::DelCsv))
        in.rgResultOptions = kMoveCsvToZip;
    if (HasSwitch(state, lsc::Switch::LogDem)) in.cbLogDemandComparison = true;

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
            // Under the QUIET setting with fewer than two values, QuietMode was true until here,
            // so the start-up messages were handled as those of a quiet run.
            state.QuietMode = false;
            state.ShowForm = true;
            state.WeeklyView = false;
            state.EndUse1Label = "Cooling";
            state.EndUse2Label = "Heating";
            state.results.processEnabled = CheckInputsReady(state);
            break;
        case RunModeKind::ParameterError:
            // QuietMode is already true here, as this mode arises only under the QUIET setting.
            WriteLogMessage(state, "Incorrect Number of Parameters sent to program", true);
            state.ShowForm = false;
            break;
    }
}

// The search is case-sensitive and the first match wins: "A-mB1-m2.csv" gives "T08-B1-m2".
std::string MeasureTechIDOf(const std::string& impactID) {
    const size_t at = impactID.find("-m");
    if (at == std::string::npos) return "measure TechID not found";
    std::string tech = impactID.substr(at + 2);
    const size_t dot = tech.find('.');
    if (dot != std::string::npos) tech.resize(dot);
    return "T08-" + tech;
}

bool ProcessHourlyData(ProcessorState& state) {
    // Remembered so that RunFailed reflects this run alone: in the form, an error from an earlier
    // run must not fail the next one.
    const int stopsBefore = state.StoppingMessages;
    bool ran = CheckIDs(state);
    if (ran) {
        StagedOutputs::RemoveLeftOvers({AnnualResultsPath(state), LoadShapeCsvPath(state, true),
                                        LoadShapeZipPath(state, true), LoadShapeCsvPath(state, false),
                                        LoadShapeZipPath(state, false)});
        state.MeasureTechID = MeasureTechIDOf(state.inputs.edImpactID);
        // HourlyDataNeeded reads this flag, so it has to be set before the input is read.
        state.WriteHourlyShape = plat::ToUpper(state.inputs.edImpactID) == plat::ToUpper(state.inputs.edLoadShapeID);
        if (ReadsDefinitionFiles(state)) {
            ReadAnnualData(state);
            if (HourlyDataNeeded(state)) ReadHourlyData(state);
        }
        ran = RunCalculation(state);
        WriteAnnualResults(state);
        // The call stands left of && so that the hourly outputs are written even after a failed
        // calculation; the other way round it would be skipped.
        ran = WriteHourlyOutputs(state) && ran;
    }

    // A quiet run that met a stopping error leaves no outputs behind; the
    // form's user has seen every message and keeps what was written.
    state.RunFailed = !ran || state.StoppingMessages > stopsBefore;
    // A quiet run also counts stopping messages from before it began, such as those of the
    // settings check. Its outputs are then discarded although RunFailed may be false, and
    // ProcessorExitCode still gives 1 because it looks at the count too.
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

// The count covers the whole program, start-up included, so a batch file that cannot be opened
// gives 1 although no run took place.
int ProcessorExitCode(const ProcessorState& state) {
    switch (state.Mode) {
        case RunModeKind::Interactive:
            return 0;
        default:
            return state.StoppingMessages > 0 || state.RunFailed ? 1 : 0;
    }
}

}  // namespace curvato
