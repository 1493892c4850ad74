/*
 * Loads HVAC system records from short building texts and checks which zone groups and shells each
 * one serves, and the values derived from that. Shells builds the shell records with their
 * zone-group indexes, Load puts the text into the database and fills the records, and messages
 * collects what the loader reports. The indexes given to Shells have to match the order of the
 * ZnGrpWiz objects in the text, since the loader joins the two by number. Wizard type 0 is
 * schematic design, with one HVACWiz object of up to two systems; type 1 is design development,
 * with one record for each complete object.
 */
#include "wizard-converter/model/HVACInfo.h"

#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/HVACInfoFixture.h"

namespace {

TEST_F(HVACInfoLoading, SchematicDesignSecondSystemNeedsAKind) {
    auto shells = Shells({{0, 1}});
    EXPECT_EQ(Load(SchematicDesign("0"), *shells, 0), 1);
    // With kind 0 there is no second system, and the zone group that names none stays unserved
    // instead of passing to the first.
    EXPECT_EQ(records.GetAt(0)->m_ZoneGroups, std::vector<int>{0});

    auto again = Shells({{0, 1}});
    // This load must start over. Were the new records appended to the old one, GetAt(1) would be a
    // first system with system index 0.
    ASSERT_EQ(Load(SchematicDesign("1"), *again, 0), 2);
    // Both records come from the same HVACWiz object, so it is the system index that tells them
    // apart, not the object index.
    const CQzVexlHVACInfo& second = *records.GetAt(1);
    EXPECT_EQ(second.m_iObjectIndex, 0);
    EXPECT_EQ(second.m_iSystemIndex, 1);
    EXPECT_EQ(second.m_ZoneGroups, std::vector<int>{1});
    EXPECT_EQ(records.FindByZoneGroup(1), &second);
    EXPECT_EQ(records.FindByZoneGroup(0), records.GetAt(0));
    EXPECT_EQ(records.FindByZoneGroup(7), nullptr);
    EXPECT_EQ(messages, "");
}

TEST_F(HVACInfoLoading, SchematicDesignTakesOneHVACWizOnly) {
    auto shells = Shells({{0, 1}});
    // Both HVACWiz objects are complete, so it is their number that is refused, and the first is
    // not kept either.
    EXPECT_EQ(Load(SchematicDesign("1") + "OBJECT HVACWiz \"Other\"\n" + kRequired, *shells, 0), 0);
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_EQ(messages, Collected({"Schematic Design wizard projects can only have one HVACWiz component."}));
}

TEST_F(HVACInfoLoading, DesignDevelopmentOneRecordPerCompleteObject) {
    // Three objects, the second missing a required value; zone group 3
    // names no system and is served by none.
    const std::string required = kRequired;
    // CreateHeatTempSch is the last line of kRequired, so cutting there leaves out that one value
    // and nothing else.
    const std::string incomplete = required.substr(0, required.find("  CreateHeatTempSch"));
    // Zone groups are numbered across the shells in the order of the text: W1 is 0, W2 is 1, E1 is
    // 2 and E2 is 3. System A is named from both shells, so its record has to gather zone groups
    // over a shell boundary.
    const std::string withoutB = "OBJECT ShellWiz \"West\"\n"
                                 "  CalcArea = 2000\n"
                                 "  CHILD ZnGrpWiz \"W1\"\n"
                                 "    AssignedSystem = @HVACWiz:\"C\"\n"
                                 "  CHILD ZnGrpWiz \"W2\"\n"
                                 "    AssignedSystem = @HVACWiz:\"A\"\n"
                                 "OBJECT ShellWiz \"East\"\n"
                                 "  CalcArea = 0\n"
                                 "  CHILD ZnGrpWiz \"E1\"\n"
                                 "    AssignedSystem = @HVACWiz:\"A\"\n"
                                 "    AreaByLevel[0] = 50\n"
                                 "  CHILD ZnGrpWiz \"E2\"\n"
                                 "OBJECT HVACWiz \"A\"\n" +
                                 required + "OBJECT HVACWiz \"B\"\n" + incomplete + "OBJECT HVACWiz \"C\"\n" + required;
    auto shells = Shells({{0, 1}, {2, 3}});
    ASSERT_EQ(Load(withoutB, *shells, 1), 2);
    const CQzVexlHVACInfo& a = *records.GetAt(0);
    // B is dropped without leaving a gap, so a position in the array is not an object index:
    // position 1 holds object 2.
    const CQzVexlHVACInfo& c = *records.GetAt(1);
    EXPECT_EQ(a.m_iObjectIndex, 0);
    EXPECT_EQ(c.m_iObjectIndex, 2);
    EXPECT_EQ(a.m_iSystemIndex, 0);
    EXPECT_EQ(c.m_iSystemIndex, 0);
    EXPECT_EQ(a.m_ZoneGroups, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.m_Shells, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.m_ZoneGroups, std::vector<int>{0});
    // Design development has no second system to take in the zone groups that name none, unlike
    // the schematic design case above.
    EXPECT_EQ(records.FindByZoneGroup(3), nullptr);
    // A shell of CalcArea 0 gives share 0, not infinity.
    EXPECT_EQ(a.m_faAreaShares[0], (std::vector<float>{0.0f, 0.0f}));
    // -1 stands for no zone found, because 0 would be a valid id.
    EXPECT_EQ(a.m_iaLargestZoneIds[0], (std::vector<int>{-1, -1}));
}

TEST_F(HVACInfoLoading, WholeFloorKindOnlyStrictlyNearOne) {
    // The served share is the area divided by 1000. A share of 0.9995 counts as the whole floor,
    // while 0.999 and 1.001, each 0.001 away from 1, already do not.
    const struct {
        const char* area;
        bool whole;
    } cases[] = {{"999", false}, {"1001", false}, {"1000", true}, {"999.5", true}, {"0", false}};
    for (const auto& c : cases) {
        // The shells are built anew for each case, because the end of the loop changes a space
        // count in them.
        auto shells = Shells({{0}});
        ASSERT_EQ(Load(std::string("OBJECT ShellWiz \"S\"\n  CalcArea = 1000\n  CHILD ZnGrpWiz \"Z\"\n"
                                   "    AssignedSystem = @HVACWiz:\"U\"\n    AreaByLevel[2] = ") +
                           c.area + "\nOBJECT HVACWiz \"U\"\n" + kRequired,
                       *shells, 1),
                  1);
        // The array answers for its records together and the record for itself. With a single
        // record the two must agree.
        EXPECT_EQ(records.AnyServesWholeShellFloorKind(2, 0, shells->GetShell(0)), c.whole) << c.area;
        EXPECT_EQ(records.GetAt(0)->ServesWholeShellFloorKind(2, 0, nullptr, true), c.whole) << c.area;
        // Unserved shells and floor kinds outside 0-4 give the default.
        EXPECT_TRUE(records.GetAt(0)->ServesWholeShellFloorKind(2, 1, nullptr, true));
        EXPECT_TRUE(records.GetAt(0)->ServesWholeShellFloorKind(5, 0, nullptr, true));
        shells->GetShell(0)->m_iSpaceCounts[0] = 1;  // multi-level spaces
        // A multi-level space count outweighs both the area and the default of true: even 1000 of
        // 1000 is then not a whole floor.
        EXPECT_FALSE(records.GetAt(0)->ServesWholeShellFloorKind(2, 0, shells->GetShell(0), true));
    }
}

TEST_F(HVACInfoLoading, ServedShellsSumsAndLargestZones) {
    // Z1 and Z3 name no system, so the record serves Z0, Z2 and Z4. The second index into the
    // per-shell arrays is the position among the served shells, where position 1 means shell 2.
    auto shells = Shells({{0, 1, 2}, {3}, {4}});
    ASSERT_EQ(Load(std::string("OBJECT ShellWiz \"S\"\n"
                               "  CalcArea = 1000\n"
                               "  DHWSpcHtTotOccup = 4\n"
                               "  DHWSpcHtUsageFrac = 0.5\n"
                               "  CHILD ZnGrpWiz \"Z0\"\n"
                               "    AssignedSystem = @HVACWiz:\"U\"\n"
                               "    AreaByLevel[0] = 300 -5\n"
                               "    DHWSpcHtFracByLvl[0] = 0.25\n"
                               "    MxCoreZoneArByLvl[0] = 200 0\n"
                               "    MxCoreZoneIdByLvl[0] = 7 0\n"
                               "    MxPerimZoneArByLvl[0] = 0 80\n"
                               "    MxPerimZoneIdByLvl[0] = 0 4\n"
                               "    AssignedDHWSys = @DHWWiz:\"Second\"\n"
                               "  CHILD ZnGrpWiz \"Z1\"\n"
                               "  CHILD ZnGrpWiz \"Z2\"\n"
                               "    AssignedSystem = @HVACWiz:\"U\"\n"
                               "    AreaByLevel[0] = 200\n"
                               "    DHWSpcHtFracByLvl[0] = 0.5\n"
                               "    MxCoreZoneArByLvl[0] = 250\n"
                               "    MxCoreZoneIdByLvl[0] = -1\n"
                               "    ResVentAreaFrac = 0.6\n"
                               "OBJECT ShellWiz \"T\"\n"
                               "  CHILD ZnGrpWiz \"Z3\"\n"
                               "OBJECT ShellWiz \"V\"\n"
                               "  CalcArea = 100\n"
                               "  DHWSpcHtUsageFrac = 0.25\n"
                               "  CHILD ZnGrpWiz \"Z4\"\n"
                               "    AssignedSystem = @HVACWiz:\"U\"\n"
                               "OBJECT DHWWiz \"First\"\n"
                               "  DHWSpcHtFlowPerSqFt = 0.1\n"
                               "OBJECT DHWWiz \"Second\"\n"
                               "  DHWSpcHtFlowPerSqFt = 0.2\n"
                               "OBJECT HVACWiz \"U\"\n") +
                       kRequired,
                   *shells, 1),
              1);
    const CQzVexlHVACInfo& r = *records.GetAt(0);
    EXPECT_EQ(r.m_ZoneGroups, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(r.m_Shells, (std::vector<int>{0, 2}));  // shell 1 serves nothing: the arrays stay parallel
    // (300 + 200) / 1000 is 0.5 for the first shell. Z4 gives no area, which makes the other share
    // 0.
    EXPECT_EQ(r.m_faAreaShares[0], (std::vector<float>{0.5f, 0.0f}));
    // The fractions of the zone groups are added as they are, 0.25 + 0.5, without weighting by
    // their areas.
    EXPECT_EQ(r.m_faDHWSpcHtFracs[0], (std::vector<float>{0.75f, 0.0f}));
    // The first index is the floor kind. Z2 has the larger core zone but no valid id for it, so
    // the 200 of Z0 wins with id 7.
    EXPECT_EQ(r.m_iaLargestZoneIds[0], (std::vector<int>{7, -1}));  // 250 has no id of 0 or more
    EXPECT_EQ(r.m_iaLargestZoneIds[1], (std::vector<int>{4, -1}));  // no core zone: the perimeter one
    EXPECT_EQ(r.m_faDHWSpcHtUsage, (std::vector<float>{0.5f, 0.25f}));
    // 0.5 divided by 4 occupants is 0.125. The other shell gives no occupants and gets 0 instead
    // of a division by zero.
    EXPECT_EQ(r.m_faDHWSpcHtUsagePerOccupant, (std::vector<float>{0.125f, 0.0f}));
    // The named hot-water system, else the active one (the first).
    EXPECT_EQ(r.m_faDHWSpcHtFlow, (std::vector<float>{0.2f, 0.1f}));
    // 0.5 + 0.25, one term for each served shell.
    EXPECT_FLOAT_EQ(r.SumDHWSpcHtUsageFrac(), 0.75f);
    // Z2 has a ResVentAreaFrac of 0.6, above the minimum of 0.5 that Shells sets in each shell
    // record.
    EXPECT_EQ(r.m_iResVentIndicator, 1);
}

TEST_F(HVACInfoLoading, DetailedDXCurves) {
    // The limit lies between the two kinds: 10000 is not yet a detailed one, 10001 is.
    const struct {
        const char* kind;
        bool detailed;
    } cases[] = {{"10000", false}, {"10001", true}};
    for (const auto& c : cases) {
        // A system that serves no zone group still gets its record, so empty shells are enough
        // here.
        auto shells = Shells({});
        ASSERT_EQ(Load(std::string("OBJECT HVACWiz \"U\"\n") + kRequired + "  DetDXEquipType[0] = " + c.kind +
                           "\n"
                           "  DetDXEquipAbrev[0] = \"RTU-5\"\n"
                           "  DetDXClSensTotRat[0] = 0.75\n"
                           "  DetDXCoolCapFTCoef[0] = 1 2 3 4 5 6 7\n"
                           "  DetDXCoolCapFTILim[0] = 50 60\n"
                           "  DetDXClClsFPLRType[0] = 15\n"
                           "  DetDXClClsFPLRCoef[0] = 9 9 9\n"
                           "  DetDXClClsFPLRMin[0] = 0.5\n",
                       *shells, 1, 1),
                  1)
            << c.kind;
        const CQzVexlHVACInfo& r = *records.GetAt(0);
        // For a kind that is not detailed, the abbreviation, the ratio and the curves stay empty
        // although the text gives values for them.
        if (!c.detailed) {
            EXPECT_EQ(r.m_strDetDXEquipAbrev, "");
            EXPECT_EQ(r.m_Curves[0].m_strName, "");
            EXPECT_EQ(r.m_fDetDXClSensTotRat, 0.0f);
            continue;
        }
        EXPECT_EQ(r.m_strDetDXEquipAbrev, "RTU-5");
        EXPECT_EQ(r.m_fDetDXClSensTotRat, 0.75f);
        const CQzVexlCurve& capacity = r.m_Curves[0];
        // Curve names join the equipment abbreviation with an ending fixed for each curve, so they
        // depend on the abbreviation having been read.
        EXPECT_EQ(capacity.m_strName, "RTU-5 - Cool Cap f(T)");
        EXPECT_EQ(capacity.m_iType, 8);
        // The text offers seven values, but a curve of type 8 takes six. The type decides the
        // count, not the number of values present.
        EXPECT_EQ(capacity.m_iNumCoefficients, 6);
        EXPECT_EQ(capacity.m_fCoefficients[5], 6.0f);
        EXPECT_EQ(capacity.m_fCoefficients[6], 0.0f);  // beyond the count
        EXPECT_EQ(capacity.m_fInputLimits[1], 60.0f);  // engine version 1
        EXPECT_EQ(capacity.m_fInputLimits[2], -999.0f);
        const CQzVexlCurve& loss = r.m_Curves[5];
        EXPECT_EQ(loss.m_strName, "RTU-5 - C-Loss f(PLR)");
        EXPECT_EQ(loss.m_iType, 15);
        // A curve of type 15 takes no coefficients, so the three nines in the text are dropped,
        // while its output minimum of 0.5 is still read.
        EXPECT_EQ(loss.m_iNumCoefficients, 0);
        EXPECT_EQ(loss.m_fCoefficients[0], 0.0f);
        EXPECT_EQ(loss.m_fOutputMin, 0.5f);
        // The text gives nothing for this curve, yet it has its name and a count of four: neither
        // waits for coefficients to be present.
        EXPECT_EQ(r.m_Curves[10].m_strName, "RTU-5 - OFan f(PLR,T)");
        EXPECT_EQ(r.m_Curves[10].m_iNumCoefficients, 4);
    }
}

TEST_F(HVACInfoLoading, NightCyclingAndLibraryHeatPump) {
    auto shells = Shells({});
    ASSERT_EQ(Load(std::string("OBJECT HVACWiz \"U\"\n") + kRequired +
                       "  SystemType[0] = 19\n"
                       "  PreventDupComps = 1\n"
                       "  CollectFanNtCycl[0] = 1\n"
                       "  FanNightCycleOpt[0] = 3 !\n"
                       "  FanNightCycleCtrl[0] = 2\n"
                       "  EconoLowLimitT[0] = 45\n"
                       "  AllowCooling[0] = 0\n"
                       "  SpecifyCoolCap[0] = 0\n"
                       "  Lib_HP_SelValid[0] = 1\n"
                       "  Lib_HP_WhichLib[0] = \"Heat Pumps\"\n"
                       "  Lib_HP_SelItem[0] = \"HP-3\"\n"
                       "LIBRARY \"Heat Pumps\" \"HeatPump\"\n"
                       "  TYPE 2 \"SYSTEM\" \"COOLING-EIR\" 0\n"
                       "  ITEM \"HP-3\" 0.3\n",
                   *shells, 1),
              1);
    const CQzVexlHVACInfo& r = *records.GetAt(0);
    EXPECT_EQ(r.m_fNightCycleFlowRatio, 0.0f);
    EXPECT_EQ(r.m_fEconoLowLimit, 45.0f);
    // The control is a number in the text, 2, and is kept in the record as a keyword.
    EXPECT_EQ(r.m_strNightCycleCtrl, "CYCLE-ON-FIRST");
    EXPECT_EQ(r.m_iCoolingAllowed, 0);
    EXPECT_EQ(r.m_iLibraryHeatPump, 1);
    EXPECT_EQ(r.m_iLibraryCapacity, 0);
    // The text names the heat pump by library and item, and its LIBRARY block supplies an item of
    // that name.
    EXPECT_EQ(r.m_strLibraryItemName, "HP-3");
    // The system schedules of the wizard schedule: fan, infiltration and,
    // with a night-cycle flow ratio, the minimum-air form of the fan's
    // under names of its own.
    EXPECT_EQ(r.m_pFanSchedule->m_strName, "Sys1 (PSZ) Fan Sch");
    EXPECT_EQ(r.m_pFanSchedule->m_iType, 3);
    EXPECT_EQ(r.m_pFanSchedule->m_iDuplicateCheck, 1);
    EXPECT_EQ(r.m_pInfilSchedule->m_strName, "Sys1 (PSZ) Inf Sch");
    EXPECT_EQ(r.m_pInfilSchedule->m_iType, 4);
    EXPECT_EQ(r.m_pNightCycleSchedule->m_strName, "Sys1 (PSZ) NCyc Sch");
    EXPECT_EQ(r.m_pNightCycleSchedule->m_strType, "ON/OFF/FLAG");
    EXPECT_EQ(r.m_pNightCycleSchedule->m_iIndex, 3);
}

TEST_F(HVACInfoLoading, LongAffixesWarnAndLoad) {
    auto shells = Shells({});
    // AB and CDE make 5 characters, one more than the warning allows. It is no error: the record
    // is still loaded and keeps its suffix uncut.
    ASSERT_EQ(Load(std::string("OBJECT HVACWiz \"U\"\n  NamePrefix = \"AB\"\n  NameSuffix = \"CDE\"\n") + kRequired,
                   *shells, 1),
              1);
    EXPECT_EQ(records.GetAt(0)->m_NameAffix.m_strSuffix, "CDE");
    EXPECT_EQ(messages,
              Collected({"Warning:  The sum of the lengths of the HVACWiz component name prefix and\n"
                         "suffix strings exceeds 4 characters.  This may cause some component names\n"
                         "to exceed their maximum length of 32 characters."}));
}

}  // namespace

namespace {

TEST_F(HVACInfoLoading, ZoneGroupIndexesPast16Bits) {
    // The second system of a schematic design project serves the zone groups
    // that name no system; 70000 must not come back as 4464.
    auto shells = Shells({{0, 70000}});
    // The building text has no object for zone group 70000, so it counts as one that names no
    // system and goes to the second record.
    ASSERT_EQ(Load(SchematicDesign("1"), *shells, 0), 2);
    EXPECT_EQ(records.FindByZoneGroup(70000), records.GetAt(1));
    EXPECT_EQ(records.FindByZoneGroup(70000 - 65536), nullptr);
}

// The array finds the first record serving a zone group through an index of
// its own: the answers follow the records as their zone groups are indexed
// again (as many as before), as a record takes another's place (most likely
// at its address), as one starts over, and as they go.
TEST(HVACInfoArray, TheSystemServingAZoneGroupFollowsTheRecords) {
    CQzVexlHVACInfoArray records;
    // IndexZoneGroups has to follow each change of m_ZoneGroups, here and further down, since the
    // lookups go by what it indexed. The array owns the records through unique_ptr, so the
    // returned pointer stays good while the vector grows and ends when its record is removed.
    auto add = [&records](std::vector<int> zoneGroups) {
        auto record = std::make_unique<CQzVexlHVACInfo>();
        record->m_ZoneGroups = std::move(zoneGroups);
        record->IndexZoneGroups();
        records.m_Records.push_back(std::move(record));
        return records.m_Records.back().get();
    };
    CQzVexlHVACInfo* first = add({1, 2});
    CQzVexlHVACInfo* second = add({2, 3});
    // Both records serve zone group 2, and the earlier one in the array wins.
    EXPECT_EQ(records.FindByZoneGroup(2), first);
    EXPECT_EQ(records.FindByZoneGroup(3), second);
    EXPECT_EQ(records.FindByZoneGroup(4), nullptr);

    // The number of zone groups stays at two, so comparing counts would miss the change. Zone
    // group 2 now falls to the second record, which had been hidden behind the first.
    first->m_ZoneGroups = {4, 5};
    first->IndexZoneGroups();
    EXPECT_EQ(records.FindByZoneGroup(2), second);
    EXPECT_EQ(records.FindByZoneGroup(4), first);

    // This destroys the second record, so its pointer must not be used from here on. Zone group 2
    // is then served by nobody: the first record gave it up and the third does not have it.
    records.m_Records.pop_back();
    CQzVexlHVACInfo* third = add({3, 6});
    EXPECT_EQ(records.FindByZoneGroup(6), third);
    EXPECT_EQ(records.FindByZoneGroup(2), nullptr);

    // Init takes away the zone groups but leaves the record in the array, so the third keeps its
    // position and is still found.
    first->Init();
    EXPECT_EQ(records.FindByZoneGroup(4), nullptr);
    EXPECT_EQ(records.FindByZoneGroup(3), third);

    records.DeleteContents();
    EXPECT_EQ(records.FindByZoneGroup(3), nullptr);
}

TEST_F(HVACInfoLoading, MissingShellRecordDropsTheSystem) {
    auto shells = Shells({{0, 1}});
    // The null entry follows a valid shell that holds the served zone group. It is not skipped:
    // one such entry is enough to drop the system and report it.
    shells->m_Shells.push_back(nullptr);
    EXPECT_EQ(Load(SchematicDesign("0"), *shells, 0), 0);
    EXPECT_EQ(messages, Collected({"Error retrieving CVexlShellInfo pointer."}));
}

TEST_F(HVACInfoLoading, InfiltrationScheduleNamesByZoneGroup) {
    auto shells = Shells({{0, 1}});
    ASSERT_EQ(Load(SchematicDesign("1"), *shells, 0), 2);
    CQzVexlHVACInfo& record = *records.GetAt(0);
    // This record serves zone group 0 alone, so one name in each list is enough. The last argument
    // of the getter picks the list, 1 for perimeter and 0 for core.
    record.m_PerimInfilSchNames = {"ZG0-S1 (PSZ) P-Inf"};
    record.m_CoreInfilSchNames = {"ZG0-S1 (PSZ) C-Inf"};
    // Starts with other text so that the checks show the getter writing the name itself. When it
    // returns 0 it empties the name, and a result from an earlier call cannot be mistaken for an
    // answer.
    std::string name = "stale";
    EXPECT_EQ(record.GetZoneGroupInfilSchName(name, 0, 1), 1);
    EXPECT_EQ(name, "ZG0-S1 (PSZ) P-Inf");
    EXPECT_EQ(record.GetZoneGroupInfilSchName(name, 0, 0), 1);
    EXPECT_EQ(name, "ZG0-S1 (PSZ) C-Inf");
    EXPECT_EQ(record.GetZoneGroupInfilSchName(name, 1, 1), 0);  // served by the other system
    EXPECT_EQ(name, "");
}

}  // namespace
