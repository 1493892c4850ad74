// End-use detail of the conversion: the equipment heat split and source kind
// of a space, the systems' night ventilation schedules, and the zone groups'
// hot water profiles and heater zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

#include "platform/StringUtil.h"
#include "tools/wizard-convert/tests/EntryTestSupport.h"

using namespace entry_test;

namespace {

// Fixture for the end-use cases: a test passes property lines to Detailed, runs the resulting
// building text through Convert and searches the returned text for the commands it expects.
class EnduseDetail : public Entry {
protected:
    // Switches end-use detail on for the small building, with one season, and puts the given lines
    // directly under the opening line of the shell "Hall", so they are read as that shell's
    // properties. Each line passed in must end with a newline, or it would run into the property
    // that follows.
    std::string Detailed(const std::string& shell) {
        return Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n"), "OBJECT ShellWiz \"Hall\"\n",
                        "OBJECT ShellWiz \"Hall\"\n" + shell);
    }
    std::string Convert(const std::string& text) { return ConvertChecked(text); }
};

// One activity area with every electric end use; the mixed entry takes its
// uses' fractions by intensity, office equipment all sensible.
const std::string kAllElectric =
    "  ModelEnduse[0] = 0 0 1 1 0 1 0 0 1 1 1 1 0 1\n"
    "  MiscDivEIntens[0] = 1\n  MiscESensFrac[0] = 0.8\n  MiscELatFrac[0] = 0.1\n"
    "  CEIsKitchenArea[0] = 1\n  CEDivEIntens[0] = 2\n  CEESensFrac[0] = 0.6\n  CEELatFrac[0] = 0.3\n"
    "  CSElecIntens[0] = 0.5\n  SCRElecIntens[0] = 0.4\n  SCRESensFrac[0] = 0.9\n"
    "  ACElecIntens[0] = 1\n  ACESensFrac[0] = 0.5\n  MtrElecIntens[0] = 1\n  MtrESensFrac[0] = 0.7\n"
    "  PrcDivEIntens[0] = 1\n  PrcESensFrac[0] = 0.4\n  PrcELatFrac[0] = 0.2\n  OEElecIntens[0] = 1\n";

// The five list positions are separate equipment entries, and &D stands where an entry has no
// usable fraction. The last entry mixes several uses by intensity: in "every use" the four
// intensities are 1 each, so sensible is (0.5 + 0.7 + 0.4 + 1) / 4 = 0.65 and latent is 0.2 / 4 =
// 0.05. A sensible fraction above 1 drops the entry's latent fraction too, as misc with 1.5 and
// 0.1 shows. Values are written to two decimals, so 0.125 appears as 0.13.
TEST_F(EnduseDetail, EquipmentEntriesSplitTheirHeatByTheirOwnFractions) {
    struct Case {
        const char* name;
        std::string shell;
        const char *sensible, *latent;  // null: not written
    } cases[] = {
        {"every use", kAllElectric, "( 0.8, 0.6, &D, 0.9, 0.65 )", "( 0.1, 0.3, &D, &D, 0.05 )"},
        {"misc alone",
         "  ModelEnduse[5] = 1\n  MiscDivEIntens[0] = 1\n  MiscESensFrac[0] = 0.75\n"
         "  MiscELatFrac[0] = 0.125\n",
         "( 0.75, &D, &D, &D, &D )", "( 0.13, &D, &D, &D, &D )"},
        {"office alone", "  ModelEnduse[2] = 1\n  OEElecIntens[0] = 1\n", "( &D, &D, &D, &D, 1 )",
         "( &D, &D, &D, &D, 0 )"},
        {"fractions above 1",
         "  ModelEnduse[3] = 1\n  ModelEnduse[5] = 1\n  ModelEnduse[9] = 1\n  MiscDivEIntens[0] = 1\n"
         "  MiscESensFrac[0] = 1.5\n  MiscELatFrac[0] = 0.1\n  CEIsKitchenArea[0] = 1\n  CEDivEIntens[0] = 2\n"
         "  CEESensFrac[0] = 0.6\n  CEELatFrac[0] = 0.3\n  MtrElecIntens[0] = 1\n  MtrESensFrac[0] = 1.2\n",
         "( &D, 0.6, &D, &D, &D )", "( &D, 0.3, &D, &D, &D )"},
        {"only bad fractions", "  ModelEnduse[9] = 1\n  MtrElecIntens[0] = 1\n  MtrESensFrac[0] = 1.2\n", nullptr,
         nullptr},
        {"no equipment", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = Convert(Detailed(c.shell));
        // The hall has two spaces with the same activity areas, so an expected list appears once
        // for each; a null expectation means no such line.
        const std::size_t spaces = c.sensible ? 2u : 0u;
        EXPECT_EQ(Count(out, "   EQUIP-SENSIBLE   = " + std::string(c.sensible ? c.sensible : "") + "\r\n"), spaces)
            << out;
        EXPECT_EQ(Count(out, "   EQUIP-LATENT     = " + std::string(c.latent ? c.latent : "") + "\r\n"), spaces);
        // With a null expectation the counts above look for a line with an empty value, which
        // would be zero even if a real list were written. This search for the bare keyword is what
        // proves that nothing was written.
        if (!c.sensible) {
            EXPECT_FALSE(Has(out, "EQUIP-SENSIBLE"));
        }
    }
}

// The shell's code picks the source kind when process gas is the sole gas use. A missing code and
// the unknown code 7 both fall back to GAS. In the last case misc gas joins in, and the result is
// GAS although the code 1 alone would give ELECTRIC.
TEST_F(EnduseDetail, ProcessLoadAloneTakesTheShellsProcessSourceKind) {
    struct Case {
        const char* name;
        std::string shell;
        const char* source;
    } cases[] = {
        {"not given", "", "GAS"},
        {"electric", "  PrcBTULoadType = 1\n", "ELECTRIC"},
        {"gas", "  PrcBTULoadType = 2\n", "GAS"},
        {"hot water", "  PrcBTULoadType = 3\n", "HOT-WATER"},
        {"process", "  PrcBTULoadType = 4\n", "PROCESS"},
        {"unknown code", "  PrcBTULoadType = 7\n", "GAS"},
        {"with misc gas", "  PrcBTULoadType = 1\n  ModelEnduse[5] = 1\n  MiscDivGIntens[0] = 0.01\n", "GAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = Convert(
            Detailed("  ModelEnduse[10] = 1\n  PrcDivGIntens[0] = 0.5\n  PrcGSensFrac[0] = 1\n" + c.shell));
        EXPECT_EQ(Count(out, "   SOURCE-TYPE      = " + std::string(c.source) + "\r\n"), 2u) << out;
        // Together with the count above this proves that both spaces carry the expected kind and
        // that no further source line with another kind exists.
        EXPECT_EQ(Count(out, "   SOURCE-TYPE      = "), 2u);
    }
}

// Two systems of one schematic-design unit: the first serves nothing, the
// second the hall. Each reads its own night ventilation flag.
const std::string kTwoSystems = R"(OBJECT HVACWiz "Hall Unit"
  Name = "Hall Unit" !
  HVACSysType[0] = 1 1
  SystemType[0] = 3 2
  CoolSource[0] = 1 1
  HeatSource[0] = 1 1
  SystemPerWhat[0] = 1 1
  VentMethod[0] = 0 0
  ZoneFanPwrInput[0] = 0 0
  ZoneVentAdjFrac[0] = 1 1
  OSAMultiplier[0] = 1 1
  EnableDuctLosses[0] = 0 0
  ModelDuctLosses[0] = 0 0
  VexlReturnAirPath[0] = 0 0
  CreateCoolTempSch[0] = 1 1
  CreateHeatTempSch[0] = 0 0
  CoolOccTemp[0] = 75 75
  CoolUnoccTemp[0] = 85 85
  OpenSeas1[0] = 8 8 8 8 8 8 8 8 8 8
  CloseSeas1[0] = 18 18 18 18 18 18 18 18 18 18
  Sys1FanOnSeas1[0] = 7 7 7 7 7 7 7 7 7 7
  Sys1FanOffSeas1[0] = 19 19 19 19 19 19 19 19 19 19
  Sys2FanOnSeas1[0] = 7 7 7 7 7 7 7 7 7 7
  Sys2FanOffSeas1[0] = 19 19 19 19 19 19 19 19 19 19
  NgtV_OnHrsBefore = 4
  NgtV_OffHrsBefore = 1
  NgtV_DeltaTemp[0] = 5 5
  NgtV_Ratio[0] = 0.5 0.5
)";

// Schedules follow each system's own pair of flags, while the SYSTEM command examined is the
// second system's. That is why the first system's flags give schedules for Sys1 but leave the
// command of Sys2 without a reference to any.
TEST_F(EnduseDetail, ASystemWithNightVentilationGetsItsSchedulesBeforeItsSystem) {
    struct Case {
        const char* name;
        std::string flags;
        bool first, second, named;  // schedules of each system; the SYSTEM names them
    } cases[] = {
        // Night ventilation needs the night and the natural ventilation of
        // its own system.
        {"second system's flags", "  ModelNightVent[0] = 0 1\n  ModelNaturalVent[0] = 0 1\n", false, true, true},
        {"first system's flags", "  ModelNightVent[0] = 1 0\n  ModelNaturalVent[0] = 1 0\n", true, false, false},
        {"night ventilation alone", "  ModelNightVent[0] = 0 1\n", false, false, false},
        {"night ventilation off, natural ventilation on", "  ModelNightVent[0] = 0 0\n  ModelNaturalVent[0] = 0 1\n",
         false, false, false},
        {"no night ventilation flag, natural ventilation on", "  ModelNaturalVent[0] = 0 1\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Replaced(SmallBuilding("  EnduseDetails = 1\n  NumSeasons = 1\n"), "  WizardType = 1\n",
                                    "  WizardType = 0\n");
        // The hall names no system, so the unit's second system serves it.
        text = Replaced(text, "    AssignedSystem = @HVACWiz:\"Hall Unit\"\n", "");
        // Cuts the building text where its own unit begins and puts the two-system unit there, so
        // whatever followed is dropped too. The flags come last because kTwoSystems ends inside
        // its still open object, which makes them properties of that unit.
        text = text.substr(0, text.find("OBJECT HVACWiz \"Hall Unit\"\n")) + kTwoSystems + c.flags;
        const std::string out = Convert(text);
        // SystemType 3 and 2 show up in the names as MZS and SZRH, so the prefixes are "Sys1 (MZS)
        // " and "Sys2 (SZRH) ".
        for (int s : {1, 2}) {
            const bool expected = s == 1 ? c.first : c.second;
            const std::string base = plat::Format("Sys%d (%s) ", s, s == 1 ? "MZS" : "SZRH");
            // The leading newline and the "= SCHEDULE-QZ" part match the definition of the
            // schedule, not a mention of its name inside a system.
            EXPECT_EQ(Has(out, "\n\"" + base + "NgtVent Sch\" = SCHEDULE-QZ\r\n"), expected) << s << out;
            EXPECT_EQ(Has(out, "\n\"" + base + "NgtVentT Sch\" = SCHEDULE-QZ\r\n"), expected) << s;
        }
        const std::size_t system = out.find("\n\"Sys2 (SZRH) (G)\" = SYSTEM\r\n");
        ASSERT_NE(system, std::string::npos) << out;
        // Keeps the text up to the terminator of this command, so a keyword in a later command
        // cannot satisfy the checks below.
        const std::string command = out.substr(system, out.find("   ..", system) - system);
        EXPECT_EQ(Has(command, "   NIGHT-VENT-SCH   = \"Sys2 (SZRH) NgtVent Sch\"\r\n"), c.named) << command;
        EXPECT_EQ(Has(command, "   VENT-TEMP-SCH    = \"Sys2 (SZRH) NgtVentT Sch\"\r\n"), c.named);
    }
}

// A ShapeWiz object whose every day type holds the hours' percentages.
std::string Shape(const std::string& name, int odd, int even) {
    std::string hours;
    // Hour 0 counts as even: Shape("Peaks", 100, 0) gives 0 100 0 100 and so on, 24 values in a
    // row.
    for (int h = 0; h < 24; ++h) hours += " " + std::to_string(h % 2 ? odd : even);
    std::string text = "OBJECT ShapeWiz \"" + name + "\"\n";
    // The ten day types get identical hours, so the resulting profile does not depend on which day
    // type the conversion reads.
    for (const char* day : {"FinalMon", "FinalTue", "FinalWed", "FinalThu", "FinalFri", "FinalSat", "FinalSun",
                            "FinalHol", "FinalCDD", "FinalHDD"})
        text += std::string("  ") + day + "[0] =" + hours + "\n";
    return text;
}

// The text between a keyword's brackets, without blanks or line breaks.
std::string ListAfter(const std::string& out, std::size_t from, const std::string& keyword) {
    // Searches from the given position onward, so the caller must pass the start of the command it
    // means; a keyword that is not found gives an empty string.
    const std::size_t at = out.find("   " + keyword, from);
    if (at == std::string::npos) return {};
    const std::size_t open = out.find('(', at), close = out.find(')', at);
    std::string list = out.substr(open + 1, close - open - 1);
    // A long list may be broken over several lines; with the whitespace gone the comparison
    // depends on the values alone.
    list.erase(std::remove_if(list.begin(), list.end(), [](char ch) { return std::isspace(ch) != 0; }), list.end());
    return list;
}

// A zone group whose two activity areas draw hot water for the heater's
// first process entry: the loop's process schedule mixes the areas' shapes by
// the zone group's weights, and the heater stands in the zone of the zone
// group's largest conditioned space.
TEST_F(EnduseDetail, AZoneGroupsHotWaterProfileFeedsTheLoopAndItsLargestSpacePlacesTheHeater) {
    // Runs the same building with the larger space in either position, and with the residential
    // property names as well as the non-residential ones, which differ both in the zone group and
    // in the heater.
    struct Case {
        const char* name;
        bool residential, largerFirst;
    } cases[] = {
        {"non-residential, larger space second", false, false},
        {"non-residential, larger space first", false, true},
        {"residential, larger space second", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zoneGroupSide = c.residential ? "Res" : "NR";
        const std::string heaterSide = c.residential ? "ResDHW" : "DHW";
        // The two activity areas take shapes 1 and 2, which are the "Peaks" and "Flat" objects
        // appended to the text further down.
        std::string text = Detailed("  ModelEnduse[6] = 1\n  DHWModelInputs = 8\n  AADHW2Shape[0] = 1 2\n");
        text = Replaced(text, "  ActAreaType[0] = 1\n  ActAreaAbrev[0] = \"Office\"\n  Percent[0] = 100\n",
                        "  ActAreaType[0] = 1 1\n  ActAreaAbrev[0] = \"Office\" \"Lobby\"\n  Percent[0] = 60 40\n");
        // Moves the shared edge of the two spaces from x = 50 to 70 or 30 and leaves the outline
        // at 100 by 50. The areas become 3500 and 1500, so exactly one space is the largest.
        text = Replaced(text, "  POLYGON 0 1  0 0 50 0 50 50 0 50\n  POLYGON 1 1  50 0 100 0 100 50 50 50\n",
                        c.largerFirst ? "  POLYGON 0 1  0 0 70 0 70 50 0 50\n  POLYGON 1 1  70 0 100 0 100 50 70 50\n"
                                      : "  POLYGON 0 1  0 0 30 0 30 50 0 50\n  POLYGON 1 1  30 0 100 0 100 50 30 50\n");
        // The weights 3 and 1 give 3/4 and 1/4. The area percentages are deliberately different:
        // mixing by 60 and 40 would give 0.4 in the even hours instead of 0.25, and the test would
        // fail.
        text = Replaced(text, "    ActAreaPct[0] = 100\n",
                        "    ActAreaPct[0] = 60 40\n    AssignedDHWSys = @DHWWiz:\"Hall Water\"\n    " + zoneGroupSide +
                            "DHWFlowRate[9] = 0.2 0.5\n    " + zoneGroupSide + "DHWAAProfileWgt[10] = 3 1\n");
        // The property lines continue the last object of the hot water text, so they must stand
        // before the shapes, each of which opens an object of its own.
        text += ReadFile(kTests + "hot-water.nvk") + "  " + heaterSide + "ProcessFlow[1] = 0.5\n  " + heaterSide +
                "Location = 1\n" + (c.residential ? "  DHWNonSpcHtFrac = 1\n" : "") + Shape("Peaks", 100, 0) +
                Shape("Flat", 100, 100);
        const std::string out = Convert(text);

        // 0.75 of the peaks and 0.25 of the flat shape.
        const std::size_t loop = out.find("= CIRCULATION-LOOP\r\n");
        ASSERT_NE(loop, std::string::npos) << out;
        std::smatch m;
        const std::string loopText = out.substr(loop, out.find("   ..", loop) - loop);
        // Captures the schedule's name without its " Sch" ending, and requires the loop to list a
        // single process schedule. The day schedule is then looked up under the same stem with "
        // All".
        ASSERT_TRUE(std::regex_search(loopText, m, std::regex("PROCESS-SCH *= \\( \"([^\"]*) Sch\" \\)"))) << loopText;
        const std::string day = m[1].str() + " All";
        const std::size_t dayAt = out.find("\n\"" + day + "\" = DAY-SCHEDULE");
        ASSERT_NE(dayAt, std::string::npos) << day;
        // The day schedule has to be defined ahead of the loop that depends on it through its
        // process schedule.
        EXPECT_LT(dayAt, loop);
        std::string values;
        // Even hours are 0.75 * 0 + 0.25 * 1 = 0.25 and odd hours 0.75 * 1 + 0.25 * 1 = 1,
        // starting with hour 0 as even.
        for (int h = 0; h < 24; ++h) values += h ? (h % 2 ? ",1" : ",0.25") : "0.25";
        EXPECT_EQ(ListAfter(out, dayAt, "VALUES"), values) << out.substr(dayAt, 400);

        // The number after "G.S" follows the order of the polygons, so the zone expected is 1 when
        // the larger space comes first and 2 otherwise.
        const std::string zone = std::string("South Perim Zn (G.S") + (c.largerFirst ? "1" : "2") + ")";
        const std::size_t heater = out.find("= DW-HEATER\r\n");
        ASSERT_NE(heater, std::string::npos);
        EXPECT_TRUE(
            Has(out.substr(heater, out.find("   ..", heater) - heater), "   ZONE-NAME        = \"" + zone + "\"\r\n"))
            << out.substr(heater, 300);
        // This also fails when the zone is not defined at all, because find then returns npos,
        // which is larger than any position.
        EXPECT_LT(out.find("\n\"" + zone + "\" = ZONE\r\n"), heater);
    }
}

}  // namespace
