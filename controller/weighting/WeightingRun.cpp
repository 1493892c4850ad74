/*
 * Surrounds the weighting arithmetic with what a run needs: the cancel dialog, the file of missing
 * input IDs, selections and weights read through CRunID and CWeightImpacts, units of the store for
 * weighted records, and progress texts. For one TechID, MeasureCursor works in a fixed order:
 * Parse stores the sector, Find uses it to store the measure, and the applicability tests use
 * both. RunWindow, WeightedUnit and PublishedCounters finish their work in their destructors, so a
 * run that leaves early still enables the parent window, ends the open unit and hands its counts
 * to the weighter.
 */
#include "controller/weighting/WeightingRun.h"

#include <chrono>
#include <thread>

#include "controller/identifiers/MeasureApplicability.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace weighting_run {

namespace {
constexpr int kCancelDialogTemplate = 229;
}

RunWindow::RunWindow(CParentWnd* parent, bool interactive, int pauseMs) : m_parent(parent), m_pauseMs(pauseMs) {
    // Without a dialog the parent is not disabled, and Cancelled only pumps its messages.
    if (!interactive || !parent) return;
    m_dialog = parent->CreateCancelDialog(kCancelDialogTemplate);
    parent->EnableWindow(false);
}

RunWindow::~RunWindow() {
    m_dialog.reset();
    // This also enables a parent that the constructor left alone, as in a run that is not
    // interactive.
    EnableParent();
}

void RunWindow::EnableParent() {
    if (m_parent) m_parent->EnableWindow(true);
}

bool RunWindow::Cancelled() {
    if (!m_dialog) {
        if (m_parent) m_parent->PumpWaitingMessages();
        return false;
    }
    m_dialog->UpdateData(false);
    if (m_dialog->PumpAndCheckCancel()) {
        EnableParent();
        // The dialog forgets the request here, so a later poll can answer false again. The caller
        // has to remember the cancel, as WalkOutputs::Cancelled does in m_bCancelled. The parent
        // stays enabled after this.
        m_dialog->ResetCancel();
        return true;
    }
    if (m_parent) {
        m_parent->EnableWindow(true);
        // Every poll that finds no cancel pays this pause: at 20 ms, 1000 polls add 20 seconds, so
        // poll per unit of work and not in an inner loop.
        if (m_pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        m_parent->EnableWindow(false);
    }
    return false;
}

bool MissingInputsFile::Create(const std::string& path, CFile* log, int level) {
    m_path = path;
    try {
        m_open = m_file.Open(path.c_str(), CTextioFile::modeWrite);
    } catch (CFileException* e) {
        // The exception is caught by pointer and released through its own Delete. A throw and a
        // false answer from Open then lead to the same report.
        e->Delete();
        m_open = false;
    }
    if (!m_open) ReportFailure(log, level);
    return m_open;
}

bool MissingInputsFile::CreateLogged(const std::string& path, CFile* log, int level) {
    if (!Create(path, log, level)) return false;
    ::LogAbove(level, 1, log, plat::Format("Opening MissingInputImpactIDs Output file: %s \r\n", path.c_str()));
    return true;
}

void MissingInputsFile::ReportFailure(CFile* log, int level) const {
    const std::string text = "Error opening file: " + m_path;
    ::LogAbove(level, 0, log, text);
    // The message box needs a level above 2, while the log line needs only a level above 0; a run
    // at level 1 or 2 therefore does not wait for a click.
    if (level > 2) AfxMessageBox(text);
}

// True means that the run may go on, not that the line was written. With stopAbove 2, a failed
// write at level 2 is logged and answers true; at level 3 it also shows a box and answers false.
bool MissingInputsFile::Write(const std::string& impactID, CFile* log, int level, int stopAbove) {
    try {
        m_file.WriteLine(impactID.c_str());
        return true;
    } catch (CFileException* e) {
        e->Delete();
        const std::string text = "Error Writing Missing ImpactIDs to file " + m_path + "\r\n";
        ::LogAbove(level, 0, log, text);
        if (level <= stopAbove) return true;
        MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

void MissingInputsFile::Close() {
    if (!m_open) return;
    // Cleared before the close, so a second call does nothing even when the first one failed.
    m_open = false;
    try {
        m_file.Close();
    } catch (CFileException* e) {
        e->Delete();
    }
}

bool BuildingTypeHasInputs(CGlobal& db, const CRunID& ids, const std::string& bldgType, CFile* log, int level) {
    if (plat::EqualsNoCase(bldgType, "AGH")) return false;
    // The rows are searched by the building type's name, not its code; a code that the map lacks
    // is searched for as it stands.
    auto name = ids.m_mapBldgTypeToName.find(bldgType);
    return db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(DatabaseNames::AnnualSim, "bldgtype",
                                                             name == ids.m_mapBldgTypeToName.end() ? bldgType
                                                                                                   : name->second,
                                                             log, level) > 0;
}

bool TechIDHasInputs(CGlobal& db, const std::string& techID, CFile* log, int level) {
    return db.GetFieldRowCountFromTableByKeyFieldAndKeyValue(DatabaseNames::AnnualSim, "techid", techID, log, level) >
           0;
}

void NoteVariableDescriptions(const MeasureStruct& measure, const std::vector<std::string>& cases,
                              std::map<std::string, bool>& variable, CFile* log) {
    // Entries are stored under the case code as spelled in cases, so look them up with the same
    // spelling. A code that is no base case gets no entry; "Msr" is expected among them and is not
    // logged.
    for (const std::string& caseCode : cases) {
        if (const std::string* desc = BaseCaseDescription(measure, caseCode))
            variable[caseCode] = CWeightImpacts::HasFormatPlaceholder(*desc);
        else if (!plat::EqualsNoCase(caseCode, "Msr"))
            WriteLogLineQuietly(log, plat::Format("Failed to load mapCaseTobBaseCaseDescIsVariable for Case =  %s \r\n",
                                                  caseCode.c_str()));
    }
}

std::vector<std::string> InputVintages(const CRunID& ids, const std::string& bldgType, bool& standardVintages) {
    const auto& all = ids.m_cVintage.m_saValues;
    standardVintages = !plat::EqualsNoCase(bldgType, "DMO");
    // The first five values are the standard vintages. The vintage list must hold at least 5
    // values, and at least 12 for "DMO".
    if (standardVintages) return {all.begin(), all.begin() + 5};
    std::vector<std::string> vintages;
    // Positions 8 to 11 lose their first character, so "Mxx" becomes "xx". That is the form
    // CheckVintageCatApplicability expects when its standardVintage is false.
    for (size_t i = 8; i < 12; ++i) vintages.push_back(all[i].substr(1));
    return vintages;
}

std::string WeightsBuildingType(const std::string& bldgType, const std::string& hvac) {
    if (bldgType != "SFM" && bldgType != "MFM" && bldgType != "DMO") return bldgType;
    // "SFM" with "GF" gives "SFM-HO"; with any HVAC type other than "GF" and "ER", an empty one
    // included, it gives "SFM-HC".
    return bldgType + (hvac == "GF" || hvac == "ER" ? "-HO" : "-HC");
}

std::string HvacTstatPart(const std::string& hvac, const std::string& tstat) {
    // "GF" and "Wt" give "-hGF-tWt". An empty part leaves out its prefix too, so the single empty
    // entries that SectorMeasure sets for the nonresidential sector add nothing to an ID.
    return (hvac.empty() ? "" : "-h" + hvac) + (tstat.empty() ? "" : "-t" + tstat);
}

bool IsImplemented(const MeasureStruct& measure) {
    return measure.sImplStatus.find("implemented") != std::string::npos ||
           plat::ToUpper(measure.sImplStatus).find("IMPLEMENTED") != std::string::npos;
}

bool HasEndUseShape(const MeasureStruct& measure) {
    return !measure.sEndUseShape.empty() && !plat::EqualsNoCase(measure.sEndUseShape, "none");
}

const std::string* BaseCaseDescription(const MeasureStruct& measure, const std::string& caseCode) {
    static const char* const kBaseCases[] = {"CAv", "C05", "C08", "MAv"};
    // saBaseCaseDesc follows the order of kBaseCases, so the two must be changed together. The
    // pointer returned refers into measure and lasts no longer than it does.
    for (size_t i = 0; i < 4; ++i)
        if (plat::EqualsNoCase(caseCode, kBaseCases[i])) return &measure.saBaseCaseDesc[i];
    return nullptr;
}

const MeasureStruct* SectorMeasure(int sector, const std::string& techID, CMeasureList& resList,
                                   CMeasureList& nonResList, const CRunID& selection, SectorLists& lists) {
    int status = 0;
    // The residential sector replaces tstats and hvacs but leaves schedules as the caller passed
    // them.
    if (sector == kResidentialSector) {
        lists.tstats = {"Wt"};
        selection.GetSelectedValues(lists.hvacs, selection.m_cHVAC);
        return resList.GetMeasDataStructByTechID(techID, status, 0);
    }
    if (sector == kNonResidentialSector) {
        // One empty entry, rather than an empty list, lets loops over these lists run once.
        lists.hvacs = {""};
        lists.tstats = {""};
        lists.schedules = {""};
        return nonResList.GetMeasDataStructByTechID(techID, status, 0);
    }
    return nullptr;
}

bool MeasureCursor::Parse(const std::string& techID) {
    // The measure code starts at the fifth character; a TechID of four characters or fewer has an
    // empty one.
    m_measureCode = techID.size() > 4 ? techID.substr(4) : std::string();
    m_measure = nullptr;
    // Reset before parsing, like m_measure, so that nothing from the TechID before can pass for
    // this one.
    m_parser.m_cSector.m_nIndex = -1;
    const bool parsed = m_parser.ParseTechIDFields(techID, true);
    m_sector = parsed ? m_parser.m_cSector.m_nIndex : -1;
    return parsed;
}

const MeasureStruct* MeasureCursor::Find(const std::string& techID, SectorLists& lists) {
    // The result may be null, as it is for a sector that is neither of the two. Test it before
    // calling SystemApplies or CaseApplies, which hand m_measure on.
    m_measure = SectorMeasure(m_sector, techID, m_w.m_ResMeasureList, m_w.m_NonResMeasureList, m_selection, lists);
    return m_measure;
}

bool MeasureCursor::SystemApplies(const std::string& bldg, const std::string& hvac, const std::string& tstat,
                                  bool buildingHvac) const {
    // An empty HVAC type applies to any measure.
    const bool hvacOK = hvac.empty() || m_w.CheckHVACApplicability(m_measure, hvac, Residential());
    // A measure that is not residential accepts only an empty tstat.
    const bool tstatOK = Residential() || tstat.empty();
    // m_pApplicability is used only when buildingHvac is set and hvac is not empty; it must have
    // been set by then.
    const bool bldgHvacOK = !buildingHvac || hvac.empty() ||
                            m_w.m_pApplicability->CheckBldgHVACApplicability(bldg, hvac);
    return hvacOK && tstatOK && bldgHvacOK;
}

bool MeasureCursor::CaseApplies(const std::string& bldg, const std::string& caseCode, const std::string& schedule,
                                bool systemApplies) const {
    // systemApplies comes in as an argument, so one answer of SystemApplies can serve many cases
    // and schedules. The building type is tested only when everything before it passed.
    return m_w.CheckAlwaysApplicable(m_measure, schedule) && m_w.CheckCaseApplicability(m_measure, caseCode) &&
           systemApplies && m_w.CheckBldgTypeApplicability(m_measure, bldg);
}

bool ReadSelections(const CRunID& ids, std::vector<std::string>& bldgs, std::vector<std::string>& zones,
                    std::vector<std::string>& cases, std::vector<std::string>& techIDs,
                    std::vector<std::string>& utilities, SectorLists& lists) {
    // The selected vintages are not handed back; reading them only lets a failure there turn the
    // result false.
    std::vector<std::string> vintages;
    bool ok = ids.GetSelectedValues(bldgs, ids.m_cBldgType);
    // The call stands to the left of &&, so each list is still filled after an earlier one failed.
    ok = ids.GetSelectedValues(zones, ids.m_cClimateZone) && ok;
    ok = ids.GetSelectedValues(vintages, ids.m_cVintage) && ok;
    ok = ids.GetSelectedValues(lists.hvacs, ids.m_cHVAC) && ok;
    ok = ids.GetSelectedValues(lists.tstats, ids.m_cTstat) && ok;
    ok = ids.GetSelectedValues(lists.schedules, ids.m_cSchedule) && ok;
    ok = ids.GetSelectedValues(cases, ids.m_cCase) && ok;
    ok = ids.GetSelectedValues(techIDs, ids.m_cTechID) && ok;
    ok = ids.GetSelectedValues(utilities, ids.m_cUtility) && ok;
    return ok;
}

int ImpactIDTotal(const std::vector<std::string>& bldgs, const std::vector<std::string>& zones,
                  const std::vector<std::string>& cases, const std::vector<std::string>& techIDs) {
    // Two building types, three zones, four cases and ten TechIDs give 6 * 5 * 3 * 10 = 900. One
    // case is left out of the count, so cases must not be empty, or the total turns negative.
    return static_cast<int>(bldgs.size() * zones.size()) * 5 * (static_cast<int>(cases.size()) - 1) *
           static_cast<int>(techIDs.size());
}

namespace {

weighting_core::WeightTable ReadWeights(CWeightImpacts& w, const std::vector<std::string>& modes,
                                        const std::vector<std::string>& zones, const std::vector<std::string>& vintages,
                                        const std::string& weightsBldg, CFile* log, int level,
                                        const weighting_core::MissingWeight& missing) {
    return weighting_core::BuildWeightTable(
        modes, zones, vintages,
        [&](const std::string& mode, const std::string& zone, const std::string& vintage) {
            // The float -1 widens to exactly -1.0, so a missing row still equals kNoWeight.
            return static_cast<double>(w.ReadWeightsByCZVintage(mode, zone, vintage, weightsBldg, log, level));
        },
        missing);
}

}  // namespace

weighting_core::WeightTable ReadWeightTable(CWeightImpacts& w, const std::vector<std::string>& modes,
                                            const std::vector<std::string>& zones,
                                            const std::vector<std::string>& vintages, const std::string& weightsBldg,
                                            CFile* log, int level) {
    // The empty callback means that missing weights are not reported here; they show only as
    // negative entries.
    return ReadWeights(w, modes, zones, vintages, weightsBldg, log, level, {});
}

weighting_core::WeightTable ReadWeightTableLogged(CWeightImpacts& w, const std::vector<std::string>& modes,
                                                  const std::vector<std::string>& zones,
                                                  const std::vector<std::string>& vintages,
                                                  const std::string& weightsBldg, CFile* log, int level,
                                                  bool& allFound) {
    weighting_core::WeightTable table =
        ReadWeights(w, modes, zones, vintages, weightsBldg, log, level, [&](size_t, size_t z, size_t v) {
            ::LogAbove(level, 1, log,
                       plat::Format("GetWeight Failed returned -1 for CZ %s Vintage %s \r\n", zones[z].c_str(),
                                    vintages[v].c_str()));
            // allFound is only ever cleared, so the caller sets it to true beforehand and can
            // collect the answer over several calls.
            allFound = false;
        });
    // Any negative weight becomes exactly kNoWeight, because ClassifyWeight and ZoneRecordWeights
    // test for equality: an applicable -0.5 would otherwise be taken as a weight to sum.
    for (auto& byZone : table)
        for (auto& byVintage : byZone)
            for (double& weight : byVintage)
                if (weight < 0) weight = weighting_core::kNoWeight;
    return table;
}

bool SectorExcludesBuilding(int sector, const std::string& bldgType) {
    const bool residential = bldgType == "SFM" || bldgType == "MFM" || bldgType == "DMO";
    // A sector that is neither of the two excludes no building type.
    return (sector == kResidentialSector && !residential) || (sector == kNonResidentialSector && residential);
}

namespace {

// The error text of a store read, run again after the store's reader
// reported a failure without passing on why.
template <class Read>
std::string StoreErrorText(CGlobal& db, Read read) {
    if (!db.m_store) return "";
    try {
        read(*db.m_store);
    } catch (const std::exception& e) {
        return results_log::ExceptionText(e);
    }
    // Reached when the repeated read succeeds, so a failed first read can still come with an empty
    // error text.
    return "";
}

}  // namespace

TableLayout ReadTableLayout(CGlobal& db, const std::string& table, CFile* log, int level) {
    TableLayout layout;
    // Types and names are read separately, each with its own flag and error text, so one can fail
    // while the other is usable.
    layout.typesOK = db.getFieldTypes(table, layout.types, log, level);
    if (!layout.typesOK)
        layout.typesError = StoreErrorText(db, [&](DataStore& store) {
            std::vector<std::vector<std::string>> rows;
            store.executeSQLStatement("show columns from " + table, rows);
        });
    // A table the store cannot find may come back as no names at all.
    layout.namesOK = db.GetFieldNames(table, layout.names, log, level) && !layout.names.empty();
    if (!layout.namesOK) layout.namesError = StoreErrorText(db, [&](DataStore& store) { store.getFieldNames(table); });
    return layout;
}

bool WalkOutputs::Cancelled(CWeightImpacts& w) {
    if (!window_->Cancelled()) return false;
    // RunWindow has already dropped the request, so this flag is what lets the rest of the run
    // know of the cancel.
    w.m_bCancelled = true;
    return true;
}

// Call this before the first Add of each weighted record, since Add builds on what is there.
// Without withEndUse the end-use shape keeps its old values.
void WeightedInputs::Clear(bool withEndUse, CFile* log, int level) {
    record.ClearValues();
    shape.ZeroHourlyData(log, level);
    if (withEndUse) endUse.ZeroHourlyData(log, level);
}

void WeightedInputs::Add(const CImpactsTableRecord& input, const CLoadshapeData* inputShape,
                         const CLoadshapeData* inputEndUse, double weight, CFile* log, int level) {
    // Weights are applied as given, so normalize them first: 0.25 of 100 and 0.75 of 200 make 175.
    // A null shape is skipped while the record is still added.
    record.AddWeightedFloatField(input, weight, log, level);
    if (inputShape) shape.AddWeightedHourlyData(*inputShape, weight, log, level);
    if (inputEndUse) endUse.AddWeightedHourlyData(*inputEndUse, weight, log, level);
}

WeightedUnit::WeightedUnit(CGlobal& db, const std::string& wtdImpactID, CFile* log, int level)
    : m_db(db), m_id(wtdImpactID), m_log(log), m_level(level) {
    // When no unit could be begun, the removals still run, and End answers with m_ok alone.
    m_inUnit = m_db.BeginImpactUnit(m_id, m_log, m_level);
}

WeightedUnit::~WeightedUnit() {
    if (!m_ended) {
        // A unit that leaves its scope without End, by an early return or an exception, is ended
        // as failed.
        m_ok = false;
        End();
    }
}

bool WeightedUnit::Remove(const std::string& table, const std::string& keyField, const std::string& key) {
    return Take(m_db.DeleteRecord(table, keyField, key, m_log, m_level));
}

bool WeightedUnit::RemoveShapes(const std::string& hourlyTable, const std::string& shapeID) {
    const bool wholeBuilding = Remove(hourlyTable, "loadshapeid", shapeID);
    // Remove stands to the left of &&, so the "_EU" shape is deleted even when deleting the
    // whole-building one failed.
    return Remove(hourlyTable, "loadshapeid", shapeID + "_EU") && wholeBuilding;
}

bool WeightedUnit::End() {
    // Set first, so the destructor does not end the unit again. A second call finds m_inUnit
    // cleared and only returns m_ok.
    m_ended = true;
    if (!m_inUnit) return m_ok;
    m_inUnit = false;
    return m_db.EndImpactUnit(m_ok, m_id, m_log, m_level);
}

void DropWeighted(CGlobal& db, const std::string& annualTable, const std::string& hourlyTable,
                  const std::string& wtdImpactID, const std::string& operation, CFile* log, int level,
                  const std::string& reason) {
    ::LogAbove(level, 1, log,
               operation + " writes no weighted record or load shape for " + wtdImpactID + ": " + reason + " \r\n");
    // Earlier results under this ID are removed as well, so that an old weighted record does not
    // stand for inputs that no longer yield one. Record and shapes go in one unit.
    WeightedUnit unit(db, wtdImpactID, log, level);
    unit.Remove(annualTable, "ImpactID", wtdImpactID);
    unit.RemoveShapes(hourlyTable, wtdImpactID);
    unit.End();
}

std::string* FindField(std::map<std::string, std::string>& fields, const std::string& name) {
    // The map compares keys with regard to case, so its own find would miss other spellings; hence
    // the walk over all entries. Of several spellings, the first in map order is returned.
    for (auto& [key, value] : fields)
        if (plat::EqualsNoCase(key, name)) return &value;
    return nullptr;
}

void RemoveField(std::map<std::string, std::string>& fields, const std::string& name) {
    // The walk goes on after a match, so every spelling of the name is removed; erase returns the
    // next valid position.
    for (auto it = fields.begin(); it != fields.end();)
        it = plat::EqualsNoCase(it->first, name) ? fields.erase(it) : std::next(it);
}

void SetField(std::map<std::string, std::string>& fields, const std::string& name, const std::string& value) {
    if (std::string* existing = FindField(fields, name))
        *existing = value;
    else
        fields[name] = value;
}

void PrepareWeightedShape(CLoadshapeData& shape, const CLoadshapeData& input, const std::string& id, CFile* log,
                          int level) {
    shape.CopyInputDataFrom(input, log, level, false);
    shape.CopyHourlyDataToStruct(log, level);
    // The weighted ID is set after the copying, so that nothing copied from the input can replace
    // it. It goes into both the input data and the shape's own field.
    shape.SetInputDataImpactID(id, log, level);
    shape.sImpactID = id;
}

namespace {

const char* const kTerritoryHeader = "Adding IOU Territory Wtd Impacts To mysql database\n";

std::string CountLines(const weighting_core::Counters& n) {
    return plat::Format("Number Of ImpactIDs Complete = %d \n", n.complete) +
           plat::Format("Number Of ImpactIDs Missing = %d \n", n.missing) +
           plat::Format("Number Of ImpactIDs Not Applicable = %d \n", n.notApplicable);
}

int Percent(const weighting_core::Counters& n, int total) {
    // The value is cut, not rounded: 37 of 200 gives 18. It reads n.total, so the callers first
    // bring that up to date from Done.
    return total != 0 ? static_cast<int>(n.total * 100.0 / total) : 0;
}

}  // namespace

PublishedCounters::PublishedCounters(CWeightImpacts& w, bool countsLoaded) : m_w(w) {
    // A run that does not count stored records itself starts from the weighter's number, so the
    // destructor does not reset it. The other counts start at zero.
    if (!countsLoaded) counts.loadedOK = w.m_nLoadedOK;
}

PublishedCounters::~PublishedCounters() {
    // These assignments overwrite whatever was written directly to the members during the run;
    // count in counts instead.
    m_w.m_nMissing = counts.missing;
    m_w.m_nComplete = counts.complete;
    m_w.m_nNotApplicable = counts.notApplicable;
    m_w.m_nTotal = counts.total;
    m_w.m_nLoadedOK = counts.loadedOK;
}

void ShowTerritoryProgress(weighting_core::Counters& n, int total, const std::string& lastInputID, CStatusText* status,
                           CStatusText* timeText, CProgressBar* progress, double elapsed, double estimate) {
    if (status)
        status->SetWindowText(plat::Format("Total Number Of ImpactIDs = %d \n", total) + CountLines(n) +
                              plat::Format("Last Input ImpactID = %s \n", lastInputID.c_str()));
    // Has to come before the progress bar, whose position is computed from n.total.
    n.total = n.Done();
    if (progress && total != 0) progress->SetPos(Percent(n, total));
    if (timeText)
        timeText->SetWindowText(kTerritoryHeader +
                                plat::Format("Elapsed Time = %8.2f mins\nEstimated Additional Time To Finish = "
                                             "%8.2f mins \n",
                                             elapsed, estimate));
}

void ShowTerritoryEnd(weighting_core::Counters& n, int total, CStatusText* status, CStatusText* timeText,
                      CProgressBar* progress, double elapsed) {
    n.total = n.Done();
    if (status)
        status->SetWindowText(plat::Format("Completed, Total Number Of ImpactIDs = %d \n", total) + CountLines(n));
    // With a total of 0 Percent answers 0, so the bar goes back to its start;
    // ShowTerritoryProgress leaves it where it is in that case.
    if (progress) progress->SetPos(Percent(n, total));
    if (timeText)
        timeText->SetWindowText(kTerritoryHeader +
                                plat::Format("Elapsed Time = %8.2f mins\n, Finished AddIOUTerrWeightsToDBaseArrayMode "
                                             "\n",
                                             elapsed));
}

// Both times are in seconds: a difference of 90 gives 1.5 minutes.
double ElapsedMinutes(std::time_t now, std::time_t start) { return static_cast<double>(now - start) / 60.0; }

double RemainingMinutes(double elapsed, int done, int total) {
    // Assumes that the rest goes at the pace so far: 25 of 100 done in 5 minutes leaves 75 * 5 /
    // 25 = 15 minutes. Before anything is done the estimate is 0, which avoids dividing by zero.
    return done > 0 ? (total - done) * elapsed / done : 0.0;
}

std::string ElapsedAndEstimateText(double elapsed, int done, int total) {
    return plat::Format("Elapsed Time = %8.2f mins\nEstimated Additional Time To Finish = %8.2f mins \n", elapsed,
                        RemainingMinutes(elapsed, done, total));
}

}  // namespace weighting_run
