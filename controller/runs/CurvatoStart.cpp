/*
 * Runs the external Curvato processor for one impact ID. CallCurvato goes through three steps:
 * CheckCurvatoInputs settles and checks the inputs, CurvatoArguments turns them into an argument
 * list, and RunCurvato starts the process and waits for it. CreateLoadShapeID derives the load
 * shape name from the impact ID, the measure and the base case. The check parses the base run into
 * the shared m_RunID, so values of a run parsed earlier are lost. Failed checks are logged and end
 * the call before a process is started.
 */
#include <chrono>
#include <thread>

#include "controller/identifiers/RecordRules.h"
#include "controller/runs/AnalysisController.h"
#include "loadshape-contract/ProcessorArguments.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/StringUtil.h"

namespace {

// Cuts at the first occurrence and leaves a text without the marker whole: "a-m1-m2" up to "-m"
// gives "a", and "abc" stays "abc".
std::string UpTo(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    return at == std::string::npos ? text : text.substr(0, at);
}

}  // namespace

// Gives an empty string for a null measure or an unknown base case. As an example take the impact
// ID "p-bC1-q-m9" and the measure's technology text "T08-7" for that case. If the measure's shape
// case equals the base case, the result is "p-bC1-q-m7". If the shape case is "C2" instead, the
// part from "-b" on is rebuilt and the result is "p-bC2-eMsr-m7".
std::string CAnalysisController::CreateLoadShapeID(MeasureStruct* pMeasure, const std::string& sImpactID,
                                                   const std::string& sBaseCase) {
    const std::string prefix = UpTo(sImpactID, "-m");
    if (!pMeasure) {
        LogAbove(1, plat::Format("CreateLoadShapeID , input pMeasureStruct is not valid for ImpactID = %s \r\n",
                                 sImpactID.c_str()));
        return {};
    }
    const int index = BaseCaseIndex(RecordCaseOf(sBaseCase));
    // The index selects entries of the measure's per-case texts below, so a negative one must stop
    // here.
    if (index < 0) {
        LogAbove(1, plat::Format("CreateLoadShapeID , input Case   = %s is not valid \r\n", sBaseCase.c_str()));
        return {};
    }
    std::string techID = pMeasure->saCaseTextA[index];
    const std::string& shapeCase = pMeasure->saCaseTextB[index];
    // Drops the first four characters, so "T08-7" becomes "7". A text that is just "T08-" becomes
    // empty.
    if (techID.find("T08-") != std::string::npos) techID = techID.size() > 4 ? techID.substr(4) : "";
    // Base case "CB8" with shape case "C05" counts as a match, though the texts differ. The
    // exception works in this direction only.
    if (plat::EqualsNoCase(shapeCase, sBaseCase) ||
        (plat::EqualsNoCase(sBaseCase, "CB8") && plat::EqualsNoCase(shapeCase, "C05")))
        return prefix + "-m" + techID;
    return UpTo(sImpactID, "-b") + "-b" + shapeCase + "-eMsr-" + "m" + techID;
}

// Returns 0 when the processor was started and came to an end, and -1 when an input check failed,
// the start failed, the wait failed or the time ran out. A processor that ended with an error code
// also gives 0; RunCurvato logs that case and notes the processor's log.
int CAnalysisController::CallCurvato(MeasureStruct* pMeasure, const std::string& sDataDir,
                                     const std::string& sBaseHourlyDataFile, const std::string& sMeasHourlyDataFile,
                                     const std::string& sImpactID, float fScaleBasis, CFile* log,
                                     bool bUseExceptionValues, const std::string& sExcCalcType,
                                     const std::string& sExcDayTypeDefFile, const std::string& sExcReportDefFile,
                                     bool bWaitForInputFiles, bool bNoZip, bool bDelCsv, bool bLogDem, int iWaitMs) {
    // The processor runs in its own folder; the controller's own working
    // folder is never changed, so nothing needs restoring on the way out.
    if (!pMeasure) {
        LogAbove(0, plat::Format("Invalid Pointer to Measure TechID for ImpactID = %s \r\n", sImpactID.c_str()));
        return -1;
    }
    CurvatoInputs inputs;
    if (!CheckCurvatoInputs(*pMeasure, sDataDir, sBaseHourlyDataFile, sMeasHourlyDataFile, sImpactID,
                            bUseExceptionValues, sExcCalcType, sExcDayTypeDefFile, sExcReportDefFile,
                            bWaitForInputFiles, inputs))
        return -1;
    const std::vector<std::string> argv = CurvatoArguments(*pMeasure, inputs, sDataDir, sBaseHourlyDataFile,
                                                           sMeasHourlyDataFile, sImpactID, fScaleBasis, bNoZip, bDelCsv,
                                                           bLogDem);
    return RunCurvato(argv, sImpactID, sMeasHourlyDataFile, iWaitMs);
}

// Goes from cheap checks to those that may wait for files, and stops at the first failure. inputs
// is filled only at the very end, so it is untouched when the result is false. A standard
// calculation type needs its definition and hourly files on disk; the other types may do without
// them but need a reference technology ID in the measure.
bool CAnalysisController::CheckCurvatoInputs(MeasureStruct& measure, const std::string& dataDir,
                                             const std::string& baseHourlyFile, const std::string& measHourlyFile,
                                             const std::string& impactID, bool useExceptionValues,
                                             const std::string& excCalcType, const std::string& excDayTypeDefFile,
                                             const std::string& excReportDefFile, bool waitForInputFiles,
                                             CurvatoInputs& inputs) {
    const char* impact = impactID.c_str();
    // With useExceptionValues the calculation type and both definition files come from the caller
    // instead of the measure. The three are switched together, here and below.
    std::string calcType = useExceptionValues ? excCalcType : measure.sCalcType;
    // An empty type means the first known one, so m_saCalcTypes must hold at least one entry.
    if (calcType.empty()) calcType = m_saCalcTypes[0];
    bool known = false;
    for (const std::string& type : m_saCalcTypes) known = known || plat::EqualsNoCase(type, calcType);
    if (!known) {
        LogAbove(1, plat::Format("CallCurvato called with invalid ImpactCalcType = %s for ImpactID  = %s \r\n",
                                 calcType.c_str(), impact));
        return false;
    }
    const bool standard = IsStandardCalcType(calcType);

    // Values that become file names must stay inside their folders.
    auto refuseName = [&](const char* what, const std::string& name) {
        LogAbove(0, plat::Format("CallCurvato refused %s = %s for ImpactID = %s : not a plain file "
                                 "name \r\n",
                                 what, name.c_str(), impact));
        return false;
    };
    // Checked before anything is derived from it, as both the load shape ID and the reference ID
    // are built from pieces of the impact ID.
    if (!plat::IsPlainFileName(impactID)) return refuseName("ImpactID", impactID);

    if (!DirectoryExists(m_strCurvatoRunDir)) {
        LogAbove(0, plat::Format("CallCurvato found no Curvato folder %s (CurvatoRunDir) for ImpactID = %s \r\n",
                                 m_strCurvatoRunDir.c_str(), impact));
        return false;
    }
    const std::string dayTypeFile = useExceptionValues ? excDayTypeDefFile : measure.sDayTypeDefFile;
    const std::string reportFile = useExceptionValues ? excReportDefFile : measure.sReportDefFile;
    // An empty name passes only for a non-standard type. A name that is given must be a plain file
    // name for either kind, but only a standard type requires the file to exist in its subfolder
    // of the Curvato folder.
    auto checkDefinition = [&](const std::string& name, const char* subFolder, const char* missingFormat) {
        if (!standard && name.empty()) return true;
        if (!plat::IsPlainFileName(name)) return refuseName(subFolder, name);
        if (standard && !plat::FileExists(plat::JoinPath(plat::JoinPath(m_strCurvatoRunDir, subFolder), name))) {
            // An error: the processor cannot run without it.
            LogAbove(0, plat::Format(missingFormat, name.c_str(), impact));
            return false;
        }
        return true;
    };
    if (!checkDefinition(dayTypeFile, "DayTypeDefs",
                         "CallCurvato called with missing sDayTypeDefFile = %s for ImpactID = %s \r\n"))
        return false;
    if (!checkDefinition(reportFile, "ReportDefs",
                         "CallCurvato called with missing sReportDefFile = %s for ImpactID = %s \r\n"))
        return false;

    // Hourly inputs may still be on their way from the engine: up to three
    // waits each while the caller asks for it.
    bool waitForInput = waitForInputFiles;
    auto checkHourly = [&](const std::string& name, const char* missingFormat) {
        if (!plat::IsPlainFileName(name)) return refuseName("hourly file", name);
        // Non-standard types skip the waiting and the existence test, but their names have already
        // been checked above.
        if (!standard) return true;
        const std::string path = plat::JoinPath(dataDir, name);
        // The file is looked for before each wait, so one that is already there costs no time.
        // With m_iMissingFileWaitMs at 1000, a missing file would hold the call for about three
        // seconds.
        for (int waits = 0; waitForInput && !plat::FileExists(path);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_iMissingFileWaitMs));
            if (++waits >= 3) waitForInput = false;
        }
        // Looks once more after the loop, so a file that arrived during the last wait is still
        // accepted.
        if (!plat::FileExists(path)) {
            LogAbove(1, plat::Format(missingFormat, name.c_str(), impact));
            return false;
        }
        return true;
    };
    if (!checkHourly(baseHourlyFile, "CallCurvato called with missing sBaseHourlyDataFile = %s for ImpactID = %s \r\n"))
        return false;
    if (!checkHourly(measHourlyFile, "CallCurvato called with missing sMeasHourlyDataFile = %s for ImpactID = %s \r\n"))
        return false;

    // "x.csv" gives the run ID "x". A name without ".csv" gives an empty run ID, not the whole
    // name, since UpTo alone would return it uncut.
    const std::string baseRunID = baseHourlyFile.find(".csv") == std::string::npos ? std::string()
                                                                                   : UpTo(baseHourlyFile, ".csv");
    if (!m_RunID.ParseRunIDFields(baseRunID, true, m_bSimulationEfficiencyOn) && !standard) {
        LogAbove(1, plat::Format("CallCurvato w/ Scale CalcType, unable to parse Case From "
                                 "BaseCaseRunID to determine proper Ref_TechID= %s \r\n",
                                 baseRunID.c_str()));
        return false;
    }
    const std::string baseCase = m_RunID.m_cCase.m_sValue;

    const std::string loadShapeID = CreateLoadShapeID(&measure, impactID, baseCase);
    // When the load shape ID differs from the impact ID, the shape's zip file in the data folder
    // is looked for. The outcome is only logged: a missing zip does not stop the call.
    if (!plat::EqualsNoCase(loadShapeID, impactID)) {
        const std::string zip = plat::JoinPath(dataDir, loadShapeID + m_strHourlyZipExt);
        if (!plat::FileExists(zip)) {
            LogAbove(1, plat::Format("FileExists() failed for LoadShapeID= %s  \r\n", zip.c_str()));
            LogAbove(1, plat::Format("CallCurvato w/ Missing LoadShapeID= %s for sOutputImpactIDFile = %s \r\n",
                                     loadShapeID.c_str(), impact));
        } else {
            LogAbove(5, plat::Format("FileExists CallCurvato w/ NonMissing LoadShapeID= %s for "
                                     "sOutputImpactIDFile = %s \r\n",
                                     loadShapeID.c_str(), impact));
        }
    } else {
        LogAbove(5, plat::Format(" CallCurvato w/ identical LoadShapeID= %s for sOutputImpactIDFile "
                                 "= %s \r\n",
                                 loadShapeID.c_str(), impact));
    }
    // Needs its own check although the impact ID passed, because the measure's texts were added to
    // it.
    if (!plat::IsPlainFileName(loadShapeID)) return refuseName("LoadShapeID", loadShapeID);

    // Finds the measure's reference technology for the base case. A negative index must not reach
    // saRefTechID, so an unknown case ends the check for standard types too.
    const int caseIndex = BaseCaseIndex(RecordCaseOf(baseCase));
    if (caseIndex < 0) {
        LogAbove(1, plat::Format("CallCurvato w/ Scale CalcType,Case parsed From BaseCaseRunID = %s "
                                 "not able to determine proper Ref_TechID BaseCaseRunID= %s \r\n",
                                 baseCase.c_str(), baseRunID.c_str()));
        return false;
    }
    const std::string& refTechID = measure.saRefTechID[caseIndex];
    // Stays "na" when a standard type has no reference technology; a non-standard type is refused
    // without one.
    std::string referenceID = "na";
    if (refTechID.empty()) {
        if (!standard) {
            LogAbove(1, plat::Format("CallCurvato copy or scale calctype called with missing "
                                     "sReferenceImpactFile for impact ID = %s \r\n",
                                     impact));
            return false;
        }
    } else {
        // Puts the reference technology, without its first four characters, in place of the impact
        // ID's own: "p-bC1-q-m9" with "T08-7" gives "p-bC1-q-m7". The length test matters because
        // substr throws when its start lies behind the end of the text.
        referenceID = UpTo(impactID, "-m") + "-m" + (refTechID.size() > 4 ? refTechID.substr(4) : "");
        if (!plat::IsPlainFileName(referenceID)) return refuseName("reference ImpactID", referenceID);
    }
    // The values are assigned by position, so this order must follow the member order of
    // CurvatoInputs. Two swapped strings would still compile.
    inputs = {calcType, standard, dayTypeFile, reportFile, loadShapeID, referenceID};
    return true;
}

// Only assembles values that CheckCurvatoInputs has already settled; it checks nothing itself and
// changes no member.
std::vector<std::string> CAnalysisController::CurvatoArguments(const MeasureStruct& measure,
                                                               const CurvatoInputs& inputs, const std::string& dataDir,
                                                               const std::string& baseHourlyFile,
                                                               const std::string& measHourlyFile,
                                                               const std::string& impactID, float scaleBasis,
                                                               bool noZip, bool delCsv, bool logDem) const {
    // An empty end-use text means no end-use shape.
    std::string dataRoot = dataDir;
    // Adds the closing slash only where it is missing. The empty test comes first because back()
    // must not be called on an empty string.
    if (dataRoot.empty() || dataRoot.back() != '/') dataRoot += '/';
    lsc::ProcessorCommand command;
    command.program = plat::JoinPath(m_strCurvatoRunDir, "Curvato");
    command.calcType = inputs.calcType;
    command.directEndUse = measure.sEndUseShape.empty() ? std::string("none") : measure.sEndUseShape;
    command.dayTypeFile = inputs.dayTypeFile;
    command.reportFile = inputs.reportFile;
    command.dataFolder = dataRoot;
    command.baseHourlyFile = baseHourlyFile;
    command.measureHourlyFile = measHourlyFile;
    command.impactID = impactID;
    command.loadShapeID = inputs.loadShapeID;
    command.referenceImpactID = inputs.referenceID;
    // Four decimals, padded with spaces on the left to at least nine characters: 1.5 becomes "
    // 1.5000". The argument can therefore contain spaces.
    command.scaleBasis = plat::Format("%9.4f", scaleBasis);
    command.noZip = noZip;
    command.delCsv = delCsv;
    command.logDem = logDem;
    command.loadOnly = m_bLoadOnlyMode;
    return lsc::BuildArguments(command);
}

// Reads the log's place from the processor's own settings file in its run folder. The default name
// is used when the key is missing and also when it is there but empty. A relative name is resolved
// against the run folder, which is where the processor is started.
std::string CAnalysisController::CurvatoLogPath() const {
    const std::string settings = plat::JoinPath(m_strCurvatoRunDir, lsc::kSettingsFile);
    std::string log = plat::GetProfileString(settings, lsc::kLogSection, lsc::kLogKey, lsc::kDefaultLog);
    if (log.empty()) log = lsc::kDefaultLog;
    return plat::ResolveAgainst(m_strCurvatoRunDir, log);
}

// Sorts the outcome of the process in a fixed order: not started, timed out, wait failed, then
// ended. Each test relies on the ones before it having returned, so the order must be kept.
int CAnalysisController::RunCurvato(const std::vector<std::string>& argv, const std::string& impactID,
                                    const std::string& measHourlyFile, int waitMs) {
    const char* impact = impactID.c_str();
    if (m_BatchFile.m_iDebugLevel != 0) {
        std::string commandLine;
        // This joined text is for the log only; the process gets argv itself. Empty arguments and
        // those with a space are put in quotes so that the logged line shows where each begins and
        // ends.
        for (const std::string& arg : argv)
            commandLine += (commandLine.empty() ? "" : " ") +
                           (arg.find(' ') == std::string::npos && !arg.empty() ? arg : "\"" + arg + "\"");
        LogAbove(1, plat::Format("Before Calling Curvato file=: %s \r\n", impact));
        LogAbove(1, plat::Format("Curvato CommandLine =: %s \r\n", commandLine.c_str()));
    }

    const plat::ProcessResult result = plat::RunProcess(argv, m_strCurvatoRunDir, waitMs);
    const char* measFile = measHourlyFile.c_str();
    if (!result.started) {
        LogAbove(0, plat::Format("CallCurvato failed CreateProcess with sMeasHourlyDataFile = %s for "
                                 "ImpactID = %s \r\n",
                                 measFile, impact));
        LogAbove(0, plat::Format("CallCurvato above failed with error %d: %s \r\n", result.error,
                                 result.errorText.c_str()));
        return -1;
    }
    // Must come before the test of exited and signal, since a process that was ended for running
    // too long is not to be reported as a processor error.
    if (result.timedOut) {
        LogAbove(0, plat::Format("CallCurvato WaitForSingleObject timed out %d millisec with "
                                 "sMeasHourlyDataFile = %s for ImpactID = %s \r\n",
                                 waitMs, measFile, impact));
        // Ended, so that it cannot write beside the next start.
        LogAbove(0, plat::Format("CallCurvato ended the processor still running for ImpactID = %s "
                                 "\r\n",
                                 impact));
        return -1;
    }
    // Neither an exit nor a signal is known here, so the waiting itself failed and nothing can be
    // said about how the processor ended.
    if (!result.exited && result.signal == 0) {
        LogAbove(0, plat::Format("CallCurvato failed WaitForSingleObject with sMeasHourlyDataFile = "
                                 "%s for ImpactID = %s \r\n",
                                 measFile, impact));
        LogAbove(0, plat::Format("CallCurvato above failed with error %d: %s \r\n", result.error,
                                 result.errorText.empty() ? "Unknown Error, GetLastError/FormatMessage Failed"
                                                          : result.errorText.c_str()));
        return -1;
    }
    // The processor reports a stopping error by its exit code, and its cause
    // in its own log.
    if (!result.exited || result.exitCode != 0) {
        const std::string log = CurvatoLogPath();
        NoteCauseLog(log);
        if (!result.exited)
            LogAbove(0, plat::Format("Curvato ended by signal %d for ImpactID = %s (its log: %s) \r\n", result.signal,
                                     impact, log.c_str()));
        else
            LogAbove(0, plat::Format("Curvato ended with exit code %d for ImpactID = %s (its log: %s) \r\n",
                                     result.exitCode, impact, log.c_str()));
    }
    if (m_BatchFile.m_iDebugLevel != 0) LogAbove(1, plat::Format("After Calling Curvato file=: %s \r\n", impact));
    return 0;
}
