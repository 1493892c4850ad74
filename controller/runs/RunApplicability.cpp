/*
 * Decides which combinations of measure, building type, vintage, HVAC and case apply, and derives
 * the case codes and RunIDs that go with them. The checks read flags of the measure record by
 * positions found in the controller's code lists, so the order of those lists must match the
 * record's arrays. CheckRunApplicability uses several of them as filters while it walks the
 * selected combinations and weights the thermostat files it finds. ResolveCaseCode and
 * SubtractParams serve the naming of base runs.
 */
#include "controller/runs/AnalysisController.h"

#include <algorithm>
#include <array>
#include <optional>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/RecordRules.h"
#include "controller/identifiers/TechID.h"
#include "controller/weighting/TstatWeighter.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

bool IsPair(const std::string& vintage, const std::string& caseCode, const char* v, const char* c) {
    return plat::EqualsNoCase(vintage, v) && plat::EqualsNoCase(caseCode, c);
}

}  // namespace

// A flag that cannot be determined counts as not applicable, and any value but 0 as applicable.
bool CAnalysisController::CheckBldgTypeApplicability(const MeasureStruct* pMeasure, const std::string& bldgType) {
    auto flag = MeasureBuildingTypeFlag(m_RunID, pMeasure, bldgType);
    return flag && *flag != 0;
}

// Only the value 2 counts here. A flag of 2 thus passes this check and the general one, while 1
// passes the general one alone.
bool CAnalysisController::CheckBldgTypeCB8Applicability(const MeasureStruct* pMeasure, const std::string& bldgType) {
    auto flag = MeasureBuildingTypeFlag(m_RunID, pMeasure, bldgType);
    return flag && *flag == 2;
}

bool CAnalysisController::CheckHVACApplicability(const MeasureStruct* pMeasure, const std::string& hvac,
                                                 bool residential) {
    return MeasureHVACApplies(m_RunID, pMeasure, hvac, residential);
}

// The list position counts from 0 and the table key from 1, hence the + 1. The value starts at 0,
// so a lookup that leaves it alone means not applicable; the range around 1 allows for float
// rounding.
bool CAnalysisController::CheckBldgHVACApplicability(const std::string& bldgType, const std::string& hvac) {
    int hvacPosition = m_RunID.FindIndexNoCase(hvac, m_RunID.m_cHVAC.m_saValues, 0);
    std::vector<float> keys = {static_cast<float>(BuildingTypeNumber(m_RunID, bldgType)),
                               static_cast<float>(hvacPosition + 1)};
    float value = 0.0f;
    m_Tables.Lookup(1, keys, 1, value, false);
    return value > 0.99f && value < 1.01f;
}

bool CAnalysisController::CheckVintageApplicability(const MeasureStruct* pMeasure, const std::string& vintage,
                                                    bool standardVintages) {
    if (!pMeasure) return false;
    // The + 1 turns the list position into the vintage number, and a code that is not found gives
    // 0, which no range below accepts. The mobile-home search begins at position 8, so its first
    // code gets number 9.
    int p = m_RunID.FindIndexNoCase(vintage, m_RunID.m_cVintage.m_saValues, standardVintages ? 0 : 8) + 1;
    if (p > 15) return true;
    // Numbers 9 to 15 are refused here, as only the first eight are standard vintages.
    if (standardVintages) return p >= 1 && p <= 8 && pMeasure->aiApplicVintage[p] != 0;
    // The mobile-home flags sit at the mobile-home vintage numbers 1, 2, 3, 5
    // and 6 of the record: "M72", "M85", "M00" give 1 to 3, "M06" and the
    // thirteenth vintage 5 and 6.
    if (p >= 9 && p <= 11) return pMeasure->aiApplicMobHomVint[p - 8] != 0;
    // Number 12 reads flag 5 and 13 reads flag 6; flag 4 is skipped, which is why the offset
    // differs from the line above.
    if (p >= 12 && p <= 13) return pMeasure->aiApplicMobHomVint[p - 7] != 0;
    return false;  // no mobile-home flag for the existing-vintage codes either
}

bool CAnalysisController::CheckCaseApplicability(const MeasureStruct* pMeasure, const std::string& caseCode) {
    if (!pMeasure) return false;
    // M05 and M08 have no flag of their own here and share the one of Msr.
    std::string code = plat::EqualsNoCase(caseCode, "M05") || plat::EqualsNoCase(caseCode, "M08") ? "Msr" : caseCode;
    int position = m_RunID.FindIndexNoCase(code, m_RunID.m_cCase.m_saValues, 0);
    // The list may hold more codes than the record has flags, so both ends are checked before the
    // array is read.
    if (position < 0 || position >= static_cast<int>(pMeasure->aiApplicCase.size())) return false;
    return pMeasure->aiApplicCase[position] != 0;
}

bool CAnalysisController::CheckScheduleApplicability(const MeasureStruct*, const std::string&) { return true; }

// Just the listed pairs are refused; any other pair passes, unknown codes included.
bool CAnalysisController::IsCaseVintageCombinationValid(const std::string& vintage, const std::string& caseCode) {
    return !(IsPair(vintage, caseCode, "N8", "C05") || IsPair(vintage, caseCode, "11", "C05") ||
             IsPair(vintage, caseCode, "11", "M05") || IsPair(vintage, caseCode, "N5", "C08"));
}

// Only C05 and C08 can change. With vintage 11 and a building type flag of 2, C08 becomes CB8;
// with vintage N5 it stays C08. The out flag is reset first, so it is valid on each return.
std::string CAnalysisController::ResolveCaseCode(const MeasureStruct* pMeasure, const std::string& caseCode,
                                                 const std::string& bldgType, const std::string& vintage,
                                                 bool& resolvedToCB8) {
    resolvedToCB8 = false;
    if (!plat::EqualsNoCase(caseCode, "C05") && !plat::EqualsNoCase(caseCode, "C08")) return caseCode;
    if (plat::EqualsNoCase(vintage, "N5") || plat::EqualsNoCase(vintage, "N8")) return caseCode;
    if (!CheckBldgTypeCB8Applicability(pMeasure, bldgType)) return caseCode;
    resolvedToCB8 = true;
    return "CB8";
}

// Shortens a RunID by its last parameters, as many as the record gives for the base case, and
// drops ".csv" in any event. With parameters "p1" and "p2" and a count of 1, "A-mX-p1-p2.csv"
// becomes "A-mX-p1". A null record or unknown case returns the ID uncut; a parameter that is not
// found, or too few of them, returns an empty string, which callers must expect.
std::string CAnalysisController::SubtractParams(const std::string& runID, const MeasureStruct* pMeasure,
                                                const std::string& baseCase) {
    std::string working = runID.substr(0, runID.find(".csv"));
    if (!pMeasure) {
        m_strMsg = plat::Format("SubtractParams for RunID %s called with invalid MeasureListPointer \r\n",
                                runID.c_str());
        WriteLogLine(m_strMsg);
        return working;
    }
    const int caseIndex = BaseCaseIndex(baseCase);
    if (caseIndex < 0) {
        m_strMsg = plat::Format("SubtractParams for RunID %s called with invalid case = %s \r\n", runID.c_str(),
                                baseCase.c_str());
        WriteLogLine(m_strMsg);
        return working;
    }
    const int toSubtract = pMeasure->aiCaseValue[caseIndex];
    if (toSubtract == 0) return working;

    int subtracted = 0;
    // Runs from the last of the five fields to the first, since the end of the ID is cut first.
    // Empty fields are skipped and not counted. A count of 5 or more never enters the loop and
    // ends in the empty result below.
    for (int i = 4; i >= 0 && toSubtract < 5; --i) {
        const std::string& param = pMeasure->saText24[i];
        if (param.empty()) continue;
        // The search is made in the full runID, but the position also fits working, which is a
        // leading part of it.
        size_t at = runID.find(param);
        if (at == std::string::npos) {
            // The level only governs the log line; the empty result is returned in either case.
            if (m_iErrorAction > 1) {
                m_strMsg = plat::Format("SubtractParams for RunID %s failed to find param = %s \r\n", runID.c_str(),
                                        param.c_str());
                WriteLogLine(m_strMsg);
            }
            return {};
        }
        // Cut before the separator in front of the parameter.
        working = working.substr(0, at == 0 ? 0 : at - 1);
        if (++subtracted == toSubtract) return working;
    }
    if (m_iErrorAction > 1) {
        m_strMsg = plat::Format(
            "SubtractParams for RunID %s failed to find enough params to Subtract,iNumParamsSubtracted = %d , "
            "iNumParamsToSub = %d\r\n",
            runID.c_str(), subtracted, toSubtract);
        WriteLogLine(m_strMsg);
    }
    return {};
}

// Probes the "." entry inside the folder, so "out" and "out/" both become "out/.". An empty path
// is refused first, since back() needs a character and "/." would name the root.
bool CAnalysisController::DirectoryExists(const std::string& path) {
    if (path.empty()) return false;
    std::string probe = path.back() == '/' ? path : path + "/";
    return plat::DirectoryExists(probe + ".");
}

bool CAnalysisController::CheckRunApplicability(const std::string& text, std::vector<std::string>& list1,
                                                std::vector<std::string>& list2, int number, bool reweight,
                                                bool reweightAll) {
    // The walk names each folder in full: the controller's working folder is
    // never changed, so there is nothing to restore afterwards.
    if (!DirectoryExists(m_strCompletedRunsSearchRootDir)) return false;
    list1.clear();
    list2.clear();

    std::vector<std::string> bldgTypes, zones, vintages, hvacs, tstats, schedules, cases, techIDs;
    // Each call stands before && result, so a failure in one field does not keep the others from
    // being read. The walk still goes on with what was selected, and the failure shows in the
    // return value.
    bool result = m_RunID.GetSelectedValues(bldgTypes, m_RunID.m_cBldgType);
    result = m_RunID.GetSelectedValues(zones, m_RunID.m_cClimateZone) && result;
    result = m_RunID.GetSelectedValues(vintages, m_RunID.m_cVintage) && result;
    result = m_RunID.GetSelectedValues(hvacs, m_RunID.m_cHVAC) && result;
    result = m_RunID.GetSelectedValues(tstats, m_RunID.m_cTstat) && result;
    // tstats.front() below needs at least one entry.
    if (tstats.empty()) return false;
    result = m_RunID.GetSelectedValues(schedules, m_RunID.m_cSchedule) && result;
    result = m_RunID.GetSelectedValues(cases, m_RunID.m_cCase) && result;
    result = m_RunID.GetSelectedValues(techIDs, m_RunID.m_cTechID) && result;
    // The variants are found from the file of the first selected thermostat.
    const std::string& tstat = tstats.front();

    CTstatWeighter weighter(m_strExeDir);  // its table in the program's folder
    for (const std::string& techID : techIDs) {
        CTechID parser;
        result = parser.ParseTechIDFields(techID, true) && result;
        const int sector = parser.m_cSector.m_nIndex;
        // Any other sector gives no list, hence no record, and the TechID is skipped below.
        CMeasureList* list = sector == kResidentialSector      ? &m_ResMeasureList
                             : sector == kNonResidentialSector ? &m_NonResMeasureList
                                                               : nullptr;
        int status = 0;
        MeasureStruct* record = list ? list->GetMeasDataStructByTechID(techID, status, 0) : nullptr;
        // Only residential runs have thermostat variants: the HVAC flag does
        // not decide here, the sector does.
        if (!record || sector != kResidentialSector) continue;
        // Drops the first four characters: "T08-X1" gives "-mX1", and a TechID of four characters
        // or fewer gives just "-m".
        const std::string idMeasure = "-m" + (techID.size() > 4 ? techID.substr(4) : std::string());

        for (const std::string& bldgType : bldgTypes)
            for (const std::string& zone : zones)
                for (const std::string& vintage : vintages) {
                    const std::string folder = plat::JoinPath(
                        plat::JoinPath(plat::JoinPath(m_strCompletedRunsSearchRootDir, bldgType), "w" + zone),
                        "v" + vintage);
                    // Tested before the inner loops, so an absent folder costs one probe and not
                    // one for each combination.
                    if (!DirectoryExists(folder)) continue;
                    for (const std::string& hvac : hvacs)
                        for (const std::string& schedule : schedules)
                            for (const std::string& caseCode : cases) {
                                if (!CheckScheduleApplicability(record, schedule) ||
                                    !CheckCaseApplicability(record, caseCode) ||
                                    !CheckVintageApplicability(record, vintage, true) ||
                                    !CheckBldgTypeApplicability(record, bldgType))
                                    continue;
                                // The order of the fields must be that of the file names on disk.
                                // Type DMO, zone 06, vintage 11, thermostat Wt, case Msr and
                                // TechID T08-X1, with no HVAC or schedule, give
                                // "DMO-w06-v11-tWt-cMsr-mX1".
                                std::string runID = bldgType + "-w" + zone + "-v" + vintage;
                                if (!hvac.empty()) runID += "-h" + hvac;
                                if (!tstat.empty()) runID += "-t" + tstat;
                                if (!schedule.empty()) runID += "-s" + schedule;
                                runID += "-c" + caseCode + idMeasure;
                                const std::string path = plat::JoinPath(folder, runID + ".csv");
                                // Only files that already exist are taken further; a weighted file
                                // that is absent is not created here.
                                if (!plat::FileExists(path)) continue;
                                std::vector<std::string> files, missing;
                                const bool current = weighter.FindTstatFiles(path, files, 5) &&
                                                     weighter.CheckWeightedFileCurrent(files, missing) == 1;
                                // A current file needs reweightAll, while for an outdated one
                                // either flag is enough.
                                if (current ? reweightAll : (reweight || reweightAll))
                                    weighter.WeightCombinedTstatFilesIntoCombinedWeightedFile(path, &m_LogFile, 5, 1,
                                                                                              1.0, 1.0, 3);
                            }
                }
    }
    return result;
}
