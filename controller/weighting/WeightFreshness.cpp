#include <exception>
#include <set>

#include "controller/identifiers/TimeStamps.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/StringUtil.h"

// The inputs of a weighted ImpactID are found by their exact IDs (or, in the
// climate-zone form, by a LIKE pattern whose fixed parts are escaped), so that
// the rows of another measure whose code merely begins the same never count.

namespace {

// How one freshness check finds its inputs.
struct InputQuery {
    std::string where;      // the condition on ImpactID that selects the inputs
    std::string exclude;    // the rows the newest stamp also leaves out, when any
    int required = 0;       // how many inputs must exist
    bool moreThan = false;  // the count must exceed required (climate-zone form)
    const char* lineEnd = " \n";
    const char* missingLine = nullptr;  // printf form with the ID, found and required
};

std::string ExceptionDetail(const std::exception& e) { return std::string("exception: ") + e.what() + "\n"; }

// "ImpactID IN ('a','b',...)" of the distinct IDs, in first-seen order.
std::string InList(const std::vector<std::string>& ids, int& distinctCount) {
    std::set<std::string> seen;
    std::string list;
    for (const auto& id : ids) {
        if (!seen.insert(id).second) continue;
        if (!list.empty()) list += ",";
        list += sqltext::Literal(id);
    }
    distinctCount = static_cast<int>(seen.size());
    return "ImpactID IN (" + list + ")";
}

// The text of a LIKE pattern that matches value literally.
std::string LikeContent(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Splits id at the first occurrence of field: before and after it. False when
// id does not hold the field.
bool SplitAt(const std::string& id, const std::string& field, std::string& before, std::string& after) {
    size_t at = id.find(field);
    if (at == std::string::npos) return false;
    before = id.substr(0, at);
    after = id.substr(at + field.size());
    return true;
}

}  // namespace

namespace weighting_detail {

// The shared steps of the three checks: count the inputs, take their newest
// stamp and that of the weighted record; true unless the weighted record is
// at least a minute newer than every input.
bool CheckInputsAndStamps(DataStore& store, const std::string& wtdImpactID, const InputQuery& q, CFile* log,
                          int logLevel) {
    auto logLine = [&](const std::string& text) { ::LogAbove(logLevel, 1, log, text); };
    std::string inputStamp;
    try {
        // The count and the newest stamp in one statement, from annual_sim
        // itself: the view "impacts" holds the same rows but costs a
        // materialization per statement.
        const std::string newest = q.exclude.empty() ? "max(time_stamp)"
                                                     : "max(case when " + q.exclude + " then time_stamp end)";
        std::vector<std::vector<std::string>> result;
        int rows = store.executeSQLStatement("select count(*), " + newest + " from annual_sim where " + q.where,
                                             result);
        if (rows != 1 || result.front().size() != 2) {
            logLine(
                plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to count ImpactIDs for ImpactID %s with "
                             "incorrect number records returned iNumRec = %d \n",
                             wtdImpactID.c_str(), rows));
            return true;
        }
        int found = plat::Atoi(result.front()[0]);
        if (q.moreThan ? found <= q.required : found != q.required) {
            logLine(plat::Format(q.missingLine, wtdImpactID.c_str(), found, q.required));
            return true;
        }
        inputStamp = result.front()[1];
    } catch (const std::exception& e) {
        logLine(
            plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to check input impactIDs existence and "
                         "timestamp =  %s with  %s%s",
                         wtdImpactID.c_str(), ExceptionDetail(e).c_str(), q.lineEnd));
        return true;
    }
    std::string wtdStamp;
    try {
        int rows = store.executeSQLStatement("select time_stamp from annual_wtd where ImpactID = " +
                                                 sqltext::Literal(wtdImpactID),
                                             &wtdStamp);
        if (rows != 1) {
            logLine(
                plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to get Timestamp for Wtd ImpactID %s "
                             "with incorrect number records returned iNumRec = %d%s",
                             wtdImpactID.c_str(), rows, q.lineEnd));
            return true;
        }
    } catch (const std::exception& e) {
        logLine(
            plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to get Timestamp for Wtd ImpactID =  %s with "
                         " %s%s",
                         wtdImpactID.c_str(), ExceptionDetail(e).c_str(), q.lineEnd));
        return true;
    }
    return IsTimeStampNotOlder(inputStamp, wtdStamp);
}

}  // namespace weighting_detail

bool CWeightImpacts::CheckVintExistenceAndTimeStampForCZwMode(CString wtdImpactID, const CStringArray& vintages,
                                                              CFile* logFile, int logLevel, int vintageMode) {
    if (vintageMode < 0 || vintageMode >= kVintageModeCount) {
        m_strMsg = plat::Format("CheckVintExistenceAndTimeStampForCZwMode called with invalid  enumVintageMode = %d \n",
                                vintageMode);
        LogAbove(m_iLogLevel, 1, logFile);
        return false;
    }
    std::string before, after;
    if (!SplitAt(wtdImpactID, "v" + m_saCZWtdImpactVintageField[vintageMode], before, after)) return true;
    if (!m_pGlobal || !m_pGlobal->m_store) return true;
    std::vector<std::string> inputs;
    for (const auto& v : vintages) inputs.push_back(before + "v" + v + after);
    InputQuery q;
    q.where = InList(inputs, q.required);
    q.missingLine =
        "CheckVintExistenceAndTimeStampForCZ Found missing inputImpactIDs for ImpactID %s with "
        "iNumVintRecordsFound = %d  iNumVintsReqd = %d \n";
    return weighting_detail::CheckInputsAndStamps(*m_pGlobal->m_store, wtdImpactID, q, logFile, logLevel);
}

bool CWeightImpacts::CheckVintExistenceAndTimeStampForIOUwMode(CString wtdImpactID, const CStringArray& vintages,
                                                               const CStringArray& climateZones, CString territory,
                                                               CFile* logFile, int logLevel) {
    std::string before, rest, ignored, after;
    if (!SplitAt(wtdImpactID, "w" + territory, before, rest) || !SplitAt(rest, "vEx", ignored, after)) return true;
    if (!m_pGlobal || !m_pGlobal->m_store) return true;
    std::vector<std::string> inputs;
    for (const auto& zone : climateZones)
        for (const auto& v : vintages) inputs.push_back(before + "w" + zone + "-v" + v + after);
    InputQuery q;
    q.where = InList(inputs, q.required);
    q.missingLine =
        "CheckVintExistenceAndTimeStampForCZ Found missing inputImpactIDs for ImpactID %s with "
        "iNumVintRecordsFound = %d  iNumVintsReqd = %d \n";
    return weighting_detail::CheckInputsAndStamps(*m_pGlobal->m_store, wtdImpactID, q, logFile, logLevel);
}

bool CWeightImpacts::CheckVintExistenceAndTimeStampForCZ(CString wtdImpactID, CFile* logFile, int requiredCount,
                                                         int logLevel) {
    std::string before, after;
    if (!SplitAt(wtdImpactID, "vEx", before, after)) return true;
    if (!m_pGlobal || !m_pGlobal->m_store) return true;
    InputQuery q;
    const std::string pattern = LikeContent(before) + "%" + LikeContent(after);
    // The pattern also matches the weighted ID itself: the count must exceed
    // the inputs, and the newest stamp leaves it out.
    q.where = "ImpactID like " + sqltext::Literal(pattern);
    q.exclude = "ImpactID != " + sqltext::Literal(wtdImpactID);
    q.required = requiredCount;
    q.moreThan = true;
    q.lineEnd = " \r\n";
    // The line names no value for the required number.
    q.missingLine =
        "CheckVintExistenceAndTimeStampForCZ Found missing inputImpactIDs for ImpactID %s with "
        "iNumVintRecordsFound = %d  iNumVintsReqd \r\n";
    return weighting_detail::CheckInputsAndStamps(*m_pGlobal->m_store, wtdImpactID, q, logFile, logLevel);
}
