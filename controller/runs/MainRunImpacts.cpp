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
const char* const kEndUseSuffix = "_EU";

bool IsMeasureRunCase(const std::string& runCase) {
    return runCase == "Msr" || runCase == "M05" || runCase == "M08";
}

int NumberOf(const std::map<std::string, int>& numbers, const std::string& code) {
    auto it = numbers.find(code);
    return it == numbers.end() ? -1 : it->second;
}

}  // namespace

ImpactStepResult CImpactSteps::Step(int pass, const RunContext& run,
                                    std::vector<std::string>& baseCases) {
    ImpactStepResult result;
    if (pass == DatabaseLoadPass && a.loadDatabase)
        m_phase = "Loading Results to mysql Database \n";
    else if (a.checkImpactIDs || a.callCurvato)
        m_phase = "Checking For Missing ImpactIDs/Calling Curvato \n";

    if (!IsMeasureRunCase(run.runCase)) {
        baseCases.push_back(run.caseCode);
        return result;
    }

    // Runs of single thermostat variants take part only when the settings
    // ask for it.
    const bool include = c.m_bLdDBaseAndRunCurvatoForTstatInputRuns || run.tstat.empty() ||
                         run.tstat.find("Wt") != std::string::npos;
    const std::string measureFile = run.runID + c.m_strCsvExt;

    for (const std::string& baseCase : baseCases) {
        bool resolvedToCB8 = false;
        const std::string baseRunCase =
            c.ResolveCaseCode(run.record, baseCase, f.bldgType, f.vintage, resolvedToCB8);
        const std::string impactID = run.idPrefix + "-b" + baseRunCase + "-eMsr" + run.idMeasure;
        std::string baseFile = run.idPrefix + "-c" + baseRunCase + run.idMeasure + c.m_strCsvExt;
        if (c.m_bSimulationEfficiencyOn)
            baseFile = c.SubtractParams(baseFile, run.record, baseCase) + c.m_strCsvExt;
        const std::string loadShapeID = c.CreateLoadShapeID(run.record, impactID, baseRunCase);

        if (pass == DatabaseLoadPass) {
            const std::string hourlyFile =
                plat::JoinPath(f.databaseDir, loadShapeID + c.m_strHourlyZipExt);
            const std::string annualFile =
                plat::JoinPath(f.databaseDir, impactID + c.m_strAnnualCsvExt);
            const bool present = c.DirectoryExists(f.databaseDir) && plat::FileExists(hourlyFile) &&
                                 plat::FileExists(annualFile);
            if (present) {
                if (!a.checkImpactIDs) ++c.m_nComplete;
                if (c.m_pGlobal && include)
                    result.ok = LoadImpact(run, impactID, loadShapeID, annualFile) && result.ok;
            } else if (include) {
                if (!a.checkImpactIDs) ++c.m_nMissing;
                c.LogAbove(1, "Error Loading ImpactIDs to Database hourly or annual file missing = " +
                           impactID + "\r\n");
                c.LogAbove(1, plat::Format("Expected annual file = %s at dir = %s \r\n", annualFile.c_str(),
                                    f.databaseDir.c_str()));
                c.LogAbove(1, plat::Format("Expected hourly file = %s at dir = %s \r\n", hourlyFile.c_str(),
                                    f.databaseDir.c_str()));
            }
            continue;
        }

        bool missing;
        if (c.m_bSelectFromDirectoryStructure) {
            missing = !(f.searchable &&
                        plat::FileExists(plat::JoinPath(f.searchDir, loadShapeID + c.m_strHourlyZipExt)) &&
                        plat::FileExists(plat::JoinPath(f.searchDir, impactID + c.m_strAnnualCsvExt)));
        } else {
            missing = DatabaseImpactMissing(run, impactID, loadShapeID);
        }

        if (a.checkImpactIDs && include) {
            std::string id = impactID;
            if (missing) {
                ++c.m_nMissing;
                c.WriteIDToFile(id, m_missingList);
            } else {
                ++c.m_nComplete;
                c.WriteIDToFile(id, m_completeList);
            }
        }

        if (a.callCurvato && include && (a.includeCompleteRuns || missing)) {
            const ImpactStepResult started =
                StartProcessor(run, baseCase, impactID, baseFile, measureFile);
            result.ok = started.ok && result.ok;
            if (started.stop) {
                result.stop = true;
                return result;
            }
        }
    }
    baseCases.clear();
    return result;
}

bool CImpactSteps::DatabaseImpactMissing(const RunContext& run, const std::string& impactID,
                                         const std::string& loadShapeID) {
    bool missing = false;
    bool weighted = false;
    bool rowThere = true;  // what a delete removes
    if (a.checkImpactIDs && c.m_pGlobal) {
        CGlobal& db = *c.m_pGlobal;
        auto rows = [&](const std::string& table, const char* keyField, const std::string& key) {
            return db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(table, keyField, key, &c.m_LogFile,
                                                                     c.m_iErrorAction);
        };
        int count = rows(AnnualSim, kImpactIDField, impactID);
        if (count == 0) {
            count = rows(AnnualWtd, kImpactIDField, impactID);
            weighted = count == 1;
        }
        missing = count != 1;
        rowThere = !missing;
        // A simulated impact is there only with all its load shapes: one
        // stored by an earlier version without them is done again.
        if (!missing && !weighted) {
            missing = rows(HourlySim, kLoadShapeIDField, loadShapeID) != 1 ||
                      (run.endUse && rows(HourlySim, kLoadShapeIDField, loadShapeID + kEndUseSuffix) != 1);
        }
    }
    if (a.deleteImpacts && c.m_pGlobal && rowThere) {
        const std::string& annual = weighted ? AnnualWtd : AnnualSim;
        const std::string& hourly = weighted ? HourlyWtd : HourlySim;
        c.m_pGlobal->DeleteRecord(annual, kImpactIDField, impactID, &c.m_LogFile, c.m_iErrorAction);
        // Load shapes are stored under their load-shape ID and leave the
        // ImpactID column empty: the impact's own shapes go by that key too.
        std::vector<std::string> shapes{impactID};
        if (run.endUse) shapes.push_back(impactID + kEndUseSuffix);
        for (const std::string& shape : shapes)
            for (const char* key : {kImpactIDField, kLoadShapeIDField})
                c.m_pGlobal->DeleteRecord(hourly, key, shape, &c.m_LogFile, c.m_iErrorAction);
    }
    return missing;
}

bool CImpactSteps::LoadImpact(const RunContext& run, const std::string& impactID,
                              const std::string& loadShapeID, const std::string& annualFile) {
    CGlobal& db = *c.m_pGlobal;
    const bool overwrite = c.m_bOverwriteMysqlDBaseRecords;
    // Without overwriting, what the database already holds stays and is not
    // loaded a second time.
    auto stored = [&](const std::string& table, const char* keyField, const std::string& key) {
        return !overwrite && db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(
                                 table, keyField, key, &c.m_LogFile, c.m_iErrorAction) > 0;
    };
    // The impact is one unit: its annual row and all its load shapes are
    // stored together, or nothing of it is.
    const bool unit = db.BeginImpactUnit(impactID, &c.m_LogFile, c.m_iErrorAction);
    bool ok = true;
    if (!stored(AnnualSim, kImpactIDField, impactID) &&
        !db.LoadImpactsTableRecord(annualFile, impactID, &c.m_LogFile, overwrite, 2)) {
        c.LogAbove(2, plat::Format("Error Loading impact %s to mysql database \r\n", annualFile.c_str()));
        ok = false;
    }
    const std::string shapeBase = plat::JoinPath(f.databaseDir, loadShapeID);
    if (!stored(HourlySim, kLoadShapeIDField, loadShapeID) &&
        !db.LoadLoadshapesTableRecord(loadShapeID, shapeBase, c.m_strLoadshapesDataBaseFieldComment,
                                      &c.m_LogFile, overwrite, false, 2)) {
        c.LogAbove(2, plat::Format("Error Loading loadshape %s to mysql database \r\n", shapeBase.c_str()));
        ok = false;
    }
    if (run.endUse) {
        const std::string endUseID = loadShapeID + kEndUseSuffix;
        const std::string endUseBase = shapeBase + kEndUseSuffix;
        if (!stored(HourlySim, kLoadShapeIDField, endUseID) &&
            !db.LoadLoadshapesTableRecord(endUseID, endUseBase,
                                          c.m_strLoadshapesDataBaseFieldComment, &c.m_LogFile,
                                          overwrite, false, 2)) {
            c.LogAbove(2, plat::Format("Error Loading End Use Only loadshape %s to mysql database \r\n",
                                endUseBase.c_str()));
            ok = false;
        }
    }
    if (unit && !db.EndImpactUnit(ok, impactID, &c.m_LogFile, c.m_iErrorAction)) {
        c.LogAbove(2, plat::Format("Error Loading ImpactID %s to mysql database: nothing of it was stored \r\n",
                            impactID.c_str()));
        ok = false;
    }
    return ok;
}

ImpactStepResult CImpactSteps::StartProcessor(const RunContext& run, const std::string& baseCase,
                                              const std::string& impactID,
                                              const std::string& baseFile,
                                              const std::string& measureFile) {
    ImpactStepResult result;
    const int caseIndex = BaseCaseIndex(baseCase);
    if (caseIndex < 0) {
        const std::string message = plat::Format(
            "CallCurvato failed to find fScaleBasis for ImpactID = %s \r\n", impactID.c_str());
        c.LogAbove(1, message);
        result.ok = false;
        if (c.m_iErrorAction > 2) {
            MessageBox(message, "Error", MB_OK | MB_ICONEXCLAMATION);
            result.stop = true;
        }
        return result;
    }
    const float scaleBasis = run.record->afScaleBasis[caseIndex];

    bool found = false;
    std::string dayTypeFile, reportFile, calcType;
    if (c.m_bUseLoadShapeExceptionTable) {
        const CRunID& ids = c.m_RunID;
        found = c.m_LoadShapeExceptionTable.LookupException(
            NumberOf(ids.m_mapBldgTypeToInt, f.bldgType),
            NumberOf(ids.m_mapClimateZoneToInt, f.zone), NumberOf(ids.m_mapVintageToInt, f.vintage),
            run.record->sText08, run.record->sText21, run.techID, dayTypeFile, reportFile,
            calcType);
    }
    c.CallCurvato(run.record, f.outputDir, baseFile, measureFile, impactID, scaleBasis, a.log,
                  found, found ? calcType : std::string(), found ? dayTypeFile : std::string(),
                  found ? reportFile : std::string(), f.waitForInputFiles, false, false, false);
    f.waitForInputFiles = false;
    return result;
}
