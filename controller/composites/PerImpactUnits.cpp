/*
 * Computes the two unit values of annual_sim rows one at a time: the operands are read from the
 * row, the formula is worked out here in float, and the result is written back under the row's
 * ImpactID. GenNormalizingUnitValues covers the whole table and reads the technologies once into a
 * UnitSources shared by its rows; CalcAndLoadNormalizingUnits does a single value and reads its
 * sources anew on each call. Both end in StoreUnitValue, which needs an index from 0 to 5 and an
 * existing store, so the callers check these first.
 */
#include <map>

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

const char kImpactIDColumn[] = "ImpactID";
const char kTechIDColumn[] = "techid";
// Constants up to this value, zero and negative ones included, are not divided by; the unit value
// becomes 1 instead.
constexpr double kSmallestDivisor = 0.0001;

// What the pass needs of one annual_sim row: impactID addresses it, techID finds its technology,
// and baseCase picks the calculation-type column and the constant.
struct AnnualKey {
    std::string impactID, techID, baseCase;
};

// What one pass reads once: the columns of annual_sim (the only names that
// field texts of technologies may take) and the technologies rows by TechID.
struct UnitSources {
    // While this is empty, IsAnnualColumn accepts no name and StoreUnitValue writes nothing.
    std::vector<std::string> annualColumns;
    std::map<std::string, FieldMap> technologies;

    bool IsAnnualColumn(const std::string& name) const {
        for (const auto& column : annualColumns)
            if (plat::EqualsNoCase(column, name)) return true;
        return false;
    }
    // The pointer refers into the map, so it is good only as long as this object lives. Null is an
    // expected answer, which Value turns into empty texts.
    const FieldMap* Technology(const std::string& techID) const {
        const auto it = technologies.find(techID);
        return it == technologies.end() ? nullptr : &it->second;
    }
};

// A missing row and a missing column both give an empty text. In StoreUnitValue an empty field
// name then fails the column check, and the unit is skipped.
std::string Value(const FieldMap* row, const std::string& column) {
    if (!row) return {};
    const auto it = row->find(column);
    return it == row->end() ? std::string() : it->second;
}

// Reads the sources; the technologies rows of techID only when it is given.
UnitSources ReadSources(CGlobal& global, CFile* log, int level, const std::string* techID) {
    UnitSources sources;
    global.GetFieldNames(db::AnnualSim, sources.annualColumns, log, level);
    std::vector<FieldMap> rows;
    // A failed read is logged but does not stop the caller; a TechID without a row is then handled
    // like an unknown one.
    try {
        global.m_store->executeSQLStatement("SELECT * FROM " + db::Technologies +
                                                (techID ? " WHERE techid = " + sqltext::Literal(*techID) : ""),
                                            rows);
    } catch (const std::exception& e) {
        LogAbove(level, 1, log,
                 plat::Format("CalcAndLoadNormalizingUnits Failed to read %s with  %s \r\n", db::Technologies.c_str(),
                              results_log::ExceptionText(e).c_str()));
    }
    // std::move is only a cast here, so the key is read from row before the assignment takes its
    // contents. When two rows share a techid, the later one replaces the earlier.
    for (auto& row : rows) sources.technologies[row[kTechIDColumn]] = std::move(row);
    return sources;
}

// Computes and stores one unit value of one row (calcTypeIndex 0 to 5).
bool StoreUnitValue(CGlobal& global, const UnitSources& sources, int calcTypeIndex, const std::string& impactID,
                    const std::string& techID, int energyUnit, const std::string& baseCase, CFile* log, int level) {
    // The unit chooses the fields, the constant and the column; the type the
    // formula ("Calc1": A * B / C, "Calc2": A / C) and the constant's suffix.
    const std::string unit = std::to_string(energyUnit);
    // Index 0 to 2 is Calc1 and 3 to 5 is Calc2, with the same order of suffixes in both. Index 4
    // gives 1, so Code2008 takes the CD8 constant and another base case the CD5 one.
    const int suffixIndex = calcTypeIndex % 3;
    const std::string suffix = suffixIndex == 0               ? labels::SuffixCA
                               : suffixIndex == 2             ? labels::SuffixMA
                               : baseCase == labels::Code2008 ? labels::SuffixCD8
                                                              : labels::SuffixCD5;
    const FieldMap* technology = sources.Technology(techID);
    std::vector<std::string> names = {Value(technology, "ImpFld" + unit + "A")};
    // For Calc2 only A is asked for, so an unusable B field does not stop it.
    if (calcTypeIndex <= 2) names.push_back(Value(technology, "ImpFld" + unit + "B"));
    // A field name from technologies is read only as a column of annual_sim.
    std::string select;
    for (const auto& name : names) {
        if (!sources.IsAnnualColumn(name)) {
            LogAbove(level, 1, log,
                     plat::Format("CalcAndLoadNormalizingUnits: \"%s\" of techid = %s is not a column of %s, unit %d "
                                  "of impactID = %s skipped \r\n",
                                  name.c_str(), techID.c_str(), db::AnnualSim.c_str(), energyUnit, impactID.c_str()));
            return false;
        }
        select += (select.empty() ? "" : ", ") + sqltext::Identifier(name);
    }
    // Values come back by position, A and then B, so the formula still gets two numbers when both
    // fields name the same column.
    std::vector<std::vector<std::string>> values;
    try {
        global.m_store->executeSQLStatement("SELECT " + select + " FROM " + db::AnnualSim + " WHERE " +
                                                kImpactIDColumn + " = " + sqltext::Literal(impactID),
                                            values);
    } catch (const std::exception& e) {
        LogAbove(level, 1, log,
                 plat::Format("CalcAndLoadNormalizingUnits Failed to read the fields of impactID = %s with  %s \r\n",
                              impactID.c_str(), results_log::ExceptionText(e).c_str()));
        return false;
    }
    // A missing row or value counts as 0.
    std::vector<std::string> row = values.empty() ? std::vector<std::string>() : values.front();
    // Makes row[0] and row[1] exist for the reads below: Calc2 selects a single column, and an
    // unknown impactID returns no row.
    row.resize(2);
    const float a = static_cast<float>(plat::Atof(row[0]));
    const float b = calcTypeIndex <= 2 ? static_cast<float>(plat::Atof(row[1])) : 1.0f;
    const float c = static_cast<float>(plat::Atof(Value(technology, "ImpCst" + unit + suffix)));
    // With b at 1 for Calc2, one expression serves both formulas. For a = 3, b = 4 and c = 2,
    // Calc1 gives 6 and Calc2 gives 1.5.
    const float value = static_cast<double>(c) <= kSmallestDivisor ? 1.0f : a * b / c;

    // The condition form of the store raises when the write fails.
    FieldMap fields = {{"unit" + unit + "val", plat::Format("%10.6f", static_cast<double>(value))}};
    // The ImpactID is the whole condition, the same one the operands were read by, so the value
    // goes back to the row it was computed from.
    FieldMap conditions = {{kImpactIDColumn, impactID}};
    try {
        global.m_store->modifySingleRecord(fields, conditions, db::AnnualSim);
        return true;
    } catch (const std::exception& e) {
        LogAbove(level, 1, log,
                 plat::Format("CWeightImpacts::CalcAndLoadNormalizingUnits Failed   with exception =  %s for "
                              "impactID = %s \n",
                              results_log::ExceptionText(e).c_str(), impactID.c_str()));
        return false;
    }
}

}  // namespace

// Computes and stores one value and returns true only when it was written. A negative index or a
// missing store gives false without a log line; an index above 5 or a unit other than 1 and 2 is
// logged.
bool CWeightImpacts::CalcAndLoadNormalizingUnits(int calcTypeIndex, CString impactID, CString techID, CFile* log,
                                                 int logLevel, int energyUnit, CString baseCase) {
    if (calcTypeIndex < 0 || !m_pGlobal || !m_pGlobal->m_store) return false;
    if (calcTypeIndex > 5 || (energyUnit != 1 && energyUnit != 2)) {
        ::LogAbove(logLevel, 2, log,
                   plat::Format("CalcAndLoadNormalizingUnits called with invalid iCalcTypeIndex=  %d  \n",
                                calcTypeIndex));
        return false;
    }
    // Only the technologies row of techID is read, but that read and the one for the column names
    // are repeated on each call, so GenNormalizingUnitValues suits many rows better.
    return StoreUnitValue(*m_pGlobal, ReadSources(*m_pGlobal, log, logLevel, &techID), calcTypeIndex, impactID, techID,
                          energyUnit, baseCase, log, logLevel);
}

// Reads the row keys, then the sources, then stores up to two values per row. False means that the
// missing-inputs file could not be created or that the user cancelled; values that failed show in
// the log and are not counted in m_nLoadedOK.
bool CWeightImpacts::GenNormalizingUnitValues(CFile* log, CStatusText* status, CStatusText* elapsed, CProgressBar*,
                                              CParentWnd* parent, bool showCancel, bool) {
    m_nLoadedOK = 0;
    const std::time_t start = Now();
    weighting_run::MissingInputsFile missing;
    if (!missing.CreateLogged(m_strMissingInputIDsFile, log, m_iLogLevel)) return false;

    // The rows' keys in ImpactID order, read once.
    std::vector<AnnualKey> rows;
    // Stays 0 without a store and becomes -1 when the read fails. In both cases the loop makes no
    // pass and the method still returns true.
    int count = 0;
    if (m_pGlobal && m_pGlobal->m_store) {
        try {
            std::vector<std::vector<std::string>> read;
            m_pGlobal->m_store->executeSQLStatement("SELECT ImpactID, techid, basecase FROM " + db::AnnualSim +
                                                        " ORDER BY ImpactID",
                                                    read);
            for (auto& row : read) {
                // Pads a short row with empty texts so that the three reads below stay in range.
                row.resize(3);
                rows.push_back({row[0], row[1], row[2]});
            }
            count = static_cast<int>(rows.size());
        } catch (const std::exception& e) {
            ::LogAbove(m_iLogLevel, 1, log,
                       plat::Format("GenNormalizingUnitValues Failed to read the ImpactIDs of %s with  %s \r\n",
                                    db::AnnualSim.c_str(), results_log::ExceptionText(e).c_str()));
            count = -1;
        }
    }
    // A count above 0 also proves that m_pGlobal and its store exist, which the dereferences here
    // and in the loop depend on.
    const UnitSources sources = count > 0 ? ReadSources(*m_pGlobal, log, m_iLogLevel, nullptr) : UnitSources();
    weighting_run::RunWindow window(parent, showCancel, m_iCancelPollPauseMs);
    if (status) status->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", count));

    for (int i = 0; i < count; ++i) {
        const AnnualKey& row = rows[static_cast<size_t>(i)];
        for (int unit = 1; unit <= 2; ++unit) {
            const auto& typeColumns = unit == 1 ? m_mapUnit1CalcType : m_mapUnit2CalcType;
            const auto column = typeColumns.find(row.baseCase);
            if (column == typeColumns.end()) {
                // An empty base case is passed over silently; a text unknown to the unit's map is
                // logged.
                if (!row.baseCase.empty())
                    ::LogAbove(m_iLogLevel, 2, log,
                               plat::Format("GenNormalizingUnitValues Calc%d called with invalid BaseCase string %s \n",
                                            unit, row.baseCase.c_str()));
                continue;
            }
            const std::string calcType = Value(sources.Technology(row.techID), column->second);
            const int index = m_TechID.FindIndex(calcType, m_saCalcCodes);
            if (index < 0) {
                // Empty and not-available types mean that no unit applies and go unlogged. The
                // type is also empty when the TechID has no technologies row.
                if (!calcType.empty() && !plat::EqualsNoCase(calcType, labels::NotAvailable))
                    ::LogAbove(m_iLogLevel, 2, log,
                               plat::Format("GenNormalizingUnitValues called with invalid sUnit%dCalcType string %s \n",
                                            unit, calcType.c_str()));
                continue;
            }
            // GenNormUnitUpdateQuery handles 6 to 8 as a constant without fields, but
            // StoreUnitValue has no such formula and would compute them as A / C, so they must not
            // reach it.
            if (index > 5) {
                ::LogAbove(m_iLogLevel, 2, log,
                           plat::Format("CalcAndLoadNormalizingUnits called with invalid iCalcTypeIndex=  %d  \n",
                                        index));
                continue;
            }
            // Counts values, not rows: a row with both units stored adds 2, so m_nLoadedOK can
            // exceed the number of rows processed.
            if (StoreUnitValue(*m_pGlobal, sources, index, row.impactID, row.techID, unit, row.baseCase, log,
                               m_iLogLevel))
                ++m_nLoadedOK;
        }
        // showCancel is tested first, so without a cancel button the window is not polled for each
        // row.
        if (showCancel && window.Cancelled()) return false;
        // Refreshes the texts on every thousandth row and on the last. With count = 2500 that is
        // at i = 0, 1000, 2000 and 2499.
        if (i % 1000 == 0 || i == count - 1) {
            if (status)
                status->SetWindowText(plat::Format("Total Number Of ImpactIDsLoaded = %d \n", m_nLoadedOK) +
                                      plat::Format("Total Number Of ImpactIDs Processed = %d \nTotal Number Of "
                                                   "ImpactIDs In Database %d \n",
                                                   i + 1, count));
            const float minutes = static_cast<float>(weighting_run::ElapsedMinutes(Now(), start));
            // With count = 3000, i = 1000 and 5 minutes gone the estimate is 2000 * 5 / 1000 = 10
            // minutes. It stays 0 on the first row, where i would divide by zero, and while
            // nothing has been stored.
            const float toGo = i > 0 && m_nLoadedOK > 0 ? (count - i) * minutes / i : 0.0f;
            if (elapsed)
                elapsed->SetWindowText("Adding Normalizing Units To mysql database" +
                                       plat::Format("\nElapsed Time = %8.2f mins, \nEstimated Additional Time To "
                                                    "Finish = %8.2f mins \n",
                                                    static_cast<double>(minutes), static_cast<double>(toGo)));
        }
    }
    missing.Close();
    return true;
}
