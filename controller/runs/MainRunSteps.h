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
    CWeightedRunPass(CAnalysisController& controller, const MainRunArgs& args);
    void Step(const FolderContext& folder, const RunContext& run, std::string& phase, CTextioFile* validList,
              CTextioFile* outdatedList);

private:
    CAnalysisController& m_controller;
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
    CImpactSteps(CAnalysisController& controller, const MainRunArgs& args, FolderContext& folder, std::string& phase,
                 CTextioFile* completeList, CTextioFile* missingList)
        : m_controller(controller),
          m_args(args),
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
    const MainRunArgs& m_args;
    FolderContext& m_folder;
    std::string& m_phase;
    CTextioFile* m_completeList;
    CTextioFile* m_missingList;
};
