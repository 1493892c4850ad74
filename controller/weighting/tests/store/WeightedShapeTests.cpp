#include <cmath>
#include <functional>

#include "controller/weighting/tests/store/WeightedShapeCheck.h"
#include "controller/weighting/tests/store/WeightingStoreSupport.h"

// Every walk, after every run: each weighted record names a load shape that
// the hourly table beside it holds, and that shape is the weighted sum of
// exactly the inputs the record weighted; no weighted shape stands without
// the record that names it.
//
// Input k of a measure (zone z, input position p: k = 7z + p) has 1 in the
// column impact0(k+1) and a shape that is 1 in hour k+1, so a weighted record
// carries its own weights in those columns and its shape must show them
// hour by hour.

using namespace weighting_fixture;
using weighted_shape_check::AddShape;
using weighted_shape_check::Column;
using weighted_shape_check::Fault;
using weighted_shape_check::Tables;

namespace {

const std::vector<std::string> kZones = {"05", "06"};
const std::vector<std::string> kInputs = {"75", "85", "96", "03", "07", "N5", "N8"};
// The measure whose inputs carry their own shapes, and whose weighted shapes
// the shared inputs of the measure under test name.
const std::string kSourceTech = kTechID;
const std::string kTech = "T08-NE-InLt-LED";

std::string Input(const std::string& tech, size_t z, size_t p) {
    return "OfS-w" + kZones[z] + "-v" + kInputs[p] + "-bCAv-eMsr-m" + tech.substr(4);
}

// An input of the measure; shared: its LoadshapeID names the source measure's
// input of the same zone and vintage (its own shape row, of an earlier run,
// stays in hourly_sim).
void AddMeasureInput(const std::string& tech, size_t z, size_t p, bool shared) {
    const std::string id = Input(tech, z, p);
    const int k = static_cast<int>(7 * z + p);
    const std::string shape = shared ? Input(kSourceTech, z, p) : id;
    WeightingStoreTest::Exec(
        "replace into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, "
        "time_stamp, datasource, BaseTechDesc, Vint, " +
        Column(k) + ") values (" + sqltext::Literal(id) + "," + sqltext::Literal(shape) + "," +
        sqltext::Literal(shape) + ",'Office - Small'," + sqltext::Literal(tech) +
        ",'2009-01-01 00:00:00','1','d','old',1)");
    AddShape(id, k);
}

// Which inputs of the measure under test name another impact's shape.
using SharedRule = std::function<bool(size_t z, size_t p)>;

void AddMeasure(const std::string& tech, const SharedRule& shared) {
    for (size_t z = 0; z < kZones.size(); ++z)
        for (size_t p = 0; p < kInputs.size(); ++p) AddMeasureInput(tech, z, p, shared(z, p));
}

struct Walk {
    const char* name;
    Tables tables;
    // Runs the walk over the selection; its result.
    std::function<bool(CWeightImpacts&, CRunID&, CFile&)> run;
    bool sharedShapesNamed;  // records of inputs that all use other shapes are written
};

const Tables kWtd{"annual_wtd", "hourly_wtd", "1"};

const Walk kWalks[] = {
    {"array mode", kWtd,
     [](CWeightImpacts& w, CRunID& s, CFile& log) {
         std::vector<enumVintageMode> modes;
         return w.AddCZModeArrayWeightsToDbase(s, log, modes, nullptr, nullptr, nullptr, nullptr, false, false);
     },
     true},
    {"classic climate zone", kWtd,
     [](CWeightImpacts& w, CRunID&, CFile& log) {
         return w.AddCZWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false);
     },
     false},
    {"classic territory", kWtd,
     [](CWeightImpacts& w, CRunID&, CFile& log) {
         return w.AddIOUTerrWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false);
     },
     false},
    {"classic mode", kWtd,
     [](CWeightImpacts& w, CRunID&, CFile& log) {
         return w.AddCZModeWeightsToDbase(&log, nullptr, nullptr, nullptr, nullptr, false, false, 1);
     },
     false},
    {"territory", kWtd,
     [](CWeightImpacts& w, CRunID& s, CFile& log) {
         return w.AddIOUTerrWeightsToDbaseArrayMode(&s, &log, nullptr, nullptr, nullptr, nullptr, false, false);
     },
     true},
    {"one-pass",
     {"annual_sim", "hourly_sim", "ImpactID regexp '-v(Ex|PGx|SCx|SDx|SGx)-'"},
     [](CWeightImpacts& w, CRunID& s, CFile& log) {
         return w.CreateAllCZ_IOUWtd(&s, &log, nullptr, nullptr, nullptr, nullptr, false);
     },
     true},
};

struct Case {
    const char* name;
    SharedRule shared;
    // Inputs that become shared before a second run (none: one run only).
    SharedRule sharedOnRerun;
    bool recordsUnlessSharedNotNamed;  // true: records only when the walk names shared shapes
    bool records;                      // whether the measure under test keeps weighted records
};

}  // namespace

class WeightedShapes : public OfficeStoreTest {
protected:
    void SetUp() override {
        OfficeStoreTest::SetUp();
        sample_workspace::Measure source = OfficeMeasure();
        source.vintages = kInputs;
        sample_workspace::Measure tested = source;
        tested.techID = kTech;
        UseMeasures({}, {source, tested});
        sample_workspace::Select(weighter->m_RunID, sample_workspace::OfficeSelection());
        for (CRunID* ids : {&selection, &weighter->m_RunID}) {
            sample_workspace::SelectOnly(ids->m_cClimateZone, kZones);
            sample_workspace::SelectOnly(ids->m_cUtility, {"PGE", "SCE"});
            ids->m_cTechID.m_saValues = {kSourceTech, kTech};
            ids->m_cTechID.m_abSelected = {true, true};
        }
        for (const std::string& zone : kZones) {
            AddAllWeights(zone);
            // SCE weighs the newest vintage too, so that it has new-vintage records as PGE has.
            Exec("update weightsbyczvintage set weight = 1 where mode = 'SCE' and vintage = '07'");
        }
        AddMeasure(kSourceTech, [](size_t, size_t) { return false; });
    }
    // Weighted records of the measure under test, those of the zone 06 (whose
    // inputs never change) left out.
    int Records(const Tables& t) {
        return plat::Atoi(Scalar("select count(*) from " + t.annual + " where " + t.weighted +
                                 " and ImpactID like '%-mNE-InLt-LED' and ImpactID not like 'OfS-w06-%'"));
    }
};

TEST_F(WeightedShapes, EveryRecordNamesTheShapeOfExactlyWhatItWeighted) {
    const auto none = [](size_t, size_t) { return false; };
    const Case cases[] = {
        {"all inputs with own shapes", none, nullptr, false, true},
        // The first input of each zone names the source's shape, the rest their own.
        {"some inputs with own shapes", [](size_t, size_t p) { return p == 0; }, nullptr, false, false},
        {"no input with an own shape", [](size_t, size_t) { return true; }, nullptr, true, true},
        {"a re-run after one input changed to a shared shape", none,
         [](size_t z, size_t p) { return z == 0 && p == 1; }, false, false},
    };
    for (const Walk& walk : kWalks)
        for (const Case& c : cases) {
            SetUp();
            const std::string what = std::string(walk.name) + ", " + c.name;
            AddMeasure(kTech, c.shared);
            walk.run(*weighter, selection, log);
            EXPECT_EQ(Fault(walk.tables), "") << what << ", first run\n" << LogText();
            // The source measure is always weighted.
            EXPECT_GT(plat::Atoi(Scalar("select count(*) from " + walk.tables.annual + " where " +
                                        walk.tables.weighted + " and ImpactID like '%-mNE-InLt-CFL'")),
                      0)
                << what;
            if (c.sharedOnRerun) {
                EXPECT_GT(Records(walk.tables), 0) << what << ", first run";
                AddMeasure(kTech, c.sharedOnRerun);
                walk.run(*weighter, selection, log);
                EXPECT_EQ(Fault(walk.tables), "") << what << ", second run\n" << LogText();
            }
            const bool records = c.recordsUnlessSharedNotNamed ? walk.sharedShapesNamed : c.records;
            EXPECT_EQ(Records(walk.tables) > 0, records) << what;
            if (!records && (c.sharedOnRerun || c.shared(0, 0) != c.shared(0, 1))) {
                EXPECT_NE(LogText().find("only some of its inputs have their own load shape"), std::string::npos)
                    << what;
            }
        }
}

// A weight row missing for an applicable input: whatever needs it is not
// written, the rest is, and every walk answers false.
TEST_F(WeightedShapes, AMissingWeightLeavesItsRecordsOutAndEveryWalkAnswersFalse) {
    for (const Walk& walk : kWalks) {
        SetUp();
        AddMeasure(kTech, [](size_t, size_t) { return false; });
        Exec("delete from weightsbyczvintage where climate = 'CZ05' and vintage = '96' and mode in ('vintage', 'PGE')");
        EXPECT_FALSE(walk.run(*weighter, selection, log)) << walk.name;
        EXPECT_NE(LogText().find("GetWeight Failed returned -1 for CZ 05 Vintage 96 \r\n"), std::string::npos)
            << walk.name;
        EXPECT_GT(Records(walk.tables) + plat::Atoi(Scalar("select count(*) from " + walk.tables.annual + " where " +
                                                           walk.tables.weighted + " and ImpactID like 'OfS-w06-%'")),
                  0)
            << walk.name << ": the rest is written";
        EXPECT_EQ(Fault(walk.tables), "") << walk.name;
    }
}

// A selected TechID without a measure record is logged; the one-mode and
// array weightings count its inputs as not applicable, the others nothing.
TEST_F(WeightedShapes, ATechIDWithoutAMeasureRecordIsCountedAsEachWalkSays) {
    const std::map<std::string, int> notApplicable = {{"array mode", 10},       {"classic climate zone", 0},
                                                      {"classic territory", 0}, {"classic mode", 10},
                                                      {"territory", 0},         {"one-pass", 0}};
    const std::string unknown = "T08-NE-InLt-HID";
    for (const Walk& walk : kWalks) {
        SetUp();
        AddMeasure(unknown, [](size_t, size_t) { return false; });
        for (CRunID* ids : {&selection, &weighter->m_RunID}) {
            ids->m_cTechID.m_saValues.push_back(unknown);
            ids->m_cTechID.m_abSelected.push_back(true);
        }
        walk.run(*weighter, selection, log);
        EXPECT_EQ(weighter->m_nNotApplicable, notApplicable.at(walk.name)) << walk.name;
        EXPECT_EQ(weighter->m_nTotal, weighter->m_nMissing + weighter->m_nComplete + weighter->m_nNotApplicable)
            << walk.name;
        EXPECT_NE(LogText().find("Failed Find TechID pointer from MeasureList For TechID = " + unknown),
                  std::string::npos)
            << walk.name;
    }
}

// A weighted shape that the store refuses takes its record back: no walk
// leaves a record without its shape, and those that report their stores
// (the one-pass weighting) answer false.
TEST_F(WeightedShapes, ARefusedShapeStoreLeavesNoRecord) {
    for (const Walk& walk : kWalks) {
        SetUp();
        AddMeasure(kTech, [](size_t, size_t) { return false; });
        bool result = true;
        {
            results_store_test::RefuseInserts refuse(walk.tables.hourly);
            result = walk.run(*weighter, selection, log);
        }
        EXPECT_EQ(Fault(walk.tables), "") << walk.name;
        EXPECT_EQ(Scalar("select count(*) from " + walk.tables.annual + " where " + walk.tables.weighted), "0")
            << walk.name;
        if (std::string(walk.name) == "one-pass") {
            EXPECT_FALSE(result);
        }
    }
}
