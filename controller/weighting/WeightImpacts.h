#pragma once
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TechID.h"
#include "controller/results/Global.h"
#include "controller/weighting/WeightingApplicability.h"
#include "platform/Clock.h"
#include "platform/File.h"

class CStatusText;
class CProgressBar;
class CParentWnd;
class CCompositeMeasure;
namespace weighting_core {
struct OnePassGroup;
}

// The five weighting modes: which weights of weightsbyczvintage a weighted
// record takes, and which vintage code and label it gets.
enum enumVintageMode {
    eVintageModeVintage = 0,
    eVintageModePGE = 1,
    eVintageModeSCE = 2,
    eVintageModeSDGE = 3,
    eVintageModeSCG = 4,
};
constexpr int kVintageModeCount = 5;

// One row of weightsbyczvintage, read by position (the weight fifth).
struct WeightRecord {
    int iRow = 0;
    CString strMode;
    CString strClimate;  // "CZ" + zone
    CString strVintage;
    CString strBldgType;
    float fWeight = 0.0f;
};

// The weights of one target building type by source building type.
struct BldgWeightEntry {
    std::map<std::string, double> mapSrcBldgWts;
    CString strBldgCode;
};

// The impact weighter: weights impacts and load shapes of annual_sim and
// hourly_sim by climate zone, utility territory and vintage into annual_wtd
// and hourly_wtd, checks whether weighted records are current, and carries
// the composite-measure and normalizing-unit operations. One long-lived
// object; it borrows the controller's CGlobal and never deletes it.
class CWeightImpacts {
public:
    // Reads the settings of "Kestrun.ini" in the per-user folder and both
    // measure lists; problems are shown in message boxes, never thrown.
    CWeightImpacts();
    // The same as if the running program were programPath (folder and base
    // name), for tests and tools that keep the program's files elsewhere.
    explicit CWeightImpacts(const std::string& programPath);
    ~CWeightImpacts();
    CWeightImpacts(const CWeightImpacts&) = delete;
    CWeightImpacts& operator=(const CWeightImpacts&) = delete;

    // Stores a non-null pointer (true); null leaves the old one (false).
    bool SetGlobalPtr(CGlobal* pGlobal);
    // m_strIniFile = per-user folder appDataSubDir + "/" + program base name +
    // ".ini"; false (unchanged) when the folder or the program is unknown.
    bool GetIniFilePath(const std::string& appDataSubDir);
    // The run controller's tests, borrowed like m_pGlobal.
    void SetApplicability(IWeightingApplicability* pApplicability) { m_pApplicability = pApplicability; }

    // --- Weights and applicability

    // The weight of one row of weightsbyczvintage; -1.0 when there is none.
    float ReadWeightsByCZVintage(CString mode, CString climateZone, CString vintage, CString bldgType, CFile* logFile,
                                 int logLevel);
    // All rows of custombuildingweights, grouped by target building code in
    // the order of first appearance; false when nothing was read.
    bool GetBldgWts(std::vector<BldgWeightEntry>& weights, CFile* logFile, int logLevel);
    bool CheckBldgTypeApplicability(const MeasureStruct* pMeasure, CString bldgType);
    bool CheckHVACApplicability(const MeasureStruct* pMeasure, CString hvac, bool residential);
    // standardVintage false: a mobile-home vintage given without its "M".
    bool CheckVintageCatApplicability(const MeasureStruct* pMeasure, CString vintage, bool standardVintage);
    bool CheckCaseApplicability(const MeasureStruct* pMeasure, CString caseCode);
    bool CheckAlwaysApplicable(const MeasureStruct* pMeasure, CString code);

    // --- Freshness of weighted records: true means (re)create the weighted
    // ImpactID, false that it is newer than all its inputs (or, for an
    // invalid mode, that nothing is to be done).

    bool CheckVintExistenceAndTimeStampForCZwMode(CString wtdImpactID, const CStringArray& vintages, CFile* logFile,
                                                  int logLevel, int vintageMode);
    bool CheckVintExistenceAndTimeStampForCZ(CString wtdImpactID, CFile* logFile, int requiredCount, int logLevel);
    bool CheckVintExistenceAndTimeStampForIOUwMode(CString wtdImpactID, const CStringArray& vintages,
                                                   const CStringArray& climateZones, CString territory, CFile* logFile,
                                                   int logLevel);

    // --- Weighted identifiers

    // id with the text of its first "-v" field replaced by vintage; empty
    // when id has no "-v" field.
    static CString ConvertLShapeToWtdForm(CString id, CString vintage);
    // The same, with everything from the first "-w" to the end of the vintage
    // field replaced by "-w" + climate + "-v" + vintage.
    static CString ConvertLShapeToWtdForm(CString id, CString vintage, CString climate);
    // True when some "%" is followed by a character other than "%" or blank.
    static bool HasFormatPlaceholder(CString text);

    // --- Weightings into annual_wtd and hourly_wtd. Each resets the counters,
    // lists the inputs it misses in m_strMissingInputIDsFile, polls the
    // cancel dialog with the parent disabled (when interactive) and answers
    // false after a cancel or when that file cannot be written.

    // Every selected combination weighted over its vintages in all five
    // modes at once (the modes given are not consulted).
    bool AddCZModeArrayWeightsToDbase(CRunID& selection, CFile& log, std::vector<enumVintageMode>& modes,
                                      CStatusText* status1, CStatusText* status2, CProgressBar* progress,
                                      CParentWnd* parent, bool interactive, bool onlyUpdateOutdated);

    // Per base-case group, existing-vintage ("Ex") and new-vintage ("N5",
    // "N8") records of every selected utility territory, weighted over the
    // selected climate zones; polls the cancel dialog once per TechID.
    bool AddIOUTerrWeightsToDbaseArrayMode(CRunID* selection, CFile* log, CStatusText* statusText,
                                           CStatusText* timeText, CProgressBar* progressBar, CParentWnd* page,
                                           bool showCancel, bool onlyUpdateOutdated);

    // One pass over the selection: each group's inputs of every selected
    // climate zone are gathered, then weighted for all five modes and every
    // zone into annual_sim, with the weighted load shapes in hourly_sim.
    bool CreateAllCZ_IOUWtd(CRunID* selection, CFile* log, CStatusText* statusText, CStatusText* timeText,
                            CProgressBar* progressBar, CParentWnd* page, bool showCancel);

    // Weights each zone of a group for every mode into annual_sim (and its
    // shape into hourly_sim, in one unit of the store with the record); false
    // when a zone or record is missing (the weighting stops there) or a record
    // or its shape was not stored. A zone whose inputs only partly have their
    // own shapes gets no record (an earlier one goes); one whose inputs all
    // use other impacts' shapes gets records naming their weighted form.
    // storeFailed, when given, is set when a record or shape was not stored.
    bool CrtnLdCZWtd(const weighting_core::OnePassGroup& group, int zoneCount, int vintageCount, int logLevel,
                     CFile* log, bool* storeFailed = nullptr);

    // The classic weightings, one weighted ImpactID at a time: by climate zone
    // in the "vintage" mode, by utility territory over every selected climate
    // zone (the selected utilities of m_RunID), and by climate zone in one
    // mode (false for a mode outside 0 to 4). They walk the selections of
    // m_RunID.
    bool AddCZWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText, CProgressBar* progressBar,
                             CParentWnd* parentWnd, bool interactive, bool onlyUpdateOutdated);
    bool AddIOUTerrWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText, CProgressBar* progressBar,
                                  CParentWnd* parentWnd, bool interactive, bool onlyUpdateOutdated);
    bool AddCZModeWeightsToDbase(CFile* log, CStatusText* statusText, CStatusText* timeText, CProgressBar* progressBar,
                                 CParentWnd* parentWnd, bool interactive, bool onlyUpdateOutdated, int vintageMode);

    // --- Members

    CGlobal* m_pGlobal = nullptr;  // borrowed
    CTechJoinQueries m_queryBuilder;
    CFile m_errorLogFile;
    CString m_strExeDir;      // the program's folder, ending with "/"
    CString m_strAppDataDir;  // the per-user folder, no trailing "/"
    CString m_strIniFile;
    CString m_strResMeasureListFile;
    CString m_strNonResMeasureListFile;
    CString m_strMissingInputIDsFile;
    CStringArray m_saWtsModeName;
    CStringArray m_saCZWtdImpactVintageField;
    CStringArray m_saCZWtdVintDesc;
    CStringArray m_saIOUTerrCZDesc;
    std::map<std::string, std::string> m_mapUnit1CalcType;
    std::map<std::string, std::string> m_mapUnit2CalcType;
    std::map<std::string, std::string> m_mapCaseToCustBaseDesc;
    std::map<std::string, std::string> m_mapCaseToCustBaseDescKey;
    CStringArray m_saCalcCodes;
    CRunID m_RunID;
    CTechID m_TechID;
    CMeasureList m_ResMeasureList{eResidentialList};
    CMeasureList m_NonResMeasureList{eNonResidentialList};
    bool m_bCancelled = false;
    int m_nMissing = 0;
    int m_nComplete = 0;
    int m_nNotApplicable = 0;
    int m_nTotal = 0;
    // Weights looked up in weightsbyczvintage, and those it did not hold;
    // counted from their last reset by the caller.
    int m_nWeightLookups = 0;
    int m_nWeightsMissing = 0;
    int m_nLoadedOK = 0;
    bool m_bIncludePhase0Measures = false;
    bool m_bIncludePhase1Measures = true;
    bool m_bIncludePhase2Measures = true;
    bool m_bIncludePhase3Measures = true;
    bool m_bIncludeImplementedMeasuresOnly = true;
    bool m_bLoadByCompressingStruct = true;
    bool m_bOverwriteMysqlDBaseRecords = true;
    std::vector<std::string> m_AnnualSimFieldNames;
    std::vector<std::string> m_AnnualSimFieldTypes;
    bool m_bConnectToMysqlDBase = true;
    int m_iLogLevel = 3;
    CString m_strMsg;

    // Settings of this build: the controller's tests (borrowed) and the pause
    // of each cancel poll with the parent enabled so that it repaints (0 in
    // tests).
    IWeightingApplicability* m_pApplicability = nullptr;
    int m_iCancelPollPauseMs = 20;
    // The process clock's time now, for elapsed times (fixed in tests).
    static std::time_t Now() { return plat::GetClock().Now(); }

    // --- Composite measures and normalizing units (controller/composites/)
    //
    // Defined in controller/composites (kes_composites). Each takes the log
    // file, then its own arguments, then the page's status text, elapsed-time
    // text, progress bar, parent window (disabled while it runs) and whether
    // to show the cancel dialog; any of the windows may be null.

    // A composite measure of format 1: the weighted annual record and load
    // shape of the members (annual_sim, hourly_sim) stored under newImpactID
    // in annual_wtd and hourly_wtd. A member that cannot be read is listed in
    // the missing-inputs file; then nothing is stored and the result is false.
    bool WeightArbitraryImpacts(CFile* log, CStringArray* impactIDs, const std::vector<float>& weights,
                                CString* newImpactID, CString* comment, CStatusText* status, CStatusText* elapsed,
                                CProgressBar* progress, CParentWnd* parent, bool showCancel, bool unused);
    // Format 2: the weighted normalized whole-building load shape of simulated
    // impacts, written to the definition's CSV file.
    bool WeightArbitraryLoadshapesToCSVFile(CFile* log, CStringArray* impactIDs, const std::vector<float>& weights,
                                            CString* unusedID, CCompositeMeasure* definition, CStatusText* status,
                                            CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent,
                                            bool showCancel, bool unused);
    // Format 3: the same over weighted impacts, for the whole building (the
    // definition's file) and the end use (its name with "_EU" before the
    // extension), as the definition's scope asks.
    bool WeightArbitraryLoadshapesWB_EUToCSV(CFile* log, CStringArray* impactIDs, const std::vector<float>& weights,
                                             CString* unusedID, CCompositeMeasure* definition, CStatusText* status,
                                             CStatusText* elapsed, CProgressBar* progress, CParentWnd* parent,
                                             bool showCancel, bool unused);
    // The energyimpacts rows of both annual tables (controller/composites/
    // CompactMeasureFormat.h); the windows are not used.
    bool ConvertT08ToCompactMsrFormat(CFile* log, CStatusText* status, CStatusText* elapsed, CStatusText* third,
                                      CParentWnd* parent, bool showCancel);
    bool InsertEnergyImpactTableRows(CFile* log, CString annualTable);
    bool UpdateEnergyImpactTableRows(CFile* log, CString annualTable);

    // The UPDATE that sets unit1val or unit2val (energyUnit 1 or 2) of the
    // table's rows of one TechID and case by calculation type calcTypeIndex
    // (a position in m_saCalcCodes), with the field names and constant of the
    // TechID's technologies row. Empty when refused: an unknown case, unit or
    // type, or a field name that is no column of table (logged).
    CString GenNormUnitUpdateQuery(int calcTypeIndex, int energyUnit, CString techID, CString caseName, CFile* log,
                                   CString table, int logLevel);
    // Runs those statements for every TechID of technologies that has rows
    // in table, for the cases "CAv" to "MAv" and both units, polling the
    // cancel dialog after each TechID worked on. False only when cancelled.
    bool GenNormalizingUnitValuesFromTechID(CFile* log, CStatusText* status, CStatusText* elapsed,
                                            CProgressBar* progress, CParentWnd* parent, bool showCancel, CString table);
    // Sets basetechdesc of the table's rows from the technologies
    // description of their TechID and base case ("na" or empty: left as it
    // is). False without a store, or when cancelled after a TechID.
    bool UpdateBaseCaseDescValuesFromTechID(CFile* log, CStatusText* status, CStatusText* elapsed,
                                            CProgressBar* progress, CParentWnd* parent, bool showCancel,
                                            bool updateOutdatedOnly, CString table);

    // Sets unit1val and unit2val of every row of table by set-based UPDATEs
    // joined with technologies: per unit and per pair of updated and label
    // case, one UPDATE per distinct combination of field names (which must be
    // columns of table) for types 1 and 2, one for type 3. Shows the progress
    // text and enables page at the end. False without a store or when a case
    // has no base-case text.
    bool GenNormalizingUnitValuesFromImpField(CFile* log, CStatusText* unusedText, CStatusText* progressText,
                                              CProgressBar* unusedBar, CParentWnd* page, bool unusedFlag,
                                              CString table);
    // The form without windows: reconnects the store on the calling thread,
    // selects the database, logs its start and closes the connection. As a
    // member its switch leaves out the walk. False without a store or when
    // opening, selecting or closing failed.
    bool GenNormalizingUnitValuesFromImpFldNoGUI(CFile* log, CString table);
    // Computes unit values record by record over annual_sim: for each row and
    // unit, the calculation type of its TechID and base case, then
    // CalcAndLoadNormalizingUnits. False when cancelled or the missing-inputs
    // file could not be made.
    bool GenNormalizingUnitValues(CFile* log, CStatusText* status, CStatusText* elapsed, CProgressBar* progress,
                                  CParentWnd* parent, bool showCancel, bool unused);
    // Stores the value of calculation type calcTypeIndex (0 to 5) for one
    // annual_sim row in the column of energyUnit, with the fields and
    // constant of that unit (the "-CS" constant by the row's base case). True
    // when the store took the value. GenNormalizingUnitValues counts the
    // stored values in m_nLoadedOK.
    bool CalcAndLoadNormalizingUnits(int calcTypeIndex, CString impactID, CString techID, CFile* log, int logLevel,
                                     int energyUnit, CString baseCase);
    // The pause before each description UPDATE (0 in tests and benchmarks).
    int m_iUpdatePauseMs = 10;

private:
    void Construct(const std::string& programPath);
    void OpenErrorLog();
    // m_strMsg goes to log when level is above threshold.
    void LogAbove(int level, int threshold, CFile* log);
    // False when the weighted shape could not be formed or stored.
    bool StoreOnePassShape(const std::vector<std::vector<double>>& hourly,
                           const std::vector<std::vector<std::string>>& headers, const std::vector<double>& weights,
                           const std::string& shapeID, size_t recordCount, const std::string& wtdImpactID, CFile* log);
    bool RunClassicWeighting(int kind, int mode, CFile* log, CStatusText* statusText, CStatusText* timeText,
                             CProgressBar* progressBar, CParentWnd* parentWnd, bool interactive,
                             bool onlyUpdateOutdated);

    std::string m_strProgramPath;
};
