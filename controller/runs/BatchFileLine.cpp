/*
 * Turns a run ID and its measure into one run line of the batch file. The run ID is parsed into
 * the shared m_RunID, its technology part into a local CTechID, and the columns are then put
 * together in the order the engine reads them. The line is handed over only in the last step, so a
 * failure on the way is logged, gives false and leaves the batch unchanged. After the call m_RunID
 * holds what was parsed here, not what it held before.
 */
#include "controller/runs/AnalysisController.h"

#include "controller/identifiers/TechID.h"
#include "platform/StringUtil.h"

namespace {

// HVAC codes of the residential systems, which the engine knows with "R" in front.
bool IsResidentialHVAC(const std::string& hvac) {
    // Whole codes are compared without regard to case. The caller puts "R" in front of the text as
    // it stands, so "AC" becomes "RAC" and "ac" becomes "Rac".
    for (const char* code : {"AC", "GF", "HP", "ER"})
        if (plat::EqualsNoCase(hvac, code)) return true;
    return false;
}

}  // namespace

// Precondition: batchFile is not null, as it is used without a check, while a null pMeasure is
// logged and refused.
bool CAnalysisController::CreateBatchFileLine(CBatchFile* batchFile, const MeasureStruct* pMeasure,
                                              const std::string& runID, const std::string& outputDir,
                                              const std::string& runType, bool useSymbolIDs) {
    // Each format passed here must take exactly one %s, which receives the run ID.
    auto fail = [&](int threshold, const char* format) {
        LogAbove(threshold, plat::Format(format, runID.c_str()));
        return false;
    };
    if (!pMeasure)
        return fail(0,
                    " m_cT08MeasureSymbolTable.GetMeasureSymbolIDs Get Measure Pointer Failed, Not Writing Batch "
                    "for %s \r\n");

    // A run ID may leave out its HVAC and thermostat fields; they must not
    // keep the values of the run parsed before.
    for (CNameField* field : {&m_RunID.m_cHVAC, &m_RunID.m_cTstat}) {
        field->m_sValue.clear();
        field->m_nIndex = -1;
    }
    if (!m_RunID.ParseRunIDFields(runID, true, m_bSimulationEfficiencyOn))
        return fail(2, " CreateBatchFileLine Failed ParseRunIDFields, Not Writing Batch for %s \r\n");

    // Works on the technology ID that the run ID parse above has just stored, so the two parses
    // cannot change places.
    CTechID techID;
    if (!techID.ParseTechIDFields(m_RunID.m_cTechID.m_sValue, false))
        return fail(2, " CreateBatchFileLine Failed ParseTechIDFields, Not Writing Batch for %s \r\n");
    // Has no start value: both sector cases set it, and the default case leaves the method before
    // it is used.
    int symbolGroup;
    std::string groupType;
    switch (techID.m_cSector.m_nIndex) {
        case 0:
            groupType = "Res";
            symbolGroup = 1;
            break;
        case 1:
            groupType = "NonRes";
            symbolGroup = 2;
            break;
        default:
            // The measure lists hold only these two sectors; a line without its
            // group column would shift the engine's columns.
            return fail(2,
                        " CreateBatchFileLine TechID is neither residential nor non-residential, Not Writing Batch "
                        "for %s \r\n");
    }

    const std::string& bldgType = m_RunID.m_cBldgType.m_sValue;
    const std::string& hvac = m_RunID.m_cHVAC.m_sValue;
    const std::string& vintage = m_RunID.m_cVintage.m_sValue;
    // The first nine columns. The building type test is case-sensitive: for "DMO" a vintage "v1"
    // is written as "Mv1", for other types it stays "v1".
    std::vector<std::string> fields = {
        "1",
        runType,
        groupType,
        bldgType,
        m_RunID.m_cSchedule.m_sValue,
        IsResidentialHVAC(hvac) ? "R" + hvac : hvac,
        m_RunID.m_cTstat.m_sValue,
        m_RunID.m_cClimateZone.m_sValue,
        bldgType == "DMO" ? "M" + vintage : vintage,
    };
    // Both branches add exactly three columns, as numeric IDs or as symbol names, so the later
    // columns keep their places. A failed lookup is also counted in m_nSymbolLookupFailures.
    if (useSymbolIDs) {
        int id1 = 0, id2 = 0, id3 = 0;
        if (!m_cT08MeasureSymbolTable.GetMeasureSymbolIDs(symbolGroup, pMeasure->sSymbolName1, pMeasure->sSymbolName2,
                                                          pMeasure->sSymbolName3, id1, id2, id3)) {
            ++m_nSymbolLookupFailures;
            return fail(1, " m_cT08MeasureSymbolTable.GetMeasureSymbolIDs Failed, Not Writing Batch for %s \r\n");
        }
        for (int id : {id1, id2, id3}) fields.push_back(std::to_string(id));
    } else {
        fields.insert(fields.end(), {pMeasure->sSymbolName1, pMeasure->sSymbolName2, pMeasure->sSymbolName3});
    }
    // This part must bring five entries: 9 columns, 3 for the measure, 5 from here and the 5 below
    // make the 22 of kRunLineFieldCount. With another number AddRunLine refuses the line.
    fields.insert(fields.end(), pMeasure->saText24.begin(), pMeasure->saText24.end());
    fields.push_back(outputDir);
    fields.push_back(runID);
    // Options 0 to 6 are written as they are, and values outside that range become 14.
    fields.push_back(std::to_string(m_iKesOutputOption >= 0 && m_iKesOutputOption <= 6 ? m_iKesOutputOption : 14));
    fields.push_back(std::to_string(batchFile->m_iHourlyResults));
    fields.push_back(std::to_string(batchFile->m_iDebugLevel));

    std::string badField;
    if (!batchFile->AddRunLine(fields, &badField)) {
        LogAbove(0, plat::Format(" CreateBatchFileLine field \"%s\" holds a delimiter or line break, Not Writing "
                                 "Batch for %s \r\n",
                                 badField.c_str(), runID.c_str()));
        return false;
    }
    return true;
}
