/*
 * Builds the throwaway data that a weighting benchmark runs on, and the plain reads and writes its
 * time is compared with. A BenchFolders has to exist before an OfficeRig, since it points
 * XDG_DATA_HOME at the copied store template and makes the folder where the rig puts its measure
 * lists and log. Fill and StoreShapes then write annual rows and hourly shapes, tied to each other
 * and to the measure lists by the IDs that InputID and TechID form.
 */
#include "bench/weighting/BenchStore.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>

#include "controller/weighting/WeightingRun.h"
#include "platform/TextFile.h"
#include "platform/StringUtil.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace fs = std::filesystem;

namespace weighting_bench {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string TechID(int measure) { return plat::Format("T08-NE-InLt-B%06d", measure); }

// The tail after "-m" has to match TechID: measure 7 ends in "-mNE-InLt-B000007", from which
// TechIDOf makes "T08-NE-InLt-B000007". The second argument may also be a weighted mode such as
// "PGx", which names an output row.
std::string InputID(int measure, const std::string& vintage) {
    return plat::Format("OfS-w05-v%s-bCAv-eMsr-mNE-InLt-B%06d", vintage.c_str(), measure);
}

namespace {

// The TechID an input ID names after its "-m": "...-mNE-InLt-X" -> "T08-NE-InLt-X".
std::string TechIDOf(const std::string& id) { return "T08-" + id.substr(id.find("-m") + 2); }

}  // namespace

void Fill(CGlobal& global, int rows, const std::vector<std::string>& inputs) {
    DataStore& store = *global.m_store;
    store.executeSQLStatement("DELETE FROM annual_sim");
    const int given = static_cast<int>(inputs.size());
    // The given inputs are all stored, even when they outnumber the rows asked for.
    rows = std::max(rows, given);
    std::string sql;
    for (int i = 0; i < rows; ++i) {
        // Filler rows count from zero after the given ones: with 10 given, row 17 is measure 1
        // with vintage index 2. For a given row this value goes unused.
        const int measure = (i - given) / 5;
        const std::string id = i < given ? inputs[i] : InputID(measure, kVintages[(i - given) % 5]);
        if (sql.empty())
            sql =
                "INSERT INTO annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, "
                "datasource, BaseTechDesc, Vint, impact001) VALUES ";
        else
            sql += ",";
        sql += "('" + id + "','" + id + "','" + id + "','Office - Small','" + TechIDOf(id) +
               "','2009-01-01 00:00:00','1','base desc','old'," + std::to_string(i) + ")";
        // Rows go out in batches of 1000, the last one shorter: 2500 rows make statements of 1000,
        // 1000 and 500. The emptied text makes the next row start a new INSERT.
        if ((i + 1) % 1000 == 0 || i + 1 == rows) {
            store.executeSQLStatement(sql);
            sql.clear();
        }
    }
}

// Same order as Fill's fillers, so a Fill without given inputs covers these IDs once it has five
// rows per measure.
std::vector<std::string> MeasureInputs(int measures) {
    std::vector<std::string> inputs;
    for (int m = 0; m < measures; ++m)
        for (const auto& vintage : kVintages) inputs.push_back(InputID(m, vintage));
    return inputs;
}

void StoreShapes(CGlobal& global, const std::vector<std::string>& inputs) {
    global.m_store->executeSQLStatement("DELETE FROM hourly_sim");
    for (size_t i = 0; i < inputs.size(); ++i) {
        CLoadshapeData shape;
        shape.sImpactID = shape.structInputData.sImpactID = inputs[i];
        shape.structInputData.dHourlyData.assign(8760, 0.0);
        // One hour of the year is non-zero and moves with the position: inputs 1 and 25 both peak
        // at index 1.
        shape.structInputData.dHourlyData[i % 24] = 1.0;
        global.LoadLoadShapeTableRecordByCompressingStruct("bench", &shape, nullptr, "hourly_sim", 0, true);
    }
}

// No weighting is done here: the last input read is written again under each output ID.
bool BareReadsAndWrites(CGlobal& global, const std::vector<std::string>& inputs,
                        const std::vector<std::string>& outputs, const std::string& annualTable,
                        const std::string& hourlyTable) {
    bool ok = true;
    CImpactsTableRecord record;
    CLoadshapeData shape;
    // Putting ok last lets later inputs be read after a failure, while the failure still reaches
    // the result.
    for (const auto& id : inputs)
        ok = global.GetImpactsTableRecord(id, &record, nullptr, "annual_sim", 0, true) &&
             global.GetLoadShape(id, &shape, nullptr, "hourly_sim", 0) && ok;
    // Comes before the loop because SetField then changes the ID in this same map for each output.
    ok = record.WriteFloatsAndStringsIntoRecordFieldsMap(nullptr, 0) && ok;
    for (const auto& id : outputs) {
        weighting_run::SetField(record.m_RecordFieldsMap, "ImpactID", id);
        CLoadshapeData out;
        out.CopyInputDataFrom(shape, nullptr, 0, false);
        out.CopyHourlyDataToStruct(nullptr, 0);
        out.SetInputDataImpactID(id, nullptr, 0);
        out.sImpactID = id;
        ok = global.LoadImpactsTableRecord(id, &record, nullptr, annualTable, 0) &&
             global.LoadLoadShapeTableRecordByCompressingStruct("bench", &out, nullptr, hourlyTable, 0, true) && ok;
    }
    return ok;
}

BenchFolders::BenchFolders() {
    char tmpl[] = "/tmp/weighting-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    root_ = tmpl;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    fs::copy(STORE_TEMPLATE_DIR, root_ + "/Tresk_v3_0", fs::copy_options::recursive);
    fs::create_directories(ProgramFolder());
    plat::SetMessageSink(&sink_);
}

// The sink is detached first because it is a member and goes with this object. The error code
// keeps a failed removal from throwing out of the destructor.
BenchFolders::~BenchFolders() {
    plat::SetMessageSink(nullptr);
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

namespace {

// The residential list gets no measures; each tech ID becomes a copy of the sample non-residential
// measure.
bool WriteMeasureLists(const BenchFolders& folders, const std::vector<std::string>& techIDs,
                       const std::vector<std::string>& vintages) {
    std::vector<sample_workspace::Measure> measures;
    for (const auto& techID : techIDs) {
        sample_workspace::Measure measure = sample_workspace::SampleNonResidentialMeasure();
        measure.techID = techID;
        measure.vintages = vintages;
        measures.push_back(measure);
    }
    return plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_Res.csv",
                                      sample_workspace::MeasureListText(true, {})) &&
           plat::WriteFileBytesAtomic(folders.ProgramFolder() + "/Tresk08MeasureList_NonRes.csv",
                                      sample_workspace::MeasureListText(false, measures));
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here.
OfficeRig::OfficeRig(const BenchFolders& folders, const std::vector<std::string>& techIDs,
                     const std::vector<std::string>& vintages)
    : ok_(WriteMeasureLists(folders, techIDs, vintages)),
      global(false, "tresk2008.ini", "tresk2008"),
      weighter(folders.ProgramPath()) {
    weighter.SetGlobalPtr(&global);
    weighter.SetApplicability(&applicability);
    weighter.m_iCancelPollPauseMs = 0;
    const sample_workspace::Selection s = sample_workspace::OfficeSelection();
    sample_workspace::Select(selection, s);
    sample_workspace::Select(weighter.m_RunID, s);
    // Replaces the sample's tech IDs after Select, with one selected flag per ID.
    selection.m_cTechID.m_saValues = techIDs;
    selection.m_cTechID.m_abSelected.assign(techIDs.size(), true);
    const std::string logPath = folders.ProgramFolder() + "/bench-log.txt";
    log.Open(logPath.c_str(), CFile::modeCreate | CFile::modeWrite);
}

void PrintRatio(int rows, bool outdated, int count, const char* items, double took, double bare) {
    std::printf("%d rows, %s: %d %s at %.1f/s, bare reads and writes %.1f/s: %.2f times (goal at most 1.3)\n", rows,
                outdated ? "onlyUpdateOutdated" : "all", count, items, count / took, count / bare, took / bare);
}

// The first index is the store size, the second onlyUpdateOutdated: 2.0 ms growing to 2.6 ms per
// item prints 1.30.
void PrintGrowth(const char* item, const double perItem[2][2]) {
    for (int outdated = 0; outdated < 2; ++outdated)
        std::printf("%s: tenfold rows take %.2f times as long per %s (goal at most 1.5)\n",
                    outdated ? "onlyUpdateOutdated" : "all", perItem[1][outdated] / perItem[0][outdated], item);
}

}  // namespace weighting_bench
