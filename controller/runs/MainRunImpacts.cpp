/*
 * Pairs each measure run with the base runs collected before it and settles whether the impact of
 * each pair is complete, is to be loaded or is to be computed. Step is the entry: a base run only
 * joins a list that the next measure run reads and empties, so bases must come first. In the load
 * pass, impacts whose files are present go to LoadImpact. Otherwise the folders or
 * DatabaseImpactMissing tell what is missing, and StartProcessor may be called for it. Counters,
 * phase text and the folder's wait flag are shared with the caller by reference.
 */
#include <vector>

#include "controller/identifiers/RecordRules.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/results/Global.h"
#include "controller/runs/AnalysisController.h"
#include "controller/runs/MainRunSteps.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

using DatabaseNames::AnnualSim;
using DatabaseNames::AnnualWtd;
using DatabaseNames::HourlySim;
using DatabaseNames::HourlyWtd;
const char* const kImpactIDField = "ImpactID";
const char* const kLoadShapeIDField = "loadshapeid";
// Goes on the ID and on the file base alike: the end-use shape of load shape X has the key X_EU
// and is loaded from the base path of X with _EU added.
const char* const kEndUseSuffix = "_EU";

// The comparison is exact, so a code in other letter case would be taken for a base run.
bool IsMeasureRunCase(const std::string& runCase) { return runCase == "Msr" || runCase == "M05" || runCase == "M08"; }

// A code without a number gives -1, which then goes into the exception lookup as its key.
int NumberOf(const std::map<std::string, int>& numbers, const std::string& code) {
    auto it = numbers.find(code);
    return it == numbers.end() ? -1 : it->second;
}

}  // namespace

ImpactStepResult CImpactSteps::Step(AnalysisPass pass, const RunContext& run, std::vector<std::string>& baseCases) {
    ImpactStepResult result;
    if (pass == DatabaseLoadPass && m_args.loadDatabase)
        m_phase = "Loading Results to mysql Database \n";
    else if (m_args.checkImpactIDs || m_args.callCurvato)
        m_phase = "Checking For Missing ImpactIDs/Calling Curvato \n";

    if (!IsMeasureRunCase(run.runCase)) {
        // The code from the case list is kept, not the code as run: ResolveCaseCode maps it anew
        // for each measure, and BaseCaseIndex needs it later.
        baseCases.push_back(run.caseCode);
        return result;
    }

    // Runs of single thermostat variants take part only when the settings
    // ask for it.
    const bool include = m_settings.tstatInputRuns || run.tstat.empty() || run.tstat.find("Wt") != std::string::npos;
    const std::string measureFile = run.runID + m_settings.csvExt;

    for (const std::string& baseCase : baseCases) {
        bool resolvedToCB8 = false;
        // C08 may become CB8 here. The resolved code goes into IDs and file names, while baseCase
        // stays the key for the parameter count and the scale basis.
        const std::string baseRunCase = m_controller.ResolveCaseCode(run.record, baseCase, m_folder.bldgType,
                                                                     m_folder.vintage, resolvedToCB8);
        // With prefix "DMO-w06-v85", base CB8 and measure part "-mX1" this gives
        // "DMO-w06-v85-bCB8-eMsr-mX1". The "-eMsr" is fixed, also for M05 and M08 runs.
        const std::string impactID = run.idPrefix + "-b" + baseRunCase + "-eMsr" + run.idMeasure;
        std::string baseFile = run.idPrefix + "-c" + baseRunCase + run.idMeasure + m_settings.csvExt;
        // SubtractParams returns the name without its extension, so the extension is added again.
        if (m_settings.simulationEfficiency)
            baseFile = m_controller.SubtractParams(baseFile, run.record, baseCase) + m_settings.csvExt;
        const std::string loadShapeID = m_controller.CreateLoadShapeID(run.record, impactID, baseRunCase);

        if (pass == DatabaseLoadPass) {
            const std::string hourlyFile = plat::JoinPath(m_folder.databaseDir, loadShapeID + m_settings.hourlyZipExt);
            const std::string annualFile = plat::JoinPath(m_folder.databaseDir, impactID + m_settings.annualCsvExt);
            const bool present = m_controller.DirectoryExists(m_folder.databaseDir) && plat::FileExists(hourlyFile) &&
                                 plat::FileExists(annualFile);
            if (present) {
                // The ID check counts for itself further down; counting here too would take an
                // impact twice when both are asked for.
                if (!m_args.checkImpactIDs) ++m_counters.impactsComplete;
                // LoadImpact stands first in the && so that an earlier failure does not keep later
                // impacts from being loaded.
                if (m_settings.db && include)
                    result.ok = LoadImpact(run, impactID, loadShapeID, annualFile) && result.ok;
            } else if (include) {
                if (!m_args.checkImpactIDs) ++m_counters.impactsMissing;
                m_controller.LogAbove(1, "Error Loading ImpactIDs to Database hourly or annual file missing = " +
                                             impactID + "\r\n");
                m_controller.LogAbove(1, plat::Format("Expected annual file = %s at dir = %s \r\n", annualFile.c_str(),
                                                      m_folder.databaseDir.c_str()));
                m_controller.LogAbove(1, plat::Format("Expected hourly file = %s at dir = %s \r\n", hourlyFile.c_str(),
                                                      m_folder.databaseDir.c_str()));
            }
            // Lists and processor starts belong to the other pass, so the load pass is done with
            // this base here.
            continue;
        }

        bool missing;
        if (m_settings.selectFromFolders) {
            // One absent file of the two is enough to call the impact missing, and a folder that
            // is not searchable makes all its impacts missing without a file lookup.
            missing = !(m_folder.searchable &&
                        plat::FileExists(plat::JoinPath(m_folder.searchDir, loadShapeID + m_settings.hourlyZipExt)) &&
                        plat::FileExists(plat::JoinPath(m_folder.searchDir, impactID + m_settings.annualCsvExt)));
        } else {
            // This call can also delete the stored impact, even for a run that include leaves out.
            // The folder branch above never deletes.
            missing = DatabaseImpactMissing(run, impactID, loadShapeID);
        }

        if (m_args.checkImpactIDs && include) {
            std::string id = impactID;
            if (missing) {
                ++m_counters.impactsMissing;
                m_controller.WriteIDToFile(id, m_missingList);
            } else {
                ++m_counters.impactsComplete;
                m_controller.WriteIDToFile(id, m_completeList);
            }
        }

        // A complete impact is started again only with includeCompleteRuns; otherwise just the
        // missing ones are.
        if (m_args.callCurvato && include && (m_args.includeCompleteRuns || missing)) {
            const ImpactStepResult started = StartProcessor(run, baseCase, impactID, baseFile, measureFile);
            result.ok = started.ok && result.ok;
            if (started.stop) {
                result.stop = true;
                return result;
            }
        }
    }
    // Without this the next measure run would be paired with the bases of this one as well.
    baseCases.clear();
    return result;
}

// Without both checkImpactIDs and a store nothing is looked up and the answer is false. The
// deletion comes last, so the answer describes the store as it was before it.
bool CImpactSteps::DatabaseImpactMissing(const RunContext& run, const std::string& impactID,
                                         const std::string& loadShapeID) {
    bool missing = false;
    bool weighted = false;
    bool rowThere = true;  // what a delete removes
    if (m_args.checkImpactIDs && m_settings.db) {
        CGlobal& db = *m_settings.db;
        auto rows = [&](const std::string& table, const char* keyField, const std::string& key) {
            return db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(table, keyField, key, m_settings.controllerLog,
                                                                     m_settings.errorAction);
        };
        int count = rows(AnnualSim, kImpactIDField, impactID);
        // The weighted table is asked only when the simulated one has no row. Counts of 0 and then
        // 1 mean a weighted impact that is there; 0 and 0 mean missing. A count of 2 in the
        // simulated table is missing too, without a second query.
        if (count == 0) {
            count = rows(AnnualWtd, kImpactIDField, impactID);
            weighted = count == 1;
        }
        missing = count != 1;
        // Fixed before the load shapes are looked at: an annual row whose shapes are incomplete
        // counts as missing but can still be deleted.
        rowThere = !missing;
        // A simulated impact is there only with all its load shapes: one
        // stored by an earlier version without them is done again.
        if (!missing && !weighted) {
            missing = rows(HourlySim, kLoadShapeIDField, loadShapeID) != 1 ||
                      (run.endUse && rows(HourlySim, kLoadShapeIDField, loadShapeID + kEndUseSuffix) != 1);
        }
    }
    // When no lookup was made, rowThere is still true and weighted false, so the deletes go to the
    // simulated tables without knowing whether a row exists.
    if (m_args.deleteImpacts && m_settings.db && rowThere) {
        const std::string& annual = weighted ? AnnualWtd : AnnualSim;
        const std::string& hourly = weighted ? HourlyWtd : HourlySim;
        m_settings.db->DeleteRecord(annual, kImpactIDField, impactID, m_settings.controllerLog, m_settings.errorAction);
        // Load shapes are stored under their load-shape ID and leave the
        // ImpactID column empty: the impact's own shapes go by that key too.
        std::vector<std::string> shapes{impactID};
        if (run.endUse) shapes.push_back(impactID + kEndUseSuffix);
        // Each shape is deleted under two keys: 2 deletes for a plain impact, 4 for one with an
        // end-use shape.
        for (const std::string& shape : shapes)
            for (const char* key : {kImpactIDField, kLoadShapeIDField})
                m_settings.db->DeleteRecord(hourly, key, shape, m_settings.controllerLog, m_settings.errorAction);
    }
    return missing;
}

// The caller must have tested m_settings.db, which is dereferenced at once. A failed part does not
// end the load: the others are still tried, so that each failure reaches the log.
bool CImpactSteps::LoadImpact(const RunContext& run, const std::string& impactID, const std::string& loadShapeID,
                              const std::string& annualFile) {
    CGlobal& db = *m_settings.db;
    const bool overwrite = m_settings.overwriteRecords;
    // Without overwriting, what the database already holds stays and is not
    // loaded a second time.
    auto stored = [&](const std::string& table, const char* keyField, const std::string& key) {
        // With overwriting the count is not even queried. Otherwise one row is enough to skip a
        // part, so an impact stored in part gets just the parts it lacks.
        return !overwrite &&
               db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(table, keyField, key, m_settings.controllerLog,
                                                                 m_settings.errorAction) > 0;
    };
    // The impact is one unit: its annual row and all its load shapes are
    // stored together, or nothing of it is.
    const bool unit = db.BeginImpactUnit(impactID, m_settings.controllerLog, m_settings.errorAction);
    bool ok = true;
    if (!stored(AnnualSim, kImpactIDField, impactID) &&
        !db.LoadImpactsTableRecord(annualFile, impactID, m_settings.controllerLog, overwrite, 2)) {
        m_controller.LogAbove(2, plat::Format("Error Loading impact %s to mysql database \r\n", annualFile.c_str()));
        ok = false;
    }
    const std::string shapeBase = plat::JoinPath(m_folder.databaseDir, loadShapeID);
    if (!stored(HourlySim, kLoadShapeIDField, loadShapeID) &&
        !db.LoadLoadshapesTableRecord(loadShapeID, shapeBase, m_settings.loadShapeComment, m_settings.controllerLog,
                                      overwrite, false, 2)) {
        m_controller.LogAbove(2, plat::Format("Error Loading loadshape %s to mysql database \r\n", shapeBase.c_str()));
        ok = false;
    }
    if (run.endUse) {
        const std::string endUseID = loadShapeID + kEndUseSuffix;
        const std::string endUseBase = shapeBase + kEndUseSuffix;
        if (!stored(HourlySim, kLoadShapeIDField, endUseID) &&
            !db.LoadLoadshapesTableRecord(endUseID, endUseBase, m_settings.loadShapeComment, m_settings.controllerLog,
                                          overwrite, false, 2)) {
            m_controller.LogAbove(2, plat::Format("Error Loading End Use Only loadshape %s to mysql database \r\n",
                                                  endUseBase.c_str()));
            ok = false;
        }
    }
    // The store learns through ok whether the parts succeeded. If no unit was begun, none is ended
    // and the parts alone decide the result.
    if (unit && !db.EndImpactUnit(ok, impactID, m_settings.controllerLog, m_settings.errorAction)) {
        m_controller.LogAbove(2,
                              plat::Format("Error Loading ImpactID %s to mysql database: nothing of it was stored \r\n",
                                           impactID.c_str()));
        ok = false;
    }
    return ok;
}

// A result with ok false lets the caller go on with the next base case, while stop ends the main
// run.
ImpactStepResult CImpactSteps::StartProcessor(const RunContext& run, const std::string& baseCase,
                                              const std::string& impactID, const std::string& baseFile,
                                              const std::string& measureFile) {
    ImpactStepResult result;
    const int caseIndex = BaseCaseIndex(baseCase);
    // Tested before the index is used, since a negative one would read in front of afScaleBasis.
    // With errorAction 2 the failure is only logged; with 3 a message box opens and the run stops.
    if (caseIndex < 0) {
        const std::string message = plat::Format("CallCurvato failed to find fScaleBasis for ImpactID = %s \r\n",
                                                 impactID.c_str());
        m_controller.LogAbove(1, message);
        result.ok = false;
        if (m_settings.errorAction > 2) {
            MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
            result.stop = true;
        }
        return result;
    }
    const float scaleBasis = run.record->afScaleBasis[caseIndex];

    bool found = false;
    std::string dayTypeFile, reportFile, calcType;
    if (m_settings.useExceptionTable) {
        const CRunID& ids = m_controller.m_RunID;
        // The three strings at the end are outputs. They are passed on below only when an
        // exception was found; otherwise the processor gets empty ones.
        found = m_controller.m_LoadShapeExceptionTable.LookupException(
            NumberOf(ids.m_mapBldgTypeToInt, m_folder.bldgType), NumberOf(ids.m_mapClimateZoneToInt, m_folder.zone),
            NumberOf(ids.m_mapVintageToInt, m_folder.vintage), run.record->sText08, run.record->sText21, run.techID,
            dayTypeFile, reportFile, calcType);
    }
    const int started = m_controller.CallCurvato(run.record, m_folder.outputDir, baseFile, measureFile, impactID,
                                                 scaleBasis, m_args.log, found, found ? calcType : std::string(),
                                                 found ? dayTypeFile : std::string(),
                                                 found ? reportFile : std::string(), m_folder.waitForInputFiles, false,
                                                 false, false);
    // The folder context is held by reference, so this lasts for later runs in the folder. The
    // return for an unknown base case comes earlier, so the next start still waits.
    m_folder.waitForInputFiles = false;
    // A processor that could not run leaves the impact missing: the run
    // must not end as a success.
    if (started != 0) result.ok = false;
    return result;
}
