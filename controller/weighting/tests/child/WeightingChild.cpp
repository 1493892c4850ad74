// A weighting in a process of its own, for tests that kill it:
//   weighting_kill_child seed|weight|check <program folder> <array|onepass> [<marker file>]
// seed: office inputs of every climate zone with their own shapes, and the
// weights; weight: empties the weighted rows, creates the marker file, runs
// the weighting and prints "WEIGHTED <ms>"; check: prints "HALF <weighted
// records whose shape is not held> ORPHAN <weighted shapes without their
// record>", runs the weighting again and prints "RECORDS <weighted records>".
// XDG_DATA_HOME names the per-user folder, which holds the store.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "controller/results/Global.h"
#include "controller/results/SqlText.h"
#include "controller/weighting/WeightImpacts.h"
#include "platform/StringUtil.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace {

// The impact IDs built in Seed carry this ID without its "T08-" as their measure part, so both
// have to change together.
const std::string kTechID = "T08-NE-InLt-CFL";
// The order matters to Seed, which derives each input's value and its one filled hour from the
// position here.
const std::vector<std::string> kVintages = {"75", "85", "96", "03", "07"};
const char* const kModes[] = {"vintage", "PGE", "SCE", "SDGE", "SCG"};

// Says yes to every question, so that no zone or vintage drops out and the amount of work depends
// on the seeded rows alone.
class EveryPairApplies : public IWeightingApplicability {
public:
    bool CheckBldgHVACApplicability(const std::string&, const std::string&) override { return true; }
    bool CheckVintageApplicability(const MeasureStruct*, const std::string&, bool) override { return true; }
    bool IsCaseVintageCombinationValid(const std::string&, const std::string&) override { return true; }
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool& resolvedToCB8) override {
        // The flag is an output of the call and is set each time, so the caller never reads a
        // value left from before.
        resolvedToCB8 = false;
        return caseCode;
    }
};

// Two digits, "01" to "16", because the same text goes into the impact IDs and, after "CZ", into
// the weights rows.
std::vector<std::string> Zones() {
    std::vector<std::string> zones;
    for (int z = 1; z <= 16; ++z) zones.push_back(plat::Format("%02d", z));
    return zones;
}

std::string Scalar(DataStore& store, const std::string& sql) {
    std::string value;
    store.executeSQLStatement(sql, &value);
    return value;
}

// Empties the inputs, the weighted tables and the weights first, so seeding again ends with the
// same rows: 16 zones by 5 vintages give 80 inputs, and five modes for each give 400 weights.
void Seed(CGlobal& global) {
    DataStore& store = *global.m_store;
    for (const char* table : {"annual_sim", "hourly_sim", "annual_wtd", "hourly_wtd", "weightsbyczvintage"})
        store.executeSQLStatement(std::string("DELETE FROM ") + table);
    for (const std::string& zone : Zones())
        for (size_t v = 0; v < kVintages.size(); ++v) {
            // For zone 01 and vintage 75 this is "OfS-w01-v75-bCAv-eMsr-mNE-InLt-CFL". The vintage
            // part is what the patterns for weighted rows look at later.
            const std::string id = "OfS-w" + zone + "-v" + kVintages[v] + "-bCAv-eMsr-mNE-InLt-CFL";
            // The record names its own ID for both shapes. Its value is the vintage's place
            // counted from 1, so weights of 0.2 give (1 + 2 + 3 + 4 + 5) * 0.2 = 3 for a zone.
            store.executeSQLStatement(
                "INSERT INTO annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, "
                "BaseTechDesc, impact001) VALUES (" +
                sqltext::Literal(id) + "," + sqltext::Literal(id) + "," + sqltext::Literal(id) + ",'Office - Small','" +
                kTechID + "','2009-01-01 00:00:00','d'," + std::to_string(v + 1) + ")");
            CLoadshapeData shape;
            shape.structInputData.sImpactID = shape.sImpactID = id;
            shape.structInputData.dHourlyData.assign(8760, 0.0);
            // Each vintage fills a different hour, so a weighted shape made from all five has 0.2
            // in each of its first five hours, and a lost input would leave a hole.
            shape.structInputData.dHourlyData[v] = 1.0;
            global.LoadLoadShapeTableRecordByCompressingStruct("seed", &shape, nullptr, "hourly_sim", 0, true);
            // Five vintages at 0.2 add up to 1 in every mode.
            for (const char* mode : kModes)
                store.executeSQLStatement(std::string("INSERT INTO weightsbyczvintage VALUES ('") + mode + "','CZ" +
                                          zone + "','" + kVintages[v] + "','OfS',0.2)");
        }
}

// The weighted rows of a kind: annual table, hourly table and the condition
// of its weighted records.
struct Tables {
    // The last one is SQL text placed after WHERE, so it has to be a complete condition.
    std::string annual, hourly, weighted;
};

Tables TablesOf(const std::string& kind) {
    // One pass keeps its weighted records among the inputs, so the vintage label tells them apart:
    // "-vEx-" matches, "-v75-" does not. The array way has an annual table for weighted records
    // alone, where the condition "1" takes every row.
    if (kind == "onepass") return {"annual_sim", "hourly_sim", "ImpactID REGEXP '-v(Ex|PGx|SCx|SDx|SGx)-'"};
    return {"annual_wtd", "hourly_wtd", "1"};
}

// Any kind other than "onepass" goes the array way, as in TablesOf. The two must agree, or the
// counts would be taken from tables that the run did not write.
bool Weigh(CWeightImpacts& weighter, CRunID& selection, const std::string& kind, CFile& log) {
    if (kind == "onepass")
        return weighter.CreateAllCZ_IOUWtd(&selection, &log, nullptr, nullptr, nullptr, nullptr, false);
    std::vector<enumVintageMode> modes;
    return weighter.AddCZModeArrayWeightsToDbase(selection, log, modes, nullptr, nullptr, nullptr, nullptr, false,
                                                 false);
}

}  // namespace

// Exit codes tell the parent what happened: 0 done, 1 the weighting returned false, 2 an
// exception, 3 no store, 64 arguments that do not fit.
int main(int argc, char** argv) {
    if (argc < 4) return 64;
    const std::string mode = argv[1], folder = argv[2], kind = argv[3];
    try {
        CGlobal global(false, "tresk2008.ini", "tresk2008");
        if (!global.m_store) return 3;
        DataStore& store = *global.m_store;
        // Seeding needs only the store, so it ends before the measure lists and the selection are
        // set up.
        if (mode == "seed") {
            Seed(global);
            return 0;
        }

        sample_workspace::Measure measure = sample_workspace::SampleNonResidentialMeasure();
        measure.techID = kTechID;
        measure.vintages = kVintages;
        const std::string program = folder + "/Kestrun";
        // The lists go into the program folder itself, beside the "Kestrun" path given to the
        // weighter, and are closed before the weighting starts so that their text is on disk.
        std::FILE* list = std::fopen((folder + "/Tresk08MeasureList_NonRes.csv").c_str(), "w");
        const std::string nonRes = sample_workspace::MeasureListText(false, {measure});
        std::fwrite(nonRes.data(), 1, nonRes.size(), list);
        std::fclose(list);
        list = std::fopen((folder + "/Tresk08MeasureList_Res.csv").c_str(), "w");
        const std::string res = sample_workspace::MeasureListText(true, {sample_workspace::SampleMeasure()});
        std::fwrite(res.data(), 1, res.size(), list);
        std::fclose(list);
        CWeightImpacts weighter(program);
        weighter.SetGlobalPtr(&global);
        // The weighter is given the address, so this object has to live through the Weigh calls
        // below.
        EveryPairApplies applicability;
        weighter.SetApplicability(&applicability);
        weighter.m_iCancelPollPauseMs = 0;
        CRunID selection;
        sample_workspace::Selection s = sample_workspace::OfficeSelection();
        // The zones are replaced before Select applies the selection, which widens the office
        // sample to all 16.
        s.zones = Zones();
        sample_workspace::Select(selection, s);
        // Values and flags are parallel lists, one flag for each value, so they are set together.
        selection.m_cTechID.m_saValues = {kTechID};
        selection.m_cTechID.m_abSelected = {true};
        CFile log;
        log.Open((folder + "/child-log.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        const Tables t = TablesOf(kind);

        if (mode == "weight") {
            // Checked ahead of the deletes, so a call without a marker file leaves the weighted
            // rows alone.
            if (argc < 5) return 64;
            store.executeSQLStatement("DELETE FROM " + t.annual + " WHERE " + t.weighted);
            // The hourly rows are always chosen by the label in their ID, because the annual
            // condition names ImpactID. In hourly_sim this spares the shapes of the inputs.
            store.executeSQLStatement("DELETE FROM " + t.hourly +
                                      " WHERE loadshapeid REGEXP '-v(Ex|PGx|SCx|SDx|SGx)-'");
            // The file is empty; that it exists is the signal. It comes after the deletes and just
            // before the weighting, so a parent that sees it knows the old rows are gone and the
            // run is about to begin.
            std::fclose(std::fopen(argv[4], "w"));
            const auto start = std::chrono::steady_clock::now();
            const bool ok = Weigh(weighter, selection, kind, log);
            std::printf("WEIGHTED %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                      std::chrono::steady_clock::now() - start)
                                                                      .count()));
            return ok ? 0 : 1;
        }
        if (mode == "check") {
            // Both counts must be taken before the weighting below, which writes rows again and
            // would hide what the killed run left behind. The strings behind the two c_str() calls
            // live until printf returns.
            std::printf("HALF %s ORPHAN %s\n",
                        Scalar(store, "SELECT COUNT(*) FROM " + t.annual + " a WHERE " + t.weighted +
                                          " AND NOT EXISTS (SELECT 1 FROM " + t.hourly +
                                          " h WHERE h.loadshapeid = a.LoadshapeID)")
                            .c_str(),
                        Scalar(store, "SELECT COUNT(*) FROM " + t.hourly +
                                          " h WHERE h.loadshapeid REGEXP "
                                          "'-v(Ex|PGx|SCx|SDx|SGx)-' AND NOT EXISTS (SELECT 1 FROM " +
                                          t.annual + " a WHERE a.LoadshapeID = h.loadshapeid)")
                            .c_str());
            const bool ok = Weigh(weighter, selection, kind, log);
            std::printf("RECORDS %s\n",
                        Scalar(store, "SELECT COUNT(*) FROM " + t.annual + " WHERE " + t.weighted).c_str());
            return ok ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::printf("EXCEPTION %s\n", e.what());
        return 2;
    }
    // Reached when the first argument is none of the three known words.
    return 64;
}
