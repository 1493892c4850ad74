/*
 * Checks the text WriteHVACComponents puts out for buildings and system records set up in memory.
 * A test loads a building text, adds records where it needs them, and then has the section
 * written, through Section or, in the last test, by a direct call to Write. The returned text is
 * compared whole, compared with a golden file, or searched for single names. Writing also changes
 * state: it sets result, may add to messages, and can alter the records, so the order of writes
 * within a test matters.
 */
#include "wizard-converter/systems/HVACComponents.h"

#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/systems/tests/HVACSectionTest.h"

namespace {

class HVACSection : public HVACSectionTest {
protected:
    void SetUp() override { LoadVocabulary(""); }

    // The record is allocated on its own and only its pointer moves into the list, so the returned
    // reference stays good when later calls make the list grow.
    CQzVexlHVACInfo& AddRecord(const char* electric, const char* fuel) {
        auto record = std::make_unique<CQzVexlHVACInfo>();
        record->m_iObjectIndex = 0;
        record->m_strMasterElecMeter = electric;
        record->m_strMasterFuelMeter = fuel;
        records.m_Records.push_back(std::move(record));
        return *records.m_Records.back();
    }

    // Leaves the writer's return value in result for the test to check after the call. With the
    // defaults, compliance is off and the whole area counts as non-residential, as the residential
    // fraction is 0.
    std::string Section(int engineVersion, int compliance = 0, float residentialArea = 0.0f,
                        float residentialFraction = 0.0f, int append = 1) {
        appendMessages = append;
        return Write([&](CVexlOutputFile& f) {
            HVACSectionContext section = Of(f);
            section.engineVersion = engineVersion;
            section.compliance = compliance;
            section.residentialFloorArea = residentialArea;
            section.residentialAreaFraction = residentialFraction;
            // The two shares must add up to one, so only the residential one is a parameter: 0.5
            // gives 0.5 here, and 0 gives 1.
            section.nonResidentialAreaFraction = 1.0f - residentialFraction;
            section.nonResidentialDHWSchedule = "NRes DHW Sch";
            section.residentialDHWSchedule = "Res DHW Sch";
            result = WriteHVACComponents(section);
        });
    }

};

TEST_F(HVACSection, MetersOnceAndNeverTheBuildingsOwn) {
    LoadBuildingText("OBJECT HVACWiz \"A\"\n");
    // Of the six names in these three records one is empty, one repeats "Plant Elec", and EM1 and
    // FM1 must not be written, which leaves the two commands expected below.
    AddRecord("Plant Elec", "");
    AddRecord("Plant Elec", "Kitchen Gas");
    AddRecord("EM1", "FM1");
    EXPECT_EQ(Section(2),
              "\"Plant Elec\" = ELEC-METER\r\n   TYPE             = UTILITY\r\n   ..\r\n\r\n"
              "\"Kitchen Gas\" = FUEL-METER\r\n   TYPE             = NATURAL-GAS\r\n   ..\r\n\r\n");
    EXPECT_EQ(result, 1);
    // The loop names live only while the section is written.
    EXPECT_EQ(context.loopNames.loops[0], "");
    EXPECT_EQ(context.loopNames.residentialComplianceDHW, "");
    EXPECT_EQ(messages, "");
}

// Fills one slot and takes the coefficient count from the list, so the list has to fit the curve
// type: the calls below pair type 8 with six values, 5 with four, 3 with three and 1 with two.
// Coefficients past the new count keep what they held before.
void SetCurve(CQzVexlHVACInfo& record, int slot, const char* name, int type, std::vector<float> coefficients) {
    CQzVexlCurve& curve = record.m_Curves[slot];
    curve.m_strName = name;
    curve.m_iType = type;
    curve.m_iNumCoefficients = static_cast<int>(coefficients.size());
    for (std::size_t i = 0; i < coefficients.size(); ++i) curve.m_fCoefficients[i] = coefficients[i];
}

TEST_F(HVACSection, DetailedCurvesByEngineVersion) {
    LoadBuildingText("OBJECT HVACWiz \"A\"\n");
    for (int r = 0; r < 2; ++r) {
        CQzVexlHVACInfo& record = AddRecord("", "");
        record.m_strDetDXEquipAbrev = "DX1";
        SetCurve(record, 0, "DX1 Cap fT", 8, {0.9f, 0.01f, 0.0f, 0.002f, 0.0f, 0.0f});
        // Index 2 is left as the record starts out, so the golden files cover a set of limits that
        // is only partly given.
        record.m_Curves[0].m_fInputLimits[0] = 60.0f;
        record.m_Curves[0].m_fInputLimits[1] = 90.0f;
        record.m_Curves[0].m_fInputLimits[3] = 100.0f;
        SetCurve(record, 1, "DX1 SH fT", 1, {-1.0f, -1.0f});  // not given
        // The fourth coefficient is a real value, yet the curve still counts as not given; compare
        // slot 3, which starts with 0.1 and is kept although the rest are -1.
        SetCurve(record, 2, "DX1 EIR fT", 8, {-1.0f, -1.0f, -1.0f, 0.5f, 0.0f, 0.0f});  // not given either
        SetCurve(record, 3, "DX1 BF fT", 3, {0.1f, -1.0f, -1.0f});
        record.m_Curves[3].m_fOutputMin = -999.05f;
        record.m_Curves[3].m_fOutputMax = -998.8f;
        SetCurve(record, 4, "DX1 EIR fPLR", 5, {0.2f, 0.8f, 0.0f, 0.0f});
    }
    // The curve list ends at the first slot without a type.
    SetCurve(*records.GetAt(1), 6, "DX1 Heat fT", 3, {1.0f, 0.0f, 0.0f});

    const std::string older = Section(1);
    EXPECT_EQ(older, HVACFile("curves-v1.vexl"));
    // Writing clears the names of curves that are not given, so the records are no longer as the
    // loop above built them.
    EXPECT_EQ(records.GetAt(0)->m_Curves[1].m_strName, "");
    EXPECT_EQ(records.GetAt(0)->m_Curves[2].m_strName, "");
    EXPECT_EQ(records.GetAt(1)->m_Curves[3].m_strName, "DX1 BF fT");
    // The first write left slot 2 without a name. Both records need a usable curve there again
    // before the second write, while slot 1 stays nameless.
    for (auto& record : records.m_Records) SetCurve(*record, 2, "DX1 EIR fT", 8, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Section(2), HVACFile("curves-v2.vexl"));
    EXPECT_EQ(messages, "");
}

// n DHWWiz components: each with a residential side (share 1: the
// non-residential side heats spaces), and, with nonResidential, a
// non-residential side too.
std::string HotWaterBuilding(int n, const char* sharedFraction, const char* spaceHeatSource) {
    std::string text = "OBJECT MainWiz \"Flats\"\n  NumSeasons = 1\n";
    for (int i = 0; i < n; ++i)
        text += plat::Format(
            "OBJECT DHWWiz \"Hot Water %d\"\n  Name = \"Block %d\"\n"
            "  DHWUsage = 1.0\n  DHWFuel = 1\n  DHWProcessFlow[0] = 2.0\n"
            "  ResDHWUsage = 1.0\n  ResDHWFuel = 2\n  ResDHWProcessFlow[0] = 4.0\n  ResDHWProcessFlow[10] = %d\n"
            "  DHWNonSpcHtFrac = %s\n  NonResDHWSpcHtSrc = %s\n",
            i + 1, i + 1, i + 1, sharedFraction, spaceHeatSource);
    return text;
}

TEST_F(HVACSection, AResidentialShareBelowHalfAPercentWritesNoResidentialLoop) {
    LoadBuildingText(HotWaterBuilding(1, "0.004", "0"));
    const std::string written = Section(2, 1, 5000.0f, 0.5f);
    EXPECT_NE(written.find("\"Block 1 Loop (1)\" = CIRCULATION-LOOP"), std::string::npos) << written;
    EXPECT_EQ(written.find("Res Loop"), std::string::npos) << written;
    // Its residential use still counts: the compliance record names no loops.
    EXPECT_NE(written.find("\"Res Compliance DHW\" = COMPLIANCE-DHW\r\n   C-NUM-UNITS      = 5\r\n   ..\r\n"),
              std::string::npos)
        << written;
}

TEST_F(HVACSection, AllNonResidentialWritesNoResidentialLoopsOrCompliance) {
    LoadBuildingText(HotWaterBuilding(2, "1", "1"));
    // Compliance stays switched on, so the missing record comes from the lack of any residential
    // share and not from the flag.
    const std::string written = Section(2, 1, 0.0f, 0.0f);
    EXPECT_EQ(written.find(" Res Loop"), std::string::npos) << written;
    EXPECT_EQ(written.find("COMPLIANCE-DHW"), std::string::npos) << written;
}

TEST_F(HVACSection, ThirtyResidentialLoopsNameTwentyFiveInBothMessageModes) {
    LoadBuildingText(HotWaterBuilding(30, "0.5", "1"));
    const std::string warning =
        "Warning:  Only the first 25 of 30 residential DHW loops have been specified in the C-LOOPS keyword of the "
        "COMPLIANCE-DHW component 'Res Compliance DHW'.";
    const std::string written = Section(2, 1, 2500.0f, 0.5f);
    EXPECT_EQ(result, 1);
    const std::size_t compliance = written.find("\"Res Compliance DHW\" = COMPLIANCE-DHW\r\n");
    ASSERT_NE(compliance, std::string::npos) << written;
    // Cut down to the part from the compliance record on, because a loop's name can also stand
    // earlier, where the loop itself is written, and the check for block 26 must not see that.
    const std::string record = written.substr(compliance);
    EXPECT_NE(record.find("   C-NUM-UNITS      = 2.5\r\n   C-LOOPS          = ( \"Block 1 Res Loop (1)\","),
              std::string::npos)
        << record;
    // Loops in component order; the 25th is the last named.
    EXPECT_NE(record.find("\"Block 25 Res Loop (25)\" )\r\n   ..\r\n"), std::string::npos) << record;
    EXPECT_EQ(record.find("Block 26 Res"), std::string::npos) << record;
    EXPECT_NE(messages.find(warning), std::string::npos) << messages;

    plat::RecordingMessageSink sink;
    plat::ScopedMessageSink scope(&sink);
    messages.clear();
    NorvikStandIn_Clear();
    LoadBuildingText(HotWaterBuilding(30, "0.5", "1"));
    Section(2, 1, 2500.0f, 0.5f, 0);
    // The whole list is compared, so with appending off the warning has to reach the sink exactly
    // once and with nothing beside it.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{warning});
}


TEST_F(HVACSection, PlantLoopOperationSchedulesBeforeTheirLoops) {
    // The building of the model's tests, with a central plant added.
    std::string building = testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/../../model/tests/building.nvk");
    const std::string plant = "OBJECT PrimWiz \"Central Plant\"\n";
    // The new lines go straight after the object's header so that they belong to that object. The
    // header must stand in the file word for word, since a failed find would turn into a small
    // position near the start.
    building.insert(building.find(plant) + plant.size(),
                    "  HaveChiller = 1\n  CHWSysOperation = 4\n  HaveBoiler = 1\n  HWSysOperation = 4\n"
                    "  HWSysControlBy = 1\n  HWSysPumpTemp = 0.8\n  SchSeas1End[0] = 1767182400\n");
    for (int details : {0, 1}) {
        NorvikStandIn_Clear();
        LoadBuildingText(building);
        const std::string written = Write([&](CVexlOutputFile& f) {
            HVACSectionContext section = Of(f);
            section.enduseDetails = details;
            result = WriteHVACComponents(section);
        });
        EXPECT_EQ(result, 1);
        for (const char* loop : {"CHW", "HW"}) {
            // The opening quote is part of the search, otherwise "HW Loop Oper Sch" would also be
            // found inside "CHW Loop Oper Sch".
            const std::size_t schedule = written.find(plat::Format("\"%s Loop Oper Sch\" = SCHEDULE-QZ", loop));
            const std::size_t circulation = written.find(plat::Format("\"%s Loop\" = CIRCULATION-LOOP", loop[0] == 'C' ? "Chilled Water" : "Hot Water"));
            ASSERT_NE(schedule, std::string::npos) << details << loop << "\n" << written;
            ASSERT_NE(circulation, std::string::npos) << details << loop << "\n" << written;
            EXPECT_LT(schedule, circulation) << details << loop;
        }
        // The hot water loop runs at its pump temperature setting.
        if (details == 0) {
            EXPECT_NE(written.find("   VALUES           = ( 0, &D, &D, &D, &D, &D, 0.8, &D,"), std::string::npos);
        }
    }
}

}  // namespace
