/*
 * Checks how CMeasureList loads a measure list CSV file and finds measures by TechID, and which
 * phase texts IsIncludedPhase accepts. Record and Header build the file text, and ListFile writes
 * it to a temporary folder and reads it into a list. The tests then compare the members filled,
 * the return value, the log file and the recorded message boxes. Message records are shared by all
 * tests and are cleared just before each read through ListFile, whereas each ListFile has a log of
 * its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/MeasureListLoading.h"
#include "controller/identifiers/tests/TableTestSupport.h"

using testing_support::Messages;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Column k of a generated record holds the text "k" (column 1 the record
// number, column 2 the TechID), so every member shows the column it came from.
std::string Record(int number, const std::string& techID, int columns, const std::map<int, std::string>& cells = {}) {
    std::string line = std::to_string(number) + "," + techID;
    // Columns 1 and 2 are already in the line, so an entry in cells counts only from column 3 up
    // to columns; other keys have no effect. Record(1, "A", 4, {{3, "x"}}) gives "1,A,x,4" and a
    // line end.
    for (int k = 3; k <= columns; ++k) {
        auto it = cells.find(k);
        // The replacement text goes in as it stands, so a caller who wants a comma inside a cell
        // must bring the quotes along.
        line += "," + (it != cells.end() ? it->second : std::to_string(k));
    }
    return line + "\r\n";
}

// No line of this header starts with a digit, which keeps it apart from the records. The version
// number stands in the cell after the "Format Version" label; the label is quoted here, while the
// failure cases further down use it without quotes.
std::string Header(int version) {
    return "Tresk Measure List,,,\r\n"
           "; written by the tests\r\n"
           "\"Format Version\"," +
           std::to_string(version) +
           ",,\r\n"
           "No,TechID,Text,...\r\n";
}

// The order of the members matters: log and path are both initialised from dir, so dir must be
// declared first. It is then also destroyed last, after the log that was set up in it.
struct ListFile {
    TempDir dir;
    TestLog log{dir};
    std::string path = dir / "Tresk08MeasureList.csv";

    // Each call replaces the file and forgets earlier message boxes, so box counts belong to this
    // read alone. The log is not cleared and gathers the text of several reads, and the list keeps
    // what it already holds.
    int Read(CMeasureList& list, const std::string& content) {
        WriteFile(path, content);
        Messages().Clear();
        return list.ReadMeasureListCSVFile(path, log.File());
    }
};

// Expected column numbers for one list type and format version. A 0 or an empty text marks a
// member that has no column in that layout. From version 5 to 6 a residential record grows from 87
// to 95 columns, because each of eight groups gains one: case values, vintages, case
// applicability, base case descriptions, scales, reference TechIDs and the two case texts.
struct LayoutCase {
    const char* name;
    enumMeasureListType type;
    int version;
    int columns;
    // Index 2 is the third case, which versions below 6 lack: they expect {37, 38, 0, 39}, so the
    // fourth value moves up one column while its index stays 3.
    std::array<int, 4> caseValue;
    // In version 6 residential lists these are columns 50 and 52. Before that, vintage 6 has no
    // column and vintage 8 stands in column 50, two earlier, since a case value is missing as
    // well.
    int vintage6, vintage8;
    int kindAnchor;  // residential: nApplicDMO; non-residential: building type 22 (WRf)
    // Has a column from version 5 on, which moves everything behind it by one: the first HVAC
    // column is 73 in version 5 and 72 in version 4.
    int bldg28;      // non-residential only
    // Residential lists fill the HVAC positions from index 0, non-residential ones from index 4,
    // so the same number is checked at a different index for each type.
    int hvacFirst;   // first filled HVAC position
    std::array<int, 5> applicCase;
    std::string baseCase2;
    std::string calcType;
    // The generated cells are column numbers, so a real read from column 79 must be exactly 79;
    // whole numbers this small have an exact float value, and comparing with == is sound.
    std::array<float, 4> scale;
    std::array<std::string, 4> refTechID;
    std::string caseTextB1, caseTextA3;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MeasureListLayout : public testing::TestWithParam<LayoutCase> {};

// The versions come in pairs around each change. Residential versions 4 and 5 expect the same
// columns, which shows that the change in version 5 touches non-residential lists only, and
// versions 6 and 8 expect the same columns too.
TEST_P(MeasureListLayout, EachMemberComesFromItsColumn) {
    const LayoutCase& c = GetParam();
    ListFile file;
    CMeasureList list(c.type);
    // Two records are read and the second is checked, because it can only come out right if the
    // first one used up exactly its own columns. Two asserts stop the test before a missing second
    // record would be accessed.
    ASSERT_EQ(file.Read(list, Header(c.version) + Record(1, "T08-RE-Appl-A", c.columns) +
                                  Record(2, "T08-RE-Appl-B", c.columns)),
              1)
        << file.log.Text();
    EXPECT_EQ(list.m_nFormatVersion, c.version);
    ASSERT_EQ(list.m_aMeasures.size(), 2u);
    const MeasureStruct& m = *list.m_aMeasures[1];

    // The members up to saText24 come from columns before 37, where the case values start in every
    // layout, so their expected values are fixed and need no field in LayoutCase.
    EXPECT_EQ(m.nMeasureNo, 2);
    EXPECT_EQ(m.sTechID, "T08-RE-Appl-B");
    EXPECT_EQ(m.sImplStatus, "6");
    EXPECT_EQ(m.saText12[1], "13");
    EXPECT_EQ(m.sDayTypeDefFile, "14");
    EXPECT_EQ(m.sText21, "21");
    EXPECT_EQ(m.saText22[0], "22");
    EXPECT_EQ(m.saText23[1], "26");
    EXPECT_EQ(m.saText24[4], "36");
    EXPECT_EQ(m.aiCaseValue, c.caseValue);
    EXPECT_EQ(m.aiApplicVintage[6], c.vintage6);
    EXPECT_EQ(m.aiApplicVintage[8], c.vintage8);
    if (c.type == eResidentialList) {
        // Two columns lie between the last case value and this one, so the expected number follows
        // the case values: 40 + 3 = 43 in version 6 and 39 + 3 = 42 in version 5.
        EXPECT_EQ(m.nApplicSFM, c.caseValue[3] + 3);
        EXPECT_EQ(m.nApplicDMO, c.kindAnchor);
        EXPECT_EQ(m.aiApplicMobHomVint[1], c.kindAnchor + 1);
        // Index 1 comes from the column after nApplicDMO and index 6 from four columns later,
        // which leaves three columns for the four indices between them. Index 4 is the one without
        // a column and stays 0, as the next check shows.
        EXPECT_EQ(m.aiApplicMobHomVint[6], c.kindAnchor + 5);
        EXPECT_EQ(m.aiApplicMobHomVint[4], 0);
        EXPECT_EQ(m.aiApplicHVAC[4], 0);
    } else {
        EXPECT_EQ(m.aiApplicBldgType[1], c.caseValue[3] + 3);
        EXPECT_EQ(m.aiApplicBldgType[27], c.caseValue[3] + 5);
        // Building type 22 stands behind type 27 in the file, so the columns do not follow the
        // index order. In version 6, type 27 comes from column 45 and type 22 from column 65.
        EXPECT_EQ(m.aiApplicBldgType[22], c.kindAnchor);
        EXPECT_EQ(m.aiApplicBldgType[28], c.bldg28);
        EXPECT_EQ(m.aiApplicBldgType[23], 0);
        EXPECT_EQ(m.aiApplicHVAC[3], 0);
        // Positions 4 to 15 take twelve columns in a row, 75 to 86 in version 6, and the case
        // applicability starts right after them at 87.
        EXPECT_EQ(m.aiApplicHVAC[15], c.hvacFirst + 11);
    }
    EXPECT_EQ(m.aiApplicHVAC[c.type == eResidentialList ? 0 : 4], c.hvacFirst);
    EXPECT_EQ(m.aiApplicCase, c.applicCase);
    EXPECT_EQ(m.saBaseCaseDesc[2], c.baseCase2);
    EXPECT_EQ(m.sCalcType, c.calcType);
    EXPECT_EQ(m.afScaleBasis, c.scale);
    // The four reference TechIDs are copied into an array so that one comparison covers them all.
    // Version 1 fills only the first, from column 78; version 4 also fills the second and the
    // fourth, from columns 79 and 80.
    EXPECT_EQ((std::array<std::string, 4>{m.saRefTechID[0], m.saRefTechID[1], m.saRefTechID[2], m.saRefTechID[3]}),
              c.refTechID);
    EXPECT_EQ(m.saCaseTextB[1], c.caseTextB1);
    EXPECT_EQ(m.saCaseTextA[3], c.caseTextA3);
    // The last member must hold the number of the last column, for example "95" in version 6
    // residential lists. A column skipped or read twice anywhere before it would show up here.
    EXPECT_EQ(m.sLastText, std::to_string(c.columns));
}

// Version 6 added the third case (C08) and vintage 6; version 5 the building
// type 28 (AGH) of non-residential lists; version 2 the further reference TechIDs.
INSTANTIATE_TEST_SUITE_P(Versions, MeasureListLayout,
                         testing::Values(LayoutCase{"Res6",
                                                    eResidentialList,
                                                    6,
                                                    95,
                                                    {37, 38, 39, 40},
                                                    50,
                                                    52,
                                                    53,
                                                    0,
                                                    59,
                                                    {63, 64, 65, 66, 67},
                                                    "74",
                                                    "77",
                                                    {79, 80, 81, 82},
                                                    {"83", "84", "85", "86"},
                                                    "90",
                                                    "93"},
                                         LayoutCase{"Res8",
                                                    eResidentialList,
                                                    8,
                                                    95,
                                                    {37, 38, 39, 40},
                                                    50,
                                                    52,
                                                    53,
                                                    0,
                                                    59,
                                                    {63, 64, 65, 66, 67},
                                                    "74",
                                                    "77",
                                                    {79, 80, 81, 82},
                                                    {"83", "84", "85", "86"},
                                                    "90",
                                                    "93"},
                                         LayoutCase{"Res5",
                                                    eResidentialList,
                                                    5,
                                                    87,
                                                    {37, 38, 0, 39},
                                                    0,
                                                    50,
                                                    51,
                                                    0,
                                                    57,
                                                    {61, 62, 0, 63, 64},
                                                    "",
                                                    "73",
                                                    {75, 76, 0, 77},
                                                    {"78", "79", "", "80"},
                                                    "84",
                                                    "85"},
                                         LayoutCase{"Res4",
                                                    eResidentialList,
                                                    4,
                                                    87,
                                                    {37, 38, 0, 39},
                                                    0,
                                                    50,
                                                    51,
                                                    0,
                                                    57,
                                                    {61, 62, 0, 63, 64},
                                                    "",
                                                    "73",
                                                    {75, 76, 0, 77},
                                                    {"78", "79", "", "80"},
                                                    "84",
                                                    "85"},
                                         LayoutCase{"Res1",
                                                    eResidentialList,
                                                    1,
                                                    85,
                                                    {37, 38, 0, 39},
                                                    0,
                                                    50,
                                                    51,
                                                    0,
                                                    57,
                                                    {61, 62, 0, 63, 64},
                                                    "",
                                                    "73",
                                                    {75, 76, 0, 77},
                                                    {"78", "", "", ""},
                                                    "82",
                                                    "83"},
                                         LayoutCase{"NonRes6",
                                                    eNonResidentialList,
                                                    6,
                                                    119,
                                                    {37, 38, 39, 40},
                                                    72,
                                                    74,
                                                    65,
                                                    66,
                                                    75,
                                                    {87, 88, 89, 90, 91},
                                                    "98",
                                                    "101",
                                                    {103, 104, 105, 106},
                                                    {"107", "108", "109", "110"},
                                                    "114",
                                                    "117"},
                                         LayoutCase{"NonRes5",
                                                    eNonResidentialList,
                                                    5,
                                                    111,
                                                    {37, 38, 0, 39},
                                                    0,
                                                    72,
                                                    64,
                                                    65,
                                                    73,
                                                    {85, 86, 0, 87, 88},
                                                    "",
                                                    "97",
                                                    {99, 100, 0, 101},
                                                    {"102", "103", "", "104"},
                                                    "108",
                                                    "109"},
                                         LayoutCase{"NonRes4",
                                                    eNonResidentialList,
                                                    4,
                                                    110,
                                                    {37, 38, 0, 39},
                                                    0,
                                                    71,
                                                    64,
                                                    0,
                                                    72,
                                                    {84, 85, 0, 86, 87},
                                                    "",
                                                    "96",
                                                    {98, 99, 0, 100},
                                                    {"101", "102", "", "103"},
                                                    "107",
                                                    "108"}),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(MeasureList, EmptyQuotedAndNonNumericCellsKeepTheColumns) {
    ListFile file;
    CMeasureList list(eResidentialList);
    // Empty integer cells read 0, a text real reads 0, a quoted text may hold
    // the delimiter, and leading blanks belong to a text.
    std::map<int, std::string> cells = {
        {3, "\"Lighting, indoor\""}, {4, ""}, {5, " padded"}, {37, ""}, {38, ""}, {79, "n/a"}};
    // A comma inside the quotes must not count as a delimiter: otherwise column 3 would become two
    // cells and each later value would move by one.
    ASSERT_EQ(file.Read(list, Header(6) + Record(1, "T08-RE-InLt-Cfl", 95, cells)), 1) << file.log.Text();
    ASSERT_EQ(list.m_aMeasures.size(), 1u);
    const MeasureStruct& m = *list.m_aMeasures[0];
    EXPECT_EQ(m.sText03, "Lighting, indoor");
    EXPECT_EQ(m.sText04, "");
    EXPECT_EQ(m.sText05, " padded");
    // The two empty cells give 0 and the next two still hold 39 and 40, so an empty cell uses up
    // its column.
    EXPECT_EQ(m.aiCaseValue, (std::array<int, 4>{0, 0, 39, 40}));
    // Text in a real column is read as 0 without failing, unlike text in an integer column, which
    // ends the read with an error.
    EXPECT_EQ(m.afScaleBasis[0], 0.0f);
    EXPECT_EQ(m.afScaleBasis[1], 80.0f);
    EXPECT_EQ(m.sLastText, "95");
}

TEST(MeasureList, ListEndsAtASkippedNumberOrTheFileEnd) {
    ListFile file;
    CMeasureList list(eResidentialList);
    // Lines that do not start with a digit are passed over between records.
    std::string content = Header(6) + Record(1, "T08-RE-Appl-A", 95) + "; a comment\r\n,,,\r\n\r\n" +
                          Record(2, "T08-RE-Appl-B", 95) + Record(4, "T08-RE-Appl-D", 95) +
                          Record(5, "T08-RE-Appl-E", 95);
    // Record 4 arrives where 3 is due, so the list ends there. Record 5 is not taken either, and
    // the read still counts as a success with two measures.
    EXPECT_EQ(file.Read(list, content), 1);
    EXPECT_EQ(list.m_aMeasures.size(), 2u);

    // Reading again appends.
    EXPECT_EQ(file.Read(list, Header(6) + Record(1, "T08-RE-Appl-F", 95) + "-1\r\n"), 1);
    ASSERT_EQ(list.m_aMeasures.size(), 3u);
    EXPECT_EQ(list.m_aMeasures[2]->sTechID, "T08-RE-Appl-F");
    // The log covers both reads, so neither a gap in the numbers nor the end of the file leaves an
    // error text.
    EXPECT_TRUE(file.log.Text().empty());
}

TEST(MeasureList, ReadErrorInsideARecordFailsTheRead) {
    ListFile file;
    CMeasureList list(eResidentialList);
    // Column 45 is an integer column in this layout, so "x" stops the read within record 2. Record
    // 1 is complete and stays in the list, record 2 is not added half filled, and record 3 is not
    // reached. A caller who gets 0 may therefore still find measures in the list.
    std::string content = Header(6) + Record(1, "T08-RE-Appl-A", 95) + Record(2, "T08-RE-Appl-B", 95, {{45, "x"}}) +
                          Record(3, "T08-RE-Appl-C", 95);
    EXPECT_EQ(file.Read(list, content), 0);
    EXPECT_EQ(list.m_aMeasures.size(), 1u);
    std::string log = file.log.Text();
    // The log entry opens with a fixed heading and the file path, then an empty line and a tab,
    // after which the report of the CSV reader follows.
    EXPECT_NE(log.find("Error Reading Measure List Info.\r\nFrom File: " + file.path + "\r\n\r\n\t"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Expected Integer"), std::string::npos) << log;
}

TEST(MeasureList, TruncatedLastRecordFailsTheRead) {
    ListFile file;
    CMeasureList list(eNonResidentialList);
    std::string cut = Record(2, "T08-NE-HV-B", 119);
    // Half of the 379 characters are 189, which ends the file right after the text of column 63 of
    // 119, without a line end. The file end is thus met inside a record, not between two records,
    // where it would simply end the list.
    cut = cut.substr(0, cut.size() / 2);
    EXPECT_EQ(file.Read(list, Header(6) + Record(1, "T08-NE-HV-A", 119) + cut), 0);
    EXPECT_EQ(list.m_aMeasures.size(), 1u);
    EXPECT_NE(file.log.Text().find("Unexpected End Of File"), std::string::npos);
}

TEST(MeasureList, FilesThatCannotBeReadGiveZero) {
    ListFile file;
    {
        CMeasureList list(eResidentialList);
        EXPECT_EQ(list.ReadMeasureListCSVFile(file.dir / "missing.csv", file.log.File()), 0);
        EXPECT_EQ(list.ReadMeasureListCSVFile("", file.log.File()), 0);
    }
    // Text ahead of the first message is skipped, but from there on the log must match to its end:
    // one message for each call and nothing more. The empty path leaves two blanks in a row in the
    // second message.
    EXPECT_EQ(file.log.Text().substr(file.log.Text().find("Measure CSV File: ")),
              "Measure CSV File: " + (file.dir / "missing.csv") + " does not exist \r\n" +
                  "Measure CSV File:  does not exist \r\n");

    struct Case {
        const char* content;
        const char* logged;
        // Tells failures that also show a message box from those that only go to the log. A file
        // without data is only logged, while a version that is no number does both.
        bool boxShown;
    };
    const Case cases[] = {
        {"", "Error Reading Measure List Info, File Empty\r\nFrom File: ", false},
        {"Title,,\r\nFormat Version,6\r\nno data here\r\n", "Error Reading Measure List Info, File Empty\r\n", false},
        {"Title,,\r\nFormat Version,six\r\n1,T08-RE-x\r\n", "Expected Integer", true},
    };
    for (const Case& c : cases) {
        // A new ListFile for each case keeps the logs apart, so a text found in the log cannot
        // stem from the case before.
        ListFile f;
        CMeasureList list(eResidentialList);
        EXPECT_EQ(f.Read(list, c.content), 0) << c.content;
        EXPECT_TRUE(list.m_aMeasures.empty());
        EXPECT_NE(f.log.Text().find(c.logged), std::string::npos) << f.log.Text();
        EXPECT_EQ(Messages().Texts().size(), c.boxShown ? 1u : 0u) << c.content;
    }

    ListFile f;
    CMeasureList list(eResidentialList);
    // Version 9 lies above the newest supported version, 8. The file is refused before any record
    // is stored, yet m_nFormatVersion keeps the 9 that was read, so that member alone does not
    // show whether the load worked.
    EXPECT_EQ(f.Read(list, Header(9) + Record(1, "T08-RE-Appl-A", 95)), 0);
    EXPECT_EQ(list.m_nFormatVersion, 9);
    EXPECT_TRUE(list.m_aMeasures.empty());
    ASSERT_EQ(Messages().Texts().size(), 1u);
    EXPECT_EQ(Messages().Texts()[0], "Format Version Desired = 8 Format Version Read = 9 From Measure List File " +
                                         f.path + " Not Supported, Cannot Load Measure Info");
}

// The value 2 is neither of the two list types. The read returns 1 all the same, so success does
// not mean that measures were stored, and the message appears once although the file has two
// records.
TEST(MeasureList, InvalidListTypeShowsOneMessageAndReadsNothing) {
    ListFile file;
    CMeasureList list(static_cast<enumMeasureListType>(2));
    EXPECT_EQ(file.Read(list, Header(6) + Record(1, "T08-RE-Appl-A", 95) + Record(2, "T08-RE-Appl-B", 95)), 1);
    EXPECT_TRUE(list.m_aMeasures.empty());
    EXPECT_EQ(Messages().Texts(), std::vector<std::string>{"Invalid MeasureList Type, not Res or NonRes"});
}

// Status is 0 for a hit, -1 when the list is empty and -2 when the list has measures but none
// fits; both failures return a null pointer. It starts at 99 to prove that the first call writes
// it.
TEST(MeasureList, LookupByTechID) {
    ListFile file;
    CMeasureList list(eResidentialList);
    int status = 99;
    EXPECT_EQ(list.GetMeasDataStructByTechID("T08-RE-Appl-EffCW", status, 0), nullptr);
    EXPECT_EQ(status, -1);

    // Records 1 and 3 share a TechID on purpose, to settle which one a lookup returns.
    ASSERT_EQ(file.Read(list, Header(6) + Record(1, "T08-RE-Appl-EffCW", 95) + Record(2, "T08-RE-HV-Duct", 95) +
                                  Record(3, "T08-RE-Appl-EffCW", 95, {{3, "second"}})),
              1);
    MeasureStruct* found = list.GetMeasDataStructByTechID("T08-RE-Appl-EffCW", status, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found->nMeasureNo, 1);  // the first of two records with this TechID

    // With the flag set, the text must match the end of a TechID: "RE-HV-Duct" fits
    // "T08-RE-HV-Duct". The pointer is the one held by the list itself, not a copy, so it must not
    // be used once the list is gone.
    EXPECT_EQ(list.GetMeasDataStructByTechID("RE-HV-Duct", status, 1), list.m_aMeasures[1].get());
    EXPECT_EQ(status, 0);

    // The third row shows that the flag replaces the exact match instead of widening it: a full
    // TechID, found without the flag, is a miss with it.
    const std::pair<const char*, int> misses[] = {
        {"t08-re-appl-effcw", 0},  // case counts
        {"RE-HV-Duct", 0},         // no suffix match without the flag
        {"T08-RE-HV-Duct", 1},     // the whole TechID is no suffix
        {"RE-HV", 1},              // must end where the TechID ends
    };
    for (const auto& [techID, suffix] : misses) {
        EXPECT_EQ(list.GetMeasDataStructByTechID(techID, status, suffix), nullptr) << techID;
        EXPECT_EQ(status, -2) << techID;
    }
}

}  // namespace

TEST(MeasureListLoading, OnlyAnIncludedPhaseOfOneDigitZeroToThreeQualifies) {
    // The position in this set is the phase number, so phases 1 and 3 are included and 0 and 2 are
    // not.
    const IncludedPhases onlyOneAndThree{false, true, false, true};
    const struct {
        const char* phase;
        bool included;
    } cases[] = {
        {"1", true},   {"3", true},   {"0", false},  {"2", false}, {"4", false},
        {" 1", false}, {"1 ", false}, {"01", false}, {"", false},  {"-1", false},
    };
    // "0" and "2" fail because their phase is not included, "4" because it is out of range. " 1",
    // "1 " and "01" fail on their form alone, though a lenient conversion to a number would give
    // the included phase 1.
    for (const auto& c : cases) {
        MeasureStruct measure;
        measure.sText03 = c.phase;
        EXPECT_EQ(IsIncludedPhase(measure, onlyOneAndThree), c.included) << '"' << c.phase << '"';
    }
}
