#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/loadshape-inputs/LoadShapeInputs.h"

class CNameField;
class CRunID;

// A workspace for the controller's main run: measure lists, reference
// tables, the program INI, a results library for the stand-in engine and the
// load-shape processor's folder, all under one folder.
namespace sample_workspace {

// One measure-list record (format version 8). Applicability is given as the
// codes the measure applies to; what is not named stays empty or 0.
struct Measure {
    std::string techID;  // with its "T08-" prefix
    std::string phase = "1";
    std::string implStatus = "implemented";
    std::string symbol1 = "Appliances";  // category, sub-category, measure name
    std::string symbol2 = "ClothesWasher";
    std::string symbol3 = "EffCW";
    std::string dayTypeFile = "StdDayTypes.txt";
    std::string reportFile = "StdReport.txt";
    std::string endUse = "none";  // direct end-use applicability
    std::string exceptionKey1 = "-";
    std::string exceptionKey2 = "-";
    std::array<std::string, 5> perfTexts;         // written into batch lines
    std::array<int, 4> paramsToSubtract{};        // per base case CAv, C05, C08, MAv
    std::vector<std::string> buildingTypes;       // applicable building types
    int buildingFlag = 1;                         // 2: code cases of existing vintages run as CB8
    std::vector<std::string> vintages;            // "75" .. "N8", "M72" .. "M06"
    std::vector<std::string> hvacs;               // applicable HVAC types
    std::array<int, 5> caseFlags{1, 1, 1, 1, 1};  // CAv, C05, C08, MAv, Msr (2: code-case measure)
    std::string calcType = "Standard";
    std::array<float, 4> scaleBasis{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<std::string, 4> refTechIDs;        // empty: none
    std::array<std::string, 4> loadShapeTechIDs;  // empty: the measure's own
    std::array<std::string, 4> loadShapeCases;    // empty: the base case itself
    std::array<std::string, 5> baseCaseDescs{"base case 1", "base case 2", "base case 3", "base case 4", "base case 5"};
};

// A measure list file; residential lists fill only the residential columns.
std::string MeasureListText(bool residential, const std::vector<Measure>& measures);
// "T08MeasureSymbols.csv" with one entry per measure (group 1 residential, 2
// non-residential).
std::string SymbolTableText(const std::vector<Measure>& residential, const std::vector<Measure>& nonResidential);
// "BldgHVACSysApplic.csv": every building type and HVAC pair applicable.
std::string BldgHVACTableText();
// "Tresk08_ResTstatWtg.csv": the five thermostat variants weighted equally.
std::string TstatWeightTableText();

// The annual layout of the result files and of the processor's settings:
// 11 texts and 158 numbers per annual line, as a combined output file holds.
loadshape_inputs::AnnualLayout ResultLayout();

// The run's result file as the engine leaves it, read both as the
// load-shape processor's hourly report and as a combined output file (the
// thermostat weighting's input); kept as <library>/<run ID>/<run ID>.csv.
bool WriteResultsLibrary(const std::string& library, const std::vector<std::string>& runIDs, int hourlyLines = 8760);

// What the main run selects: codes of each vocabulary. "Wt" among the
// thermostats stands for the weighted run of variants "1" to "5".
struct Selection {
    std::vector<std::string> buildingTypes{"SFM"};
    std::vector<std::string> zones{"03", "12"};
    std::vector<std::string> vintages{"75", "85"};
    std::vector<std::string> hvacs{"AC"};
    std::vector<std::string> tstats{"1", "2", "3", "4", "5", "Wt"};
    std::vector<std::string> schedules{""};
    std::vector<std::string> cases{"CAv", "Msr"};
};

// Selects exactly the given codes of a vocabulary.
void SelectOnly(CNameField& field, const std::vector<std::string>& codes);
// Selects the selection's codes in the seven vocabularies it names; the
// TechIDs stay as they are.
void Select(CRunID& ids, const Selection& selection);

// The simulated run IDs of a selection for measures whose applicability
// holds without code-case or CB8 rules: one per combination and case of the
// measures that apply; weighted runs ("Wt") are not simulated.
std::vector<std::string> SimulatedRunIDs(const Selection& selection, const std::vector<Measure>& residential,
                                         const std::vector<Measure>& nonResidential);

// The one residential measure of the sample: a clothes washer applicable to
// SFM, vintages 75 and 85, HVAC AC, cases CAv and Msr, with a lighting
// end-use shape.
Measure SampleMeasure();
// The main job at a size: count copies of the sample measure (1 to
// kMaxSampleMeasures) with distinct TechIDs, the first the sample measure
// itself, copy k named "Eff<k>CW" with three digits, so that no TechID
// begins another.
constexpr int kMaxSampleMeasures = 999;
std::vector<Measure> SampleMeasures(int count);
// A non-residential measure for OfS with HVAC PVAV, vintages 75 and 85,
// cases CAv and Msr.
Measure SampleNonResidentialMeasure();
// What the office weightings select: OfS, zone 05, HVAC PVAV, no thermostat,
// cases CAv and Msr.
Selection OfficeSelection();
// A residential measure for double-wide mobile homes (DMO), vintages M72,
// M85, M00 and M06, HVAC AC, cases CAv and Msr, base case "%s efficiency".
Measure MobileHomeMeasure(const std::string& techID);
// What the mobile-home weightings select: DMO in zones, HVAC AC, the
// weighted thermostat, cases CAv and Msr.
Selection MobileHomeSelection(const std::vector<std::string>& zones);

struct WorkspaceOptions {
    std::vector<Measure> residential{SampleMeasure()};
    std::vector<Measure> nonResidential{SampleNonResidentialMeasure()};
    Selection selection;
    // Copied into the processor's folder as "Curvato" when given.
    std::string curvatoProgram;
    // The per-user data root; empty: <folder>/userdata.
    std::string userDataDir;
    // The store's installation folder (build/data/Tresk_v3_0), copied into
    // the per-user folder when given.
    std::string storeTemplateDir;
    bool connectToDatabase = false;
    bool overwriteDatabaseRecords = false;
    int errorAction = 3;
    // Further INI values, (section, key) -> value; they replace the defaults.
    std::map<std::pair<std::string, std::string>, std::string> ini;
};

// Folders and files of a written workspace.
struct Workspace {
    std::string folder;
    std::string programDir;   // measure lists, tables, Simvra/ (the engine folder)
    std::string programPath;  // programDir + "/Kestrun"
    std::string userDataDir;  // the per-user data root (XDG_DATA_HOME)
    std::string appDataDir;   // userDataDir + "/Tresk_v3_0": Kestrun.ini
    std::string runsDir;      // search, output and database source root
    std::string copyDir;      // destination of the folder copies
    std::string listsDir;     // ID list files and the batch file
    std::string libraryDir;   // results library of the stand-in engine
    std::string curvatoDir;   // the load-shape processor's folder
    std::string iniPath;
    std::string batchFile;
};

// SQL statements that give the store what the weightings read for the
// workspace's selection: weights of every mode for its climate zones,
// building types (with the "-HO" and "-HC" keys of residential ones) and
// vintages, a technologies row per measure and the compact-format column map.
// Rows with the same key are replaced.
std::vector<std::string> WeightingSeedStatements(const WorkspaceOptions& options);

// The selection file "QltSel.ini" that preselects the window with the
// options' selection: every code of each list, "none" for the empty one,
// the first case only (the window reads no other case key) and the first
// residential TechID.
std::string SelectionFileText(const WorkspaceOptions& options);

// Writes every file of the workspace under folder; false when one fails.
bool WriteWorkspace(const std::string& folder, const WorkspaceOptions& options, Workspace& workspace);

// The path of a list file of the workspace ("MissingRunIDs.txt", ...).
std::string ListFile(const Workspace& workspace, const std::string& name);

}  // namespace sample_workspace
