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

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The reads of one check and the lines that say which of them went wrong.
class StampReads {
public:
    StampReads(DataStore& store, const std::string& wtdImpactID, const InputQuery& q, CFile* log, int logLevel)
        : store_(store), id_(wtdImpactID), q_(q), log_(log), level_(logLevel) {
        // The count and the newest stamp from annual_sim itself: the view
        // "impacts" holds the same rows but costs a materialization per
        // statement.
        const std::string newest = q.exclude.empty() ? "max(time_stamp)"
                                                     : "max(case when " + q.exclude + " then time_stamp end)";
        inputs_ = "count(*), " + newest;
        from_ = " from annual_sim where " + q.where;
        weighted_ = " from annual_wtd where ImpactID = " + sqltext::Literal(wtdImpactID);
    }

    // The two reads one after the other, each with its own line. Two plain
    // statements cost the embedded server less than one with the weighted
    // record's reads as subqueries (a subquery is optimized on its own).
    bool Read() {
        std::string inputStamp;
        try {
            Rows result;
            int rows = store_.executeSQLStatement("select " + inputs_ + from_, result);
            if (!InputsComplete(rows, result, 2)) return true;
            inputStamp = result.front()[1];
        } catch (const std::exception& e) {
            return ReadFailed("check input impactIDs existence and timestamp", e);
        }
        std::string wtdStamp;
        try {
            int rows = store_.executeSQLStatement("select time_stamp" + weighted_, &wtdStamp);
            if (rows != 1) return WeightedMissing(rows);
        } catch (const std::exception& e) {
            return ReadFailed("get Timestamp for Wtd ImpactID", e);
        }
        return IsTimeStampNotOlder(inputStamp, wtdStamp);
    }

private:
    // False, with its line, unless the inputs' one row holds as many inputs
    // as the check requires.
    bool InputsComplete(int rows, const Rows& result, size_t columns) {
        if (rows != 1 || result.front().size() != columns) {
            Line(
                plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to count ImpactIDs for ImpactID %s with "
                             "incorrect number records returned iNumRec = %d \n",
                             id_.c_str(), rows));
            return false;
        }
        int found = plat::Atoi(result.front()[0]);
        if (q_.moreThan ? found <= q_.required : found != q_.required) {
            Line(plat::Format(q_.missingLine, id_.c_str(), found, q_.required));
            return false;
        }
        return true;
    }

    bool ReadFailed(const char* what, const std::exception& e) {
        Line(plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to %s =  %s with  %s%s", what, id_.c_str(),
                          ExceptionDetail(e).c_str(), q_.lineEnd));
        return true;
    }

    bool WeightedMissing(int rows) {
        Line(
            plat::Format("CheckVintExistenceAndTimeStampForCZ Failed to get Timestamp for Wtd ImpactID %s "
                         "with incorrect number records returned iNumRec = %d%s",
                         id_.c_str(), rows, q_.lineEnd));
        return true;
    }

    void Line(const std::string& text) { ::LogAbove(level_, 1, log_, text); }

    DataStore& store_;
    const std::string& id_;
    const InputQuery& q_;
    CFile* log_;
    int level_;
    std::string inputs_, from_, weighted_;
};

}  // namespace

// The shared steps of the three checks: count the inputs, take their newest
// stamp and that of the weighted record; true unless the weighted record is
// at least a minute newer than every input.
bool CheckInputsAndStamps(DataStore& store, const std::string& wtdImpactID, const InputQuery& q, CFile* log,
                          int logLevel) {
    return StampReads(store, wtdImpactID, q, log, logLevel).Read();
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
