/*
 * Checks how CRunID and CTechID split dash-separated ids into fields and look the parts up in
 * their value lists. Two tables of cases drive the parser tests: a row holds the input and the
 * state expected afterwards, and the test body parses into a fresh object and compares. The other
 * tests cover the number maps, the searches and the selection flags, which have to stay in step
 * with the value lists. Indexes count from 0, and -1 stands for no match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

#include "controller/identifiers/RunID.h"
#include "controller/identifiers/TechID.h"

namespace {

const std::string kMeasure = "mRE-Appl-EffCW-1p8mef-sml-ElecDHW-gasCDryer";

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// One parse and the state it must leave, also when it fails. The rows fill the members by
// position, so a new or moved member means changing the rows too.
struct RunIDCase {
    const char* name;
    std::string id;
    // When true, a measure outside the list fails the parse: the id ending in mRE-Appl-Other gives
    // true with this off and false with it on.
    bool failUnlisted;
    // Matches the measure by containment instead of equality: mRE-Appl-EffCW-2p2mef gets index 2
    // with this on and -1 with it off.
    bool contains;
    bool result;
    int bldgIndex;
    std::string climateZone;
    // w12 gives 11. An unlisted w17 keeps its text, gets -1 and stops the parse, but W17 is passed
    // over because the tag letter is case-sensitive, so the field stays empty and the parse
    // succeeds.
    int climateIndex;
    std::string vintage;
    // Depends on the building type: v72 gives 8 after DMO, but -1 and a failed parse after SFM.
    // The stored value stays 72 in both.
    int vintageIndex;
    std::string caseValue;
    // CB8 is accepted with -1 while XX fails with -1, so the index alone does not tell whether the
    // case was valid.
    int caseIndex;
    int techIndex;
    // How far the parse counted before it stopped: the full id reaches 8, and a bad w17 stops it
    // at 2. It is no plain count of parts, as SFM alone gives 2.
    int numFields;
};

// Makes gtest show the id of a failing case, where it would otherwise dump the struct's bytes.
void PrintTo(const RunIDCase& c, std::ostream* os) { *os << c.id; }

class RunIDParse : public testing::TestWithParam<RunIDCase> {};

TEST_P(RunIDParse, SetsFieldsAndResult) {
    const RunIDCase& c = GetParam();
    CRunID runID;
    EXPECT_EQ(runID.ParseRunIDFields(c.id, c.failUnlisted, c.contains), c.result);
    EXPECT_EQ(runID.m_cBldgType.m_nIndex, c.bldgIndex);
    EXPECT_EQ(runID.m_cClimateZone.m_sValue, c.climateZone);
    EXPECT_EQ(runID.m_cClimateZone.m_nIndex, c.climateIndex);
    EXPECT_EQ(runID.m_cVintage.m_sValue, c.vintage);
    EXPECT_EQ(runID.m_cVintage.m_nIndex, c.vintageIndex);
    EXPECT_EQ(runID.m_cCase.m_sValue, c.caseValue);
    EXPECT_EQ(runID.m_cCase.m_nIndex, c.caseIndex);
    EXPECT_EQ(runID.m_cTechID.m_nIndex, c.techIndex);
    EXPECT_EQ(runID.m_nNumFields, c.numFields);
}

// Fields a case does not reach keep their constructed state: empty, index -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunIDParse,
    testing::Values(RunIDCase{"Full", "SFM-w12-v75-hAC-t1-s1-cCAv-" + kMeasure, true, false, true, 22, "12", 11, "75",
                              0, "CAv", 0, 0, 8},
                    RunIDCase{"NoDash", "SFM", false, false, false, -1, "", -1, "", -1, "", -1, -1, 2},
                    RunIDCase{"EmptyIsNoRunID", "", false, false, false, -1, "", -1, "", -1, "", -1, -1, 0},
                    RunIDCase{"UnlistedBuildingIsFine", "Xyz-w01-v07-hAC-t1-s1-cC05-" + kMeasure, false, false, true,
                              -1, "01", 0, "07", 4, "C05", 1, 0, 8},
                    RunIDCase{"DmoVintageGetsM", "DMO-w03-v72-hAC-t1-s1-cCAv-" + kMeasure, false, false, true, 24, "03",
                              2, "72", 8, "CAv", 0, 0, 8},
                    RunIDCase{"MVintageOnlyForDmo", "SFM-w03-v72-hAC-t1-s1-cCAv-" + kMeasure, false, false, false, 22,
                              "03", 2, "72", -1, "", -1, -1, 3},
                    RunIDCase{"VintageCodeNoCase", "OfS-w16-vn8-hPVAV-t-s-cMsr-" + kMeasure, false, false, true, 13,
                              "16", 15, "n8", 7, "Msr", 4, 0, 8},
                    RunIDCase{"M05ReadsAsMsr", "OfS-w16-v03-hPVAV-t-s-cM05-" + kMeasure, false, false, true, 13, "16",
                              15, "03", 3, "Msr", 4, 0, 8},
                    RunIDCase{"Cb8UnlistedButAccepted", "OfS-w16-v03-hPVAV-t-s-cCB8-" + kMeasure, false, false, true,
                              13, "16", 15, "03", 3, "CB8", -1, 0, 8},
                    RunIDCase{"UnknownCaseFails", "OfS-w16-v03-hPVAV-t-s-cXX-" + kMeasure, false, false, false, 13,
                              "16", 15, "03", 3, "XX", -1, -1, 7},
                    RunIDCase{"BadClimateZoneStops", "SFM-w17-v75-hAC-t1-s1-cCAv-" + kMeasure, false, false, false, 22,
                              "17", -1, "", -1, "", -1, -1, 2},
                    RunIDCase{"UpperCaseTagSkipped", "SFM-W17-v75-hAC-t1-s1-cCAv-" + kMeasure, false, false, true, 22,
                              "", -1, "75", 0, "CAv", 0, 0, 8},
                    RunIDCase{"NoMeasureTooFewFields", "SFM-w01-v75-hAC-t1-cCAv", false, false, false, 22, "01", 0,
                              "75", 0, "", -1, -1, 6},
                    RunIDCase{"NoMeasureSixFieldsThenText", "SFM-w01-v75-hAC-t1-s1-cCAv-junk", false, false, true, 22,
                              "01", 0, "75", 0, "CAv", 0, -1, 18},
                    RunIDCase{"UnlistedMeasureLenient", "SFM-w01-v75-hAC-t1-s1-cCAv-mRE-Appl-Other", false, false, true,
                              22, "01", 0, "75", 0, "CAv", 0, -1, 8},
                    RunIDCase{"UnlistedMeasureStrict", "SFM-w01-v75-hAC-t1-s1-cCAv-mRE-Appl-Other", true, false, false,
                              22, "01", 0, "75", 0, "CAv", 0, -1, 8},
                    RunIDCase{"MeasureByContainment", "SFM-w01-v75-hAC-t1-s1-cCAv-mRE-Appl-EffCW-2p2mef", true, true,
                              true, 22, "01", 0, "75", 0, "CAv", 0, 2, 8},
                    RunIDCase{"PartialMeasureNotEqual", "SFM-w01-v75-hAC-t1-s1-cCAv-mRE-Appl-EffCW-2p2mef", true, false,
                              false, 22, "01", 0, "75", 0, "CAv", 0, -1, 8},
                    // 17 counted fields after the building type end the parse: the bad
                    // climate zone in the 18th is never looked at; one field earlier it is.
                    RunIDCase{"FieldLimitStopsParse", "SFM" + Repeat("-s1", 17) + "-w99-x", false, false, true, 22, "",
                              -1, "", -1, "", -1, -1, 18},
                    RunIDCase{"FieldBeforeLimitParsed", "SFM" + Repeat("-s1", 16) + "-w99-x", false, false, false, 22,
                              "99", -1, "", -1, "", -1, -1, 18}),
    [](const testing::TestParamInfo<RunIDCase>& info) { return std::string(info.param.name); });

// A w99 field of its own would fail the parse, so success shows that splitting ends at the m field
// and the rest is taken whole. The longer value need not be listed because failUnlisted is false.
TEST(RunID, MeasureKeepsDashesAndEndsParse) {
    CRunID runID;
    ASSERT_TRUE(runID.ParseRunIDFields("SFM-w01-v75-hAC-t1-s1-cCAv-" + kMeasure + "-w99", false, false));
    EXPECT_EQ(runID.m_cTechID.m_sValue, kMeasure.substr(1) + "-w99");
}

// Numbers can't be derived from list indexes: SFM has index 22 and number 23, but DMO has index 24
// and number 26.
TEST(RunID, NumberTablesSkipUnusedNumbers) {
    CRunID runID;
    const std::pair<const char*, int> buildings[] = {{"Asm", 1},  {"WRf", 22}, {"SFM", 23}, {"MFM", 24},
                                                     {"DMO", 26}, {"ERC", 27}, {"AGH", 28}};
    // at() throws for a missing code, where operator[] would insert it and upset the size checked
    // next.
    for (const auto& [code, number] : buildings) EXPECT_EQ(runID.m_mapBldgTypeToInt.at(code), number) << code;
    EXPECT_EQ(runID.m_mapBldgTypeToInt.size(), 27u);
    EXPECT_EQ(runID.m_mapBldgTypeToName.at("WRf"), "Warehouse - Refrigerated");
    EXPECT_EQ(runID.m_mapBldgTypeToName.at("SFM"), "Residential - Single Family");
    EXPECT_EQ(runID.m_mapBldgTypeToName.at("AGH"), "Greenhouse");

    EXPECT_EQ(runID.m_mapClimateZoneToInt.at("09"), 9);
    EXPECT_EQ(runID.m_mapClimateZoneToInt.at("PGE Existing"), 18);
    EXPECT_EQ(runID.m_mapClimateZoneToInt.at("SCG Existing"), 21);
    // AddUtilityClimateZones puts PGE in the value list, yet it is no key here, so this map can't
    // be searched with that value.
    EXPECT_EQ(runID.m_mapClimateZoneToInt.count("PGE"), 0u);

    EXPECT_EQ(runID.m_mapVintageToInt.at("N8"), 8);
    EXPECT_EQ(runID.m_mapVintageToInt.at("M06"), 12);
    EXPECT_EQ(runID.m_mapVintageToInt.at("PGx"), 14);
    EXPECT_EQ(runID.m_mapVintageToInt.at("SGx"), 17);
    EXPECT_EQ(runID.m_mapVintageToInt.count("Ex"), 0u);
    EXPECT_EQ(runID.m_mapMobHomVintToInt.at("M06"), 5);
}

// m_abSelected runs parallel to m_saValues, one flag per value. With all flags set, the selected
// values must equal the whole list in the same order.
TEST(RunID, EveryValueStartsSelectedIncludingEmptyEntries) {
    CRunID runID;
    for (const CNameField* f :
         {&runID.m_cBldgType, &runID.m_cClimateZone, &runID.m_cVintage, &runID.m_cHVAC, &runID.m_cTstat,
          &runID.m_cSchedule, &runID.m_cCase, &runID.m_cTechID, &runID.m_cUtility}) {
        ASSERT_EQ(f->m_abSelected.size(), f->m_saValues.size());
        std::vector<std::string> selected;
        EXPECT_TRUE(runID.GetSelectedValues(selected, *f));
        EXPECT_EQ(selected, f->m_saValues);
    }
    EXPECT_EQ(runID.m_cHVAC.m_saValues.back(), "");
    EXPECT_EQ(runID.FindIndexNoCase("", runID.m_cTstat.m_saValues, 0), 6);
}

TEST(RunID, SelectAndDeselect) {
    CRunID runID;
    CNameField& cases = runID.m_cCase;
    // The list is CAv, C05, C08, MAv, Msr, so clearing 1 and 3 leaves CAv, C08 and Msr.
    EXPECT_TRUE(runID.DeselectValue(cases, 1));
    EXPECT_TRUE(runID.DeselectValue(cases, 3));
    EXPECT_EQ(cases.m_nIndex, -1);  // deselecting sets no current value

    // The old content proves that the output vector is replaced, not appended to.
    std::vector<std::string> out = {"stale"};
    runID.GetSelectedValues(out, cases);
    EXPECT_EQ(out, (std::vector<std::string>{"CAv", "C08", "Msr"}));

    EXPECT_TRUE(runID.SelectValue(cases, 3));
    EXPECT_EQ(cases.m_sValue, "MAv");
    EXPECT_EQ(cases.m_nIndex, 3);
    runID.GetSelectedValues(out, cases);
    EXPECT_EQ(out, (std::vector<std::string>{"CAv", "C08", "MAv", "Msr"}));
    runID.GetAllValues(out, cases);
    EXPECT_EQ(out.size(), 5u);

    // Index 5 is one past the end and returns false, but a negative index throws, so a -1 from a
    // failed search must not be passed on.
    EXPECT_FALSE(runID.SelectValue(cases, 5));
    EXPECT_FALSE(runID.DeselectValue(cases, 5));
    EXPECT_THROW(runID.SelectValue(cases, -1), std::invalid_argument);
}

TEST(RunID, ExistingVintagesAndUtilityZonesAddOnceAndRemoveWithTheirFlags) {
    CRunID runID;
    CNameField& vintages = runID.m_cVintage;
    // Cleared before the codes are added, to prove that adding and removing them leave the flags
    // of the original entries alone.
    runID.DeselectValue(vintages, 1);  // "85"
    EXPECT_TRUE(runID.AddExistingVintageCodes());
    // The second call also returns true but adds nothing: 12 values plus 5 codes stay 17.
    EXPECT_TRUE(runID.AddExistingVintageCodes());
    ASSERT_EQ(vintages.m_saValues.size(), 17u);
    EXPECT_EQ(vintages.m_abSelected.size(), 17u);
    EXPECT_EQ(vintages.m_saValues[12], "Ex");
    EXPECT_EQ(vintages.m_saValues[16], "SGx");

    // Removal has to drop these two flags with their values. Then 12 values remain and 11 are
    // selected, because 85 is still off.
    runID.DeselectValue(vintages, 15);  // "SDx"
    runID.DeselectValue(vintages, 16);  // "SGx"
    EXPECT_TRUE(runID.RemoveExistingVintageCodes());
    std::vector<std::string> selected;
    runID.GetSelectedValues(selected, vintages);
    EXPECT_EQ(vintages.m_saValues.size(), 12u);
    EXPECT_EQ(selected.size(), 11u);
    EXPECT_EQ(std::count(selected.begin(), selected.end(), "85"), 0);

    EXPECT_TRUE(runID.AddUtilityClimateZones());
    EXPECT_EQ(runID.m_cClimateZone.m_saValues.size(), 20u);
    EXPECT_EQ(runID.m_cClimateZone.m_saValues[16], "PGE");
    EXPECT_TRUE(runID.RemoveUtilityClimateZones());
    EXPECT_EQ(runID.m_cClimateZone.m_saValues.size(), 16u);
    EXPECT_EQ(runID.m_cClimateZone.m_abSelected.size(), 16u);
}

// The third argument is the first index looked at. NoCase compares whole entries, so from index 2
// it rejects xabcx, while Containing finds abc inside xabcx but is case-sensitive and rejects ABC.
TEST(RunID, FindIndexHonoursStartAndCase) {
    CRunID runID;
    const std::vector<std::string> list = {"abc", "ABC", "xabcx"};
    EXPECT_EQ(runID.FindIndexNoCase("ABC", list, 0), 0);
    EXPECT_EQ(runID.FindIndexNoCase("ABC", list, 1), 1);
    EXPECT_EQ(runID.FindIndexNoCase("ABC", list, 2), -1);
    EXPECT_EQ(runID.FindIndexContaining("abc", list, 1), 2);
    EXPECT_EQ(runID.FindIndexContaining("ABC", list, 2), -1);
}

struct TechIDCase {
    const char* techID;
    // Tells whether a part such as T08 precedes the sector and fuel part. Its text is not checked,
    // as X99 passes too.
    bool withPrefix;
    bool result;
    // Comes from the first letter of the sector and fuel part, and the fuel from the last: RG
    // gives 0 and 1, IxxE gives 3 and 0. Case counts, so re gives -1 for both.
    int sector;
    int fuel;
};

void PrintTo(const TechIDCase& c, std::ostream* os) { *os << c.techID; }

class TechIDParse : public testing::TestWithParam<TechIDCase> {};

TEST_P(TechIDParse, ValidatesSectorAndFuelLetters) {
    const TechIDCase& c = GetParam();
    CTechID techID;
    EXPECT_EQ(techID.ParseTechIDFields(c.techID, c.withPrefix), c.result) << c.techID;
    EXPECT_EQ(techID.m_cSector.m_nIndex, c.sector) << c.techID;
    EXPECT_EQ(techID.m_cFuel.m_nIndex, c.fuel) << c.techID;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TechIDParse,
    testing::Values(TechIDCase{"T08-RE-Appl-EffCW", true, true, 0, 0}, TechIDCase{"RE-Appl-EffCW", false, true, 0, 0},
                    TechIDCase{"T08-NG-HV-x", true, true, 1, 1}, TechIDCase{"T08-AB-HW-x", true, true, 2, 2},
                    TechIDCase{"T08-IxxE-HW-x", true, true, 3, 0},
                    // one letter serves as sector and fuel
                    TechIDCase{"T08-N-HW-", true, false, 1, -1}, TechIDCase{"T08-E-HW-", true, false, -1, 0},
                    // prefix and end use need only be present
                    TechIDCase{"X99-RG-Nothing-x", true, true, 0, 1}, TechIDCase{"T08-RE-Appl", true, false, 0, 0},
                    TechIDCase{"T08-re-Appl-x", true, false, -1, -1}, TechIDCase{"T08-RX-Appl-x", true, false, 0, -1},
                    TechIDCase{"T08--Appl-x", true, false, -1, -1}, TechIDCase{"T08", true, false, -1, -1}));

TEST(TechID, FindIndexIsCaseSensitive) {
    CTechID techID;
    EXPECT_EQ(techID.FindIndex("InLt", techID.m_cEndUse.m_saValues), 1);
    EXPECT_EQ(techID.FindIndex("inlt", techID.m_cEndUse.m_saValues), -1);
    // Unlike the CRunID fields tested above, this field holds no selection flags, so its values
    // have no flag to read.
    EXPECT_TRUE(techID.m_cEndUse.m_abSelected.empty());
}

}  // namespace
