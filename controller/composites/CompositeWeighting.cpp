/*
 * Combines the members of a composite measure into one weighted result, either as a stored annual
 * record with its load shape or as CSV load-shape files. Each entry point first has CheckMembers
 * compare the list sizes and compute the weight total, and each member then counts with its weight
 * divided by that total. The two CSV entry points only describe their passes and leave the work to
 * WeightLoadshapesToCsv and RunLoadshapePass. In all of them a single unreadable member keeps the
 * result from being written, while the loop goes on so that the other missing members are listed
 * too.
 */
#include <cmath>

#include "controller/composites/CompositeRun.h"
#include "controller/identifiers/CompositeMeasure.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TimeStamps.h"
#include "controller/results/AnnualRecord.h"
#include "controller/results/LoadShape.h"
#include "log-ini/TimeStampedLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/StringUtil.h"

namespace db = DatabaseNames;
namespace labels = WeightingLabels;

namespace {

const char kImpactIDColumn[] = "ImpactID";
const char kLoadshapeIDColumn[] = "LoadshapeID";
const char kLoadshapeFromArbWeighting[] = "From Varnholt ArbWting";

// The end-use file of a composite: "_EU" before the extension of the file
// name (a dotted folder stays as it is), or at the end of a name without one.
std::string EndUsePath(const std::string& path) {
    // For example out/a.csv becomes out/a_EU.csv, while v1.2/a becomes v1.2/a_EU, because its last
    // point lies before the last slash and so belongs to the folder.
    const size_t slash = path.rfind('/');
    const size_t point = path.rfind('.');
    if (point == std::string::npos || (slash != std::string::npos && point < slash)) return path + "_EU";
    return path.substr(0, point) + "_EU" + path.substr(point);
}

// The checks before anything opens: as many weights as members, and a weight
// total not below threshold (named by totalLine, which shows the total).
bool CheckMembers(CWeightImpacts& weighter, CFile* log, const CStringArray& ids, const std::vector<float>& weights,
                  double threshold, const char* totalLine, double& total) {
    // Weights and ids are matched by index, so unequal lists could not be paired and would be read
    // past the end of the shorter weight list.
    if (weights.size() != ids.size()) {
        weighter.m_strMsg = "WeightArbitraryImpacts called with unequal number of wts andimpactids \n";
        LogAbove(weighter.m_iLogLevel, 1, log, weighter.m_strMsg);
        return false;
    }
    total = WeightTotal(weights);
    // The size of the total is tested, not its sign: a total of -2 passes, while weights of 1 and
    // -1 cancel to 0 and are refused. Two empty lists also end here, so after a true result there
    // is at least one member and the total can be divided by.
    if (std::fabs(total) < threshold) {
        weighter.m_strMsg = plat::Format(totalLine, total);
        LogAbove(weighter.m_iLogLevel, 1, log, weighter.m_strMsg);
        return false;
    }
    return true;
}

// One pass of a load-shape composite: the members' normalized load shapes,
// found through idColumn of their annualTable rows, weighted into the
// definition's output file. The file is written only when every member was
// read. listFailed tells that the missing-inputs file could not be made.
struct LoadshapePass {
    // Both table names are borrowed pointers and must outlive the pass; the callers take them from
    // the constants in DatabaseNames.
    const char* annualTable;
    const char* hourlyTable;
    // The column of the annual row that holds the key into hourlyTable: LoadshapeID, or the same
    // name with _EU for the end-use pass.
    std::string idColumn;
    const char* elapsedTitle;
};

bool RunLoadshapePass(CWeightImpacts& weighter, CFile* log, const CStringArray& ids, const std::vector<float>& weights,
                      double total, CCompositeMeasure& definition, const LoadshapePass& pass, std::time_t start,
                      CStatusText* status, CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent,
                      bool showCancel, bool& listFailed) {
    const int level = weighter.m_iLogLevel;
    CGlobal* global = weighter.m_pGlobal;
    CompositeRun run(weighter, log, static_cast<int>(ids.size()), status, elapsed, progress, parent, showCancel);
    run.Start(start);
    // The list is opened before ShowRunning, so a failure here returns before a window is made or
    // the parent is disabled.
    listFailed = !run.OpenMissingList();
    if (listFailed) return false;
    CStringArray types, names;
    if (global) {
        global->getFieldTypes(pass.annualTable, types, log, level);
        global->GetFieldNames(pass.annualTable, names, log, level);
    }
    // The record takes its layout from the field types and names of the annual table; both lists
    // stay empty when there is no CGlobal.
    CImpactsTableRecord member(types, names);
    run.ShowRunning();
    CLoadshapeData sum, memberShape;
    sum.ZeroHourlyData(log, level);

    bool ok = true;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The share of this member in the composite: weights 1 and 3 have the total 4 and give
        // 0.25 and 0.75, so the shares add up to 1.
        const double w = weights[i] / total;
        // Both start as true because the reads below are skipped without a CGlobal; the members
        // then count as complete.
        bool recordRead = true, shapeRead = true;
        if (global) {
            recordRead = global->GetImpactsTableRecord(ids[i], &member, log, pass.annualTable, level, false);
            const std::string shapeID = global->GetFieldValFromTableByFieldNameAndKeyValue(pass.idColumn,
                                                                                           pass.annualTable,
                                                                                           kImpactIDColumn, ids[i], log,
                                                                                           level);
            // An empty key means that the row names no load shape. The test comes first so that
            // GetLoadShape is not asked for an empty key, and the member counts as missing.
            shapeRead = !shapeID.empty() && global->GetLoadShape(shapeID, &memberShape, log, pass.hourlyTable, level);
        }
        if (recordRead && shapeRead) {
            ++run.m_nComplete;
            // A load shape that sums to 0 stays all zero (logged by the normalizer).
            memberShape.Normalize8760Data(log, level);
            // The shape was normalized just before, so the share alone, and not the size of the
            // member's own load, decides how much it adds to the sum.
            sum.AddWeightedHourlyData(memberShape, w, log, level);
            continue;
        }
        ++run.m_nMissing;
        ok = false;
        // When the member cannot be listed the pass ends at once, without the closing report and
        // without an output file.
        if (!run.ListMissing(ids[i])) return false;
        weighter.m_strMsg = plat::Format(
            "WeightArbitraryLoadshapesToCSVFile Failed to read loadshape for CompositeMeas "
            "missing inputImpactID= %s  \n",
            ids[i].c_str());
        LogAbove(level, 1, log, weighter.m_strMsg);
    }
    // A composite without one of its members would be wrong: the earlier file stays.
    if (ok) {
        std::vector<double> values = sum.GetHourlyData(log, level);
        ok = definition.WriteCompositeCSVOutputFile(values, log, level);
    }
    // The report is also given when members were missing, so the page shows their count although
    // no file was written.
    run.Report(pass.elapsedTitle);
    return ok;
}

// A load-shape composite to CSV files, one pass per output file, after the
// members' checks; every pass starts its clock at the same time.
struct CsvPass {
    // Not owned: the definition must live until the passes have run, since its output path is used
    // only at the end of a pass.
    CCompositeMeasure* definition;
    LoadshapePass pass;
};

bool WeightLoadshapesToCsv(CWeightImpacts& weighter, CFile* log, const CStringArray& ids,
                           const std::vector<float>& weights, const char* totalLine, const std::vector<CsvPass>& passes,
                           CStatusText* status, CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent,
                           bool showCancel) {
    double total = 0.0;
    // The load-shape files take totals down to 1e-06, though the line names 0.0001.
    if (!CheckMembers(weighter, log, ids, weights, 1e-06, totalLine, total)) return false;
    const std::time_t start = weighter.Now();
    bool ok = true;
    for (const CsvPass& p : passes) {
        bool listFailed = false;
        // The pass stands to the left of the && so that it runs even when an earlier one failed;
        // the result is true only if all passes succeeded. A failed whole-building file therefore
        // does not hold back the end-use file.
        ok = RunLoadshapePass(weighter, log, ids, weights, total, *p.definition, p.pass, start, status, elapsed,
                              progress, parent, showCancel, listFailed) &&
             ok;
        // A missing-inputs file that could not be made was shown: no further pass.
        if (listFailed && weighter.m_iLogLevel > 2) return false;
    }
    return ok;
}

}  // namespace

// Weights the annual records and load shapes of the members into one new composite, stored under
// newImpactID in the weighted tables. Numbers and hourly values are added by share, while string
// fields are kept where the members agree and replaced by a common label where they differ.
bool CWeightImpacts::WeightArbitraryImpacts(CFile* log, CStringArray* impactIDs, const std::vector<float>& weights,
                                            CString* newImpactID, CString* comment, CStatusText* status,
                                            CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent,
                                            bool showCancel, bool) {
    const CStringArray& ids = *impactIDs;
    double total = 0.0;
    // The limit is stricter here than for the CSV files: a total of 0.00005 is refused here but
    // accepted there.
    if (!CheckMembers(*this, log, ids, weights, 0.0001,
                      "WeightArbitraryImpacts called with weight total < 0.0001 = %f \n", total))
        return false;

    CompositeRun run(*this, log, static_cast<int>(ids.size()), status, elapsed, progress, parent, showCancel);
    run.Start(run.Now());
    if (!run.OpenMissingList()) return false;
    CStringArray types, names;
    if (m_pGlobal) {
        m_pGlobal->getFieldTypes(db::AnnualSim, types, log, m_iLogLevel);
        m_pGlobal->GetFieldNames(db::AnnualSim, names, log, m_iLogLevel);
    }
    CImpactsTableRecord sum(types, names), member(types, names);
    run.ShowRunning();
    sum.ClearValues();
    member.ClearValues();
    CLoadshapeData sumShape, memberShape;
    sumShape.ZeroHourlyData(log, m_iLogLevel);

    bool ok = true;
    // Turns on the first member that was read, not on index 0. If member 0 is missing, member 1
    // supplies the string fields that later members are compared with.
    bool firstRead = true;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        const double w = weights[i] / total;
        bool recordRead = true, shapeRead = true;
        if (m_pGlobal) {
            recordRead = m_pGlobal->GetImpactsTableRecord(id, &member, log, db::AnnualSim, m_iLogLevel, false);
            // The member's load shape is stored under its own ImpactID.
            shapeRead = m_pGlobal->GetLoadShape(id, &memberShape, log, db::HourlySim, m_iLogLevel);
        }
        if (recordRead && shapeRead) {
            ++run.m_nComplete;
            if (firstRead) {
                // A failure to copy or compare strings is only logged. It does not clear ok, so
                // the member's numbers and shape still enter the sums.
                if (!sum.CopyStringFields(member, log, m_iLogLevel)) {
                    m_strMsg = plat::Format("CopyStringFields In WtArbImpacts Failed copy for input ImpactID %s \n",
                                            id.c_str());
                    LogAbove(m_iLogLevel, 1, log);
                }
            } else if (!sum.ReplaceNonIdenticalStringFieldVals(member, labels::MultipleCompMeas, log, m_iLogLevel)) {
                m_strMsg = plat::Format(
                    "ReplaceNonIdenticalStringFieldVals In WtArbImpacts Failed copy for input "
                    "ImpactID %s \n",
                    id.c_str());
                LogAbove(m_iLogLevel, 1, log);
            }
            firstRead = false;
            sum.AddWeightedFloatField(member, w, log, m_iLogLevel);
            sumShape.AddWeightedHourlyData(memberShape, w, log, m_iLogLevel);
            continue;
        }
        ++run.m_nMissing;
        ok = false;
        // Ends the run before anything is stored and without the closing report, as in the
        // load-shape pass.
        if (!run.ListMissing(id)) return false;
        // This line names the composite; the id of the member itself goes to the missing-inputs
        // file.
        m_strMsg =
            plat::Format("WeightArbitraryImpacts Failed to read impacts,loadshape for CompositeMeas ImpactID %s  \n",
                         newImpactID->c_str());
        LogAbove(m_iLogLevel, 1, log);
    }

    // A composite without one of its members would be wrong: the earlier
    // records stay as they are.
    if (ok) {
        // Must come before the assignments below: they set entries of the same map, so the
        // composite's own id, comment and time stamp have the last word over values taken from the
        // members.
        if (!sum.WriteFloatsAndStringsIntoRecordFieldsMap(log, m_iLogLevel)) {
            m_strMsg = plat::Format(
                "Failed WriteFloatsAndStringsIntoRecordFieldsMap to cSummingImpactsTableRecord "
                "Writing  for  ImpactID %s   \n",
                ids.back().c_str());
            LogAbove(m_iLogLevel, 1, log);
            run.Report("Adding Arbitrary  Weighted Impacts To mysql database");
            return false;
        }
        auto& fields = sum.m_RecordFieldsMap;
        fields[kImpactIDColumn] = *newImpactID;
        // An empty comment from the caller is replaced by the standard text, so the field is
        // filled in either case.
        fields["comment"] = comment->empty() ? labels::CreatedByComment : *comment;
        fields["time_stamp"] = GetTimeStampText();
        fields["Vint"] = labels::CompositeVintage;
        fields["datasource"] = labels::DataSource;
        // Record and load shape share the composite's id. The CSV passes over the weighted tables
        // rely on this column to get from an annual row to its shape.
        fields[kLoadshapeIDColumn] = *newImpactID;
        weighting_run::PrepareWeightedShape(sumShape, memberShape, *newImpactID, log, m_iLogLevel);
        if (m_pGlobal) {
            // The record and the shape it names are stored together or not at
            // all; either failing makes the composite one with errors.
            weighting_run::WeightedUnit unit(*m_pGlobal, *newImpactID, log, m_iLogLevel);
            // Take is given the result of each load, and the second load is tried even if the
            // first failed, so that both failures can reach the log.
            if (!unit.Take(m_pGlobal->LoadImpactsTableRecord(*newImpactID, &sum, log, db::AnnualWtd, m_iLogLevel))) {
                m_strMsg =
                    plat::Format("LoadImpactsTableRecord Failed to load Weighted ImpactID %s with no exception \n",
                                 newImpactID->c_str());
                LogAbove(m_iLogLevel, 1, log);
            }
            if (!unit.Take(m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct(kLoadshapeFromArbWeighting, &sumShape,
                                                                                  log, db::HourlyWtd, m_iLogLevel,
                                                                                  true))) {
                m_strMsg = plat::Format(
                    "LoadLoadshapesTableRecord Failed to load Weighted ImpactID %s with no "
                    "exception \r\n",
                    newImpactID->c_str());
                LogAbove(m_iLogLevel, 1, log);
            }
            // The outcome of the unit becomes the result of the call; without a CGlobal nothing is
            // stored and ok stays true.
            ok = unit.End();
        }
    }
    run.Report("Adding Arbitrary  Weighted Impacts To mysql database");
    return ok;
}

// Writes one file, from the simulated tables. The key is looked up in LoadshapeID of the member's
// annual row, unlike WeightArbitraryImpacts, which reads the shape directly under the ImpactID.
bool CWeightImpacts::WeightArbitraryLoadshapesToCSVFile(CFile* log, CStringArray* impactIDs,
                                                        const std::vector<float>& weights, CString*,
                                                        CCompositeMeasure* definition, CStatusText* status,
                                                        CStatusText* elapsed, CProgressBar* progress,
                                                        CParentWnd* parent, bool showCancel, bool) {
    return WeightLoadshapesToCsv(*this, log, *impactIDs, weights,
                                 "WeightArbitraryImpacts called with weight total < 0.0001 = %f \n",
                                 {{definition,
                                   {db::AnnualSim.c_str(), db::HourlySim.c_str(), kLoadshapeIDColumn,
                                    "Adding composite  Weighted loadshapes To csv file"}}},
                                 status, elapsed, progress, parent, showCancel);
}

// Writes up to two files from the weighted tables, one for the whole building and one for the end
// use. The passes differ only in the key column and the output path, and each reads all members
// again.
bool CWeightImpacts::WeightArbitraryLoadshapesWB_EUToCSV(CFile* log, CStringArray* impactIDs,
                                                         const std::vector<float>& weights, CString*,
                                                         CCompositeMeasure* definition, CStatusText* status,
                                                         CStatusText* elapsed, CProgressBar* progress,
                                                         CParentWnd* parent, bool showCancel, bool) {
    const char* title = "Adding composite Weighted loadshapes To csv file";
    // The changed path goes into a copy, so the caller's definition keeps its own. The copy is a
    // local that outlives the passes pointing to it, because they finish within the call below.
    CCompositeMeasure endUse = *definition;
    endUse.m_strOutputCsvFile = EndUsePath(definition->m_strOutputCsvFile);
    // With both flags set the whole-building file comes first. With neither the list stays empty,
    // and the call returns true after the member checks without writing a file.
    std::vector<CsvPass> passes;
    if (definition->m_bWholeBuilding)
        passes.push_back({definition, {db::AnnualWtd.c_str(), db::HourlyWtd.c_str(), kLoadshapeIDColumn, title}});
    if (definition->m_bEndUse)
        passes.push_back(
            {&endUse, {db::AnnualWtd.c_str(), db::HourlyWtd.c_str(), std::string(kLoadshapeIDColumn) + "_EU", title}});
    return WeightLoadshapesToCsv(*this, log, *impactIDs, weights,
                                 "WeightArbitraryLoadshapesWB_EUToCSV called with weight total < 0.0001 = %f \n",
                                 passes, status, elapsed, progress, parent, showCancel);
}
