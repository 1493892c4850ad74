#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TextioFile.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/results/Global.h"
#include "controller/weighting/WeightingCore.h"
#include "platform/File.h"

// What the weightings of impacts share: their window, their missing-inputs
// file, the vintages and weight keys of a building type, the identifiers they
// build and the measure rules they apply.
class CWeightImpacts;

namespace weighting_run {

// The window side of a long weighting: the parent disabled while it runs (and
// enabled again on every way out), the modeless cancel dialog 229 polled.
class RunWindow {
public:
    // The dialog is created and the parent disabled only when interactive and
    // a parent is given.
    RunWindow(CParentWnd* parent, bool interactive, int pauseMs);
    ~RunWindow();
    RunWindow(const RunWindow&) = delete;
    RunWindow& operator=(const RunWindow&) = delete;

    bool HasDialog() const { return m_dialog != nullptr; }
    // Refreshes and polls the dialog: true when the user cancelled (the
    // parent is enabled and the flag reset); otherwise the parent is enabled
    // for the pause, so that it repaints, and disabled again.
    bool Cancelled();
    void EnableParent();

private:
    CParentWnd* m_parent;
    std::unique_ptr<CCancelPoll> m_dialog;
    int m_pauseMs;
};

// The missing-inputs file of one run: created empty, one input ImpactID per
// line.
class MissingInputsFile {
public:
    // False, with "Error opening file: " + path logged (and shown above level
    // 2), when it cannot be created.
    bool Create(const std::string& path, CFile* log, int level);
    // Create, and the opening line logged above level 1 when it was made.
    bool CreateLogged(const std::string& path, CFile* log, int level);
    // False when the line could not be written and the level asks the run to
    // end (above stopAbove: the text is also shown).
    bool Write(const std::string& impactID, CFile* log, int level, int stopAbove = 2);
    // Logs (and above level 2 shows) the opening error that ends a run.
    void ReportFailure(CFile* log, int level) const;
    void Close();
    const std::string& Path() const { return m_path; }

private:
    CTextioFile m_file;
    std::string m_path;
    bool m_open = false;
};

// Whether annual_sim holds rows of the building type (found by its
// description); "AGH" is never weighted.
bool BuildingTypeHasInputs(CGlobal& db, const CRunID& ids, const std::string& bldgType, CFile* log, int level);
// Whether annual_sim holds rows of the TechID.
bool TechIDHasInputs(CGlobal& db, const std::string& techID, CFile* log, int level);
// For each selected case "CAv", "C05", "C08", "MAv": whether the measure's
// base-case description holds a format placeholder. Other cases but "Msr"
// are logged whatever the level.
void NoteVariableDescriptions(const MeasureStruct& measure, const std::vector<std::string>& cases,
                              std::map<std::string, bool>& variable, CFile* log);

// The input vintages of a building type: "72", "85", "00", "06" (mobile-home
// codes without their "M") for "DMO", else the first five of the vocabulary.
std::vector<std::string> InputVintages(const CRunID& ids, const std::string& bldgType, bool& standardVintages);
// The building type of the weights table: "SFM", "MFM" and "DMO" with "-HO"
// for the HVAC types "GF" and "ER" and "-HC" otherwise; other types as they are.
std::string WeightsBuildingType(const std::string& bldgType, const std::string& hvac);
// "-h" + HVAC type and "-t" + thermostat, each left out when empty.
std::string HvacTstatPart(const std::string& hvac, const std::string& tstat);
// Whether the status text holds "implemented" (as is, then upper-cased).
bool IsImplemented(const MeasureStruct& measure);
// Whether the measure has an end-use load shape.
bool HasEndUseShape(const MeasureStruct& measure);
// The base-case description of a case code "CAv", "C05", "C08", "MAv"
// (any case); nullptr for other codes.
const std::string* BaseCaseDescription(const MeasureStruct& measure, const std::string& caseCode);

// The HVAC, thermostat and schedule values a measure's sector puts in force;
// they stay for the measures after it until another sector changes them.
struct SectorLists {
    std::vector<std::string> hvacs, tstats, schedules;
};

// The measure record of a residential ("R") or non-residential ("N") TechID
// from its list, with the sector's lists put in force: residential the
// thermostat "Wt" and the HVAC selection again, non-residential one empty
// value each. Other sectors have no measure list: null and lists unchanged.
const MeasureStruct* SectorMeasure(int sector, const std::string& techID, CMeasureList& resList,
                                   CMeasureList& nonResList, const CRunID& selection, SectorLists& lists);
// Where a walk stands in the selection: the TechID, parsed by a parser of
// its own, its measure record from the lists, and the tests that decide
// whether a case of that measure applies to a building, HVAC type,
// thermostat and schedule.
class MeasureCursor {
public:
    MeasureCursor(CWeightImpacts& w, const CRunID& selection) : m_w(w), m_selection(selection) {}

    // False, with no sector, when the TechID cannot be parsed; the measure
    // code (the TechID after its prefix) is taken either way.
    bool Parse(const std::string& techID);
    // The measure record of the parsed TechID with its sector's lists put in
    // force (SectorMeasure); null for sectors without a measure list.
    const MeasureStruct* Find(const std::string& techID, SectorLists& lists);

    int Sector() const { return m_sector; }
    bool Residential() const { return m_sector == kResidentialSector; }
    const std::string& MeasureCode() const { return m_measureCode; }
    const MeasureStruct* Measure() const { return m_measure; }

    // The HVAC type and thermostat of a case: no HVAC type or one the
    // measure applies to in its sector, and a thermostat only for
    // residential measures. With buildingHvac the run controller must also allow the
    // HVAC type in the building type.
    bool SystemApplies(const std::string& bldg, const std::string& hvac, const std::string& tstat,
                       bool buildingHvac) const;
    // The schedule, the case and, when systemApplies, the building type; in
    // this order, so that only the tests reached write their lines.
    bool CaseApplies(const std::string& bldg, const std::string& caseCode, const std::string& schedule,
                     bool systemApplies) const;

private:
    CWeightImpacts& m_w;
    const CRunID& m_selection;
    CTechID m_parser;
    int m_sector = -1;
    std::string m_measureCode;
    const MeasureStruct* m_measure = nullptr;
};

// Copies the selected values a weighting walks (the vintage selection is read
// and not used); false when a copy failed.
bool ReadSelections(const CRunID& ids, std::vector<std::string>& bldgs, std::vector<std::string>& zones,
                    std::vector<std::string>& cases, std::vector<std::string>& techIDs,
                    std::vector<std::string>& utilities, SectorLists& lists);
// The ImpactIDs shown as the total: building types x zones x 5 x (cases - 1) x TechIDs.
int ImpactIDTotal(const std::vector<std::string>& bldgs, const std::vector<std::string>& zones,
                  const std::vector<std::string>& cases, const std::vector<std::string>& techIDs);

// The weights table's weights of the modes (mode names, or utilities) for
// each zone and vintage of the building type, as it answers them.
weighting_core::WeightTable ReadWeightTable(CWeightImpacts& w, const std::vector<std::string>& modes,
                                            const std::vector<std::string>& zones,
                                            const std::vector<std::string>& vintages, const std::string& weightsBldg,
                                            CFile* log, int level);
// The same with each weight the table lacks logged above level 1 ("GetWeight
// Failed returned -1 ...") as it is read, kept in its place as kNoWeight, and
// allFound cleared.
weighting_core::WeightTable ReadWeightTableLogged(CWeightImpacts& w, const std::vector<std::string>& modes,
                                                  const std::vector<std::string>& zones,
                                                  const std::vector<std::string>& vintages,
                                                  const std::string& weightsBldg, CFile* log, int level,
                                                  bool& allFound);

// Whether a sector rules a building type out: residential measures only on
// "SFM", "MFM", "DMO", non-residential ones never there.
bool SectorExcludesBuilding(int sector, const std::string& bldgType);

// Sets the field whose name equals name without regard to case (or adds it),
// so that a record never names one column twice.
void SetField(std::map<std::string, std::string>& fields, const std::string& name, const std::string& value);
// Removes every field whose name equals name without regard to case.
void RemoveField(std::map<std::string, std::string>& fields, const std::string& name);
// The value of that field, or nullptr.
std::string* FindField(std::map<std::string, std::string>& fields, const std::string& name);

// Readies a weighted shape holding its summed values to be stored under id:
// the texts of input, id in place of its impact ID.
void PrepareWeightedShape(CLoadshapeData& shape, const CLoadshapeData& input, const std::string& id, CFile* log,
                          int level);

// A weighting's counters, counted from 0 while it runs and given to the
// weighter's m_n* members when it ends, whichever way it ends. A weighting
// that does not count loaded records leaves m_nLoadedOK as it was.
class PublishedCounters {
public:
    PublishedCounters(CWeightImpacts& w, bool countsLoaded);
    ~PublishedCounters();
    PublishedCounters(const PublishedCounters&) = delete;
    PublishedCounters& operator=(const PublishedCounters&) = delete;

    weighting_core::Counters counts;

private:
    CWeightImpacts& m_w;
};

// The texts of the territory and one-pass weightings: while they run, the
// counts with the last input and the time estimate; at the end, the counts
// and the elapsed time. The total becomes the sum of the counters.
void ShowTerritoryProgress(weighting_core::Counters& n, int total, const std::string& lastInputID, CStatusText* status,
                           CStatusText* timeText, CProgressBar* progress, double elapsed, double estimate);
void ShowTerritoryEnd(weighting_core::Counters& n, int total, CStatusText* status, CStatusText* timeText,
                      CProgressBar* progress, double elapsed);

// Elapsed minutes since start.
double ElapsedMinutes(std::time_t now, std::time_t start);
// The minutes still to go when done of total steps took elapsed (0 before
// the first is done).
double RemainingMinutes(double elapsed, int done, int total);
// "Elapsed Time = ... mins" and the estimate of the rest, on two lines.
std::string ElapsedAndEstimateText(double elapsed, int done, int total);

// The column types and names of a table as the weightings read them; a read
// that fails leaves its error text ("exception: " + the store's message, or
// empty when the store answered without one).
struct TableLayout {
    std::vector<std::string> types, names;
    bool typesOK = false, namesOK = false;
    std::string typesError, namesError;
};
TableLayout ReadTableLayout(CGlobal& db, const std::string& table, CFile* log, int level);

// A weighted record and its load shapes stored in one unit of the store, so
// that a record never stands without the shape it names (a kill in between
// leaves neither). The unit is committed by End only when every step that
// took part succeeded; otherwise, or when the object goes without End,
// nothing of it is kept.
class WeightedUnit {
public:
    WeightedUnit(CGlobal& db, const std::string& wtdImpactID, CFile* log, int level);
    ~WeightedUnit();
    WeightedUnit(const WeightedUnit&) = delete;
    WeightedUnit& operator=(const WeightedUnit&) = delete;

    // Takes the result of a step; answers it.
    bool Take(bool ok) {
        m_ok = m_ok && ok;
        return ok;
    }
    // Removes the rows of table whose keyField is key (none is no failure).
    bool Remove(const std::string& table, const std::string& keyField, const std::string& key);
    // Removes an earlier weighted load shape (whole building and end use)
    // stored under shapeID in the hourly table.
    bool RemoveShapes(const std::string& hourlyTable, const std::string& shapeID);
    // Commits (true) or rolls back; false when anything failed.
    bool End();

private:
    CGlobal& m_db;
    std::string m_id;
    CFile* m_log;
    int m_level;
    bool m_inUnit = false;
    bool m_ended = false;
    bool m_ok = true;
};

// A weighted record with its whole-building and end-use load shapes, summed
// input by input: each input adds its values times its weight and, when its
// shapes are weighted too, their hourly values.
struct WeightedInputs {
    CImpactsTableRecord record;
    CLoadshapeData shape, endUse;
    // Empties the sums for the next weighted record; the end-use shape only
    // when it is weighted.
    void Clear(bool withEndUse, CFile* log, int level);
    // A null shape is not weighted.
    void Add(const CImpactsTableRecord& input, const CLoadshapeData* inputShape, const CLoadshapeData* inputEndUse,
             double weight, CFile* log, int level);
};

// No weighted record or shape is written for wtdImpactID (by default
// because only some of its inputs have their own load shape): the reason is
// logged above level 1, and what an earlier run stored under the ID (record
// and shapes) goes in one unit.
inline const std::string kSomeInputsOwnShapes = "only some of its inputs have their own load shape";
void DropWeighted(CGlobal& db, const std::string& annualTable, const std::string& hourlyTable,
                  const std::string& wtdImpactID, const std::string& operation, CFile* log, int level,
                  const std::string& reason = kSomeInputsOwnShapes);

// Where a walk over the selection shows itself while it runs: its window,
// missing-inputs file, status and time texts, progress bar and start time.
class WalkOutputs {
protected:
    void Attach(RunWindow& window, MissingInputsFile& missing, CStatusText* status, CStatusText* timeText,
                CProgressBar* progress, std::time_t start) {
        window_ = &window;
        missing_ = &missing;
        status_ = status;
        timeText_ = timeText;
        progress_ = progress;
        start_ = start;
    }

    // Polls the cancel dialog; a cancel sets the weighter's flag.
    bool Cancelled(CWeightImpacts& w);

    RunWindow* window_ = nullptr;
    MissingInputsFile* missing_ = nullptr;
    CStatusText* status_ = nullptr;
    CStatusText* timeText_ = nullptr;
    CProgressBar* progress_ = nullptr;
    std::time_t start_ = 0;
};

}  // namespace weighting_run
