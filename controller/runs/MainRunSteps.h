#pragma once
// Inside of the main run (MainRun.cpp): what its per-run steps share. Not
// for use outside controller/runs.
#include <string>
#include <unordered_map>
#include <vector>

#include "controller/runs/MainRun.h"
#include "controller/weighting/TstatWeighter.h"

class CAnalysisController;
class CFile;
class CGlobal;
class CTextioFile;
class CStatusText;
class CProgressBar;
class CRunList;
class CParentWnd;
class CMeasureList;

// The arguments of RunMeasureAnalysis that the steps read.
struct MainRunArgs {
    CFile* log = nullptr;
    bool listRuns = false;
    bool writeBatch = false;
    bool runBatch = false;
    bool checkWeighted = false;
    bool reweight = false;
    bool includeCompleteRuns = false;
    bool checkImpactIDs = false;
    bool callCurvato = false;
    bool copyOutputDirs = false;
    bool reweightAllExisting = false;
    CStatusText* totalText = nullptr;
    CStatusText* elapsedText = nullptr;
    CProgressBar* progressBar = nullptr;
    CRunList* dirList = nullptr;
    CParentWnd* parentPage = nullptr;
    bool showCancelDialog = false;
    bool loadDatabase = false;
    bool deleteImpacts = false;
};

// The controller's settings as the main run reads them: taken once as the run
// starts, so that the steps see one set of values from start to end.
struct MainRunSettings {
    explicit MainRunSettings(CAnalysisController& controller);

    // Roots of the three folders of each building type, zone and vintage, of
    // the folder copies, and the program's folder (the thermostat weights).
    std::string searchRoot;
    std::string outputRoot;
    std::string databaseRoot;
    std::string copyRoot;
    std::string programDir;
    // The list files, in the order the run creates them.
    std::string completedRunsFile;
    std::string missingRunsFile;
    std::string validWtdFile;
    std::string outdatedWtdFile;
    std::string completeImpactsFile;
    std::string missingImpactsFile;
    std::string missingWghtgInputFile;
    std::string csvExt;
    std::string hourlyZipExt;
    std::string annualCsvExt;
    std::string loadShapeComment;  // of every load shape stored
    bool simulationEfficiency;     // base runs shared between measures
    bool selectFromFolders;        // else ImpactIDs are looked up in the store
    bool implementedOnly;
    bool useExceptionTable;
    bool tstatInputRuns;  // single thermostat variants take part in passes 3 and 5
    bool copyNewerOnly;
    bool overwriteRecords;
    int errorAction;
    int engineTimeOutput;
    int cancelPollPauseMs;
    CGlobal* db;           // null without the store
    CFile* controllerLog;  // the log the weighting and the store write to
};

// What the main run counts for the controller, published to its members when
// the run ends, however it ends.
struct MainRunCounters {
    int impactsTotal = 0;
    int impactsComplete = 0;
    int impactsMissing = 0;
    int impactsNotApplicable = 0;
    int impactsChecked = 0;
    int failedSimulations = 0;  // of this run; the controller's count sums all runs
    // The base RunID last listed of each kind: a base run shared by several
    // measures is run once.
    std::string lastCAvRunID;
    std::string lastCodeRunID;
    std::string lastMAvRunID;
};

// One result folder of the walk: building type, climate zone and vintage.
struct FolderContext {
    std::string bldgType;
    std::string zone;
    std::string vintage;        // the selected code ("M85")
    std::string folderVintage;  // as folders and IDs write it ("85" for DMO)
    std::string searchDir;
    std::string outputDir;
    std::string databaseDir;
    bool searchable = false;
    // Only the first processor start of a folder waits for its input files.
    bool waitForInputFiles = true;
    int applicable = 0;
    int missing = 0;
    int notApplicable = 0;
    int failed = 0;
};

// One applicable run: its measure, the selection codes and its RunID.
struct RunContext {
    MeasureStruct* record = nullptr;
    std::string techID;
    std::string hvac;
    std::string tstat;
    std::string schedule;
    bool residential = false;
    bool endUse = false;    // the measure has an end-use load shape
    std::string caseCode;   // from the case list
    std::string runCase;    // as run ("CB8" for some code cases)
    std::string idPrefix;   // building type to schedule fields
    std::string idMeasure;  // "-m" and the TechID without "T08-"
    std::string runID;
};

// First record of each TechID, found as a search from the list's start finds it.
using MeasureIndex = std::unordered_map<std::string, MeasureStruct*>;
MeasureIndex IndexMeasuresByTechID(const CMeasureList& list);

// Pass 2: weighted thermostat runs.
class CWeightedRunPass {
public:
    CWeightedRunPass(CAnalysisController& controller, const MainRunSettings& settings, const MainRunArgs& args);
    void Step(const FolderContext& folder, const RunContext& run, std::string& phase, CTextioFile* validList,
              CTextioFile* outdatedList);

private:
    CAnalysisController& m_controller;
    const MainRunSettings& m_settings;
    const MainRunArgs& m_args;
    CTstatWeighter m_weighter;  // one for the whole main run, its table in the program's folder
};

struct ImpactStepResult {
    bool ok = true;     // joins the main run's result
    bool stop = false;  // the main run ends (a base case without scale basis)
};

// Passes 3 and 5: the ImpactIDs of one run.
class CImpactSteps {
public:
    CImpactSteps(CAnalysisController& controller, const MainRunSettings& settings, const MainRunArgs& args,
                 MainRunCounters& counters, FolderContext& folder, std::string& phase, CTextioFile* completeList,
                 CTextioFile* missingList)
        : m_controller(controller),
          m_settings(settings),
          m_args(args),
          m_counters(counters),
          m_folder(folder),
          m_phase(phase),
          m_completeList(completeList),
          m_missingList(missingList) {}

    // A base run joins baseCases; a measure run is paired with each of them,
    // which are then used up.
    ImpactStepResult Step(AnalysisPass pass, const RunContext& run, std::vector<std::string>& baseCases);

private:
    bool LoadImpact(const RunContext& run, const std::string& impactID, const std::string& loadShapeID,
                    const std::string& annualFile);
    bool DatabaseImpactMissing(const RunContext& run, const std::string& impactID, const std::string& loadShapeID);
    ImpactStepResult StartProcessor(const RunContext& run, const std::string& baseCase, const std::string& impactID,
                                    const std::string& baseFile, const std::string& measureFile);

    CAnalysisController& m_controller;
    const MainRunSettings& m_settings;
    const MainRunArgs& m_args;
    MainRunCounters& m_counters;
    FolderContext& m_folder;
    std::string& m_phase;
    CTextioFile* m_completeList;
    CTextioFile* m_missingList;
};
