/*
 * Fills the compact EnergyImpacts table from the two annual result tables. For each annual table
 * one statement creates the rows, and a later UPDATE fills their columns with values, or quotients
 * of values, chosen by the rows of a conversion table. The conversion runs all row replacements
 * before the updates, inside one transaction that is committed only if every step returned true.
 * The helpers log their failures and return false; the CWeightImpacts methods at the end pass
 * their own connection and log level on to them.
 */
#include "controller/composites/CompactMeasureFormat.h"

#include <map>
#include <vector>

#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "controller/results/SqlText.h"
#include "controller/results/StoreTransaction.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/StringUtil.h"

namespace compact_format {

namespace db = DatabaseNames;
using results_log::ExceptionText;

namespace {

// Both the annual tables and EnergyImpacts must have this column, since the UPDATE joins them with
// USING on it.
const std::string kImpactID = "ImpactID";
const std::string kTechID = "techid";
const std::string kTechIndexColumn = "id";

// A name of a conversion row that stands for "no column".
bool IsNoName(const std::string& name) { return name.empty() || name == WeightingLabels::Null; }

// A missing column reads as an empty string, which IsNoName then takes as no column.
std::string Value(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

// The SET list of the conversion rows; rows whose names fail the column
// checks are left out and clear ok.
std::string Assignments(CGlobal& global, CFile* log, int logLevel, const std::string& annualTable,
                        const std::vector<std::map<std::string, std::string>>& rows, bool& ok) {
    std::string set;
    int count = 0;
    for (const auto& row : rows) {
        const std::string annual = Value(row, db::Tresk2008ColName);
        // A row without an annual column is passed over as having nothing to copy. It does not
        // clear ok, unlike a row whose names fail the check below.
        if (IsNoName(annual)) continue;
        const std::string compact = Value(row, db::CmptFormatColName);
        const std::string divisor = Value(row, db::Tresk2008DivisorColName);
        // Names from table contents reach the statement only as columns of
        // their tables.
        if (!global.IsColumnOfTable(db::EnergyImpacts, compact, log, logLevel) ||
            !global.IsColumnOfTable(annualTable, annual, log, logLevel) ||
            (!IsNoName(divisor) && !global.IsColumnOfTable(annualTable, divisor, log, logLevel))) {
            LogAbove(
                logLevel, 1, log,
                plat::Format("UpdateEnergyImpactTableRows skipped conversion row %s = %s / %s of %s table for input "
                             "annual table =  %s \r\n",
                             compact.c_str(), annual.c_str(), divisor.c_str(), db::ConvertAnnualToEnergyImpacts.c_str(),
                             annualTable.c_str()));
            // The remaining rows are still processed, so one run logs every bad row. The cleared
            // flag makes the update return false, which keeps the whole conversion from being
            // committed.
            ok = false;
            continue;
        }
        // Source and divisor are always qualified with the annual table: a
        // name that is a column of both tables, such as unit1val, is
        // ambiguous in the joined UPDATE otherwise.
        std::string target = sqltext::Identifier(compact);
        const std::string annualPrefix = sqltext::Identifier(annualTable) + ".";
        const std::string source = annualPrefix + sqltext::Identifier(annual);
        // When both names are equal the target too exists in both joined tables, so it needs its
        // table in front.
        if (annual == compact) target = sqltext::Identifier(db::EnergyImpacts) + "." + target;
        // Counts only the rows taken, so a skipped first row leaves no leading comma.
        if (count != 0) set += ",";
        set += target + " = " + source;
        // A row with source a and divisor b ends in annual.a/annual.b; without a divisor it is a
        // plain copy of annual.a.
        if (!IsNoName(divisor)) set += "/" + annualPrefix + sqltext::Identifier(divisor);
        ++count;
    }
    return set;
}

}  // namespace

bool InsertEnergyImpactTableRows(CGlobal* global, CFile* log, int logLevel, const std::string& annualTable) {
    if (!global || !global->m_store) return false;
    // REPLACE drops an existing row with the same key and inserts a new one, so columns not named
    // here fall back to their defaults. The technology's id fills both description columns, and
    // the index comes from Technologies. The inner join creates no row for a result whose techid
    // is not found there.
    const std::string statement = "REPLACE INTO " + db::EnergyImpacts + " ( " + kImpactID + "," + db::MsrTechDesc +
                                  "," + db::MsrSubTechDesc + "," + db::MsrTechIndex + " )  ( SELECT " + kImpactID +
                                  "," + kTechID + "," + kTechID + "," + db::Technologies + "." + kTechIndexColumn +
                                  " FROM " + annualTable + " JOIN " + db::Technologies + " USING (" + kTechID + "))";
    try {
        std::string first;
        const int rows = global->m_store->executeSQLStatement(statement, &first);
        // Both 0 and 1 count as success. Any other number is logged and reaches the false at the
        // end, as an exception does.
        if (rows == 0 || rows == 1) return true;
        LogAbove(
            logLevel, 1, log,
            plat::Format("InsertEnergyImpactTableRows Failed to create EnergyImpacts rows for input table =  %s with "
                         "incorrect number records returned iNumRec = %d \r\n",
                         annualTable.c_str(), rows));
    } catch (const std::exception& e) {
        LogAbove(
            logLevel, 1, log,
            plat::Format("InsertEnergyImpactTableRows Failed to create EnergyImpacts rows for input table =  %s with  "
                         "%s \r\n",
                         annualTable.c_str(), ExceptionText(e).c_str()));
    }
    return false;
}

bool UpdateEnergyImpactTableRows(CGlobal* global, CFile* log, int logLevel, const std::string& annualTable) {
    if (!global || !global->m_store) return false;
    // Cleared by a failed read, by a skipped conversion row or by a failed update. Later steps may
    // still run, but the result stays false.
    bool ok = true;
    std::vector<std::map<std::string, std::string>> rows;
    try {
        const int count = global->m_store->executeSQLStatement("SELECT * FROM " + db::ConvertAnnualToEnergyImpacts,
                                                               rows);
        // Without conversion rows there is nothing to put after SET, so the update is not
        // attempted.
        if (count == 0) {
            LogAbove(logLevel, 1, log,
                     plat::Format("UpdateEnergyImpactTableRows Failed to get conversion values rows from %s table  for "
                                  "input annual table =  %s with incorrect number records returned iNumRec = %d \r\n",
                                  db::ConvertAnnualToEnergyImpacts.c_str(), annualTable.c_str(), count));
            return false;
        }
    } catch (const std::exception& e) {
        LogAbove(
            logLevel, 1, log,
            plat::Format("UpdateEnergyImpactTableRows Failed to get conversion values rows from %s table  for input "
                         "annual table =  %s with  %s \r\n",
                         db::ConvertAnnualToEnergyImpacts.c_str(), annualTable.c_str(), ExceptionText(e).c_str()));
        ok = false;
        rows.clear();
    }

    // Assignments receives ok by reference and may clear it while the statement is being built.
    const std::string statement = "UPDATE " + db::EnergyImpacts + " JOIN " + annualTable + " USING (" + kImpactID +
                                  ") SET " + Assignments(*global, log, logLevel, annualTable, rows, ok);
    try {
        std::string first;
        const int count = global->m_store->executeSQLStatement(statement, &first);
        // Only 0 is success here, unlike in the insert step, where 1 is accepted too.
        if (count != 0) {
            LogAbove(
                logLevel, 1, log,
                plat::Format("UpdateEnergyImpactTableRows Failed to update rows in  %s table  for input annual table "
                             "=  %s with incorrect number records returned iNumRec = %d \r\n",
                             db::EnergyImpacts.c_str(), annualTable.c_str(), count));
            return false;
        }
    } catch (const std::exception& e) {
        LogAbove(
            logLevel, 1, log,
            plat::Format("UpdateEnergyImpactTableRows Failed to update rows in  %s table  for input annual table =  "
                         "%s with  %s statement = %s \r\n",
                         db::EnergyImpacts.c_str(), annualTable.c_str(), ExceptionText(e).c_str(), statement.c_str()));
        LogAbove(logLevel, 1, log, statement + " \r\n");
        ok = false;
    }
    // Can be false although the UPDATE itself ran, namely when a conversion row was left out.
    return ok;
}

bool ConvertT08ToCompactMsrFormat(CGlobal* global, CFile* log, int logLevel) {
    // The order of the two tests matters: m_store may be read only once global is known to be set.
    if (!global || !global->m_store) {
        LogAbove(logLevel, 1, log,
                 "ConvertT08ToCompactMsrFormat called without a database connection, nothing done \r\n");
        return false;
    }
    try {
        // The row replacements reset the compact columns: they count only
        // together with the updates that fill them again.
        StoreTransaction transaction(global->m_store, true);
        bool ok = InsertEnergyImpactTableRows(global, log, logLevel, db::AnnualSim);
        // The call stands before && ok, so it runs even when an earlier step failed and the log
        // shows the failures of all four steps. Written the other way round, the first failure
        // would skip the rest.
        ok = InsertEnergyImpactTableRows(global, log, logLevel, db::AnnualWtd) && ok;
        ok = UpdateEnergyImpactTableRows(global, log, logLevel, db::AnnualSim) && ok;
        ok = UpdateEnergyImpactTableRows(global, log, logLevel, db::AnnualWtd) && ok;
        // One false among the four steps is enough to pass over the commit.
        if (ok) transaction.Commit();
        return ok;
    } catch (const std::exception& e) {
        // What the statements throw is caught inside the helpers. An exception arriving here comes
        // from outside those blocks, such as the start or the commit of the transaction.
        LogAbove(logLevel, 1, log,
                 plat::Format("ConvertT08ToCompactMsrFormat Failed to start or commit its changes with  %s \r\n",
                              ExceptionText(e).c_str()));
    }
    return false;
}

}  // namespace compact_format

// The status texts, the window and the flag have no names because they are not used.
bool CWeightImpacts::ConvertT08ToCompactMsrFormat(CFile* log, CStatusText*, CStatusText*, CStatusText*, CParentWnd*,
                                                  bool) {
    // The namespace is needed: inside the method the bare name would find the method itself. A
    // null m_pGlobal is handled there with a log entry and false.
    return compact_format::ConvertT08ToCompactMsrFormat(m_pGlobal, log, m_iLogLevel);
}

// Called on its own, this step opens no transaction; only the full conversion above puts one
// around it.
bool CWeightImpacts::InsertEnergyImpactTableRows(CFile* log, CString annualTable) {
    return compact_format::InsertEnergyImpactTableRows(m_pGlobal, log, m_iLogLevel, annualTable);
}

// Expects the EnergyImpacts rows to exist already, since the joined UPDATE adds none. Like the
// insert step it starts no transaction.
bool CWeightImpacts::UpdateEnergyImpactTableRows(CFile* log, CString annualTable) {
    return compact_format::UpdateEnergyImpactTableRows(m_pGlobal, log, m_iLogLevel, annualTable);
}
