/*
 * Builds a complete sample workspace on disk: measure lists, symbol and weight tables, a library
 * of simulated results, the load-shape processor's folder, store seed statements and the program
 * INI. Small factories supply measures and selections; WriteWorkspace turns them into files. The
 * same measures and selection feed the lists, the run IDs and the seed statements, which is what
 * keeps the parts consistent with each other. The result layout is likewise shared by the library
 * and the processor's INI. Select and SelectOnly apply a selection to an open program's fields.
 */
#include "tools/sample-workspace/SampleWorkspace.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "controller/identifiers/RunID.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"
#include "tools/results-library/ResultsLibrary.h"

namespace fs = std::filesystem;

namespace sample_workspace {
namespace {

// Non-residential building-type columns, as building-type numbers, in the
// list's column order; the last one came with format version 5.
constexpr int kNonResBuildingColumns[] = {1,  2,  27, 3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 28};
// Mobile-home vintages by their number (1, 2, 3, 5, 6) in column order.
const char* const kMobileHomeVintages[] = {"M72", "M85", "M00", "M06", ""};
// The order matters: entry i belongs to caseFlags[i] and to load-shape pair i of a record. The
// fifth case flag belongs to Msr, which is not listed here.
const char* const kBaseCases[] = {"CAv", "C05", "C08", "MAv"};
constexpr int kResidentialColumns = 95;
constexpr int kNonResidentialColumns = 119;

// Letter case is ignored, and an empty code matches an empty entry, so callers that treat empty as
// absent must test for it themselves.
bool Has(const std::vector<std::string>& codes, const std::string& code) {
    for (const std::string& c : codes)
        if (plat::EqualsNoCase(c, code)) return true;
    return false;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// Columns of one record, numbered from 1 as the list's layout counts them.
class Columns {
public:
    // One cell more than the column count is kept so that column 1 is index 1; cell 0 is never
    // written out. A column outside the record throws instead of spoiling its neighbour.
    explicit Columns(int count) : m_cells(static_cast<size_t>(count) + 1) {}
    std::string& operator[](int column) { return m_cells.at(static_cast<size_t>(column)); }
    std::string Line() const {
        std::string line;
        for (size_t i = 1; i < m_cells.size(); ++i) line += (i > 1 ? "," : "") + m_cells[i];
        return line + "\r\n";
    }

private:
    std::vector<std::string> m_cells;
};

// Fills one record by column number. Up to column 40 both lists share one layout; the building,
// vintage and HVAC blocks then differ in width, and the tail is the same again but placed relative
// to next. Columns that are not assigned stay empty, so every record still has its full count of
// 95 or 119.
std::string RecordLine(bool residential, int number, const Measure& m) {
    // Built once and only read; its value tables fix the order of the vintage and HVAC columns.
    static const CRunID ids;
    Columns col(residential ? kResidentialColumns : kNonResidentialColumns);
    col[1] = std::to_string(number);
    col[2] = m.techID;
    col[3] = m.phase;
    col[6] = m.implStatus;
    col[7] = m.symbol1;
    col[8] = m.exceptionKey1;
    col[14] = m.dayTypeFile;
    col[15] = m.reportFile;
    col[16] = m.endUse;
    col[19] = m.symbol2;
    col[20] = m.symbol3;
    col[21] = m.exceptionKey2;
    // The five texts take every third column: 24, 27, 30, 33 and 36. The four parameters then
    // follow without gaps in 37 to 40.
    for (int i = 0; i < 5; ++i) col[24 + 3 * i] = m.perfTexts[static_cast<size_t>(i)];
    for (int i = 0; i < 4; ++i) col[37 + i] = std::to_string(m.paramsToSubtract[static_cast<size_t>(i)]);

    const std::string building = std::to_string(m.buildingFlag);
    // A listed building type gets the measure's own flag number, not simply 1; the others get 0.
    auto buildingFlag = [&](const char* code) { return Has(m.buildingTypes, code) ? building : "0"; };
    auto vintageFlags = [&](int first) {
        for (int v = 0; v < 8; ++v)
            col[first + v] = Flag(Has(m.vintages, ids.m_cVintage.m_saValues[static_cast<size_t>(v)]));
    };
    auto hvacFlags = [&](int first, int from, int to) {
        // A position beyond the HVAC table or with an empty name gives 0, so the block keeps its
        // width whatever the table holds.
        for (int p = from; p <= to; ++p)
            col[first + p - from] = Flag(p < static_cast<int>(ids.m_cHVAC.m_saValues.size()) &&
                                         !ids.m_cHVAC.m_saValues[static_cast<size_t>(p)].empty() &&
                                         Has(m.hvacs, ids.m_cHVAC.m_saValues[static_cast<size_t>(p)]));
    };
    // Receives the first column after the HVAC block, from which the common tail is counted.
    int next;
    if (residential) {
        col[43] = buildingFlag("SFM");
        col[44] = buildingFlag("MFM");
        // Eight vintage flags fill 45 to 52, which leaves 53 for the mobile-home building type.
        vintageFlags(45);
        col[53] = buildingFlag("DMO");
        for (int i = 0; i < 5; ++i)
            col[54 + i] = Flag(Has(m.vintages, kMobileHomeVintages[i]) && *kMobileHomeVintages[i]);
        // HVAC positions 0 to 3 fill 59 to 62, so the tail starts at 63.
        hvacFlags(59, 0, 3);
        next = 63;
    } else {
        // The 24 building columns fill 43 to 66, directly before the vintages at 67. Adding a
        // building type moves everything behind it, so the fixed numbers below and the record's
        // column count would have to move too.
        int column = 43;
        for (int number : kNonResBuildingColumns) {
            std::string flag = "0";
            // Columns are defined by number while measures name codes, so the map is searched by
            // number; one matching code is enough, and a number without a code stays 0.
            for (const auto& [code, n] : ids.m_mapBldgTypeToInt)
                if (n == number && Has(m.buildingTypes, code)) flag = building;
            col[column++] = flag;
        }
        vintageFlags(67);
        // HVAC positions 4 to 15 are twelve columns, 75 to 86, so the tail starts at 87.
        hvacFlags(75, 4, 15);
        next = 87;
    }
    for (int i = 0; i < 5; ++i) col[next + i] = std::to_string(m.caseFlags[static_cast<size_t>(i)]);
    // For a residential record the flags fill 63 to 67, four columns are skipped and the
    // descriptions start at 72.
    next += 5 + 4;  // three texts and one more after the case flags
    for (int i = 0; i < 5; ++i) col[next + i] = m.baseCaseDescs[static_cast<size_t>(i)];
    next += 5;
    col[next] = m.calcType;
    // Steps over the calculation type and one column that stays empty: residential 77 is written
    // and the scale values start at 79.
    next += 2;
    for (int i = 0; i < 4; ++i) col[next + i] = plat::Format("%g", m.scaleBasis[static_cast<size_t>(i)]);
    next += 4;
    for (int i = 0; i < 4; ++i) col[next + i] = m.refTechIDs[static_cast<size_t>(i)];
    next += 4;
    for (int i = 0; i < 4; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A load shape without its own TechID uses the measure itself, and one without a case uses
        // the base case of the same position. In a residential record the pairs fill 87 to 94, the
        // last at 87 + 2 * 3 = 93 and 94.
        col[next + 2 * i] = m.loadShapeTechIDs[k].empty() ? m.techID : m.loadShapeTechIDs[k];
        col[next + 2 * i + 1] = m.loadShapeCases[k].empty() ? kBaseCases[i] : m.loadShapeCases[k];
    }
    return col.Line();
}

bool WriteFile(const std::string& path, const std::string& text) { return loadshape_inputs::WriteText(path, text); }

// Makes a results library file readable as a combined output file too: a
// format line, the "Run Case" heading and the hourly column names.
std::string AsCombinedOutput(std::string text) {
    const std::string title = "Simvra hourly report (synthetic)\r\n";
    // The format line goes in right after the title, which moves every later line down by one. A
    // text that does not begin with this title gets no format line.
    if (text.compare(0, title.size(), title) == 0) text.insert(title.size(), "Format Version:,2\r\n");
    // The search text includes the line ends on both sides so that only this complete heading line
    // is changed.
    text = plat::ReplaceAll(text, "\r\n-,-,kWh / therms\r\n", "\r\n-,-,kWh / therms,Run Case\r\n");
    text = plat::ReplaceAll(text, "order\r\nkW\r\n", "order\r\nCooling,Heating,Measure,Total,DayType,COOL kW\r\n");
    return text;
}

// Relies on the map's order: keys sort by section first, so a section's entries lie together and
// its heading is written once. A container without that order would repeat headings.
std::string IniText(const std::map<std::pair<std::string, std::string>, std::string>& values) {
    std::string text;
    std::string section;
    for (const auto& [key, value] : values) {
        if (key.first != section) {
            section = key.first;
            text += "[" + section + "]\r\n";
        }
        text += key.second + "=" + value + "\r\n";
    }
    return text;
}

}  // namespace

std::string MeasureListText(bool residential, const std::vector<Measure>& measures) {
    std::string text = "Tresk Measure List,Format Version,8\r\n";
    text += residential ? "; residential measures\r\n" : "; non-residential measures\r\n";
    int number = 1;
    for (const Measure& m : measures) text += RecordLine(residential, number++, m);
    return text;
}

// Writes one symbol record per measure. The record number runs on through both groups, so symbol
// IDs never repeat between the lists: with two residential measures, the first non-residential one
// is record 3.
std::string SymbolTableText(const std::vector<Measure>& residential, const std::vector<Measure>& nonResidential) {
    std::string text = "; measure symbols\r\n1,1\r\n-1\r\n";
    int number = 1;
    for (int group : {1, 2})
        for (const Measure& m : group == 1 ? residential : nonResidential) {
            // Each record has its own block of a hundred IDs; record 2 uses 201, 202 and 203 for
            // its three symbols.
            const int id = 100 * number;
            text += plat::Format("%d,%d,Symbols,%d,%s,%d,%s,%d,%s\r\n", number, group, id + 1, m.symbol1.c_str(),
                                 id + 2, m.symbol2.c_str(), id + 3, m.symbol3.c_str());
            ++number;
        }
    return text + "-1\r\n";
}

std::string BldgHVACTableText() { return "; building type, HVAC type, applicable\r\n-99,-99,1\r\n"; }

// The five weights are equal and add up to 1, so a weighted result is the plain mean of the
// thermostat variants.
std::string TstatWeightTableText() {
    return "; building type, vintage, climate zone, weights of variants 1 to 5\r\n"
           "-99,-99,-99,0.2,0.2,0.2,0.2,0.2\r\n";
}

// Used both for writing the library and for the load-shape processor's INI. Both must get the same
// numbers, or the processor would look for values at the wrong positions.
loadshape_inputs::AnnualLayout ResultLayout() {
    loadshape_inputs::AnnualLayout layout;
    layout.strings = 11;
    layout.params = 169;
    layout.baseImpact = 153;
    return layout;
}

// Writes every run, then reads its report back and rewrites it as a combined output. A run that
// cannot be written is skipped and makes the result false, but the remaining runs are still
// written.
bool WriteResultsLibrary(const std::string& library, const std::vector<std::string>& runIDs, int hourlyLines) {
    results_library::LibraryOptions options;
    options.hourlyLines = hourlyLines;
    options.layout = ResultLayout();
    bool ok = true;
    for (const std::string& runID : runIDs) {
        if (!results_library::WriteRun(library, runID, options)) {
            ok = false;
            continue;
        }
        const std::string path = plat::JoinPath(results_library::RunFolder(library, runID),
                                                results_library::ResultFileName(runID));
        std::string text;
        {
            // Binary mode keeps the carriage returns that AsCombinedOutput searches for, and the
            // inner block closes the file before the same path is written again.
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The write stands before the flag, so an earlier failure does not stop it.
        ok = WriteFile(path, AsCombinedOutput(std::move(text))) && ok;
    }
    return ok;
}

// Replaces the field's selection instead of adding to it. Codes must match exactly, including
// letter case; a code the field does not know selects nothing and is not reported.
void SelectOnly(CNameField& field, const std::vector<std::string>& codes) {
    field.m_abSelected.assign(field.m_saValues.size(), false);
    for (const std::string& code : codes)
        for (size_t i = 0; i < field.m_saValues.size(); ++i)
            if (field.m_saValues[i] == code) field.m_abSelected[i] = true;
}

// Sets the seven configuration fields and leaves the TechID field as it is, so the caller selects
// measures separately.
void Select(CRunID& ids, const Selection& s) {
    SelectOnly(ids.m_cBldgType, s.buildingTypes);
    SelectOnly(ids.m_cClimateZone, s.zones);
    SelectOnly(ids.m_cVintage, s.vintages);
    SelectOnly(ids.m_cHVAC, s.hvacs);
    SelectOnly(ids.m_cTstat, s.tstats);
    SelectOnly(ids.m_cSchedule, s.schedules);
    SelectOnly(ids.m_cCase, s.cases);
}

// Lists the run IDs of every selected combination that the measures apply to. An empty list in any
// dimension yields no IDs at all; to leave out the HVAC, thermostat or schedule part, its list
// must hold an empty text. For SampleMeasure with zone 03, vintage 75, HVAC AC, thermostat 1 and
// an empty schedule, the CAv case gives SFM-w03-v75-hAC-t1-cCAv-mRE-Appl-EffCW.
std::vector<std::string> SimulatedRunIDs(const Selection& s, const std::vector<Measure>& residential,
                                         const std::vector<Measure>& nonResidential) {
    std::vector<std::string> ids;
    for (const std::string& b : s.buildingTypes) {
        // Decides which measure list is searched and whether named thermostats are allowed further
        // down.
        const bool resBuilding = Has({"SFM", "MFM", "DMO"}, b);
        for (const Measure& m : resBuilding ? residential : nonResidential) {
            if (!Has(m.buildingTypes, b)) continue;
            for (const std::string& z : s.zones)
                for (const std::string& v : s.vintages) {
                    if (!Has(m.vintages, v)) continue;
                    // Mobile-home vintages lose their first letter in a run ID, so M72 becomes
                    // v72, while the measure is matched with the full code above.
                    const std::string folderVintage = b == "DMO" ? v.substr(1) : v;
                    for (const std::string& h : s.hvacs) {
                        if (!h.empty() && !Has(m.hvacs, h)) continue;
                        for (const std::string& t : s.tstats) {
                            // Wt gets no run of its own, and a non-residential building takes only
                            // the empty thermostat entry.
                            if (t == "Wt" || (!resBuilding && !t.empty())) continue;
                            for (const std::string& sched : s.schedules)
                                for (size_t c = 0; c < 5; ++c) {
                                    // Index 4 is the measure case and pairs with the fifth case
                                    // flag; a case must be both selected and flagged by the
                                    // measure.
                                    const char* code = c < 4 ? kBaseCases[c] : "Msr";
                                    if (!Has(s.cases, code) || m.caseFlags[c] == 0) continue;
                                    std::string id = b + "-w" + z + "-v" + folderVintage;
                                    if (!h.empty()) id += "-h" + h;
                                    if (!t.empty()) id += "-t" + t;
                                    if (!sched.empty()) id += "-s" + sched;
                                    // Dropping four characters removes the T08- prefix, so a
                                    // TechID must be at least that long or substr throws.
                                    ids.push_back(id + "-c" + code + "-m" + m.techID.substr(4));
                                }
                        }
                    }
                }
        }
    }
    return ids;
}

Measure SampleMeasure() {
    Measure m;
    m.techID = "T08-RE-Appl-EffCW";
    m.endUse = "Lighting";
    m.buildingTypes = {"SFM"};
    m.vintages = {"75", "85"};
    m.hvacs = {"AC"};
    // Only the first and last flags are set, so each matching configuration yields a CAv run and
    // an Msr run.
    m.caseFlags = {1, 0, 0, 0, 1};
    return m;
}

// Returns at least one measure and at most kMaxSampleMeasures, whatever count asks for. The first
// is SampleMeasure unchanged; the copies differ only in third symbol and TechID, for example
// T08-RE-Appl-Eff002CW for the second.
std::vector<Measure> SampleMeasures(int count) {
    std::vector<Measure> measures;
    for (int k = 1; k <= std::clamp(count, 1, kMaxSampleMeasures); ++k) {
        Measure m = SampleMeasure();
        if (k > 1) {
            m.symbol3 = plat::Format("Eff%03dCW", k);
            m.techID = "T08-RE-Appl-" + m.symbol3;
        }
        measures.push_back(std::move(m));
    }
    return measures;
}

Measure SampleNonResidentialMeasure() {
    Measure m;
    m.techID = "T08-NE-Ltg-CFL";
    m.symbol1 = "Lighting";
    m.symbol2 = "Indoor";
    m.symbol3 = "CFL";
    m.buildingTypes = {"OfS"};
    m.vintages = {"75", "85"};
    m.hvacs = {"PVAV"};
    m.caseFlags = {1, 0, 0, 0, 1};
    return m;
}

// Matches SampleNonResidentialMeasure. The thermostat list holds one empty text because
// SimulatedRunIDs skips named thermostats for this building type, while an empty list would give
// no runs.
Selection OfficeSelection() {
    Selection s;
    s.buildingTypes = {"OfS"};
    s.zones = {"05"};
    s.hvacs = {"PVAV"};
    s.tstats = {""};
    s.cases = {"CAv", "Msr"};
    return s;
}

// The vintages carry their leading M here, as the mobile-home columns of the measure list expect;
// run IDs and weight rows use them without it.
Measure MobileHomeMeasure(const std::string& techID) {
    Measure m;
    m.techID = techID;
    m.buildingTypes = {"DMO"};
    m.vintages = {"M72", "M85", "M00", "M06"};
    m.hvacs = {"AC"};
    m.caseFlags = {1, 0, 0, 0, 1};
    m.baseCaseDescs[0] = "%s efficiency";
    return m;
}

// With Wt as the only thermostat, SimulatedRunIDs returns nothing for this selection, so a
// workspace made from it has no simulated results in its library.
Selection MobileHomeSelection(const std::vector<std::string>& zones) {
    Selection s;
    s.buildingTypes = {"DMO"};
    s.zones = zones;
    s.hvacs = {"AC"};
    s.tstats = {"Wt"};
    s.cases = {"CAv", "Msr"};
    return s;
}

// Builds the SQL that fills the weight, technology and conversion tables for the given selection
// and measures. The statements can be run again on a filled store: rows are replaced, and the
// conversion table is emptied before its three rows go in.
std::vector<std::string> WeightingSeedStatements(const WorkspaceOptions& options) {
    static const CRunID ids;
    // Per mode, the share of each selected vintage in selection order; the
    // rest of a profile goes to the last selected vintage, others weigh 0.
    static const std::vector<std::pair<std::string, double>> kModes = {
        {"vintage", 0.6}, {"PGE", 0.5}, {"SCE", 0.7}, {"SDGE", 0.2}, {"SCG", 1.0}};
    std::vector<std::string> sql;
    const Selection& s = options.selection;
    for (const std::string& bldg : s.buildingTypes) {
        const bool residential = bldg == "SFM" || bldg == "MFM" || bldg == "DMO";
        // A residential building type gets two sets of weights, for SFM under SFM-HO and SFM-HC;
        // the others use the plain code.
        std::vector<std::string> keys = residential ? std::vector<std::string>{bldg + "-HO", bldg + "-HC"}
                                                    : std::vector<std::string>{bldg};
        std::vector<std::string> vintages;
        if (bldg == "DMO")
            for (size_t i = 8; i < 12; ++i) vintages.push_back(ids.m_cVintage.m_saValues[i].substr(1));
        else
            vintages.assign(ids.m_cVintage.m_saValues.begin(), ids.m_cVintage.m_saValues.begin() + 5);
        std::vector<std::string> selected;
        for (const std::string& v : vintages)
            if (Has(s.vintages, v) || Has(s.vintages, "M" + v)) selected.push_back(v);
        for (const auto& [mode, first] : kModes)
            for (const std::string& zone : s.zones)
                for (const std::string& key : keys)
                    for (const std::string& v : vintages) {
                        // The weights of one profile add up to 1 when anything is selected. With
                        // 75 and 85 selected, SCE gives 0.7 and 0.3; a single selected vintage
                        // gets 1 in every mode, and vintages between the first and last selected
                        // get 0.
                        double weight = 0.0;
                        if (!selected.empty() && v == selected.front())
                            weight = selected.size() == 1 ? 1.0 : first;
                        else if (selected.size() > 1 && v == selected.back())
                            weight = 1.0 - first;
                        sql.push_back("REPLACE INTO weightsbyczvintage VALUES ('" + mode + "','CZ" + zone + "','" + v +
                                      "','" + key + "'," + plat::Format("%g", weight) + ")");
                    }
    }
    for (const auto* list : {&options.residential, &options.nonResidential})
        for (const Measure& m : *list)
            sql.push_back(
                "REPLACE INTO technologies (techid, UnitCalcType1CA, UnitCalcType2CA, ImpFld1A, ImpFld2A, "
                "ImpCst1CA, ImpCst2CA, CustBasDesc_CA, CustBasDesc_CD5, CustBasDesc_CD8, CustBasDesc_MA) "
                "VALUES ('" +
                m.techID + "','Calc1-CA','Calc2-CA','impact001','impact002','1','1','" + m.baseCaseDescs[0] + "','" +
                m.baseCaseDescs[1] + "','" + m.baseCaseDescs[2] + "','" + m.baseCaseDescs[3] + "')");
    // The conversion rows are inserted, not replaced, so clearing the table first keeps a second
    // run from doubling them.
    sql.push_back("DELETE FROM convert_annual_to_energyimpacts");
    sql.push_back(
        "INSERT INTO convert_annual_to_energyimpacts (cmpt_format_col_name, tresk2008_col_name, "
        "tresk2008_divisor_col_name) VALUES ('kwh_savings','impact001','unit1val'),"
        "('kw_savings','impact002','unit1val'),('therm_savings','impact003','unit2val')");
    return sql;
}

namespace {
// The store's first-start script in its installation folder.
const char kStoreScript[] = "tresk2008.dbdata";
}  // namespace

// Writes each list as keys numbered from 1, such as HVACSel1=AC, with none for an empty code.
std::string SelectionFileText(const WorkspaceOptions& options) {
    const Selection& s = options.selection;
    std::string text = "[selection]\n";
    auto keys = [&](const char* stem, const std::vector<std::string>& codes) {
        for (size_t i = 0; i < codes.size(); ++i)
            text += stem + std::to_string(i + 1) + "=" + (codes[i].empty() ? "none" : codes[i]) + "\n";
    };
    keys("BuildingTypeSel", s.buildingTypes);
    keys("ClimateZoneSel", s.zones);
    keys("VintageSel", s.vintages);
    keys("HVACSel", s.hvacs);
    keys("TstatSel", s.tstats);
    keys("SchedSel", s.schedules);
    // Only the first case is written, and an empty case list becomes CaseSel1=none.
    keys("CaseSel", {s.cases.empty() ? std::string() : s.cases.front()});
    // Only the first residential TechID is written; without residential measures the entry is all.
    keys("TechIDSel", {options.residential.empty() ? std::string("all") : options.residential.front().techID});
    return text;
}

std::string ListFile(const Workspace& workspace, const std::string& name) {
    return plat::JoinPath(workspace.listsDir, name);
}

// Fills w with every path before writing anything, so the paths are set even when the result is
// false. A failed step does not end the work: each one runs first and is then combined with ok,
// which tells the caller only that something failed.
bool WriteWorkspace(const std::string& folder, const WorkspaceOptions& options, Workspace& w) {
    w.folder = folder;
    w.programDir = plat::JoinPath(folder, "program");
    w.programPath = plat::JoinPath(w.programDir, "Kestrun");
    // A separate user data folder moves the store and the program INI out of the workspace folder;
    // the other parts stay inside it.
    w.userDataDir = options.userDataDir.empty() ? plat::JoinPath(folder, "userdata") : options.userDataDir;
    w.appDataDir = plat::JoinPath(w.userDataDir, "Tresk_v3_0");
    w.runsDir = plat::JoinPath(folder, "runs");
    w.copyDir = plat::JoinPath(folder, "copies");
    w.listsDir = plat::JoinPath(folder, "lists");
    w.libraryDir = plat::JoinPath(folder, "library");
    w.curvatoDir = plat::JoinPath(folder, "curvato");
    w.iniPath = plat::JoinPath(w.appDataDir, "Kestrun.ini");
    // ListFile builds on listsDir, so that path has to be set before this line.
    w.batchFile = ListFile(w, "BatchFile.csv");

    std::error_code ec;
    for (const std::string* dir : {&w.programDir, &w.appDataDir, &w.runsDir, &w.listsDir, &w.curvatoDir})
        fs::create_directories(*dir, ec);
    fs::create_directories(plat::JoinPath(w.curvatoDir, "Logs"), ec);

    bool ok = !ec;
    if (!options.storeTemplateDir.empty()) {
        // Files already in the data folder are kept, so an existing store is not overwritten by
        // the template.
        fs::copy(options.storeTemplateDir, w.appDataDir, fs::copy_options::recursive | fs::copy_options::skip_existing,
                 ec);
        ok = !ec && ok;
        // The store's first start runs the script: the weighting tables are
        // filled for every program that opens the workspace, the window too.
        std::string script;
        // The script is read from the template, not from the workspace copy, so writing the
        // workspace again does not append the seed statements a second time.
        ok = plat::ReadFileBytes(plat::JoinPath(options.storeTemplateDir, kStoreScript), script) && ok;
        for (const std::string& statement : WeightingSeedStatements(options)) script += "\n" + statement + ";\n";
        ok = WriteFile(plat::JoinPath(w.appDataDir, kStoreScript), script) && ok;
    }
    auto program = [&](const char* name) { return plat::JoinPath(w.programDir, name); };
    ok = WriteFile(program("Tresk08MeasureList_Res.csv"), MeasureListText(true, options.residential)) && ok;
    ok = WriteFile(program("Tresk08MeasureList_NonRes.csv"), MeasureListText(false, options.nonResidential)) && ok;
    ok = WriteFile(program("T08MeasureSymbols.csv"), SymbolTableText(options.residential, options.nonResidential)) &&
         ok;
    ok = WriteFile(program("BldgHVACSysApplic.csv"), BldgHVACTableText()) && ok;
    ok = WriteFile(program("Tresk08_ResTstatWtg.csv"), TstatWeightTableText()) && ok;

    // The stand-in engine's folder and library.
    ok = results_library::WriteStandInSettings(program("Simvra"), w.libraryDir) && ok;
    // Only runs that the selection and the measures call for are written, so the library matches
    // the lists made above.
    ok = WriteResultsLibrary(w.libraryDir,
                             SimulatedRunIDs(options.selection, options.residential, options.nonResidential)) &&
         ok;

    // The load-shape processor's folder.
    const loadshape_inputs::AnnualLayout layout = ResultLayout();
    ok = WriteFile(plat::JoinPath(w.curvatoDir, "Curvato.ini"),
                   loadshape_inputs::CurvatoIniText(
                       {{{"general", "Arvolo_Strings"}, std::to_string(layout.strings)},
                        {{"general", "Arvolo_Params"}, std::to_string(layout.params)},
                        {{"general", "Arvolo_BaseImpact"}, std::to_string(layout.baseImpact)}})) &&
         ok;
    ok = WriteFile(plat::JoinPath(w.curvatoDir, "DayTypeDefs/StdDayTypes.txt"),
                   loadshape_inputs::DayTypeDefinitionText()) &&
         ok;
    ok = WriteFile(plat::JoinPath(w.curvatoDir, "ReportDefs/StdReport.txt"),
                   loadshape_inputs::ReportDefinitionText(loadshape_inputs::StandardReportDefinition())) &&
         ok;
    if (!options.curvatoProgram.empty()) {
        const std::string target = plat::JoinPath(w.curvatoDir, "Curvato");
        // An older copy of the processor is replaced, unlike the store files, which are kept.
        fs::copy_file(options.curvatoProgram, target, fs::copy_options::overwrite_existing, ec);
        ok = !ec && ok;
    }

    // The program INI.
    std::map<std::pair<std::string, std::string>, std::string> ini = {
        {{"preferences", "ErrorAction"}, std::to_string(options.errorAction)},
        {{"preferences", "KesDebugLevel"}, "1"},
        {{"preferences", "IncludePhase1Measures"}, "TRUE"},
        {{"preferences", "ConnectToMysqlDBase"}, options.connectToDatabase ? "TRUE" : "FALSE"},
        {{"preferences", "OverwriteMysqlDBaseRecords"}, options.overwriteDatabaseRecords ? "TRUE" : "FALSE"},
        {{"preferences", "LoadshapesDataBaseFieldComment"}, "sample workspace"},
        {{"paths", "CurvatoRunDir"}, w.curvatoDir},
        {{"paths", "RemoteIniFileDir"}, plat::JoinPath(folder, "selections")},
        {{"paths", "DBaseCopyPath"}, w.copyDir},
        {{"paths", "CompletedRunsSearchRootDir"}, w.runsDir},
        {{"paths", "SimulationOutputRootDir"}, w.runsDir},
        {{"paths", "MysqlSourceRootDir"}, w.runsDir},
        {{"files", "MissingRunIDsFile"}, ListFile(w, "MissingRunIDs.txt")},
        {{"files", "CompletedRunIDsFile"}, ListFile(w, "CompletedRunIDs.txt")},
        {{"files", "MissingImpactIDsFile"}, ListFile(w, "MissingImpactIDs.txt")},
        {{"files", "CompleteImpactIDsFile"}, ListFile(w, "CompleteImpactIDs.txt")},
        {{"files", "MissingOrOutdatedWeightingIDsFile"}, ListFile(w, "MissingOrOutdatedWghtingIDs.txt")},
        {{"files", "ValidWtdIDsFile"}, ListFile(w, "ValidWtdIDs.txt")},
        {{"files", "MissingWghtgInputFile "}, ListFile(w, "MissingWghtgInputFile.txt")},
        {{"files", "BatchFile"}, w.batchFile},
    };
    // The caller's entries come last, so they override a default of the same section and key or
    // add a new one. They change only the INI: an override of BatchFile leaves w.batchFile at the
    // default path.
    for (const auto& [key, value] : options.ini) ini[key] = value;
    ok = WriteFile(w.iniPath, IniText(ini)) && ok;
    return ok;
}

}  // namespace sample_workspace
