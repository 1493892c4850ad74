/*
 * Fills the unit1val and unit2val columns of an annual table with normalizing units, taking their
 * source from the technologies table. The walk goes through both units and, for each, through
 * pairs of an updated case, which selects the rows and the calculation-type column, and a label
 * case, which selects the type label and the constant. RunPair then issues the updates for
 * calculation types 1, 2 and 3. The page form runs the walk on the open connection, while the
 * NoGUI form reconnects the store first and closes it at the end. All of them share the weighter's
 * single store.
 */
#include "controller/composites/ImpactFieldWalk.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "log-ini/TimeStampedLog.h"

namespace db = DatabaseNames;
namespace labels = WeightingLabels;
namespace mv = MeasureVocabulary;

namespace {

// Takes the statement first and the exception text second; the distinct-name queries and the
// updates share it.
const char kFailedQuery[] =
    "GenNormalizingUnitValuesFromImpFld Failed to update energyunits for failed query =  %s with  %s \r\n";

// What a case is as the updated case (its calculation-type column suffix)
// and as the label case (label and constant suffixes, and for which updated
// cases it counts).
struct CaseSettings {
    // Completes the name of the calculation-type column, for example UnitCalcType1 followed by
    // this suffix.
    std::string columnSuffix;
    std::string labelSuffix;  // empty: never a label case
    std::string constantSuffix;
    // Needed where two cases share a label suffix but not their constants: C05 and C08 both use
    // SuffixCS, so without this flag rows of C05 would also be updated with the constant of C08.
    bool labelForItselfOnly = false;
};

// Returns false and leaves s untouched for a name outside the five cases. CB8 reads the same
// calculation-type column as C05 but has no label of its own, so it appears only as an updated
// case.
bool Settings(const std::string& caseName, CaseSettings& s) {
    if (caseName == mv::CaseCAv)
        s = {labels::SuffixCA, labels::SuffixCA, labels::SuffixCA, false};
    else if (caseName == mv::CaseC05)
        s = {labels::SuffixCD5, labels::SuffixCS, labels::SuffixCD5, true};
    else if (caseName == mv::CaseC08)
        s = {labels::SuffixCD8, labels::SuffixCS, labels::SuffixCD8, true};
    else if (caseName == mv::CaseCB8)
        s = {labels::SuffixCD5, "", "", false};
    else if (caseName == mv::CaseMAv)
        s = {labels::SuffixMA, labels::SuffixMA, labels::SuffixMA, false};
    else
        return false;
    return true;
}

// Recognizes the placeholders that stand for no field, in upper or lower case. An empty string is
// not one of them and is left to the column check.
bool IsNoName(const std::string& value) {
    return plat::EqualsNoCase(value, labels::NotAvailable) || plat::EqualsNoCase(value, labels::Null);
}

using impact_field_units::ProgressText;
using impact_field_units::WalkEnd;

// The walk of both units over the pairs of updated and label cases.
class ImpactFieldWalk {
public:
    // Dereferences m_pGlobal and m_store at once, so both must be set before a walk is made.
    ImpactFieldWalk(CWeightImpacts& w, CFile* log, const std::string& table, std::time_t start,
                    const impact_field_units::WalkOptions& options)
        : w_(w),
          log_(log),
          table_(table),
          start_(start),
          level_(options.logLevel),
          reportPairs_(options.reportPairs),
          stop_(options.stop),
          store_(*w.m_pGlobal->m_store) {}

    WalkEnd Run() {
        CStringArray cases;
        w_.m_RunID.GetAllValues(cases, w_.m_RunID.m_cCase);
        // Puts CB8 at index 3, or at the end of a shorter list: a, b, c, d becomes a, b, c, CB8,
        // d, and a, b becomes a, b, CB8. The min keeps the insert position inside the list.
        cases.insert(cases.begin() + std::min<size_t>(3, cases.size()), mv::CaseCB8);
        for (int unit = 1; unit <= 2; ++unit) {
            // Both case loops leave out the last entry, so a list of six walks indexes 0 to 4.
            // With three or fewer run cases that last entry is CB8 itself.
            for (size_t c = 0; c + 1 < cases.size(); ++c) {
                CaseSettings updated;
                if (!Settings(cases[c], updated))
                    LogAbove(level_, 1, log_,
                             plat::Format("GenNormalizingUnitValuesFromImpFld Failed to update energyunits, defining "
                                          "CalcTypeColName failed to recognize CaseName = %s \r\n",
                                          cases[c].c_str()));
                // The description selects the rows of the updated case, so the walk cannot go on
                // without it. Updates already made for earlier pairs are not undone here.
                const auto baseCase = w_.m_mapCaseToCustBaseDesc.find(cases[c]);
                if (baseCase == w_.m_mapCaseToCustBaseDesc.end()) {
                    LogAbove(level_, 1, log_,
                             plat::Format("GenNormalizingUnitValuesFromImpFld Failed to Find BaseCase String for "
                                          "impacts table for Case =  %s  \r\n",
                                          cases[c].c_str()));
                    return WalkEnd::NoBaseCase;
                }
                // Passes over cases that give no label for this updated case. With C05 as the
                // updated case, C08 is skipped because its label counts for itself only, and CB8
                // because its label suffix is empty.
                for (size_t d = 0; d + 1 < cases.size(); ++d) {
                    CaseSettings label;
                    if (!Settings(cases[d], label) || label.labelSuffix.empty() ||
                        (label.labelForItselfOnly && cases[d] != cases[c]))
                        continue;
                    // The type column comes from the updated case, the label and constant from the
                    // label case; false from RunPair means a stop request, not a failed statement.
                    if (!RunPair(unit, "UnitCalcType" + std::to_string(unit) + updated.columnSuffix, baseCase->second,
                                 label))
                        return WalkEnd::Stopped;
                }
            }
        }
        return WalkEnd::Complete;
    }

private:
    // Runs a statement; a failure is the failed-query line.
    void Execute(const std::string& statement) {
        // The exception ends here so that one failing update does not stop the others.
        // WalkEnd::Complete therefore says that the pairs were gone through, not that each
        // statement succeeded.
        try {
            store_.executeSQLStatement(statement);
        } catch (const std::exception& e) {
            LogAbove(level_, 1, log_,
                     plat::Format(kFailedQuery, statement.c_str(), results_log::ExceptionText(e).c_str()));
        }
    }

    // Without a callback the walk cannot be stopped. Otherwise it is asked around the first query
    // and after each type 1 and type 2 update, so a running statement is finished first. A request
    // made during the type 3 update is seen at the start of the next pair.
    bool Stopped() const { return stop_ && stop_(); }

    // A field name from technologies is used only when it is a column of the table.
    bool IsAnnualColumn(const std::string& name) { return w_.m_pGlobal->IsColumnOfTable(table_, name, log_, level_); }

    // False when stopped.
    bool RunPair(int unit, const std::string& typeColumn, const std::string& baseCase, const CaseSettings& label) {
        // The unit number is part of the column names: unit 2 reads impfld2A and impfld2B, takes
        // its constant from impcst2 plus the suffix, and writes unit2val.
        const std::string n = std::to_string(unit);
        const std::string unitColumn = "unit" + n + "val";
        const std::string fieldA = "impfld" + n + "A", fieldB = "impfld" + n + "B";
        const std::string constant = "impcst" + n + label.constantSuffix;
        // Builds the value looked for in the type column: type 2 gives Calc2- followed by the
        // label suffix.
        auto labelText = [&](int type) { return "Calc" + std::to_string(type) + "-" + label.labelSuffix; };
        auto& builder = w_.m_queryBuilder;

        // Type 1: (A * B) / C per distinct pair of field names.
        const std::string query1 = "SELECT DISTINCT " + fieldA + "," + fieldB + " FROM " + db::Technologies +
                                   " WHERE " + typeColumn + " = " + sqltext::Literal(labelText(1));
        std::vector<std::vector<std::string>> pairs;
        if (Stopped()) return false;
        try {
            store_.executeSQLStatement(query1, pairs);
        } catch (const std::exception& e) {
            LogAbove(level_, 1, log_,
                     plat::Format(kFailedQuery, query1.c_str(), results_log::ExceptionText(e).c_str()));
            // Gives up the whole pair, types 2 and 3 included, but returns true so that the walk
            // goes on with the next one.
            return true;
        }
        if (Stopped()) return false;
        for (const auto& row : pairs) {
            // Both names are needed below, so a row of another size is logged and passed over
            // before it is indexed.
            if (row.size() != 2) {
                WriteLogLineQuietly(log_, plat::Format("GenNormalizingUnitValuesFromImpFld returned incorrect size "
                                                       "vector for query =  %s with size =  %d \r\n",
                                                       query1.c_str(), static_cast<int>(row.size())));
                continue;
            }
            // The names become column names in the statement text, where a quoted literal cannot
            // be used. Both must therefore be known columns of the table; a pair with one unusable
            // name is dropped without a log line.
            if (IsNoName(row[0]) || IsNoName(row[1]) || !IsAnnualColumn(row[0]) || !IsAnnualColumn(row[1])) continue;
            Execute(builder.BuildScaledUpdateQuery(table_, typeColumn, labelText(1), unitColumn, baseCase, constant,
                                                   row[0], row[1], fieldA, fieldB));
            if (Stopped()) return false;
        }

        // Type 2: A / C per distinct field name.
        const std::string query2 = "SELECT DISTINCT " + fieldA + " FROM " + db::Technologies + " WHERE " + typeColumn +
                                   " = " + sqltext::Literal(labelText(2));
        std::vector<std::string> names;
        try {
            store_.executeSQLStatement(query2, names);
        } catch (const std::exception& e) {
            LogAbove(level_, 1, log_,
                     plat::Format(kFailedQuery, query2.c_str(), results_log::ExceptionText(e).c_str()));
            // Drops whatever the failed query may have left in the list. Unlike a failure of the
            // type 1 query, this one still lets type 3 run.
            names.clear();
        }
        for (std::string name : names) {
            if (!name.empty() && name.back() == ' ') name.pop_back();  // the store's column separator
            if (IsNoName(name) || !IsAnnualColumn(name)) continue;
            Execute(builder.BuildRatioUpdateQuery(table_, typeColumn, labelText(2), unitColumn, baseCase, constant,
                                                  name, fieldA));
            if (Stopped()) return false;
        }

        // Type 3: the constant itself.
        const std::string copy = builder.BuildCopyUpdateQuery(table_, typeColumn, labelText(3), unitColumn, baseCase,
                                                              constant);
        // Needs no field names, so it is a single statement without a query before it.
        Execute(copy);
        // Gives the time since the start of the whole walk, not of this pair, and is written only
        // at a log level above 4.
        if (reportPairs_) {
            const std::time_t now = w_.Now();
            LogAbove(level_, 4, log_,
                     plat::Format("GenNormalizingUnitValuesFromImpFld FinishingTime = %s  \r\n",
                                  (ProgressText(table_, weighting_run::ElapsedMinutes(now, start_)) +
                                   " Last CALCTYPE-3 query = " + copy + "\r\n")
                                      .c_str()));
            LogAbove(level_, 4, log_, copy + "\r\n");
        }
        return true;
    }

    CWeightImpacts& w_;
    CFile* log_;
    std::string table_;
    std::time_t start_;
    int level_;
    bool reportPairs_;
    std::function<bool()> stop_;
    DataStore& store_;
};

}  // namespace

namespace impact_field_units {

// The line end becomes part of the format string, so it must not contain a percent sign; the table
// name is joined outside the format and may. A time of 1.5 prints as 1.50, padded to eight
// characters, and the remaining time is always given as 0.
std::string ProgressText(const std::string& table, double minutes, const char* lineEnd) {
    const std::string end = lineEnd;
    return "Adding Normalizing Units To mysql database table = " + table +
           plat::Format((end + "Elapsed Time = %8.2f mins, " + end +
                         "Estimated Additional Time To Finish = %8.2f mins " + end)
                            .c_str(),
                        static_cast<double>(static_cast<float>(minutes)), 0.0);
}

// The weighter must have its CGlobal and store, and both must stay in place until the walk
// returns, because the walk keeps a reference to the store.
WalkEnd RunWalk(CWeightImpacts& weighter, CFile* log, const std::string& table, std::time_t start,
                const WalkOptions& options) {
    return ImpactFieldWalk(weighter, log, table, start, options).Run();
}

// Replaces the store's connection with a new one and selects the same database again. False means
// that opening or selecting failed and was logged; after a failed selection the new connection is
// left open.
bool ReconnectOnThisThread(CWeightImpacts& weighter, CFile* log, int logLevel) {
    DataStore& store = *weighter.m_pGlobal->m_store;
    if (store.isConnected()) store.CloseMySQLConnection();
    try {
        // Set while the connection is closed, because MySQL applies such options when it connects.
        // A failure is shown in a message box but does not stop the reconnect.
        store.SetBoolConnectionOption("opt_reconnect", true);
    } catch (const std::exception& e) {
        AfxMessageBox(std::string("General Exception Error in MySQLDataStore.SetBoolConnectionOption() : ") + e.what());
    }
    try {
        store.OpenMySQLConnection();
    } catch (const std::exception& e) {
        ::LogAbove(logLevel, 1, log,
                   plat::Format("GenNormalizingUnitValuesFromImpFldNoGUI Failed to re-connect to database from worker "
                                "thread FATAL ERROR with  %s \r\n",
                                results_log::ExceptionText(e).c_str()));
        return false;
    }
    try {
        // A new connection has no database chosen yet, and the statements of the walk name their
        // tables without one.
        store.SelectDBase(store.GetDBaseName());
    } catch (const std::exception& e) {
        ::LogAbove(logLevel, 1, log,
                   plat::Format("GenNormalizingUnitValuesFromImpFldNoGUI Failed to seplect database from worker thread "
                                "FATAL ERROR with  %s \r\n",
                                results_log::ExceptionText(e).c_str()));
        return false;
    }
    return true;
}

// Closes the connection of the shared store, so whoever uses that store next has to open it again.
// A failure is logged and returned as false.
bool CloseAfterWalk(CWeightImpacts& weighter, CFile* log, int logLevel) {
    try {
        weighter.m_pGlobal->m_store->CloseMySQLConnection();
    } catch (const std::exception& e) {
        ::LogAbove(logLevel, 1, log,
                   plat::Format("GenNormalizingUnitValuesFromImpFldNoGUI Failed to disconnect to database from worker "
                                "thread FATAL ERROR with  %s \r\n",
                                results_log::ExceptionText(e).c_str()));
        return false;
    }
    return true;
}

}  // namespace impact_field_units

// Runs the walk with the connection as it stands and leaves it open. The finishing text, the log
// line and the enabling of the page follow only when the walk was complete.
bool CWeightImpacts::GenNormalizingUnitValuesFromImpField(CFile* log, CStatusText*, CStatusText* progressText,
                                                          CProgressBar*, CParentWnd* page, bool, CString table) {
    const std::time_t start = Now();
    if (!m_pGlobal || !m_pGlobal->m_store) {
        ::LogAbove(
            m_iLogLevel, 1, log,
            "GenNormalizingUnitValuesFromImpField Failed to get m_pGlobal pointer to database, FATAL ERROR \r\n");
        return false;
    }
    // Shown before the walk with a time of 0, since the text is not renewed until the walk has
    // ended.
    std::string text = ProgressText(table, 0.0);
    if (progressText) progressText->SetWindowText(text);
    ::LogAbove(m_iLogLevel, 1, log,
               plat::Format("GenNormalizingUnitValuesFromImpFld Starting Time = %s  \r\n", text.c_str()));
    impact_field_units::WalkOptions options;
    options.logLevel = m_iLogLevel;
    if (impact_field_units::RunWalk(*this, log, table, start, options) != WalkEnd::Complete) return false;

    const std::time_t now = Now();
    text = ProgressText(table, weighting_run::ElapsedMinutes(now, start));
    if (progressText) progressText->SetWindowText(text);
    ::LogAbove(m_iLogLevel, 1, log,
               plat::Format("GenNormalizingUnitValuesFromImpFld FinishingTime = %s  \r\n", text.c_str()));
    if (page) page->EnableWindow(true);
    return true;
}

// Reconnects the store, logs the starting line and closes the store again. True means that these
// steps worked, not that unit values were written. After a failed reconnect it returns without the
// closing step.
bool CWeightImpacts::GenNormalizingUnitValuesFromImpFldNoGUI(CFile* log, CString table) {
    const std::time_t start = Now();
    if (!m_pGlobal || !m_pGlobal->m_store) {
        ::LogAbove(m_iLogLevel, 1, log,
                   "GenNormalizingUnitValuesFromImpFieldNoGUI Failed to get m_pGlobal pointer to database, FATAL ERROR "
                   "\r\n");
        return false;
    }
    if (!impact_field_units::ReconnectOnThisThread(*this, log, m_iLogLevel)) return false;
    ::LogAbove(m_iLogLevel, 1, log,
               plat::Format("GenNormalizingUnitValuesFromImpFld Starting Time = %s  \r\n",
                            ProgressText(table, 0.0).c_str()));
    // The member form leaves out the walk; the worker's copy runs it.
    constexpr bool kSkipWalk = true;
    if (!kSkipWalk) {
        impact_field_units::WalkOptions options;
        options.logLevel = m_iLogLevel;
        options.reportPairs = true;
        impact_field_units::RunWalk(*this, log, table, start, options);
    }
    return impact_field_units::CloseAfterWalk(*this, log, m_iLogLevel);
}
