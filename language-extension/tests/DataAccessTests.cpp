/*
 * Checks the data access calls against a small building whose values are known. A database id
 * packs command, keyword and array element into one number; the tests first build and split such
 * ids, then use them to read numbers, texts, statuses and ranges. The fixture loads the compiler's
 * data before it initialises the library. A last test loads a changed vocabulary of its own to
 * check the limit on text width.
 */
#include <gtest/gtest.h>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "platform/StringUtil.h"

namespace {

// An id is command * C + keyword * K + element. The third element of PROCESS-LOAD is 64 * C + 4 *
// K + 2 = 640,000,040,002. The element has four digits, the keyword six.
constexpr std::int64_t C = 10000000000LL, K = 10000;
// References: CMD-001 "First" 1, "Zero" 2; PUMP 3; CIRCULATION-LOOP "HW Loop" 4; CMD-082 "HX" 5.
// CIRCULATION-LOOP keywords: TYPE 228 (relative 1), SUBTYPE 229, PRIMARY-LOOP 230,
// PROCESS-LOAD 231 (relative 4, 3 elements), PROCESS-FLOW 232, LOOP-PUMP 233 (relative 6).
constexpr std::int64_t kLoad = 64 * C + 4 * K, kType = 64 * C + 1 * K, kPump = 64 * C + 6 * K;
// Keywords in an id count from the command's first keyword: SUBTYPE, 229 in the whole table, is 2
// here because TYPE, 228, is 1.
constexpr std::int64_t kSubtype = 64 * C + 2 * K, kValue = 1 * C + 1 * K, kLabel = 1 * C + 2 * K;

class DataAccess : public ::testing::Test {
protected:
    // The number format is set by hand after the initialisation, so that the expected texts do not
    // depend on the machine's locale.
    void SetUp() override {
        ASSERT_EQ(Tolvane_Init(""), 1);
        tolvane::TheApp().numberFormat = tolvane::LocaleNumberFormat{};  // "." and ",", groups of 3
    }
    // A member is constructed before SetUp runs, so the compiler's data are in place when
    // Tolvane_Init is called.
    LoadedCompiler compiler{TEST_SOURCE_DIR "/data.txt"};
};

TEST_F(DataAccess, DatabaseIdsAndTheirTexts) {
    // Element -1 is packed as 9999, which stands for no element. Keyword 6 is a number in the
    // whole table and becomes 2.
    EXPECT_EQ(VexlExt_ComKeyArrToDBID(3, 6, -1), 3 * C + 2 * K + 9999);  // CMD-003's second keyword
    EXPECT_EQ(VexlExt_ComKeyArrToDBID(64, 231, 2), kLoad + 2);
    // Special keyword numbers such as 999998 are packed as they are, not made relative to the
    // command.
    EXPECT_EQ(VexlExt_ComKeyArrToDBID(64, 999998, 0), 64 * C + 999998 * K);
    EXPECT_EQ(VexlExt_DBIDToCommand(kLoad + 2), 64);
    EXPECT_EQ(VexlExt_DBIDToKeyword(kLoad + 2), 231);
    EXPECT_EQ(VexlExt_DBIDToKeyword(64 * C + 999991 * K), 999991);
    EXPECT_EQ(VexlExt_DBIDToArray(kLoad + 2, 7), 2);
    // An id without an element gives back the caller's fallback, here 7.
    EXPECT_EQ(VexlExt_DBIDToArray(kLoad + 9999, 7), 7);
    // Only the keyword part changes; element 2 is kept.
    EXPECT_EQ(VexlExt_UpdateDBIDWithKeyword(kLoad + 2, 999998), 64 * C + 999998 * K + 2);
    EXPECT_EQ(VexlExt_UpdateDBIDWithKeyword(kLoad + 2, 233), kPump + 2);
    EXPECT_EQ(VexlExt_DBIDIsTypeKeyword(kType), 1);
    EXPECT_EQ(VexlExt_DBIDIsTypeKeyword(kLoad), 0);
    // Being the first keyword is not enough: this command's first one is not TYPE.
    EXPECT_EQ(VexlExt_DBIDIsTypeKeyword(63 * C + 1 * K), 0);

    // Elements count from 0 in an id and from 1 in the text. An array keyword without an element
    // shows [1], a single value no brackets. A keyword that is not found leaves the part after the
    // colon empty, yet the call succeeds.
    struct Case {
        std::int64_t dbid;
        const char* text;
    } texts[] = {
        {kLoad + 9999, "CIRCULATION-LOOP:PROCESS-LOAD[1]"},
        {kLoad + 1, "CIRCULATION-LOOP:PROCESS-LOAD[2]"},
        {kType + 9999, "CIRCULATION-LOOP:TYPE"},
        {64 * C + 9999, "CIRCULATION-LOOP:NAME"},
        {64 * C + 999998 * K, "CIRCULATION-LOOP:PARENT"},
        {64 * C + 90 * K, "CIRCULATION-LOOP:"},
        {28 * C + 999991 * K, "PARAMETER:VALUE"},
        {28 * C + 999992 * K, "PARAMETER:TYPE"},
    };
    for (const Case& c : texts) {
        // The leading character shows that the text is appended and does not replace what was
        // there.
        std::string s = ">";
        EXPECT_EQ(VexlExt_AppendComKeyString(c.dbid, s), 1);
        EXPECT_EQ(s, std::string(">") + c.text);
    }
    std::string s;
    EXPECT_EQ(VexlExt_AppendComKeyString(95 * C, s), 0);
}

TEST_F(DataAccess, TypedRetrievals) {
    float f = 0;
    int reserved = -1, n = 0;
    // The result is the status of the value, 5 here, and 0 when nothing can be read.
    EXPECT_EQ(VexlExt_RetrieveFloat(kLoad, &f, &reserved, 4, -1), 5);
    EXPECT_EQ(f, 1234.5f);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(VexlExt_RetrieveFloat(kLoad + 1, &f, &reserved, 4, -1), 5);
    // A reserved value still has a status, so callers must look at the flag before using the
    // number.
    EXPECT_EQ(reserved, 1);
    EXPECT_EQ(VexlExt_RetrieveFloat(kType, &f, &reserved, 4, -1), 5);
    EXPECT_EQ(f, 4.0f);  // HW
    EXPECT_EQ(VexlExt_RetrieveFloat(kLoad, &f, &reserved, 3, -1), 0) << "a reference of another command";
    EXPECT_EQ(VexlExt_RetrieveFloat(kSubtype, &f, &reserved, 4, -1), 0) << "undefined";

    EXPECT_EQ(VexlExt_RetrieveLong(kLoad, &n, &reserved, 4, -1, 0), 5);
    // The fraction is cut off: 1234.5 gives 1234.
    EXPECT_EQ(n, 1234);
    EXPECT_EQ(VexlExt_RetrieveLong(kType, &n, &reserved, 4, -1, 0), 5);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(VexlExt_RetrieveLong(kType, &n, &reserved, 4, -1, 1), 5);
    EXPECT_EQ(n, 4) << "the fourth symbol of the key file is HW";
    EXPECT_EQ(VexlExt_RetrieveLong(kPump, &n, &reserved, 4, -1, 0), 5);
    EXPECT_EQ(n, 3) << "a component symbol's value is its reference";

    // Room for 32 characters and the terminator.
    char text[33];
    EXPECT_EQ(VexlExt_RetrieveLiteral(kLabel, text, &reserved, 1, -1), 5);
    EXPECT_STREQ(text, "ABCDEFGH");
    // With keyword 0 the element part selects the text: 9999 gives the component's name, 8 the
    // command's.
    EXPECT_EQ(VexlExt_RetrieveLiteral(64 * C + 9999, text, &reserved, 4, -1), 5);
    EXPECT_STREQ(text, "HW Loop");
    EXPECT_EQ(VexlExt_RetrieveLiteral(64 * C + 8, text, &reserved, 4, -1), 5);
    EXPECT_STREQ(text, "CIRCULATION-LOOP");
    EXPECT_EQ(VexlExt_RetrieveLiteral(kLoad, text, &reserved, 4, -1), 0);
    // A failed read empties the buffer, so the text of the call before does not remain.
    EXPECT_STREQ(text, "");

    // The second argument is the command that the assigned component must belong to. Command 0
    // matches nothing, and a keyword that holds a plain number gives 0 as well.
    EXPECT_EQ(VexlExt_RetrieveAssignedComponentRef(kPump, 63, 4, -1), 3);
    EXPECT_EQ(VexlExt_RetrieveAssignedComponentRef(kPump, 0, 4, -1), 0);
    EXPECT_EQ(VexlExt_RetrieveAssignedComponentRef(kLoad, 63, 4, -1), 0);
    EXPECT_EQ(VexlExt_IsVexlReservedValue(kLoad + 1, 4), 1);
    EXPECT_EQ(VexlExt_IsVexlReservedValue(kLoad, 4), 0);
    EXPECT_STREQ(VexlExt_GetComponentName(64, 4), "HW Loop");
    EXPECT_EQ(VexlExt_GetComponentName(64, 3), nullptr);
}

TEST_F(DataAccess, DisplayTexts) {
    // For a time, decimals selects the form: -2 the date, -1 time and date. For an ordinary number
    // a negative count means 0 decimals, and 1234.5 then rounds to the even 1,234.
    struct Case {
        const char* what;
        std::int64_t dbid;
        int reference, decimals, compilerNames;
        std::string text;
        int result;
    } cases[] = {
        {"units label of code 8 in the engine's variant", 64 * C + 999994 * K + 8, 4, 0, 0, "°F", 1},
        {"number parameter", 28 * C + 999991 * K, 1, 2, 0, "3.50", 1},
        {"text parameter", 28 * C + 999991 * K, 2, 2, 0, "Tall", 1},
        {"number, grouped", kLoad, 4, 1, 0, "1,234.5", 1},
        {"negative decimals as 0 (half to even)", kLoad, 4, -3, 0, "1,234", 1},
        {"reserved number", kLoad + 1, 4, 1, 0, "dflt", 0},
        {"time", kValue, 1, -2, 0, plat::FormatTime("%m/%d/%y", 1700000000), 1},
        {"time and date", kValue, 1, -1, 0, plat::FormatTime("%H:%M, %a, %b %d, %Y", 1700000000), 1},
        {"no time", kValue, 2, -2, 0, "undefined", 1},
        {"code word from the compiler", kType, 4, 0, 1, "HW", 1},
        {"code word not in the symbol table", kType, 4, 0, 0, "dflt", 0},
        {"text", kLabel, 1, 0, 0, "ABCDEFGH", 1},
        {"undefined", kSubtype, 4, 0, 1, "dflt", 0},
        {"bad command", 95 * C, 1, 0, 0, "dflt", 0},
    };
    for (const Case& c : cases) {
        // Starting from another text shows that the string is replaced on failure too, where it
        // becomes the caller's default.
        std::string s = "stale";
        int status = -1, reserved = -1;
        EXPECT_EQ(VexlExt_RetrieveStringAndStatus(c.dbid, s, &status, &reserved, -1, 1, c.decimals, 0, c.reference,
                                                  c.compilerNames, "dflt"),
                  c.result)
            << c.what;
        EXPECT_EQ(s, c.text) << c.what;
        // The remainder drops the command and the division drops the element: 64 * C + 999994 * K
        // + 8 gives 999994.
        if (c.result == 1 && c.dbid % C / K != 999994) {  // a units label has no status
            EXPECT_GT(status, 0) << c.what;
        }
    }
}

TEST_F(DataAccess, StatusDefaultsAndRanges) {
    // The status calls take the component's place within its command, 1, whereas the retrieval
    // calls take its reference, 4.
    EXPECT_EQ(VexlExt_GetDataStatus(kLoad, 1), 5);  // component 1 of the command
    EXPECT_EQ(VexlExt_GetDataStatus(kSubtype, 1), 0);
    EXPECT_EQ(VexlExt_DataUndefinedOrReserved(kSubtype, 1), 1);
    EXPECT_EQ(VexlExt_DataUndefinedOrReserved(kLoad + 1, 1), 1);
    EXPECT_EQ(VexlExt_DataUndefinedOrReserved(kLoad, 1), 0);

    // Empties the log so that the comparison below sees just the call made by RestoreDefault.
    CantrelStandIn_ClearCallLog();
    EXPECT_EQ(VexlExt_RestoreDefault(kLoad + 9999, 9, 4), 1);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()), "CantrelSetData(64,231,4,9,0)\n");
    // The element that held 1234.5 now reads as reserved.
    EXPECT_EQ(VexlExt_IsVexlReservedValue(kLoad, 4), 1);
    EXPECT_EQ(VexlExt_RestoreDefault(kLoad, 9, 3), 0);

    float limit = 0;
    // Results 1 and 2 mean below and above the range of the list keyword, 3 and 4 the same for the
    // number keyword, and limit receives the bound that was passed. The bounds belong to the
    // range: 5 is accepted where the maximum is 5.
    struct Case {
        int keyword;
        float value;
        int result;
        float limit;
    } ranges[] = {
        {223, -6, 1, -5},   {223, 6, 2, 5},     {223, 5, 0, 0},  // a list keyword
        {232, 0.5f, 3, 1},  {232, 101, 4, 100},                  // a number keyword
        {231, -1e9f, 0, 0},                                      // no range
    };
    for (const Case& c : ranges) {
        limit = 0;
        EXPECT_EQ(VexlExt_RangeCheck(c.keyword, c.value, &limit), c.result) << c.keyword << " " << c.value;
        EXPECT_EQ(limit, c.limit) << c.keyword << " " << c.value;
    }

    // The fifth argument switches from the size of the array, 3, to the number defined in
    // component 4, which is 2.
    EXPECT_EQ(VexlExt_ArrayOrListMaxOrNumDefined(64, 231, 0, 0, 0, 4, 0), 3);
    EXPECT_EQ(VexlExt_ArrayOrListMaxOrNumDefined(64, 231, 0, 0, 1, 4, 0), 2);
    // CMD-082's TYPE HX-3 selects its third keyword set.
    EXPECT_EQ(VexlExt_GetFirstKeyword(82, 1, 0), 296);
    // Keyword 292 is carried over to its counterpart in the selected set, two places after that
    // set's first keyword, 296.
    EXPECT_EQ(VexlExt_GetCommandTypeOffsetKeywordIndex(82, 292, 1, 0), 298);
}

// A text keyword wider than the library's read buffer is refused, not read.
TEST(DataAccessLimits, TextsWiderThanTheReadBufferAreRefused) {
    keyfile::Vocabulary v = keyfile::FixtureVocabulary();
    // Changed before the key file is written, which is why this test loads its own compiler data
    // and does not use the fixture.
    v.commands[0].sets[0][1].arraySize = 5000;  // CMD-001's LABEL
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "b.txt", "COMPONENT CMD-001 \"First\"\n  LABEL = \"ABC\"\n");
    LoadedCompiler compiler{dir / "b.txt", v};
    ASSERT_EQ(Tolvane_Init(""), 1);
    // Large enough for the full 5,000 characters and a terminator, so the refusal cannot be due to
    // the caller's buffer.
    char text[5001] = "stale";
    int reserved = 0;
    EXPECT_EQ(VexlExt_RetrieveLiteral(kLabel, text, &reserved, 1, -1), 0);
    EXPECT_STREQ(text, "");
    std::string s;
    // The string call refuses the keyword too and gives the default text. Null is passed for the
    // status and the reserved flag, which this caller does not need.
    EXPECT_EQ(VexlExt_RetrieveStringAndStatus(kLabel, s, nullptr, nullptr, -1, 0, 0, 0, 1, 0, "dflt"), 0);
    EXPECT_EQ(s, "dflt");
}

}  // namespace
