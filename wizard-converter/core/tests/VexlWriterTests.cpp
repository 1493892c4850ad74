/*
 * Drives the keyword, list, parameter and name functions and the VexlCommand scope against a real
 * output file, then compares the bytes with golden files or with text spelled out in the test. A
 * writing test hands a lambda to Write, which passes it the CVexlOutputFile and answers what was
 * written. Complaints gather in the fixture's messages string, which several tests compare too.
 * Names given out earlier in a lambda change what later headers and references write, so the order
 * of calls there is part of the test. The ConversionMessages tests call ReportConversionMessage
 * directly, without a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/StringUtil.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/tests/InputFileUnderTest.h"

namespace {

using testing_support::Messages;
using testing_support::ReadFile;

// TEST_SOURCE_DIR must be a string literal set by the build: it is joined to the folder name at
// compile time.
const std::string kGolden = TEST_SOURCE_DIR "/writer/";
// Continuation lines and entries in the message text start with these 23 blanks, so the expected
// messages below are put together with it.
const std::string kIndent(23, ' ');

// Writes through the writer core into a real file and answers its bytes.
class Writer : public ::testing::Test, protected InputFileUnderTest {
protected:
    Writer() { fileName = "out.inp"; }
};

TEST_F(Writer, CommandsBannersAndKeywordColumns) {
    std::string bytes = Write([](CVexlOutputFile& f) {
        WriteComponentBanner(f, "SPACE", "ShellWiz", "Tower A");
        WriteComponentHeader(f, "SPACE", "Core Spc (G.C1)");
        WriteNumericKeyword(f, "AREA", 1250.5f, nullptr);
        // A keyword is padded to 16 characters between three leading blanks and " = ". This one
        // fills the column exactly; the next has 17 characters and so runs one past it.
        WriteNumericKeyword(f, "SIXTEEN-CHARS-KW", 3.0f, nullptr);
        WriteNumericKeyword(f, "SEVENTEEN-CHARS-K", 0.25f, nullptr);
        WriteSymbolKeyword(f, "SHAPE", "POLYGON", nullptr);
        // The number before the exclusion list picks the delimiters: 2 puts the text in double
        // quotes, 1 (DAY-SCHEDULE below) in asterisks.
        WriteStringKeyword(f, "POLYGON", "Floor Polygon", 2, nullptr);
        // Ends in column 76, and one that would end in 79 starts a new line.
        WriteStringKeyword(f, "NOTE", std::string(50, 'N').c_str(), 2, nullptr);
        WriteStringKeyword(f, "NOTE", std::string(55, 'L').c_str(), 2, nullptr);
        WriteStringKeyword(f, "DAY-SCHEDULE", "Occ Day", 1, nullptr);
        WriteCommandTerminator(f);
    });
    EXPECT_EQ(bytes, ReadFile(kGolden + "commands.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(Writer, ListsWrapMarkDefaultsAndRound) {
    std::string bytes = Write([](CVexlOutputFile& f) {
        std::vector<float> same(24, 0.5f);
        // The arguments after the count are the repeat mode, the number of decimals to round to
        // (-1 leaves values unrounded) and the value treated as the default.
        WriteNumericListKeyword(f, "VALUES", same.data(), 24, 1, -1, kNoListDefault, nullptr);
        const float withDefault[] = {-999.0f, 1.0f, -999.0f, 2.5f};
        WriteNumericListKeyword(f, "VALUES", withDefault, 4, 0, -1, -999.0f, nullptr);
        const float noDefault[] = {-999999.0f, 1.0f, -999999.0f};
        WriteNumericListKeyword(f, "VALUES", noDefault, 3, 0, -1, kNoListDefault, nullptr);
        // With two decimals these become 0.46, -0.46, 0 and -0.01: the sign must not change the
        // rounding, and a value that rounds away leaves "0" and not "-0".
        const float fractions[] = {0.456f, -0.456f, -0.004f, -0.006f};
        WriteNumericListKeyword(f, "FRACTIONS", fractions, 4, 0, 2, kNoListDefault, nullptr);
        // 3e7 x 100 is past the range of a 32-bit int.
        const float big[] = {3.0e7f};
        WriteNumericListKeyword(f, "BIG", big, 1, 0, 2, kNoListDefault, nullptr);
        // The pointer is valid but the count is 0, so the golden file also pins down what an empty
        // list leaves in the output.
        WriteNumericListKeyword(f, "VALUES", same.data(), 0, 1, -1, kNoListDefault, nullptr);
        const int numbers[] = {1, -2, 30};
        WriteIntListKeyword(f, "NUMBERS", numbers, 3, nullptr);
        // The last "Wkdy" equals the first entry but not its neighbour "Hol", so comparing with
        // the first entry and comparing with the previous one give different results here.
        const char* days[] = {"Wkdy", "Wkdy", "Wkdy", "Wkdy", "Wkdy", "Sat", "Sat", "Sat", "Hol", "Wkdy"};
        WriteStringListKeyword(f, "DAY-SCHEDULES", days, 10, 2, nullptr);
        WriteCStringListKeyword(f, "SCHEDULES", {"Occ", "Occ", "Lts"}, 3, 0, nullptr, "Occ");
        // Two of these names with their quotes already take 64 characters after the 22 of the
        // keyword column, so the list cannot stay on one line.
        WriteCStringListKeyword(f, "NAMES", {std::string(30, 'A'), std::string(30, 'B'), std::string(30, 'C')}, 3, 1,
                                nullptr, nullptr);
        // The count of 2 is smaller than the three entries passed, so this call shows which of the
        // two governs the output.
        WriteSymbolListKeyword(f, "SYMBOLS", {"A", "B", "C"}, 2, nullptr);
    });
    EXPECT_EQ(bytes, ReadFile(kGolden + "lists.vexl"));
}

TEST_F(Writer, ParametersSplitAtSixtyFourCharacters) {
    std::string bytes = Write([](CVexlOutputFile& f) {
        // The name's 10 characters and 53 of value make 63 together; the next call makes 64, the
        // length at which the line is split. The pair holds the limit from both sides.
        WriteStringParameter(f, "SCHED-NAME", std::string(53, 'v').c_str());
        WriteStringParameter(f, "SCHED-NAME", std::string(54, 'w').c_str());
        // An empty name, an empty value and null for both must get through without a crash; the
        // golden file holds what each leaves behind.
        WriteStringParameter(f, "", "value");
        WriteStringParameter(f, "EMPTY", "");
        WriteStringParameter(f, nullptr, nullptr);
        WriteNumericParameter(f, "AREA-FACTOR", 1.5f);
        WriteNumericParameter(f, "", 2.0f);
    });
    EXPECT_EQ(bytes, ReadFile(kGolden + "parameters.vexl"));
}

TEST_F(Writer, RepeatModesOfStringLists) {
    struct Case {
        // Mode 0 marks no repeats, 1 writes &D for an entry equal to the one before it, and 2 for
        // an entry equal to the first. Under mode 2, A B A B therefore gives A, B, &D, B: the last
        // B equals the second entry, which does not count. The comparison is case-sensitive.
        int mode;
        std::vector<std::string> values;
        // An entry equal to this text is written as &D too, even in first place, where there is
        // nothing to repeat. Null means no default.
        const char* defaultText;
        std::string expected;
    };
    const Case cases[] = {
        {1, {"A", "A", "B", "A"}, nullptr, "( \"A\", &D, \"B\", \"A\" )"},
        {2, {"A", "B", "A", "B"}, nullptr, "( \"A\", \"B\", &D, \"B\" )"},
        {0, {"A", "A"}, nullptr, "( \"A\", \"A\" )"},
        {1, {"a", "A"}, nullptr, "( \"a\", \"A\" )"},
        {2, {"D", "A", "A"}, "D", "( &D, \"A\", \"A\" )"},
        {1, {"A", "A", "D"}, "D", "( \"A\", &D, &D )"},
    };
    for (const Case& c : cases) {
        std::string bytes = Write([&](CVexlOutputFile& f) {
            WriteCStringListKeyword(f, "K", c.values, static_cast<int>(c.values.size()), c.mode, nullptr,
                                    c.defaultText);
        });
        EXPECT_EQ(bytes, "   K                = " + c.expected + "\r\n") << "mode " << c.mode;
    }
}

TEST_F(Writer, ExcludedKeywordsWriteNothing) {
    const ExcludedKeywords list = {"VALUES", "AREA"};
    const ExcludedKeywords empty;
    struct Case {
        const ExcludedKeywords* list;
        const char* keyword;
        bool excluded;
    };
    // A subscript after the keyword is ignored, so "VALUES[2]" falls under "VALUES", but a leading
    // bracket is not. Otherwise the whole name must match in exact case, and a null or empty list
    // excludes nothing.
    const Case cases[] = {
        {&list, "VALUES", true},   {&list, "VALUES[2]", true}, {&list, "[VALUES]", false},
        {&list, "values", false},  {&list, "VALUE", false},    {&empty, "VALUES", false},
        {nullptr, "VALUES", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsKeywordExcluded(c.list, c.keyword), c.excluded) << c.keyword;

    const float values[] = {1.0f};
    const int ints[] = {1};
    const char* texts[] = {"x"};
    std::string bytes = Write([&](CVexlOutputFile& f) {
        // A writer answers non-zero for an excluded keyword and must leave no bytes. SHAPE at the
        // end is not in the list, answers 0 and is the one line expected in the file.
        EXPECT_NE(WriteNumericKeyword(f, "AREA", 1.0f, &list), 0);
        EXPECT_NE(WriteNumericListKeyword(f, "VALUES[3]", values, 1, 0, -1, kNoListDefault, &list), 0);
        EXPECT_NE(WriteIntListKeyword(f, "VALUES", ints, 1, &list), 0);
        EXPECT_NE(WriteStringListKeyword(f, "VALUES", texts, 1, 0, &list), 0);
        EXPECT_NE(WriteCStringListKeyword(f, "VALUES", {"x"}, 1, 0, &list, nullptr), 0);
        EXPECT_NE(WriteSymbolListKeyword(f, "VALUES", {"x"}, 1, &list), 0);
        EXPECT_NE(WriteStringKeyword(f, "AREA", "x", 2, &list), 0);
        EXPECT_NE(WriteSymbolKeyword(f, "AREA", "x", &list), 0);
        EXPECT_EQ(WriteSymbolKeyword(f, "SHAPE", "BOX", &list), 0);
    });
    EXPECT_EQ(bytes, "   SHAPE            = BOX\r\n");
}

// A command scope writes its header and its terminator once, leaves out the
// keywords it excludes from then on, and leaves a command an exception cut
// short unterminated.
TEST_F(Writer, CommandScopesCloseTheirCommandOnce) {
    const ExcludedKeywords library = {"TYPE", "VALUES"};
    const float values[] = {1.0f, 2.0f};
    std::string bytes = Write([&](CVexlOutputFile& f) {
        {
            // The braces matter: the terminator is written when the command goes out of scope, so
            // the block has to close before the next header is written.
            VexlCommand system(f, "SYSTEM", "Sys 1", &library);
            EXPECT_FALSE(system.Symbol("TYPE", "PSZ"));
            EXPECT_FALSE(system.NumberList("VALUES[2]", values, 2, 0, -1));
            EXPECT_TRUE(system.Number("SIZING-RATIO", 1.5f));
            // A missing value, here nullopt and below a null symbol, leaves the keyword out and
            // answers false, so callers need not test for it first.
            EXPECT_FALSE(system.Number("MIN-SUPPLY-T", std::nullopt));
            EXPECT_FALSE(system.Symbol("HEAT-SOURCE", nullptr));
            // Lifts the exclusion for the calls that follow, which is why TYPE, refused above, now
            // appears after SIZING-RATIO in the expected text.
            system.Exclude(nullptr);
            EXPECT_TRUE(system.Symbol("TYPE", "PSZ"));
            // A symbol goes into the file without quotes, so a value with a blank would read as
            // two words. The checked form leaves the keyword out and reports it.
            EXPECT_FALSE(system.CheckedSymbol("FAN-PLACEMENT", "DRAW THROUGH"));
            // No command in this test defines "Chilled Loop", so the reference is left out and
            // reported. ScheduleReference below does the same for its name, whereas Schedule
            // writes "Vent Sch" although nothing here defines it.
            EXPECT_FALSE(system.Reference("CHW-LOOP", "Chilled Loop"));
            EXPECT_FALSE(system.Schedule("FAN-SCHEDULE", ""));
            EXPECT_TRUE(system.Schedule("NATURAL-VENT-SCH", "Vent Sch"));
            EXPECT_FALSE(system.ScheduleReference("MIN-AIR-SCH", "Night Sch"));
        }
        {
            // With a null name the header is the bare command word, without a quoted name and
            // equals sign.
            VexlCommand title(f, "TITLE", nullptr);
            title.Text("LINE-1", "Bldg", 1);
            // Ended twice by hand and once more by the scope, the command must still have a single
            // ".." in the file.
            title.End();
            title.End();
        }
        // Unwinding destroys the command as a normal scope end would, so the destructor has to
        // tell the two apart. The exception is caught inside the lambda so that the writing can go
        // on behind the unfinished command.
        try {
            VexlCommand cut(f, "SPACE", "Cut Short");
            cut.Number("AREA", 10.0f);
            throw 1;
        } catch (int) {
        }
        WriteComponentHeader(f, "ZONE", "Zn 1");
        // Takes over a command whose header is already in the file: it adds no second header but
        // still owes the terminator, written when the lambda returns.
        VexlCommand zone(f, VexlCommand::HeaderWritten{});
        zone.Quoted("SPACE", "Spc 1");
    });
    EXPECT_EQ(bytes,
              "\"Sys 1\" = SYSTEM\r\n"
              "   SIZING-RATIO     = 1.5\r\n"
              "   TYPE             = PSZ\r\n"
              "   NATURAL-VENT-SCH = \"Vent Sch\"\r\n"
              "   ..\r\n\r\n"
              "TITLE\r\n"
              "   LINE-1           = *Bldg*\r\n"
              "   ..\r\n\r\n"
              "\"Cut Short\" = SPACE\r\n"
              "   AREA             = 10\r\n"
              "\"Zn 1\" = ZONE\r\n"
              "   SPACE            = \"Spc 1\"\r\n"
              "   ..\r\n\r\n");
    // The messages are searched for single sentences, so this test does not fix their order or
    // what else is reported.
    EXPECT_NE(messages.find("Keyword FAN-PLACEMENT left out: its value is not a single word."), std::string::npos);
    EXPECT_NE(messages.find("CHW-LOOP names 'Chilled Loop', which the input file does not define"),
              std::string::npos);
    EXPECT_NE(messages.find("MIN-AIR-SCH names 'Night Sch'"), std::string::npos);
}

// Database texts with control characters and values the input language
// cannot hold: the command stays one command, the file holds no "nan".
TEST_F(Writer, ControlCharactersAndNonFiniteValuesAreReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::string bytes = Write([&](CVexlOutputFile& f) {
        // Written as it stands, the line feed would put RUN-PERIOD at the start of a line of its
        // own, where it could be read as a new command.
        WriteComponentHeader(f, "SPACE", "Lobby\nRUN-PERIOD");
        WriteStringKeyword(f, "NOTE", "Tab\there", 2, nullptr);
        // The first name holds two control characters, yet one warning is expected for the
        // keyword.
        WriteCStringListKeyword(f, "NAMES", {"Hall\r\n", "Core"}, 2, 0, nullptr, nullptr);
        WriteSymbolListKeyword(f, "METERS", {"EM1", "EM\x7f"}, 2, nullptr);
        // A value that is not finite is an error and not a warning. The valid AREA after it shows
        // that writing goes on within the same command.
        WriteNumericKeyword(f, "VOLUME", nan, nullptr);
        const float list[] = {1.0f, inf};
        WriteNumericListKeyword(f, "VALUES", list, 2, 1, -1, kNoListDefault, nullptr);
        WriteNumericKeyword(f, "AREA", 12.0f, nullptr);
        WriteNumericParameter(f, "FACTOR", nan);
        WriteCommandTerminator(f);
    });
    EXPECT_EQ(bytes, ReadFile(kGolden + "mended.vexl"));
    // The full text is compared, so the order of the messages, the count of them and the single
    // heading at the top are part of the contract.
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:\r\n" + kIndent +
                            "Warning:  Simvra SPACE component name 'Lobby RUN-PERIOD' holds a control character, "
                            "written as a blank.\r\n" +
                            kIndent + "Warning:  Value of keyword NOTE holds a control character, written as a blank.\r\n" +
                            kIndent + "Warning:  Value of keyword NAMES holds a control character, written as a blank.\r\n" +
                            kIndent + "Warning:  Value of keyword METERS holds a control character, written as a blank.\r\n" +
                            kIndent + "ERROR:  Invalid numeric value for keyword VOLUME.\r\n" + kIndent +
                            "ERROR:  Invalid numeric value for keyword VALUES.\r\n" + kIndent +
                            "ERROR:  Invalid numeric value for keyword FACTOR.");
    // Checked apart from the golden comparison, so that a golden file renewed with such a text in
    // it would still fail.
    EXPECT_FALSE(bytes.find("nan") != std::string::npos || bytes.find("inf") != std::string::npos);
}

// The one naming rule: a name of at most 32 characters not yet given out
// stays as it is; a longer one is cut, one given out already numbered; each
// renaming said once. A command and what refers to it carry the same name.
TEST_F(Writer, NamesAreCutAndNumberedWhenNamedAndReportedOnce) {
    const std::string y32(32, 'y'), x33(33, 'x'), x32(32, 'x');
    // The entries build on each other: all are named in one file in this order, and a number is
    // only added because an earlier entry holds the name. Reordering or removing one changes the
    // later results. "~2" takes two of the 32 characters, so a full-length name is cut to 30
    // before it; blanks left at the cut go too, which turns "Floor Polygon" and 17 blanks into
    // "Floor Polygon~2".
    const struct {
        const char* what;
        std::string wanted, written;
    } cases[] = {
        {"32 characters", y32, y32},
        {"33 characters: cut", x33, x32},
        {"taken: numbered", y32, std::string(30, 'y') + "~2"},
        {"taken again: the next number", y32, std::string(30, 'y') + "~3"},
        {"cut and taken: numbered", x33 + "z", std::string(30, 'x') + "~2"},
        {"32 characters with blanks", "Floor Polygon" + std::string(17, ' ') + "ab",
         "Floor Polygon" + std::string(17, ' ') + "ab"},
        {"taken: the blanks before the number go", "Floor Polygon" + std::string(17, ' ') + "ab", "Floor Polygon~2"},
        {"short and free", "Lobby", "Lobby"},
        {"short and taken", "Lobby", "Lobby~2"},
    };
    std::vector<std::string> written;
    std::string bytes = Write([&](CVexlOutputFile& f) {
        for (const auto& c : cases) written.push_back(NameComponent(f, "SPACE", c.wanted));
        // These names were already given out, so their headers must write them unchanged and
        // without a new message. That uses up "Lobby": the further header below with the same name
        // counts as another component, and as "~2" is taken it becomes "Lobby~3".
        for (const std::string& name : written) WriteComponentHeader(f, "SPACE", name.c_str());
        // A name not given out before is named by the header, under the rule.
        WriteComponentHeader(f, "SPACE", "Lobby");
        WriteComponentHeader(f, "RUN-PERIOD-PD", nullptr);
        // A long name is looked up: the header of a component named under
        // it, and a reference by it, carry the name written.
        const std::string canopy = "North Parking Canopy Over Bays 1 to 12";
        // The name has 38 characters and is cut to the first 32, ending in "Bays 1". Header and
        // reference below pass the long form again and must find the cut one, with no second
        // warning.
        NameComponent(f, "BUILDING-SHADE", canopy);
        WriteComponentHeader(f, "BUILDING-SHADE", canopy.c_str());
        WriteStringKeyword(f, "SHADE", canopy.c_str(), 2, nullptr);
        // The lookup goes by the name as wanted: the 33 x's lead to the 32 x's written for them,
        // not to the "~2" name given for the longer text.
        WriteStringKeyword(f, "SPACES", x33.c_str(), 2, nullptr);
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(written[i], cases[i].written) << cases[i].what;
    std::string expected;
    for (const std::string& name : written) expected += "\"" + name + "\" = SPACE\r\n";
    EXPECT_EQ(bytes, expected + "\"Lobby~3\" = SPACE\r\nRUN-PERIOD-PD\r\n"
                                "\"North Parking Canopy Over Bays 1\" = BUILDING-SHADE\r\n"
                                "   SHADE            = \"North Parking Canopy Over Bays 1\"\r\n"
                                "   SPACES           = \"" + x32 + "\"\r\n");
    const std::string w = "Warning:  Simvra SPACE component name '";
    // Six of these are SPACE renamings in the order in which the names were asked for; the
    // canopy's comes last. The names that stayed as they were have no entry.
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:\r\n" + kIndent + w + x33 +
                            "' exceeds the maximum of 32 characters; written as '" + x32 + "'.\r\n" + kIndent + w +
                            y32 + "' is given to another component; written as '" + written[2] + "'.\r\n" + kIndent +
                            w + y32 + "' is given to another component; written as '" + written[3] + "'.\r\n" +
                            kIndent + w + x33 + "z' exceeds the maximum of 32 characters; written as '" + written[4] +
                            "'.\r\n" + kIndent + w + cases[5].wanted +
                            "' is given to another component; written as 'Floor Polygon~2'.\r\n" + kIndent + w +
                            "Lobby' is given to another component; written as 'Lobby~2'.\r\n" + kIndent + w +
                            "Lobby' is given to another component; written as 'Lobby~3'.\r\n" + kIndent +
                            "Warning:  Simvra BUILDING-SHADE component name 'North Parking Canopy Over Bays 1 to 12' "
                            "exceeds the maximum of 32 characters; written as 'North Parking Canopy Over Bays 1'.");
}

// The one cleaning rule of quoted and *...* texts: a quote in a quoted text
// becomes ', an asterisk in a *...* text +, a control character a blank;
// the other delimiter stays. A name is cleaned the same in its header and
// in every reference, and each text is reported once.
TEST_F(Writer, QuotesAndAsterisksCannotEndATextEarly) {
    const struct {
        const char* text;
        // Decides which character is dangerous: under 2 a double quote would end the text, under 1
        // an asterisk would. The last case holds bytes above 127, which must pass unchanged
        // although they are negative where char is signed.
        int quoting;
        const char* line;
    } cases[] = {
        {"Fin 18\" deep", 2, "   NOTE             = \"Fin 18' deep\""},
        {"Tree \" = SPACE", 2, "   NOTE             = \"Tree ' = SPACE\""},
        {"A*B \"C\"", 1, "   NOTE             = *A+B \"C\"*"},
        {"A*B", 2, "   NOTE             = \"A*B\""},
        {"Tab\there\"", 2, "   NOTE             = \"Tab here'\""},
        {"Caf\xe9 \xff", 2, "   NOTE             = \"Caf\xe9 \xff\""},
    };
    for (const auto& c : cases) {
        // The message text grows across calls to Write, so it is emptied for each case.
        messages.clear();
        std::string bytes = Write([&](CVexlOutputFile& f) { WriteStringKeyword(f, "NOTE", c.text, c.quoting, nullptr); });
        EXPECT_EQ(bytes, std::string(c.line) + "\r\n") << c.text;
    }
    messages.clear();
    std::string bytes = Write([&](CVexlOutputFile& f) {
        // The answer is already cleaned, so the header gets "A'B Lobby", while the references
        // below pass the raw name with the double quote. Both have to end up the same in the file,
        // or the reference would point at nothing.
        const std::string name = NameComponent(f, "SPACE", "A\"B Lobby");
        WriteComponentHeader(f, "SPACE", name.c_str());
        WriteStringKeyword(f, "NEXT-TO", "A\"B Lobby", 2, nullptr);
        WriteCStringListKeyword(f, "SPACES", {"A\"B Lobby", "Hall"}, 2, 0, nullptr, nullptr);
        WriteStringParameter(f, "Zone \"1\"", "A\"B Lobby");
    });
    EXPECT_EQ(bytes, "\"A'B Lobby\" = SPACE\r\n   NEXT-TO          = \"A'B Lobby\"\r\n"
                     "   SPACES           = ( \"A'B Lobby\", \"Hall\" )\r\nPARAMETER\r\n"
                     "   \"Zone '1'\" = \"A'B Lobby\"  ..\r\n");
    // One entry for the space name, although the raw form is passed three more times, and one for
    // the parameter's name, whose value was reported already.
    EXPECT_EQ(messages, "Messages from conversion of Wizard Inputs to Vexl:\r\n" + kIndent +
                            "Warning:  Simvra SPACE component name 'A'B Lobby' holds a double quote, written as a "
                            "single quote (').\r\n" +
                            kIndent + "Warning:  PARAMETER 'Zone '1'' holds a double quote, written as a single quote (').");
    EXPECT_EQ(CleanDelimitedText("*A\"*", '*'), "+A\"+");
}

TEST(ConversionMessages, AppendIndentsEveryLine) {
    std::string text;
    ReportConversionMessage(1, text, "ERROR:  first");
    // A line feed inside a message becomes "\r\n" and the indent. The heading is added only when
    // the text is still empty, and no line break follows the last entry.
    ReportConversionMessage(1, text, "Warning:  two\nlines");
    EXPECT_EQ(text, "Messages from conversion of Wizard Inputs to Vexl:\r\n" + kIndent + "ERROR:  first\r\n" + kIndent +
                        "Warning:  two\r\n" + kIndent + "lines");
}

TEST(ConversionMessages, AppendZeroShowsABoxAndKeepsTheText) {
    // The recorder of shown boxes is shared, so boxes from earlier tests must go before the count
    // of one below can hold.
    Messages().Clear();
    std::string text = "earlier";
    ReportConversionMessage(0, text, "ERROR:  shown");
    EXPECT_EQ(text, "earlier");
    auto shown = Messages().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ERROR:  shown");
    // The mask keeps the bits that choose the buttons and drops the icon's, so the test does not
    // depend on which icon is shown.
    EXPECT_EQ(shown[0].type & MB_TYPEMASK, MB_OK);
}

}  // namespace

namespace {

// A rounded list value is rounded alike on both sides of zero: a negative
// one is not pulled toward zero.
TEST_F(Writer, ListValuesRoundAlikeOnBothSidesOfZero) {
    // Adding 0.5 and cutting toward zero is right only for positive values: -1 at four decimals
    // would go from -10000 to -9999.5, be cut to -9999 and come out as -0.9999. Halves go away
    // from zero, so -2.5 gives -3 just as 2.5 gives 3.
    struct Case {
        float value;
        int rounding;
        const char* written;
    };
    const Case cases[] = {
        {-1.0f, 4, "-1"},        {1.0f, 4, "1"},          {-0.9999f, 4, "-0.9999"}, {-2.0f, 0, "-2"},
        {-2.5f, 0, "-3"},        {2.5f, 0, "3"},          {-0.456f, 2, "-0.46"},    {0.456f, 2, "0.46"},
        {-0.006f, 2, "-0.01"},   {-0.004f, 2, "0"},       {-12.345678f, 3, "-12.346"}, {-100.0f, 5, "-100"},
        {-0.00004f, 4, "0"},     {-7.25f, -1, "-7.25"},   {-3.0e7f, 2, "-3e+07"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Write(
            [&](CVexlOutputFile& f) { WriteNumericListKeyword(f, "K", &c.value, 1, 0, c.rounding, kNoListDefault, nullptr); });
        EXPECT_EQ(bytes, std::string("   K                = ( ") + c.written + " )\r\n") << c.value << " " << c.rounding;
    }
}

// Numbers go into the file as "%g" writes them, whatever their size.
TEST_F(Writer, NumbersAreWrittenAsPrintfG) {
    // Covers the places where "%g" changes form: exponents below 0.0001 and from a million up,
    // values that round up into a further digit such as 999999.5, negative zero and the smallest
    // float.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 1e-5f, 1.5e-5f, 123456.0f, 1234567.0f, 999999.5f,
                                 3.0e38f, -2.5e-38f, 1e-45f, 0.0001f, 100000.0f, 65536.25f,
                                 // ties and carries at the sixth digit
                                 100000.5f, 99999.95f, 9.999995f, 12.34565f, 0.000123455f, -0.00099999f, 0.5f};
    // Adds 1999 ordinary values from about -299.63 to 439.63, whose binary fractions seldom end
    // within six digits.
    for (int i = 1; i < 2000; ++i) values.push_back(static_cast<float>(i) * 0.37f - 300.0f);
    for (float value : values) {
        std::string bytes = Write([&](CVexlOutputFile& f) { WriteNumericKeyword(f, "K", value, nullptr); });
        // Widening a float to double is exact, so the expected text is made from the very value
        // the writer was given.
        EXPECT_EQ(bytes, "   K                = " + plat::Format("%g", static_cast<double>(value)) + "\r\n");
    }
}

}  // namespace
