// A generated building loads into the database stand-in with the shells,
// zone groups and systems asked for, and zones.
#include <gtest/gtest.h>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"
#include "tools/wizard-buildings/WizardBuildings.h"

namespace {

TEST(WizardBuildings, LoadsWithItsShellsGroupsAndSystems) {
    const std::string text = wizbuild::WizardBuilding({3, 2, 4});
    ASSERT_EQ(1, NorvikStandIn_LoadText(text.c_str(), "generated.nvk")) << NorvikStandIn_LastError();
    const long shell = Nvx_GetDBComponentID("ShellWiz"), group = Nvx_GetDBComponentID("ZnGrpWiz");
    EXPECT_EQ(3, Nvx_GetNumObjects(shell, 0, 0));
    EXPECT_EQ(6, Nvx_GetNumObjects(group, 0, 0));
    EXPECT_EQ(4, Nvx_GetNumObjects(Nvx_GetDBComponentID("HVACWiz"), 0, 0));
    EXPECT_EQ(2.0, Nvx_GetNumChildren(shell, 2, 0, group, 0));

    // The last shell's column 4 (the core) belongs to its first group.
    ASSERT_EQ(1, Nvx_SetActiveObjectIndex(shell, 2, 0, 0));
    NvbObject* core = nullptr;
    ASSERT_EQ(1, Nvx_SetDataObject(Nvx_GetDatabaseID("GroundZnGrp", shell, 0, 0) + 4, core, -1, -1, 0, 0));
    EXPECT_EQ("Shell 3 Group 1", core->Name());
    CNvbZonePolygonList spaces;
    EXPECT_EQ(1, Nvx_PerformZoning(spaces, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(6u, spaces.size());
}

}  // namespace
