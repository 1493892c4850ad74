/*
 * Reads weights from two database tables, decides whether a measure applies to a building type,
 * HVAC system, vintage or case, and rewrites run identifiers for weighted results. The table
 * readers go through the store held by m_pGlobal, while the checks combine the name lists of
 * m_RunID with the flags of a MeasureStruct. LogAbove is given no text, so m_strMsg has to be
 * filled before it is called, and each new message overwrites the last. The identifier functions
 * at the end work on their arguments alone.
 */
#include <algorithm>
#include <exception>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/StringUtil.h"

// Returns the fifth column of the matching row, or -1 when there is no store, no row, no fifth
// column or an exception. Callers therefore have to treat -1 as "no weight" and not multiply with
// it.
float CWeightImpacts::ReadWeightsByCZVintage(CString mode, CString climateZone, CString vintage, CString bldgType,
                                             CFile* logFile, int logLevel) {
    float result = -1.0f;
    if (!m_pGlobal || !m_pGlobal->m_store) return result;
    ++m_nWeightLookups;
    // Raised in advance and taken back once rows arrive, so that both the no-row return and an
    // exception from the query leave this lookup counted as missing.
    ++m_nWeightsMissing;  // until a row is read
    // The table stores climate zones with a prefix that callers leave out: "12" is searched as
    // "CZ12".
    const std::string query = "select * from weightsbyczvintage where ((mode = " + sqltext::Literal(mode) +
                              ") AND (climate = " + sqltext::Literal("CZ" + climateZone) +
                              ") AND (vintage = " + sqltext::Literal(vintage) +
                              ") AND (bldgtype = " + sqltext::Literal(bldgType) + " ));";
    try {
        std::vector<std::vector<std::string>> rows;
        int count = m_pGlobal->m_store->executeSQLStatement(query, rows);
        if (count <= 0) {
            m_strMsg = plat::Format("read weightsbyczvintage Failed to return iNumRecs > 0  with query = %s \r\n",
                                    query.c_str());
            LogAbove(logLevel, 1, logFile);
            return result;
        }
        --m_nWeightsMissing;
        WeightRecord record;
        for (size_t r = 0; r < rows.size(); ++r) {
            record.iRow = static_cast<int>(r);
            const auto& row = rows[r];
            for (size_t c = 0; c < row.size(); ++c) {
                // Columns are told apart by position only, because the query selects *. The table
                // has to keep the order mode, climate, vintage, building type, weight. Any further
                // column is logged cell by cell and leaves the result alone.
                switch (c) {
                    case 0:
                        record.strMode = row[c];
                        break;
                    case 1:
                        record.strClimate = row[c];
                        break;
                    case 2:
                        record.strVintage = row[c];
                        break;
                    case 3:
                        record.strBldgType = row[c];
                        break;
                    case 4:
                        record.fWeight = static_cast<float>(plat::Atof(row[c]));
                        // If several rows match, the last one read decides the returned weight.
                        result = record.fWeight;
                        break;
                    default:
                        m_strMsg = plat::Format(
                            "retrieved weightsbyczvintage value, cannot load to WeightRecord structure, query =  %s  "
                            "\r\n",
                            query.c_str());
                        WriteLogLineQuietly(logFile, m_strMsg);
                }
            }
        }
    } catch (const std::exception& e) {
        m_strMsg = plat::Format("read weightsbyczvintage Failed to read %s with  %s \r\n", query.c_str(),
                                results_log::ExceptionText(e).c_str());
        LogAbove(logLevel, 1, logFile);
        // Not result, which may already hold the weight of an earlier row when a later one throws.
        return -1.0f;
    }
    return result;
}

// Collects the rows into one entry per building code. Rows (A, X, 0.4) and (A, Y, 0.6) become a
// single entry A whose map holds X and Y. Rows lacking a needed column are logged and skipped, and
// the function still returns true. After an exception the entries gathered so far stay in weights,
// so the return value has to be looked at first.
bool CWeightImpacts::GetBldgWts(std::vector<BldgWeightEntry>& weights, CFile* logFile, int logLevel) {
    weights.clear();
    if (!m_pGlobal || !m_pGlobal->m_store) return false;
    const std::string query = "select * from custombuildingweights";
    try {
        std::vector<std::map<std::string, std::string>> rows;
        int count = m_pGlobal->m_store->executeSQLStatement(query, rows);
        if (count <= 0) {
            m_strMsg = plat::Format("GetBldgWts Failed to get weighting records with iNumRec = %d  sqlQuery = %s \r\n",
                                    count, query.c_str());
            LogAbove(logLevel, 1, logFile);
            return false;
        }
        for (const auto& row : rows) {
            auto bldg = row.find("bldgcode");
            if (bldg == row.end()) {
                WriteLogLineQuietly(logFile, "GetBldgWts Failed to find BuildingType Column in record returned\r\n");
                continue;
            }
            auto src = row.find("srcbldgcode");
            if (src == row.end()) {
                WriteLogLineQuietly(logFile,
                                    "GetBldgWts Failed to find Source BuildingType Column in record returned\r\n");
                continue;
            }
            auto wt = row.find("srcbldgwt");
            if (wt == row.end()) {
                WriteLogLineQuietly(
                    logFile, "GetBldgWts Failed to find Source BuildingTypeWeight Column in record returned\r\n");
                continue;
            }
            // Entries keep the order in which their codes first appear; codes are compared
            // exactly, including case.
            auto entry = std::find_if(weights.begin(), weights.end(),
                                      [&](const BldgWeightEntry& e) { return e.strBldgCode == bldg->second; });
            if (entry == weights.end()) {
                weights.push_back(BldgWeightEntry{{}, bldg->second});
                // push_back may move the elements, so the iterator has to be taken anew.
                entry = weights.end() - 1;
            }
            // A repeated pair of building and source replaces the earlier weight; nothing is
            // summed.
            entry->mapSrcBldgWts[src->second] = plat::Atof(wt->second);
        }
    } catch (const std::exception& e) {
        m_strMsg = plat::Format("GetBldgWts Failed to get records with  %s \r\n",
                                results_log::ExceptionText(e).c_str());
        LogAbove(logLevel, 1, logFile);
        return false;
    }
    return true;
}

// No flag at all and a flag of 0 both mean that the measure does not apply.
bool CWeightImpacts::CheckBldgTypeApplicability(const MeasureStruct* pMeasure, CString bldgType) {
    auto flag = MeasureBuildingTypeFlag(m_RunID, pMeasure, bldgType);
    return flag && *flag != 0;
}

bool CWeightImpacts::CheckHVACApplicability(const MeasureStruct* pMeasure, CString hvac, bool residential) {
    return MeasureHVACApplies(m_RunID, pMeasure, hvac, residential);
}

// Vintage numbers are list positions plus one: 1 to 8 are the standard vintages, 9 to 15 the
// mobile-home ones, whose names start with "M". A null measure never applies. Unknown names are
// logged at level 2, answers at level 4.
bool CWeightImpacts::CheckVintageCatApplicability(const MeasureStruct* pMeasure, CString vintage,
                                                  bool standardVintage) {
    const auto& vintages = m_RunID.m_cVintage.m_saValues;
    if (standardVintage) {
        int k = m_RunID.FindIndexNoCase(vintage, vintages, 0) + 1;
        // Keeps a name found beyond the eighth position from indexing the standard flags; a
        // position of -1 becomes 0 and fails here too.
        if (k >= 1 && k <= 8) {
            bool applies = pMeasure && pMeasure->aiApplicVintage[k] != 0;
            m_strMsg = plat::Format(
                "CWeightImpacts::CheckVintageCatApplicability StdVints called with vintstring = "
                "%s iVintCatIndex = %d bRetVal = %d \r\n",
                vintage.c_str(), k, applies ? 1 : 0);
            LogAbove(m_iLogLevel, 4, &m_errorLogFile);
            return applies;
        }
        m_strMsg = plat::Format(
            "CWeightImpacts::CheckVintageCatApplicability Failed For vintstring = %s iIndex = %d "
            "not found among vintage names\r\n",
            vintage.c_str(), k);
        LogAbove(m_iLogLevel, 2, &m_errorLogFile);
        return false;
    }
    int k = m_RunID.FindIndexNoCase("M" + vintage, vintages, 8) + 1;
    if (k >= 9 && k <= 15) {
        // The record's five mobile-home flags sit at numbers 1, 2, 3, 5 and 6.
        if (k >= 14) {
            m_strMsg = plat::Format(
                "CWeightImpacts::CheckVintageCatApplicability Overran iMobHmVintageApplic Array "
                "with  vintstring = %s iVintCatIndex = %d bRetVal = %d \r\n",
                vintage.c_str(), k, 0);
            LogAbove(m_iLogLevel, 1, &m_errorLogFile);
            return false;
        }
        // Slot 4 is skipped: numbers 9, 10, 11 map to 1, 2, 3, and 12, 13 map to 5, 6.
        int flagIndex = k <= 11 ? k - 8 : k - 7;
        bool applies = pMeasure && pMeasure->aiApplicMobHomVint[flagIndex] != 0;
        m_strMsg = plat::Format(
            "CWeightImpacts::CheckVintageCatApplicability MHVints called with vintstring = %s "
            "iVintCatIndex = %d bRetVal = %d \r\n",
            vintage.c_str(), k, applies ? 1 : 0);
        LogAbove(m_iLogLevel, 4, &m_errorLogFile);
        return applies;
    }
    m_strMsg = plat::Format(
        "CWeightImpacts::CheckVintageCatApplicability Failed For vintstring = %s iIndex = %d not "
        "found among vintage names\r\n",
        vintage.c_str(), k);
    LogAbove(m_iLogLevel, 2, &m_errorLogFile);
    return false;
}

// Case flags are indexed from 0, unlike the vintage flags. The size test covers a name list longer
// than the measure's flags: a case without a flag does not apply, and this is not logged.
bool CWeightImpacts::CheckCaseApplicability(const MeasureStruct* pMeasure, CString caseCode) {
    int position = m_RunID.FindIndexNoCase(caseCode, m_RunID.m_cCase.m_saValues, 0);
    if (position < 0) {
        m_strMsg = plat::Format("CheckCaseApplicability Failed For casestring = %s not found among case names\r\n",
                                caseCode.c_str());
        LogAbove(m_iLogLevel, 2, &m_errorLogFile);
        return false;
    }
    return pMeasure && position < static_cast<int>(pMeasure->aiApplicCase.size()) &&
           pMeasure->aiApplicCase[position] != 0;
}

bool CWeightImpacts::CheckAlwaysApplicable(const MeasureStruct*, CString) { return true; }

namespace {

// Position of the first "-v" and the text from the "-" that ends its field;
// false when id has no "-v".
bool FindVintageField(const std::string& id, size_t& position, std::string& rest) {
    position = id.find("-v");
    if (position == std::string::npos) return false;
    // Starting one past the "-" of "-v" finds the next field's dash instead of this one. For
    // "SFM-w01-v75-hAC" position is 7 and rest is "-hAC"; when the vintage comes last, rest is
    // empty.
    size_t end = id.find('-', position + 1);
    rest = end == std::string::npos ? std::string() : id.substr(end);
    return true;
}

}  // namespace

// With vintage "85", "SFM-w01-v75-hAC" becomes "SFM-w01-v85-hAC". An id without a vintage field
// gives an empty string.
CString CWeightImpacts::ConvertLShapeToWtdForm(CString id, CString vintage) {
    size_t p = 0;
    std::string rest;
    if (!FindVintageField(id, p, rest)) return {};
    return id.substr(0, p) + "-v" + vintage + rest;
}

// Replaces everything from "-w" up to the end of the vintage field, so with "85" and "12" the id
// "SFM-w01-v75-hAC" becomes "SFM-w12-v85-hAC". A field standing between the two would be dropped.
CString CWeightImpacts::ConvertLShapeToWtdForm(CString id, CString vintage, CString climate) {
    size_t p = 0;
    std::string rest;
    if (!FindVintageField(id, p, rest)) return {};
    // Without a "-w" before the vintage field only the vintage field changes.
    size_t r = id.find("-w");
    if (r == std::string::npos || r > p) return id.substr(0, p) + "-v" + vintage + rest;
    return id.substr(0, r) + "-w" + climate + "-v" + vintage + rest;
}

bool CWeightImpacts::HasFormatPlaceholder(CString text) {
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        // The size test comes first so that a percent sign at the very end is not followed past
        // the text. "t%s" gives true, "50% of" gives false.
        if (at + 1 < text.size() && text[at + 1] != '%' && text[at + 1] != ' ') return true;
    }
    return false;
}
