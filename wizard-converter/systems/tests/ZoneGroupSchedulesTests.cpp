/*
 * Checks two schedule writers by the text they produce and by the state they leave behind.
 * WriteZoneGroupProfiles stores the infiltration schedule names in the system's record, where
 * GetZoneGroupInfilSchName finds them again. WriteDHWProcessSchedule stores its schedule's name in
 * the shell and must leave the active database object as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/HVACInfoFixture.h"
#include "wizard-converter/systems/ZoneGroupSchedules.h"

namespace {

TEST_F(HVACInfoLoading, ZoneGroupInfiltrationProfilesAreWritten) {
    auto shells = Shells({{0, 1}});
    ASSERT_EQ(Load(SchematicDesign("1") + "  SystemType[0] = 19 19\nOBJECT MainWiz \"M\"\n  NumSeasons = 1\n", *shells,
                   0),
              2);
    // The second of the two loaded systems, hence the "S2" in the expected schedule name.
    CQzVexlHVACInfo& record = *records.GetAt(1);
    int result = -1;
    const std::string written = Write(
        [&](CVexlOutputFile& f) { result = WriteZoneGroupProfiles(f, record, nullptr, shells.get()); });
    EXPECT_EQ(result, 1);
    // Asserted, not just expected, because the lookup below needs a stored name.
    ASSERT_EQ(record.m_PerimInfilSchNames.size(), 1u);
    std::string name;
    ASSERT_EQ(record.GetZoneGroupInfilSchName(name, 1, 1), 1);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(name.rfind("ZG1-S2 (PSZ) P-Inf", 0), 0u) << name;
    EXPECT_NE(written.find("\"" + name + "\" = SCHEDULE-QZ"), std::string::npos) << written.substr(0, 400);
    // A zone group no shell holds ends the writing.
    record.m_ZoneGroups.push_back(9);
    Write([&](CVexlOutputFile& f) { result = WriteZoneGroupProfiles(f, record, nullptr, shells.get()); });
    EXPECT_EQ(result, 0);
}

using ProcessSchedule = HVACTest;

TEST_F(ProcessSchedule, WrittenOnceWithTheActiveObjectRestored) {
    LoadBuildingText(
        "OBJECT MainWiz \"M\"\n  NumSeasons = 1\n  AnalysisYear = 2026\n"
        "OBJECT ShellWiz \"S\"\n  PreventDupComps = 1\nOBJECT ShellWiz \"Other\"\n");
    CVexlShellInfo shell;
    shell.m_iObjectIndex = 0;
    // Object 1 is active while the shell is object 0, so a writer that switched to the shell's
    // object without switching back would leave 0 here.
    Nvx_SetActiveObjectIndex(WizardDatabaseIDs.ShellWiz, 1, 0, 0);
    const std::string first = Write([&](CVexlOutputFile& f) { WriteDHWProcessSchedule(f, shell); });
    EXPECT_NE(first.find("\"DHW Proc Sch\" = SCHEDULE"), std::string::npos) << first;
    EXPECT_EQ(shell.m_sDHWProcessSchedule, "DHW Proc Sch");
    EXPECT_EQ(Nvx_GetActiveObjectIndex(WizardDatabaseIDs.ShellWiz, 0), 1);
    // The shell now carries the schedule's name, and a second call for it writes nothing.
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteDHWProcessSchedule(f, shell); }), "");
}

}  // namespace
