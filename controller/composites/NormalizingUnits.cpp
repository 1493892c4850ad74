/*
 * Fills columns of an impacts table from the technologies table: the two unit values and the
 * base-case description. Both walks take their TechIDs from a TechIDWalk, go through the cases for
 * each TechID, build one UPDATE at a time and send it through RunUpdate, which logs a failure and
 * lets the walk go on. The unit arithmetic is done by the database: GenNormUnitUpdateQuery only
 * writes the formula as SQL text and returns an empty text where it refuses.
 * m_mapCaseToCustBaseDesc links a case name to the table's basecase text; a case missing from it
 * gets no update in either walk.
 */
#include <chrono>
#include <cmath>
#include <thread>

#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/StringUtil.h"
#include "log-ini/TimeStampedLog.h"

namespace db = DatabaseNames;
namespace labels = WeightingLabels;

namespace {

const char kTechIDColumn[] = "techid";
const char kBaseCaseColumn[] = "basecase";
constexpr float kSmallestConstant = 0.0001f;

// The unit's calculation-type column suffix of a case ("" for an unknown case).
std::string CalcTypeSuffix(const std::string& caseName) {
    namespace mv = MeasureVocabulary;
    const std::pair<const std::string&, const std::string&> table[] = {
        {mv::CaseC05, labels::SuffixCD5}, {mv::CaseC08, labels::SuffixCD8}, {mv::CaseCB8, labels::SuffixCD5},
        {mv::CaseMAv, labels::SuffixMA},  {mv::CaseCAv, labels::SuffixCA},
    };
    // Names match without regard to upper or lower case. An unlisted name falls through to the
    // empty suffix, on which the walk logs and skips the unit.
    for (const auto& [name, suffix] : table)
        if (plat::EqualsNoCase(caseName, name)) return suffix;
    return {};
}

// A calculation type that means "this unit does not apply to the case".
bool IsNoCalcType(const std::string& type) {
    // The walk drops these values without a log line, while a text that is neither one of these
    // nor a known code is logged there as invalid.
    return type.empty() || plat::EqualsNoCase(type, labels::NotAvailable) || plat::EqualsNoCase(type, labels::Null);
}

// The start of a walk over the TechIDs of technologies: the start time, the
// TechIDs in id order read once (count -1 when the read failed, 0 without a
// store), the window, and the first status text.
struct TechIDWalk {
    // The TechIDs are read in the body, after the window is built, and before the status text that
    // shows count. After a failed read that text shows -1.
    TechIDWalk(CWeightImpacts& weighter, CFile* log, CStatusText* status, CParentWnd* parent, bool showCancel)
        : weighter(weighter), start(Now()), window(parent, showCancel, weighter.m_iCancelPollPauseMs) {
        count = Read(log);
        if (status) status->SetWindowText(plat::Format("Total Number Of TechIDs = %d \n", count));
    }
    std::time_t Now() const { return weighter.Now(); }
    double Minutes() const { return weighting_run::ElapsedMinutes(Now(), start); }

    // Held by reference, so the weighter must outlive the walk. Both walks keep this struct as a
    // local variable of a weighter method.
    CWeightImpacts& weighter;
    // Members are initialized in declaration order, start before window, so the time for building
    // the window and reading the TechIDs counts as elapsed.
    std::time_t start;
    std::vector<std::string> ids;
    int count = 0;
    weighting_run::RunWindow window;

private:
    int Read(CFile* log) {
        // The 0 also protects the walks: their loop bodies use m_pGlobal and m_store without a
        // check and run only when count is above 0.
        CGlobal* global = weighter.m_pGlobal;
        if (!global || !global->m_store) return 0;
        try {
            std::vector<std::vector<std::string>> rows;
            global->m_store->executeSQLStatement("SELECT techid FROM " + db::Technologies + " ORDER BY id", rows);
            // An empty row still adds an entry, so ids stays as long as the result.
            for (const auto& row : rows) ids.push_back(row.empty() ? std::string() : row[0]);
            return static_cast<int>(ids.size());
        } catch (const std::exception& e) {
            LogAbove(weighter.m_iLogLevel, 1, log,
                     plat::Format("Failed to read the TechIDs of %s with  %s \r\n", db::Technologies.c_str(),
                                  results_log::ExceptionText(e).c_str()));
            // With -1 the loops over i < count make no pass, whatever ids holds by then.
            return -1;
        }
    }
};

// The elapsed-time text of the walks over TechIDs.
std::string ElapsedText(const std::string& title, double minutes, double toGo) {
    // The title is joined on outside the format string, so a percent sign in a table name is not
    // taken for a conversion.
    return title + plat::Format("\nElapsed Time = %8.2f mins, \nEstimated Additional Time To Finish = %8.2f mins \n",
                                static_cast<double>(static_cast<float>(minutes)),
                                static_cast<double>(static_cast<float>(toGo)));
}

// Runs an UPDATE; the store answers 0 (or 1) rows. A wrong count or a store
// failure is logged through the two lines.
void RunUpdate(DataStore& store, const std::string& statement, CFile* log, int level,
               const std::function<std::string(int)>& countLine,
               const std::function<std::string(const std::string&)>& exceptionLine) {
    // Only exceptions derived from std::exception end here. A CFileException pointer passes
    // through to the caller, and UpdateBaseCaseDescValuesFromTechID relies on that to end its
    // walk. The two callbacks are called only on trouble, so a good update builds no message text.
    try {
        std::string ignored;
        const int count = store.executeSQLStatement(statement, &ignored);
        if (count != 0 && count != 1) ::LogAbove(level, 1, log, countLine(count));
    } catch (const std::exception& e) {
        ::LogAbove(level, 1, log, exceptionLine(results_log::ExceptionText(e)));
    }
}

}  // namespace

// Returns the SQL text of one update without running it. The checks go from the case through the
// unit and the index to the field names; a failed one returns an empty text, which the caller must
// not send. calcTypeIndex packs two choices into 0 to 8: the formula and the suffix of the
// constant.
CString CWeightImpacts::GenNormUnitUpdateQuery(int calcTypeIndex, int energyUnit, CString techID, CString caseName,
                                               CFile* log, CString table, int logLevel) {
    const auto baseCase = m_mapCaseToCustBaseDesc.find(caseName);
    if (baseCase == m_mapCaseToCustBaseDesc.end()) {
        ::LogAbove(
            logLevel, 2, log,
            plat::Format("GenNormUnitUpdateQuery Failed to Find BaseCase String for impacts table for Case =  %s  "
                         "\r\n",
                         caseName.c_str()));
        return {};
    }
    if (energyUnit != 1 && energyUnit != 2) {
        ::LogAbove(logLevel, 2, log,
                   plat::Format("GenNormUnitUpdateQuery Called With Invalid iEnergyUnitsIndex, should be 1 or 2, for "
                                "techid = %s for Case =  %s  \r\n",
                                techID.c_str(), caseName.c_str()));
        return {};
    }
    // A negative index is what a failed code lookup gives. It is refused without a log line;
    // GenNormalizingUnitValuesFromTechID logs that case itself and does not call here.
    if (calcTypeIndex < 0) return {};
    if (calcTypeIndex > 8) {
        ::LogAbove(logLevel, 2, log,
                   plat::Format("GenNormUnitUpdateQuery called with invalid iCalcTypeIndex=  %d  \n", calcTypeIndex));
        return {};
    }

    // Calc1: (A * B) / C, Calc2: A / C, Calc3: C; the suffix picks the constant.
    const int kind = calcTypeIndex / 3 + 1;
    // Traced for index 4: 4 / 3 + 1 gives kind 2, and 4 % 3 gives 1, which takes the CD8 suffix
    // for CaseC08 and the CD5 suffix for another case. Index 8 gives kind 3 with the MA suffix.
    const int suffixIndex = calcTypeIndex % 3;
    const std::string unit = std::to_string(energyUnit);
    const std::string unitColumn = "unit" + unit + "val";
    const std::string suffix = suffixIndex == 0                                           ? labels::SuffixCA
                               : suffixIndex == 2                                         ? labels::SuffixMA
                               : plat::EqualsNoCase(caseName, MeasureVocabulary::CaseC08) ? labels::SuffixCD8
                                                                                          : labels::SuffixCD5;
    // Reads one column of the technologies row of techID. Without m_pGlobal it yields an empty
    // text instead of dereferencing null.
    auto read = [&](const std::string& column) {
        return m_pGlobal ? m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue(column, db::Technologies,
                                                                                 kTechIDColumn, techID, log, logLevel)
                         : std::string();
    };
    // Field names come from table contents: only columns of the table, quoted.
    auto field = [&](const std::string& column, std::string& quoted) {
        const std::string name = read(column);
        // The name is checked against the table being updated, because it ends up in that table's
        // SET expression. Quoting alone would not show that the column exists.
        if (!m_pGlobal || !m_pGlobal->IsColumnOfTable(table, name, log, logLevel)) {
            ::LogAbove(logLevel, 1, log,
                       plat::Format(
                           "GenNormUnitUpdateQuery skipped unit %d of techid = %s for Case =  %s: %s \"%s\" is "
                           "not a column of %s \r\n",
                           energyUnit, techID.c_str(), caseName.c_str(), column.c_str(), name.c_str(), table.c_str()));
            return false;
        }
        quoted = sqltext::Identifier(name);
        return true;
    };
    // A and B are looked up only where the formula uses them: kind 2 leaves out B and kind 3 both,
    // so an unfilled ImpFld column does not block a formula that has no use for it.
    std::string a, b;
    if (kind <= 2 && !field("ImpFld" + unit + "A", a)) return {};
    if (kind == 1 && !field("ImpFld" + unit + "B", b)) return {};
    const float constant = static_cast<float>(plat::Atof(read("ImpCst" + unit + suffix)));

    // The row is matched on the basecase text from the map, not on the case name. Both conditions
    // are needed: techid alone would also overwrite the values of the technology's other base
    // cases.
    const std::string where = " techid = " + sqltext::Literal(techID) + " AND " + kBaseCaseColumn + "=" +
                              sqltext::Literal(baseCase->second);
    const std::string head = "update " + table + " set " + unitColumn;
    // The magnitude is tested, so a negative constant such as -2 stays a divisor.
    if (std::fabs(static_cast<double>(constant)) <= static_cast<double>(kSmallestConstant))
        return head + " = 1.0 where" + where;
    // Constants up to the limit have already returned, so four decimals cannot print the divisor
    // as 0. A constant of 12.34567 goes into the statement as 12.3457, and the database divides by
    // that rounded value.
    const std::string printed = plat::Format("%8.4f", static_cast<double>(constant));
    // Each form leaves one bracket open, which the return line closes. Kind 1 with columns x and y
    // and constant 2 becomes ((x * y) / 2.0000 ), with the column names quoted.
    const std::string value = kind == 1   ? " = ((" + a + " * " + b + ") / " + printed
                              : kind == 2 ? " = ((" + a + ") / " + printed
                                          : " = (" + printed;
    return head + value + " ) WHERE" + where;
}

// Goes through TechID, case and unit in that order and sends one update for each combination with
// a usable calculation type. The result is that of GetAllValues, or false after a cancel; failed
// updates show only in the log.
bool CWeightImpacts::GenNormalizingUnitValuesFromTechID(CFile* log, CStatusText* status, CStatusText* elapsed,
                                                        CProgressBar*, CParentWnd* parent, bool showCancel,
                                                        CString table) {
    CStringArray cases;
    bool ok = m_RunID.GetAllValues(cases, m_RunID.m_cCase);
    TechIDWalk walk(*this, log, status, parent, showCancel);
    const int count = walk.count;
    const std::string title = "Adding Normalizing Units To mysql database table = " + table;
    // Kept outside the loop because the closing log line prints the last text. It still shows zero
    // times when no TechID after the first gets as far as the estimate.
    std::string elapsedText = ElapsedText(title, 0.0, 0.0);
    ::LogAbove(m_iLogLevel, 1, log,
               plat::Format("GenNormalizingUnitValuesFromTechID Starting Time = %s  \r\n", elapsedText.c_str()));

    for (int i = 0; i < count; ++i) {
        const std::string& techID = walk.ids[static_cast<size_t>(i)];
        // Saves the lookups and updates for a TechID without rows in table. The continue also
        // passes over the status texts and the cancel check at the end of the pass.
        if (m_pGlobal->GetFieldRowCountFromTableByKeyFieldAndKeyValue(table, kTechIDColumn, techID, log, m_iLogLevel) ==
            0)
            continue;
        // The last entry of cases is left out. Written as c + 1, the test gives 1 < 0 for an empty
        // list and no pass, where size() - 1 would wrap round to a huge unsigned number.
        for (size_t c = 0; c + 1 < cases.size(); ++c) {
            const std::string& caseName = cases[c];
            for (int unit = 1; unit <= 2; ++unit) {
                const std::string suffix = CalcTypeSuffix(caseName);
                if (suffix.empty()) {
                    ::LogAbove(
                        m_iLogLevel, 1, log,
                        plat::Format("GenNormalizingUnitValuesFromTechID Failed to update energyunits%d failed to "
                                     "recognize CaseName = %s \r\n",
                                     unit, caseName.c_str()));
                    continue;
                }
                // The type is stored per unit and suffix, so the two units of one case can use
                // different formulas.
                const std::string calcType = m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue(
                    "UnitCalcType" + std::to_string(unit) + suffix, db::Technologies, kTechIDColumn, techID, log,
                    m_iLogLevel);
                if (IsNoCalcType(calcType)) continue;
                // GenNormUnitUpdateQuery splits this position into formula and suffix, so the
                // order of m_saCalcCodes carries meaning: reordering the list would change the
                // formulas.
                const int index = m_TechID.FindIndex(calcType, m_saCalcCodes);
                if (index < 0) {
                    ::LogAbove(m_iLogLevel, 2, log,
                               unit == 1 ? plat::Format("GenNormalizingUnitValuesFromTechID called with invalid "
                                                        "sUnit1CalcType string %s for techid = %s \r\n",
                                                        calcType.c_str(), techID.c_str())
                                         : plat::Format("GenNormalizingUnitValuesFromTech called with invalid "
                                                        "sUnit2CalcType string = %s for techid = %s\r\n",
                                                        calcType.c_str(), techID.c_str()));
                    continue;
                }
                // A refused statement (logged by its builder) is not sent.
                const std::string statement = GenNormUnitUpdateQuery(index, unit, techID, caseName, log, table,
                                                                     m_iLogLevel);
                if (statement.empty()) continue;
                RunUpdate(
                    *m_pGlobal->m_store, statement, log, m_iLogLevel,
                    [&](int rows) {
                        return unit == 1 ? plat::Format(
                                               "GenNormalizingUnitValuesFromTechID Failed to update "
                                               "energyunits1 for TechID %s with incorrect number records "
                                               "returned iNumRec = %d \r\n",
                                               techID.c_str(), rows)
                                         : plat::Format(
                                               "GenNormalizingUnitValuesFromTechID Failed to update "
                                               "energyunits2 for sTechID = %s with incorrect number records "
                                               "returned iNumRec = %d \r\n",
                                               techID.c_str(), rows);
                    },
                    [&](const std::string& what) {
                        return plat::Format(unit == 1 ? "GenNormalizingUnitValuesFromTechID Failed to update "
                                                        "energyunits1 for TechID =  %s with  %s \r\n"
                                                      : "GenNormalizingUnitValuesFromTechID Failed to update "
                                                        "energyunits2 for sTechID =  %s with  %s \r\n",
                                            techID.c_str(), what.c_str());
                    });
            }
        }
        if (status)
            status->SetWindowText(
                plat::Format("Total Number Of TechIDs = %d \nTotal Number Of TechIDs Complete = "
                             "%d\nLast TechID = %s",
                             count, i + 1, techID.c_str()));
        const double minutes = walk.Minutes();
        // The time left is projected from the passes so far: with count = 10, i = 4 and 8 minutes
        // gone it is (10 - 4) * 8 / 4 = 12 minutes. The first pass is left out because i is the
        // divisor.
        if (i > 0) {
            elapsedText = ElapsedText(title, minutes, (count - i) * minutes / i);
            if (elapsed) elapsed->SetWindowText(elapsedText);
        }
        // A cancel returns before the closing log line. Updates already sent are not taken back
        // here.
        if (walk.window.Cancelled()) return false;
    }
    ::LogAbove(m_iLogLevel, 1, log,
               plat::Format("GenNormalizingUnitValuesFromTechID Ending Time = %s  \r\n", elapsedText.c_str()));
    return ok;
}

// Copies a description from technologies into the matching rows of table, one update per TechID
// and case. It works on the list from GetSelectedValues, and m_mapCaseToCustBaseDescKey names the
// source column for each case.
bool CWeightImpacts::UpdateBaseCaseDescValuesFromTechID(CFile* log, CStatusText* status, CStatusText* elapsed,
                                                        CProgressBar*, CParentWnd* parent, bool showCancel, bool,
                                                        CString table) {
    CStringArray cases;
    bool ok = m_RunID.GetSelectedValues(cases, m_RunID.m_cCase);
    TechIDWalk walk(*this, log, status, parent, showCancel);
    const int count = walk.count;
    // Without m_pGlobal the count is 0 and the loop would not run anyway; the check makes the call
    // return false instead of ok.
    if (!m_pGlobal) {
        ::LogAbove(m_iLogLevel, 1, log,
                   "UpdateBaseCaseDescValuesFromTechID Failed due to no pointer m_pGlobal to mysql database \n");
        return false;
    }
    try {
        for (int i = 0; i < count; ++i) {
            const std::string& techID = walk.ids[static_cast<size_t>(i)];
            for (size_t c = 0; c + 1 < cases.size(); ++c) {
                const std::string& caseName = cases[c];
                const auto baseCase = m_mapCaseToCustBaseDesc.find(caseName);
                // This lookup only logs. The skip waits until the column has been looked up too,
                // so a case missing from both maps gets both log lines.
                if (baseCase == m_mapCaseToCustBaseDesc.end())
                    ::LogAbove(m_iLogLevel, 2, log,
                               plat::Format("UpdateBaseCaseDescValuesFromTechID Failed to Find BaseCase String for "
                                            "impacts table for Case =  %s  \r\n",
                                            caseName.c_str()));
                const auto column = m_mapCaseToCustBaseDescKey.find(caseName);
                if (column == m_mapCaseToCustBaseDescKey.end()) {
                    ::LogAbove(m_iLogLevel, 2, log,
                               plat::Format("UpdateBaseCaseDescValuesFromTechID Failed to Find sBaseTechDescColName "
                                            "String for impacts table for Case =  %s  \r\n",
                                            caseName.c_str()));
                    continue;
                }
                if (baseCase == m_mapCaseToCustBaseDesc.end()) continue;
                const std::string description =
                    m_pGlobal->GetFieldValFromTableByFieldNameAndKeyValue(column->second, db::Technologies,
                                                                          kTechIDColumn, techID, log, m_iLogLevel);
                // Leaves the present description in the table when the technology has none to
                // offer, instead of overwriting it.
                if (description.empty() || description == labels::NotAvailable) continue;
                const std::string statement = "UPDATE " + table + " SET " + labels::BaseTechDesc + " = " +
                                              sqltext::Literal(description) + " WHERE " + kTechIDColumn + " = " +
                                              sqltext::Literal(techID) + " AND " + kBaseCaseColumn + " = " +
                                              sqltext::Literal(baseCase->second);
                // The sleep blocks the calling thread before each update, so it also delays the
                // cancel check that follows the TechID's last case.
                if (m_iUpdatePauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_iUpdatePauseMs));
                RunUpdate(
                    *m_pGlobal->m_store, statement, log, m_iLogLevel,
                    [&](int rows) {
                        return plat::Format(
                            "UpdateBaseCaseDescValuesFromTechID Failed to update BaseTechDesc for "
                            "techID %s with incorrect number records returned iNumRec = %d \n",
                            techID.c_str(), rows);
                    },
                    [&](const std::string& what) {
                        return plat::Format(
                            "UpdateBaseCaseDescValuesFromTechID Failed to update BaseTechDesc for "
                            "techID =  %s with  %s \n",
                            techID.c_str(), what.c_str());
                    });
            }
            if (status)
                status->SetWindowText(
                    plat::Format("Total Number Of TechIDs = %d \nTotal Number Of TechIDs Complete = "
                                 "%d\n",
                                 count, i + 1));
            if (i > 0 && elapsed) {
                const double minutes = walk.Minutes();
                elapsed->SetWindowText(
                    ElapsedText("Updating BaseCaseDesc In mysql database", minutes, (count - i) * minutes / i));
            }
            // The dialog is shown: a Cancel is honoured after each TechID.
            if (walk.window.Cancelled()) return false;
        }
    } catch (CFileException* e) {
        // A log that cannot be written ends the walk; what was done stays.
        e->Delete();
    }
    // Also reached after a log failure, so ok tells how GetSelectedValues went, not that the walk
    // got through all TechIDs.
    return ok;
}
