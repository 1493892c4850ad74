#include <gtest/gtest.h>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"

namespace {

void Load(const char* fixture) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but runs on.
    ASSERT_EQ(NorvikStandIn_LoadText(fixture, "catalog.nvk"), 1) << NorvikStandIn_LastError();
}

class Catalog : public ::testing::Test {
protected:
    void SetUp() override {
        // Both globals outlive a test. With the flag still set, the next Ensure call would skip
        // the load and the test would see old ids.
        WizardDatabaseIDs = WizardDatabaseIDRecord();
        WizardDatabaseIDsLoaded = 0;
    }
    void TearDown() override { NorvikStandIn_Clear(); }
};

TEST_F(Catalog, EveryNameKnownLoadsOnceAndKeepsItsIds) {
    Load("");
    std::string message;
    EXPECT_EQ(EnsureNorvikDatabaseIDs(message), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_GetDBComponentID"), kWizardComponentCount);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_GetDatabaseID"), kWizardPropertyCount);
    EXPECT_EQ(NorvikStandIn_LastArguments("Nvx_GetDatabaseID"),
              "(\"ParamValue\", " + std::to_string(WizardDatabaseIDs.VexlParam) + ", 0, 0)")
        << "the last property is asked within its component with the two further arguments 0";

    // Every member holds an id of 1 or more; the single element names its
    // own id within its array.
    const int* ids = reinterpret_cast<const int*>(&WizardDatabaseIDs);
    for (int i = 0; i < kWizardComponentCount + kWizardPropertyCount; ++i) ASSERT_GE(ids[i], 1) << "member " << i;
    EXPECT_EQ(WizardDatabaseIDs.ShellWiz_ZoneHasSupPlenum201,
              Nvx_GetDatabaseID("ZoneHasSupPlenum[201]", WizardDatabaseIDs.ShellWiz, 0, 0));
    EXPECT_EQ(WizardDatabaseIDs.MainWiz_PreventDupComps,
              Nvx_GetDatabaseID("PreventDupComps", WizardDatabaseIDs.MainWiz, 0, 0));

    // The two lookups just above were counted too, so the records are emptied before showing that
    // a second Ensure call asks nothing.
    NorvikStandIn_ResetRecords();
    EXPECT_EQ(EnsureNorvikDatabaseIDs(message), 1);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_GetDBComponentID"), 0);
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_GetDatabaseID"), 0);
}

TEST_F(Catalog, MissingNamesAreListedAndTheNextCallTriesAgain) {
    struct Case {
        const char* fixture;
        std::string expected;
    };
    Load("");
    // Missing properties are reported as component id, colon, name, so the ids are fetched here
    // while the names are known. The expected texts rely on them staying the same under the other
    // fixtures.
    const int shell = static_cast<int>(Nvx_GetDBComponentID("ShellWiz"));
    const int hvac = static_cast<int>(Nvx_GetDBComponentID("HVACWiz"));
    const Case cases[] = {
        {"UNKNOWN ShapeWiz\n", "Error loading the following Norvik IDs:\n   Component: ShapeWiz\n"},
        {"UNKNOWN ShellWiz.NamePrefix\nUNKNOWN HVACWiz.RFanPresent\n",
         "Error loading the following Norvik IDs:\n   Property: " + std::to_string(shell) + ":NamePrefix, " +
             std::to_string(hvac) + ":RFanPresent\n"},
        {"UNKNOWN DayShape\nUNKNOWN TreskProto\nUNKNOWN VexlParam.IsNumeric\n",
         "Error loading the following Norvik IDs:\n   Component: DayShape, TreskProto\n   Property: " +
             std::to_string(static_cast<int>(Nvx_GetDBComponentID("VexlParam"))) + ":IsNumeric\n"},
    };
    for (const Case& c : cases) {
        // Called by hand because the fixture runs it once for a test, while each case needs an
        // empty record and a cleared flag.
        SetUp();
        Load(c.fixture);
        std::string message;
        EXPECT_EQ(EnsureNorvikDatabaseIDs(message), 0) << c.fixture;
        EXPECT_EQ(message, c.expected);
        EXPECT_EQ(WizardDatabaseIDsLoaded, 0);
    }

    // ShapeWiz unknown: none of its twelve properties is asked for.
    SetUp();
    Load("UNKNOWN ShapeWiz\n");
    std::string message;
    EXPECT_EQ(LoadNorvikDatabaseIDs(message), 0);
    // Relies on Load starting the call counts afresh, since the loop above has already made many
    // of these queries.
    EXPECT_EQ(NorvikStandIn_CallCount("Nvx_GetDatabaseID"), kWizardPropertyCount - 12);
    EXPECT_LT(WizardDatabaseIDs.ShapeWiz, 1);
    EXPECT_EQ(WizardDatabaseIDs.ShapeWiz_Enduse, 0);

    // Once the database knows every name, the next call loads the catalog.
    Load("");
    message.clear();
    // SetUp is left out on purpose: the half-filled record of the failed load is still there, and
    // the unset flag alone must bring about the new load.
    EXPECT_EQ(EnsureNorvikDatabaseIDs(message), 1);
    EXPECT_EQ(WizardDatabaseIDsLoaded, 1);
    EXPECT_GE(WizardDatabaseIDs.ShapeWiz_Enduse, 1);
}

}  // namespace
