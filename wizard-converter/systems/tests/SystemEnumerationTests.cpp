/*
 * Checks which SYSTEM, ZONE and supporting commands the HVAC section writes, in what order and
 * under which names. A test loads wizard objects from text, then builds shells with AddShell and
 * system records with Record; the object index given to each ties it to the loaded object at that
 * position. Section plans the spaces, runs WriteHVACComponents and leaves its return value in
 * `result`. Headers and SystemTypes cut the returned text down to what a test compares, while
 * `systemNames` and `messages` hold what the section reported.
 */
#include "wizard-converter/systems/SystemEnumeration.h"

#include <cmath>
#include <sstream>

#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/systems/HVACComponents.h"
#include "wizard-converter/systems/tests/HVACShell.h"
#include "wizard-converter/systems/tests/HVACSectionTest.h"

namespace {

// The first line of every command and PARAMETER, in order.
std::vector<std::string> Headers(const std::string& bytes) {
    std::vector<std::string> headers;
    std::istringstream in(bytes);
    std::string line;
    // Tells whether a line in the first column may open a command: true at the start, after a
    // blank line and after the two dots that end a command, false within one. A value wrapped to
    // the first column is therefore not taken for a header.
    bool next = true;
    while (std::getline(in, line)) {
        // Lines end with CR LF and getline takes off only the LF; with the CR left on, a blank
        // line would not look empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            next = true;
            continue;
        }
        if (line[0] == '$') continue;  // a comment before a command
        if (next && line[0] != ' ') headers.push_back(line);
        next = line == "   .." || line.find("  ..") != std::string::npos;
        if (line == "PARAMETER") next = false;
    }
    return headers;
}

// A system record of HVACWiz object `object` serving zone groups of shells
// (indexes into the shell array), with area share 1 at every floor kind.
std::unique_ptr<CQzVexlHVACInfo> Record(int object, const char* name, std::vector<int> zoneGroups,
                                        std::vector<int> shells) {
    auto record = std::make_unique<CQzVexlHVACInfo>();
    record->m_iObjectIndex = object;
    record->m_iSystemIndex = 0;
    record->m_strName = name;
    record->m_ZoneGroups = std::move(zoneGroups);
    record->m_Shells = std::move(shells);
    // The per-shell lists need one entry for each served shell at each floor kind, since the
    // section looks them up by the shell's place in the record. Their sizes come from the record's
    // own list because `shells` has been moved from.
    for (int k = 0; k < kFloorKinds; ++k) {
        record->m_faAreaShares[k].assign(record->m_Shells.size(), 1.0f);
        record->m_faDHWSpcHtFracs[k].assign(record->m_Shells.size(), 0.0f);
        record->m_iaLargestZoneIds[k].assign(record->m_Shells.size(), -1);
    }
    record->m_faDHWSpcHtUsage.assign(record->m_Shells.size(), 0.0f);
    record->m_faDHWSpcHtUsagePerOccupant.assign(record->m_Shells.size(), 0.0f);
    record->m_faDHWSpcHtFlow.assign(record->m_Shells.size(), 0.0f);
    record->IndexZoneGroups();
    return record;
}

class Enumeration : public HVACSectionTest {
protected:
    void SetUp() override { LoadVocabulary(""); }

    void Load(const std::string& building) { LoadBuildingText(building); }

    // `object` is the position of the shell's ShellWiz in the loaded text. A layout name starting
    // with A, here the Annex, gets the prefix A- that shows in its system and zone names. The
    // array holds pointers, so the returned reference stays good when more shells are added.
    CVexlShellInfo& AddShell(const ShellLayout& layout, int object, float buildingArea = 1000.0f) {
        auto shell = BuildShell(layout);
        shell->m_iObjectIndex = object;
        shell->m_fBldgArea = buildingArea;
        shell->m_fShellMult = 1.0f;
        shell->m_NameAffix.m_strPrefix = layout.name[0] == 'A' ? "A-" : "";
        shells.m_Shells.push_back(std::move(shell));
        return *shells.m_Shells.back();
    }

    std::string Section(int engineVersion = 2, int compliance = 0) {
        // As the conversion plans every shell's spaces before its writers run.
        for (auto& shell : shells.m_Shells) PlanShellSpaces(*shell);
        return Write([&](CVexlOutputFile& f) {
            HVACSectionContext section = Of(f);
            section.engineVersion = engineVersion;
            section.compliance = compliance;
            result = WriteHVACComponents(section);
        });
    }


};

// Object 0, the VAV, has SystemPerWhat 0 and makes one SYSTEM per zone; object 1, the Rooftop, has
// 1 and makes one per floor of a shell. Tests choose between them by the index given to Record.
const char* const kTwoSystems =
    "OBJECT ShellWiz \"Tower\"\n"
    "OBJECT ShellWiz \"Annex\"\n"
    "OBJECT HVACWiz \"VAV\"\n  SystemType[0] = 13\n  SystemPerWhat[0] = 0\n"
    "OBJECT HVACWiz \"Rooftop\"\n  SystemType[0] = 19\n  SystemPerWhat[0] = 1\n";

// The first record makes two systems, each followed by its one zone, the second a single system
// for the top floor with both zones. Zones are numbered on across the floors, G.N1, G.C2, T.N3 and
// T.C4, with floor kind 2 shown as G and 4 as T.
TEST_F(Enumeration, EverySystemPrecedesItsZones) {
    Load(kTwoSystems);
    AddShell({{600, 400}, {1, 0}, {2, 4}, {}, 0.0f, "Tower"}, 0);
    records.m_Records.push_back(Record(0, "VAV", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0}));
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(4, 0), ZoneGroupIndex(4, 1)}, {0}));
    const std::string written = Section();
    EXPECT_EQ(result, 1);
    const std::vector<std::string> expected = {
        "\"Sys1 (VAVS) (G.N1)\" = SYSTEM",
        "\"North Perim Zn (G.N1)\" = ZONE",
        "\"Sys1 (VAVS)Core Sys (G.C2))\" = SYSTEM",
        "\"Core Zn (G.C2)\" = ZONE",
        "\"Sys2 (PSZ) (T)\" = SYSTEM",
        "\"North Perim Zn (T.N3)\" = ZONE",
        "\"Core Zn (T.C4)\" = ZONE",
    };
    EXPECT_EQ(Headers(written), expected) << written;
    EXPECT_EQ(systemNames, (std::vector<std::string>{"Sys1 (VAVS) (G.N1)",
                                                     "Sys1 (VAVS)Core Sys (G.C2))", "Sys2 (PSZ) (T)"}));
    // A per-zone system's name carries its zone's name whole, or its zone's
    // code where the whole name would pass 32 characters.
    EXPECT_EQ(messages.find("exceeds"), std::string::npos) << messages;
}


TEST_F(Enumeration, IgnoredRecordsAndSystemNumbers) {
    Load(kTwoSystems);
    AddShell({{600, 400}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    records.m_Records.push_back(Record(0, "Refrig Systems - Ignore", {ZoneGroupIndex(2, 0)}, {0}));
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 1)}, {0}));
    Section();
    // The ignored record writes nothing but keeps its place in the numbering.
    EXPECT_EQ(systemNames, std::vector<std::string>{"Sys2 (PSZ) (G)"});

    // One record alone is numbered by its system index.
    records.m_Records.erase(records.m_Records.begin());
    // Index 0 gives Sys1: the number is the index plus one.
    records.GetAt(0)->m_iSystemIndex = 0;
    systemNames.clear();
    Section();
    EXPECT_EQ(systemNames, std::vector<std::string>{"Sys1 (PSZ) (G)"});
}

TEST_F(Enumeration, PerShellSystemsTakeTheShellsAffixesSmallShellsLast) {
    Load("OBJECT ShellWiz \"Annex\"\nOBJECT ShellWiz \"Tower\"\n"
         "OBJECT HVACWiz \"Units\"\n  SystemType[0] = 19\n  SystemPerWhat[0] = 2\n  CondSqFtPerSystem[0] = 250\n");
    // The Annex comes first in the array but is far smaller, 0.5 against 1000, so its system is
    // expected after the Tower's. Only the Annex has a prefix, which goes before the zone name as
    // well.
    AddShell({{300}, {}, {2}, {}, 0.0f, "Annex"}, 0, 0.5f);
    AddShell({{600, 400}, {}, {2}, {}, 0.0f, "Tower"}, 1);
    records.m_Records.push_back(
        Record(0, "Units", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0, 1}));
    // Both shells' zone groups carry the same object indexes here: served in both.
    const std::string written = Section();
    EXPECT_EQ(systemNames, (std::vector<std::string>{"Sys1 (PSZ)", "A-Sys1 (PSZ)"}));
    const std::vector<std::string> expected = {
        "\"Sys1 (PSZ)\" = SYSTEM", "\"Core Zn (G.C1)\" = ZONE", "\"Core Zn (G.C2)\" = ZONE",
        "\"A-Sys1 (PSZ)\" = SYSTEM", "\"A-Core Zn (G.C1)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
}

// Roof zones belong to the shell, not to a record, so just one system may write them. Here it is
// Sys1 (T), the first to reach the top floor, and they stand between it and its own zone; Sys2
// serves the same floor later and writes none. Their design temperatures are the shell's attic
// values, 95 and 40.
TEST_F(Enumeration, RoofZonesOnceWithTheFirstSystemOnTheTopFloor) {
    Load(kTwoSystems);
    CVexlShellInfo& shell = AddShell({{600, 400}, {}, {2, 4}, {50, 80}, 0.0f, "Tower"}, 0);
    shell.m_RoofZones[0]->Name("Roof 1");
    shell.m_RoofZones[1]->Name("Roof 2");
    shell.m_fAtticDesCoolTemp = 95.0f;
    shell.m_fAtticDesHeatTemp = 40.0f;
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 0), ZoneGroupIndex(4, 0)}, {0}));
    records.m_Records.push_back(Record(0, "VAV", {ZoneGroupIndex(2, 1), ZoneGroupIndex(4, 1)}, {0}));
    const std::string written = Section(1);
    const std::vector<std::string> expected = {
        "\"Sys1 (PSZ) (G)\" = SYSTEM",     "\"Core Zn (G.C1)\" = ZONE",       "\"Sys1 (PSZ) (T)\" = SYSTEM",
        "\"Roof Zone 1\" = ZONE",           "\"Roof Zone 2\" = ZONE",          "\"Core Zn (T.C3)\" = ZONE",
        "\"Sys2 (VAVS)Core Sys (G.C2))\" = SYSTEM", "\"Core Zn (G.C2)\" = ZONE",
        "\"Sys2 (VAVS)Core Sys (T.C4))\" = SYSTEM", "\"Core Zn (T.C4)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
    EXPECT_NE(written.find("\"Roof Zone 2\" = ZONE\r\n   TYPE             = UNCONDITIONED\r\n"
                           "   SPACE            = \"Roof 2\"\r\n   SIZING-OPTION    = \"ADJUST-LOADS\"\r\n"
                           "   DESIGN-COOL-T    = 95\r\n   DESIGN-HEAT-T    = 40\r\n"),
              std::string::npos)
        << written;
}

TEST_F(Enumeration, ZoneParameterOnceBeforeTheGroupsFirstZone) {
    Load(kTwoSystems);
    CVexlShellInfo& shell = AddShell({{600, 400}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    // One zone group over both columns.
    shell.m_ActAreaAssignments.SetIndex(2, 1, 0);
    // Both columns now use assignment 0, whose zone parameter is set here. The PARAMETER takes the
    // name of the first zone, G.C1, and stands right before it; G.C2 follows without a second one.
    shell.m_ActAreaAssignments.m_pAASpaces[0].m_strZoneParamName = "Lobby Zone";
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 0)}, {0}));
    const std::string written = Section();
    const std::vector<std::string> expected = {"\"Sys1 (PSZ) (G)\" = SYSTEM", "PARAMETER", "\"Core Zn (G.C1)\" = ZONE",
                                               "\"Core Zn (G.C2)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
    EXPECT_NE(written.find("PARAMETER\r\n   \"Lobby Zone\" = \"Core Zn (G.C1)\"  ..\r\n"), std::string::npos);
}

TEST_F(Enumeration, PerFloorUnitsCountTheFloorsUnderCompliance) {
    Load(kTwoSystems);
    CVexlShellInfo& shell = AddShell({{600}, {}, {3}, {}, 0.0f, "Tower"}, 0);
    // The floor is modelled once but stands for five, so its system counts as five units. The
    // count is written only under compliance.
    shell.m_Floors.GetAt(0)->m_iNumFloors = 5;
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(3, 0)}, {0}));
    EXPECT_EQ(Section(2, 0).find("C-NUM-OF-UNITS"), std::string::npos);
    EXPECT_NE(Section(2, 1).find("   C-NUM-OF-UNITS   = 5\r\n"), std::string::npos);
}

TEST_F(Enumeration, CustomZonesLearnTheirNames) {
    // Custom zones are matched to columns by their order under the shell, so Second belongs to the
    // second column, whose zone is G.C2. After the section has run, the names of its space, zone
    // and system can be read back from the database.
    Load("OBJECT ShellWiz \"Tower\"\n  CHILD CustomZone \"First\"\n  CHILD CustomZone \"Second\"\n"
         "OBJECT HVACWiz \"VAV\"\n  SystemType[0] = 13\n  SystemPerWhat[0] = 0\n"
         "OBJECT HVACWiz \"Rooftop\"\n  SystemType[0] = 19\n  SystemPerWhat[0] = 1\n");
    AddShell({{600, 400, 300}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1), ZoneGroupIndex(2, 2)}, {0}));
    Section();
    const auto& ids = WizardDatabaseIDs;
    std::string space, zone, system;
    const int second = Nvx_GetObjectIndex(ids.CustomZone, Nvx_GetObjectByName(ids.CustomZone, result, "Second", 0, 0), 0);
    ASSERT_GE(second, 0);
    // The floor kind is added to the property id, so + 2 is the ground floor and the + 3 checked
    // last a floor this shell does not have.
    EXPECT_TRUE(ReadWizardString(ids.CustomZone_VexlComp_Space + 2, space, second));
    EXPECT_TRUE(ReadWizardString(ids.CustomZone_VexlComp_Zone + 2, zone, second));
    EXPECT_TRUE(ReadWizardString(ids.CustomZone_VexlComp_System + 2, system, second));
    EXPECT_EQ(space, "Core Spc (G.C2)");
    EXPECT_EQ(zone, "Core Zn (G.C2)");
    EXPECT_EQ(system, "Sys1 (PSZ) (G)");
    // The third column has no custom zone, and other floor kinds are left alone.
    EXPECT_FALSE(ReadWizardString(ids.CustomZone_VexlComp_Zone + 3, zone, second));
}

TEST_F(Enumeration, ResidentialOutsideAirOfAZeroAreaZoneIsZero) {
    Load(kTwoSystems);
    // The first column has area 0 while half of its group is ventilated as residential. A division
    // by that area would give nan for 0 / 0 and inf otherwise, and either would be printed as a
    // word in the output.
    CVexlShellInfo& shell = AddShell({{0.0, 400}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    shell.m_fMinResVentFrac = 0.2f;
    CQzWizAASpace& group = shell.m_ActAreaAssignments.m_pAASpaces[0];
    group.m_fResidentialVentAreaFraction = 0.5f;
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0}));
    const std::string written = Section();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(written.find("nan"), std::string::npos) << written;
    EXPECT_EQ(written.find("inf"), std::string::npos) << written;
}

TEST_F(Enumeration, AListIndexOutsideItsListEndsTheSectionWithAMessage) {
    Load(kTwoSystems);
    AddShell({{600, 400}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    auto record = Record(1, "Rooftop", {ZoneGroupIndex(2, 0)}, {0});
    record->m_faDHWSpcHtFracs[2].clear();  // a per-shell list shorter than the served shells
    records.m_Records.push_back(std::move(record));
    Section();
    // An index past its list stops the section with result 0 and a message that names the list,
    // its size and the index, instead of a read beyond the end.
    EXPECT_EQ(result, 0);
    EXPECT_NE(messages.find("Error:  Index 0 lies outside the hot water space-heat fraction list (0 entries)"),
              std::string::npos)
        << messages;
    // The loop names of the section are emptied all the same.
    EXPECT_EQ(context.loopNames.loops[0], "");
    EXPECT_EQ(context.loopNames.residentialComplianceDHW, "");
}


// The TYPE each SYSTEM is written with.
std::vector<std::string> SystemTypes(const std::string& bytes) {
    std::vector<std::string> types;
    // TYPE must be the first keyword for a system to be found. The search goes on behind each
    // match, so no system is counted twice.
    const std::string lead = "= SYSTEM\r\n   TYPE             = ";
    for (std::size_t at = 0; (at = bytes.find(lead, at)) != std::string::npos;) {
        at += lead.size();
        types.push_back(bytes.substr(at, bytes.find('\r', at) - at));
    }
    return types;
}

TEST_F(Enumeration, UnconditionedFirstZonesMakeSumSystemsUnlessConditionedOnesFollow) {
    struct Case {
        const char* what;
        const char* perWhat;
        std::vector<std::string> zoneTypes;  // per column of the ground floor
        std::vector<std::string> expected;
    };
    // An empty type counts as conditioned, PLENUM does not. Per zone, each system goes by its own
    // zone, which gives SUM and then VAVS. Per floor, an unconditioned first zone makes a SUM
    // unless a conditioned one follows. The one system of the building stays VAVS even with both
    // zones unconditioned.
    const Case cases[] = {
        {"per zone", "0", {"UNCONDITIONED", "CONDITIONED"}, {"SUM", "VAVS"}},
        {"per floor, a conditioned zone later", "1", {"UNCONDITIONED", ""}, {"VAVS"}},
        {"per floor, none later", "1", {"UNCONDITIONED", "PLENUM"}, {"SUM"}},
        {"building", "3", {"UNCONDITIONED", "UNCONDITIONED"}, {"VAVS"}},
    };
    for (const Case& c : cases) {
        // Database, shells and records are emptied for each case; otherwise index 0 could still
        // mean an object of the case before.
        NorvikStandIn_Clear();
        Load(std::string("OBJECT ShellWiz \"Tower\"\nOBJECT HVACWiz \"VAV\"\n  SystemType[0] = 13\n  SystemPerWhat[0] = ") +
             c.perWhat + "\n");
        shells.m_Shells.clear();
        records.m_Records.clear();
        CVexlShellInfo& shell = AddShell({{600, 400}, {}, {2}, {}, 0.0f, "Tower"}, 0);
        for (int col = 0; col < 2; ++col)
            shell.m_ActAreaAssignments.m_pAASpaces[col].m_strOccupiedZoneType = c.zoneTypes[static_cast<std::size_t>(col)];
        records.m_Records.push_back(Record(0, "VAV", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0}));
        const std::string written = Section();
        EXPECT_EQ(SystemTypes(written), c.expected) << c.what << "\n" << written;
        EXPECT_NE(written.find("\"Core Zn (G.C1)\" = ZONE\r\n   TYPE             = UNCONDITIONED\r\n"), std::string::npos)
            << c.what;
    }
}

TEST_F(Enumeration, PlenumZonesOfAPerFloorSystemFollowItsZones) {
    Load(kTwoSystems);
    CVexlShellInfo& shell = AddShell({{600, 400}, {}, {2, 4}, {}, 2.0f, "Tower"}, 0);
    // Spaces count from 1, so the loop passes over entry 0. With entry 2 switched off again only
    // the first column has a plenum, and its zone, G.C3, comes after both zones of the floor, not
    // straight after the zone below it.
    for (std::size_t i = 1; i < shell.m_Spaces.size(); ++i) shell.m_Spaces[i]->m_iReturnPlenum = 1;
    shell.m_Spaces[2]->m_iReturnPlenum = 0;  // column 1 has no plenum above it
    shell.m_ActAreaAssignments.m_pAASpaces[0].m_strPlenumZoneType = "UNCONDITIONED";
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0}));
    const std::string written = Section();
    const std::vector<std::string> expected = {"\"Sys1 (PSZ) (G)\" = SYSTEM", "\"Core Zn (G.C1)\" = ZONE",
                                               "\"Core Zn (G.C2)\" = ZONE", "\"Core Pl Zn (G.C3)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
    // The plenum takes the zone group's plenum zone type.
    EXPECT_NE(written.find("\"Core Pl Zn (G.C3)\" = ZONE\r\n   TYPE             = UNCONDITIONED\r\n"
                           "   SPACE            = \"Core Plnm (G.C3)\"\r\n"),
              std::string::npos)
        << written;
}


TEST_F(Enumeration, ClinicHVACSection) {
    // Compares a whole section as one text, with terminals per zone, a packaged system over two
    // shells, duct losses, a roof and a plenum in one building.
    LoadBuilding("hvac/clinic.nvk");
    CVexlShellInfo& main = AddShell({{600, 400}, {1, 0}, {2, 4}, {900}, 2.0f, "Main"}, 0);
    main.m_Spaces[1]->m_iReturnPlenum = 1;
    main.m_Spaces[1]->m_dDirection = 0.0;
    main.m_RoofZones[0]->Name("Main Roof");
    // 1000 sets the Annex's ids apart from those of the main shell; ZoneGroupIndex gets the same
    // number below to reach the Annex's zone group.
    AddShell({{500}, {}, {2}, {}, 0.0f, "Annex", 1000}, 1);
    // Terminals serve the main ground floor; the packaged system the main top
    // floor and the annex.
    auto terminals = Record(0, "Terminals", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0});
    terminals->m_iModelDuctLosses = 1;
    terminals->m_iDuctLossZone = 2;
    terminals->m_iDuctLossShell = 0;
    terminals->m_fDuctAirLoss = 10.0f;
    terminals->m_fDuctDeltaT = 2.0f;
    records.m_Records.push_back(std::move(terminals));
    records.m_Records.push_back(Record(1, "Rooftop", {ZoneGroupIndex(4, 0), ZoneGroupIndex(4, 1), ZoneGroupIndex(2, 0, 1000)},
                                       {0, 1}));
    // The Section helper has no argument for the schedule name, which must be on the section
    // context before the writer runs. Its steps are therefore repeated here, the planning of the
    // spaces first.
    for (auto& shell : shells.m_Shells) PlanShellSpaces(*shell);
    const std::string written = Write([&](CVexlOutputFile& f) {
        HVACSectionContext section = Of(f);
        section.nonResidentialDHWSchedule = "NRes DHW Sch";
        result = WriteHVACComponents(section);
    });
    EXPECT_EQ(result, 1);
    // The core zone has no plenum above it: its system names no duct zone.
    EXPECT_EQ(written, HVACFile("clinic.vexl"));
    EXPECT_EQ(systemNames, (std::vector<std::string>{"Sys1 (PIU) (G.N1)", "Sys1 (PIU)Core Sys (G.C2))",
                                                     "Sys2 (PSZ) (T)", "A-Sys2 (PSZ) (G)"}));
}


TEST_F(Enumeration, SystemHotWaterSecondaryLoopsAndZoneFlowTemperature) {
    Load("OBJECT MainWiz \"Flats\"\n  DHWModelOccup = 1\n"
         "OBJECT ShellWiz \"Tower\"\n"
         "OBJECT HVACWiz \"Fan Coils\"\n  SystemType[0] = 23\n  SystemPerWhat[0] = 1\n"
         "  PerimZoneTermType[0] = 4\n  CoreZoneTermType[0] = 1\n  SysCHWLoop[0] = \"CHW Loop\"\n  CoolOccTemp[0] = 75\n  HeatOccTemp[0] = 70.2\n"
         "OBJECT DHWWiz \"Hot Water\"\n  Name = \"Flats\"\n  DHWFuel = 1\n");
    CVexlShellInfo& shell = AddShell({{600, 400}, {1, 0}, {2}, {}, 0.0f, "Tower"}, 0);
    shell.AddSetSpaceNameArguments(0, shell.m_Spaces[1].get(), "G", 1, "Spc", 0, 1, 0.0f, 0, 1);
    auto record = Record(0, "Fan Coils", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1)}, {0});
    record->m_faDHWSpcHtFracs[2] = {0.5f};
    // Asks for a secondary chilled water loop. The SYSTEM then names that loop, CHW 2-Lp Sys1 (G),
    // in CHW-LOOP and not the CHW Loop set in the database.
    record->m_iCHWSecondaryLoop = 1;
    record->m_iaLargestZoneIds[2] = {7};
    records.m_Records.push_back(std::move(record));
    const std::string written = Section(1);
    EXPECT_EQ(result, 1) << messages;
    // Hot water schedules, pump, loop and heater and then the secondary loop come ahead of the
    // SYSTEM they serve. The zone fan temperature schedules stand after the SYSTEM but before the
    // first ZONE, because ZONE-FAN-T-SCH refers to them.
    const std::vector<std::string> expected = {
        "\"DHW Proc All\" = DAY-SCHEDULE-QZ", "\"DHW Proc Wk\" = WEEK-SCHEDULE-QZ", "\"DHW Proc Sch\" = SCHEDULE-QZ",
        "\"DHW Pump Sys1 (G)\" = PUMP", "\"DHW Loop Sys1 (G)\" = CIRCULATION-LOOP", "\"DHW Htr Sys1 (G)\" = DW-HEATER",
        "\"CHW 2-Lp Sys1 (G)\" = CIRCULATION-LOOP", "\"Sys1 (PIU) (G)\" = SYSTEM",
        "\"Sys1 (PIU) ZFTemp-D\" = DAY-SCHEDULE-QZ", "\"Sys1 (PIU) ZFTemp-W\" = WEEK-SCHEDULE-QZ",
        "\"Sys1 (PIU) ZFTemp\" = SCHEDULE-QZ", "\"North Perim Zn (G.N1)\" = ZONE", "\"Core Zn (G.C2)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
    // The system's loops: the hot water flow 0.5 x 1.2; the secondary loop
    // held by the floor's largest zone.
    EXPECT_NE(written.find("$ Represents 60.00% of total flow\r\n\"DHW Loop Sys1 (G)\""), std::string::npos) << written;
    EXPECT_NE(written.find("   CHW-LOOP         = \"CHW 2-Lp Sys1 (G)\"\r\n"), std::string::npos) << written;
    // Halfway between the occupied cooling and heating temperatures: (75 + 70.2) / 2 = 72.6.
    EXPECT_NE(written.find("   VALUES           = ( 72.6 )\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("   TERMINAL-TYPE    = PARALLEL-PIU\r\n   ZONE-FAN-T-SCH   = \"Sys1 (PIU) ZFTemp\"\r\n"),
              std::string::npos)
        << written;
}


TEST_F(Enumeration, MultiLevelSpacesCrawlSpacesAndSupplyPlenumsOfPerZoneSystems) {
    Load(kTwoSystems);
    CVexlShellInfo& shell = AddShell({{600, 400, 300}, {}, {2}, {}, 0.0f, "Tower"}, 0);
    // The third space is the multi-level one, yet its system comes first and takes the numbers C1
    // and C2, the second for its plenum. The ordinary zones follow as C3 and C4, and the supply
    // plenum is numbered last, C5.
    CNvbZonePolygon& multiLevel = *shell.m_Spaces[3];
    multiLevel.m_bMultiLevel = 1;
    multiLevel.m_fPlenumHeight = 0.5f;
    shell.m_iSpaceCounts[0] = shell.m_iSpaceCounts[1] = shell.m_iSpaceCounts[2] = 1;
    shell.m_iModelCrawlSpaces = 1;
    shell.m_fFlrToFlr = 12.0f;
    shell.m_fSupplyPlenumHt = 1.0f;
    // The flag is set on the first space only, so G.C3 has a supply plenum zone and G.C4 none,
    // while each of the three zones gets a crawl space zone right after it.
    shell.m_Spaces[1]->m_iSupplyPlenum = 1;
    records.m_Records.push_back(
        Record(1, "Rooftop", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1), ZoneGroupIndex(2, 2)}, {0}));
    records.GetAt(0)->m_iObjectIndex = 0;  // the per-zone "VAV"
    const std::string written = Section(2);
    EXPECT_EQ(result, 1) << messages;
    const std::vector<std::string> expected = {
        "\"Sys1 (VAVS)Core Sys (ML.C1))\" = SYSTEM",
        "\"Core ML Zn (ML.C1)\" = ZONE",
        "\"Core ML CrZ (ML.C1)\" = ZONE",
        "\"Core ML PlZn (ML.C2)\" = ZONE",
        "\"Sys1 (VAVS)Core Sys (G.C3))\" = SYSTEM",
        "\"Core Zn (G.C3)\" = ZONE",
        "\"Core CrZ (G.C3)\" = ZONE",
        "\"Core SP Zn (G.C5)\" = ZONE",
        "\"Sys1 (VAVS)Core Sys (G.C4))\" = SYSTEM",
        "\"Core Zn (G.C4)\" = ZONE",
        "\"Core CrZ (G.C4)\" = ZONE",
    };
    EXPECT_EQ(Headers(written), expected) << written;
    EXPECT_NE(written.find("\"Core ML PlZn (ML.C2)\" = ZONE\r\n   TYPE             = PLENUM\r\n"
                           "   SPACE            = \"Core ML Plnm (ML.C2)\"\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("\"Core CrZ (G.C3)\" = ZONE\r\n   TYPE             = UNCONDITIONED\r\n"
                           "   SPACE            = \"Core CrS (G.C3)\"\r\n   ..\r\n"),
              std::string::npos);
    // SUPPLY-PLENUM names a zone that is written further down, after the system's own zones, so
    // that name has to be settled before the SYSTEM is written.
    EXPECT_NE(written.find("\"Sys1 (VAVS)Core Sys (G.C3))\" = SYSTEM\r\n   TYPE             = VAVS\r\n"
                           "   SUPPLY-PLENUM    = \"Core SP Zn (G.C5)\"\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\"Core SP Zn (G.C5)\" = ZONE\r\n   TYPE             = PLENUM\r\n"
                           "   SPACE            = \"Core SPln (G.C5)\"\r\n"),
              std::string::npos);
}


TEST_F(Enumeration, OneBuildingSystemOverBothShellsWithItsDuctsInThePlenum) {
    Load("OBJECT ShellWiz \"Main\"\nOBJECT ShellWiz \"Annex\"\n"
         "OBJECT HVACWiz \"Central\"\n  SystemType[0] = 13\n  SystemPerWhat[0] = 3\n");
    CVexlShellInfo& main = AddShell({{600, 400}, {}, {2}, {}, 2.0f, "Main"}, 0);
    for (std::size_t i = 1; i < main.m_Spaces.size(); ++i) main.m_Spaces[i]->m_iReturnPlenum = 1;
    AddShell({{500}, {}, {2}, {}, 0.0f, "Annex", 1000}, 1);
    auto central = Record(0, "Central", {ZoneGroupIndex(2, 0), ZoneGroupIndex(2, 1), ZoneGroupIndex(2, 0, 1000)}, {0, 1});
    central->m_iModelDuctLosses = 1;
    // DUCT-ZONE comes out as G.C3, the plenum over the first zone of shell 0, and not as a zone
    // with the number 2.
    central->m_iDuctLossZone = 2;
    central->m_iDuctLossShell = 0;
    central->m_fDuctDeltaT = 3.0f;
    records.m_Records.push_back(std::move(central));
    const std::string written = Section();
    // One SYSTEM serves both shells, and its name carries neither a number nor a floor. The zones
    // go shell by shell: the two main zones, the plenums over them, then the Annex zone with its
    // prefix.
    const std::vector<std::string> expected = {
        "\"Sys (VAVS)\" = SYSTEM",          "\"Core Zn (G.C1)\" = ZONE",    "\"Core Zn (G.C2)\" = ZONE",
        "\"Core Pl Zn (G.C3)\" = ZONE",     "\"Core Pl Zn (G.C4)\" = ZONE", "\"A-Core Zn (G.C1)\" = ZONE"};
    EXPECT_EQ(Headers(written), expected) << written;
    EXPECT_NE(written.find("   DUCT-DT          = 3\r\n   DUCT-ZONE        = \"Core Pl Zn (G.C3)\"\r\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(systemNames, std::vector<std::string>{"Sys (VAVS)"});
}

}  // namespace
