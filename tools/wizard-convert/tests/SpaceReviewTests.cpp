// The SPACE commands against what the spaces carry to the rest of the file:
// the vent fans of residential ventilation, the detailed people schedule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

class SpaceReview : public Entry {
protected:
    std::string Convert(const std::string& text) {
        // The simulator's own fraction schedule, which no file defines.
        return ConvertChecked(text,
                              [](const std::string& p) { return p.find("'Schedule FRACTION'") != std::string::npos; });
    }
};

// Each of the hall's two spaces of 2,500 ft2 gets the 50 cfm minimum of
// residential ventilation (no air changes asked); its zone fan power goes to
// the vent-fan meter unless the system's ventilation method has no zone fan.
TEST_F(SpaceReview, ResidentialVentilationFansAreMeteredAsVentFans) {
    struct Case {
        const char* name;
        const char* ventMethod;
        const char* shellMult;
        const char* meter;  // null: no vent fans
        const char* eastRoom = nullptr;
    } cases[] = {
        {"zone fans", "1", "1",
         "\"EM1\" = ELEC-METER\r\n   TYPE             = UTILITY\r\n   INTERIOR-POWER   = ( 0.05 )\r\n"
         "   INTERIOR-SCH     = ( \"Schedule FRACTION\" )\r\n   INTERIOR-EU      = ( VENT-FANS )\r\n   ..\r\n"},
        {"two shells' worth", "2", "2", "   INTERIOR-POWER   = ( 0.1 )\r\n"},
        {"no ventilation method", "0", "1", nullptr},
        {"method without zone fans", "3", "1", nullptr},
        // The plenum of a multi-level room shares the room's fans.
        {"multi-level room with a plenum", "1", "1", "   INTERIOR-POWER   = ( 0.05 )\r\n",
         "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n"},
    };
    for (const Case& c : cases) {
        std::string text = Replaced(SmallBuilding(), "  VentMethod[0] = 0\n  ZoneFanPwrInput[0] = 0\n",
                                    std::string("  VentMethod[0] = ") + c.ventMethod + "\n  ZoneFanPwrInput[0] = 0.5\n");
        text = Replaced(text, "  ShellMult = 1\n", std::string("  ShellMult = ") + c.shellMult + "\n");
        if (c.eastRoom)
            text = Replaced(text,
                            "  POLYGON 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
                            std::string("  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n") + c.eastRoom);
        const std::string out = Convert(text);
        if (!c.eastRoom) {
            EXPECT_EQ(Count(out, "to account for residential zone ventilation\r\n"), 2u) << c.name;
        }
        if (c.meter) {
            EXPECT_TRUE(Has(out, c.meter)) << c.name << out;
            EXPECT_LT(out.find("$ Activity Area Summary:"), out.find("\"EM1\" = ELEC-METER")) << c.name;
        } else {
            EXPECT_FALSE(Has(out, "VENT-FANS")) << c.name;
            EXPECT_FALSE(Has(out, "= ELEC-METER")) << c.name;
        }
    }
}

// With end-use detail a space names the building's occupancy schedule
// whether or not its activity areas seat anyone.
TEST_F(SpaceReview, DetailedSpacesNameTheirPeopleScheduleWithOrWithoutOccupants) {
    std::string shape = "OBJECT ShapeWiz \"Flat\"\n";
    for (const char* day : {"FinalMon", "FinalTue", "FinalWed", "FinalThu", "FinalFri", "FinalSat", "FinalSun",
                            "FinalHol", "FinalCDD", "FinalHDD"}) {
        shape += std::string("  ") + day + "[0] =";
        for (int h = 0; h < 24; ++h) shape += " 100";
        shape += "\n";
    }
    for (const char* density : {"0", "200"}) {
        SCOPED_TRACE(density);
        const std::string text =
            Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n"), "OBJECT ShellWiz \"Hall\"\n",
                     std::string("OBJECT ShellWiz \"Hall\"\n  ModelEnduse[7] = 1\n  OccModelInputs = 1\n"
                                 "  OccShape[0] = 1\n  OccupDensity[0] = ") +
                         density + "\n") +
            shape;
        const std::string out = Convert(text);
        const std::size_t schedule = out.find("\n\"Bldg Occup Sch\" = SCHEDULE-QZ\r\n");
        ASSERT_NE(schedule, std::string::npos) << out;
        EXPECT_EQ(Count(out, "   PEOPLE-SCHEDULE  = \"Bldg Occup Sch\"\r\n"), 2u) << out;
        EXPECT_EQ(Count(out, "   AREA/PERSON      = 200\r\n"), std::string(density) == "0" ? 0u : 2u);
        EXPECT_LT(schedule, out.find(" = SPACE\r\n"));
    }
}

// The activity-area summary counts each room's floor once: a multi-level
// room's plenum carries no loads and adds no activity area.
TEST_F(SpaceReview, TheActivityAreaSummaryCountsAMultiLevelRoomOnce) {
    struct Case {
        const char* name;
        const char* eastRoom;
        std::size_t plenums;
    } cases[] = {
        {"ordinary rooms", "  POLYGON 1 1  50 0 100 0 100 50 50 50\n", 0},
        {"multi-level room with a plenum", "  POLYGON 1 1 ML 0 9 3  50 0 100 0 100 50 50 50\n", 1},
        {"multi-level room without a plenum", "  POLYGON 1 1 ML 0 12 0  50 0 100 0 100 50 50 50\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The west room has its return plenum, which the east room's plenum faces.
        const std::string out = Convert(Replaced(SmallBuilding(),
                                                 "  POLYGON 0 1  0 0 50 0 50 50 0 50\n"
                                                 "  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
                                                 std::string("  POLYGON 0 1 PLENUMS 0 1  0 0 50 0 50 50 0 50\n") +
                                                     c.eastRoom));
        EXPECT_EQ(Count(out, " ML Plnm (ML.S2)\" = SPACE\r\n"), c.plenums) << out;
        EXPECT_TRUE(Has(out, "$ Activity Area Summary:\r\n$    ActArea 1: 100.0% of Bldg, or   5000 SqFt\r\n"))
            << out.substr(out.find("$ Activity Area Summary:"), 120);
    }
}

}  // namespace
