/*
 * Checks how names and tags of zones and spaces are put together, and when a custom name from the
 * database replaces the generated one. A fixture with two CustomZone objects is loaded first, then
 * the id catalog, and MakeZoneName runs over a table of cases that share one ConversionNaming.
 * Because that object remembers the custom names handed out, earlier cases decide what later ones
 * get. A second test looks at the registry lookup alone.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"

namespace {

// Two custom-zone objects that give the same custom space name; the first
// also names a zone and a space below grade.
const char kFixture[] = R"(OBJECT CustomZone "First"
  CustName_AbvGrd = "Lobby"
  CustName_AbvGrdZn = "Lobby Zone"
  CustName_BlwGrd = "Vault"
OBJECT CustomZone "Second"
  CustName_AbvGrd = "Lobby"
)";

// A zone record facing the orientation the database gives for `degrees`
// once 180 and the offset are taken off.
ZoneNameRecord Facing(int objectIndex, double degrees, float offset) {
    // Works backward from the wanted result to the stored angle in radians: 90 degrees with an
    // offset of 30 is stored as 300 degrees, and taking off 180 and 30 gives 90 again, which the
    // table expects as West.
    return ZoneNameRecord{objectIndex, (degrees + 180.0 + offset) * std::numbers::pi / 180.0};
}

TEST(ZoneNames, FormsOrientationsAffixesAndCustomNames) {
    ASSERT_EQ(NorvikStandIn_LoadText(kFixture, "zones.nvk"), 1) << NorvikStandIn_LastError();
    std::string message;
    ASSERT_EQ(LoadNorvikDatabaseIDs(message), 1) << message;
    // A conversion's naming: the custom names it hands out, its project affixes.
    ConversionNaming naming;
    // Points into naming, so the prefix set on naming after the table is built still reaches these
    // cases. The shell affixes refer to the same object and add their own suffix, giving "P-Core
    // Spc (G.C1)-s".
    const CNamePrefixSuffix* project = &naming.ProjectOnly();
    CNamePrefixSuffix shell;
    shell.m_strSuffix = "-s";
    shell.m_pNaming = &naming;
    struct Case {
        const char* what;
        const CNamePrefixSuffix* affixes;
        ZoneNameRecord zone;
        const char* floor;
        int number;
        const char* kind;
        // With plain 1 the number stands alone, as in "(G.3)", and a generated name comes out even
        // though custom is 1. Otherwise perimeter 0 gives "Core" and a C before the number, and
        // perimeter 1 the orientation, long in the name and short in the tag.
        int plain, perimeter;
        float offset;
        // Only the value 1 asks for a custom name; 2 gives a generated one. A zoneGroup of -1
        // takes the below-grade name, "Vault", where 1 takes the above-grade one.
        int custom, zoneGroup;
        const char* name;
        // The opening part of the bracketed label, without the closing bracket. It is made from
        // floor and number even when the name itself is a custom one.
        const char* tag;
    };
    // The order counts: "Lobby" goes to the first space that asks, the same space gets it again,
    // and the second object, which has the same custom name, falls back to "P-Core Spc (G.C6)". An
    // object without a custom name for the kind asked falls back in the same way.
    const Case cases[] = {
        {"plain numbering, custom names not asked",
         project,
         {0, 0.0},
         "G",
         3,
         "Spc",
         1,
         0,
         0,
         1,
         1,
         "P-Spc (G.3)",
         " (G.3"},
        {"core", project, {0, 0.0}, "M1", 2, "Zn", 0, 0, 0, 0, 1, "P-Core Zn (M1.C2)", " (M1.C2"},
        {"orientation 4", project, Facing(0, 90, 30), "G", 1, "Spc", 0, 1, 30, 0, 1, "P-West Perim Spc (G.W1)",
         " (G.W1"},
        {"orientation 1", project, Facing(0, 22.5, 0), "T", 2, "Zn", 0, 1, 0, 0, 1, "P-NNW Perim Zn (T.NNW2)",
         " (T.NNW2"},
        {"orientation 0", project, Facing(0, 0, -15), "T", 4, "Zn", 0, 1, -15, 0, 1, "P-North Perim Zn (T.N4)",
         " (T.N4"},
        {"affixes", &shell, {0, 0.0}, "G", 1, "Spc", 0, 0, 0, 0, 1, "P-Core Spc (G.C1)-s", " (G.C1"},
        {"custom name, without affixes", &shell, {0, 0.0}, "G", 5, "Spc", 0, 0, 0, 1, 1, "Lobby", " (G.C5"},
        {"same space again", &shell, {0, 0.0}, "G", 5, "Spc", 0, 0, 0, 1, 1, "Lobby", " (G.C5"},
        {"another space, same custom name",
         project,
         {1, 0.0},
         "G",
         6,
         "Spc",
         0,
         0,
         0,
         1,
         1,
         "P-Core Spc (G.C6)",
         " (G.C6"},
        {"zone", project, {0, 0.0}, "G", 5, "Zn", 0, 0, 0, 1, 1, "Lobby Zone", " (G.C5"},
        {"below grade", project, {0, 0.0}, "B1", 7, "Spc", 0, 0, 0, 1, -1, "Vault", " (B1.C7"},
        {"kind without custom names",
         project,
         {0, 0.0},
         "G",
         5,
         "At Zn",
         0,
         0,
         0,
         1,
         1,
         "P-Core At Zn (G.C5)",
         " (G.C5"},
        {"custom-name flag other than 1",
         project,
         {0, 0.0},
         "G",
         8,
         "Spc",
         0,
         0,
         0,
         2,
         1,
         "P-Core Spc (G.C8)",
         " (G.C8"},
        {"no custom name held", project, {1, 0.0}, "G", 9, "Zn", 0, 0, 0, 1, 1, "P-Core Zn (G.C9)", " (G.C9"},
    };
    // Every generated name gets the project prefix; a custom name none.
    naming.prefix = "P-";
    // The cases share one naming object through the whole loop; a fresh one for each would hide
    // the clash over "Lobby".
    for (const Case& c : cases) {
        std::string name, tag;
        MakeZoneName({.affixes = c.affixes,
                      .zone = c.zone,
                      .floorLabel = c.floor,
                      .number = c.number,
                      .kind = c.kind,
                      .plainNumbering = c.plain,
                      .perimeter = c.perimeter,
                      .orientationOffset = c.offset,
                      .customName = c.custom,
                      .zoneGroup = c.zoneGroup},
                     name, tag);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(tag, c.tag) << c.what;
    }
    NorvikStandIn_Clear();
}

TEST(ZoneNames, RegistryAnswersByKey) {
    CustomZoneNameRegistry names;
    EXPECT_EQ(FindCustomZoneName(names, "Lobby", 1), -1);
    // Names and keys run in parallel, the same index belonging to the same entry, so both must be
    // filled to the same length.
    names.names = {"Lobby", "Hall"};
    names.keys = {1, 2};
    EXPECT_EQ(FindCustomZoneName(names, "Lobby", 1), 0);
    // The answer is the place of the key, 1, although the name stored there is "Hall". The name
    // asked for still has to be held in exact case: "lobby" gives -1 even though key 1 exists.
    EXPECT_EQ(FindCustomZoneName(names, "Lobby", 2), 1);
    EXPECT_EQ(FindCustomZoneName(names, "lobby", 1), -1);
    // Each conversion hands its custom names out afresh.
    EXPECT_EQ(FindCustomZoneName(CustomZoneNameRegistry(), "Hall", 2), -1);
}

}  // namespace
