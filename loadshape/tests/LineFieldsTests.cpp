/*
 * Pins down the readers that take a line apart field by field, and the helpers that turn such
 * texts into numbers. The readers share one convention: the caller holds a position counted from
 * 1, passes it by reference, and gets it back moved on for the next call. Successive calls
 * therefore walk through a line and have to be made in order.
 */
#include <gtest/gtest.h>

#include "loadshape/core/LineFields.h"

using namespace curvato;

namespace {

struct FieldCase {
    const char* reader;  // "blank", "comma", "quoted"
    const char* line;
    int start;
    const char* field;
    int end;
};

// Any reader name other than blank or comma runs the quoted reader. The position is both input and
// result.
std::string Read(const FieldCase& c, int& position) {
    const std::string reader = c.reader;
    if (reader == "blank") return NextBlankField(c.line, position);
    if (reader == "comma") return NextCommaField(c.line, position);
    return NextQuotedField(c.line, position);
}

}  // namespace

TEST(LineFields, ReadersTakeTheNextFieldAndMoveThePosition) {
    // After a field the position rests on the separator that ended it, and the next call steps
    // over that. In "a,b,c" reading from 1 stops on the comma at 2, reading from 2 stops at 4, and
    // the last field leaves 6, one past the end.
    const FieldCase cases[] = {
        {"comma", "a,b,c", 1, "a", 2},
        {"comma", "a,b,c", 2, "b", 4},
        {"comma", "a,b,c", 4, "c", 6},
        {"comma", "a,b,c", 6, "", 6},
        {"comma", "a,b,c", 0, "a", 2},  // position 0 counts as 1
        {"comma", "x", 1, "", 1},       // a one-character line has no field
        {"comma", "ab,", 3, "", 3},     // on the last character: nothing
        {"comma", "a,,b", 2, "", 3},    // an empty field between commas
        {"comma", "a,,b", 3, "b", 5},
        {"comma", " a b ,c", 1, " a b ", 6},  // blanks belong to the field
        {"blank", "Label:DayDef1 Cooling", 1, "Label:DayDef1", 14},
        {"blank", "Label:DayDef1 Cooling", 14, "Cooling", 22},
        {"quoted", "\"Base case, x\",next", 1, "Base case, x", 15},
        {"quoted", "first, \t\"q\" tail,x", 6, "q", 17},
        {"quoted", "  abc,def", 1, "abc", 6},
        {"quoted", "ab,c", 4, "c", 5},  // the last character is a field of its own
        {"quoted", "ab, ", 4, "", 4},
        {"quoted", "\"open", 1, "open", 6},  // an unclosed quote runs to the end
    };
    for (const auto& c : cases) {
        int position = c.start;
        EXPECT_EQ(Read(c, position), c.field) << c.reader << " \"" << c.line << "\" at " << c.start;
        EXPECT_EQ(position, c.end) << c.reader << " \"" << c.line << "\" at " << c.start;
    }
}

TEST(LineFields, CommaRealReportsMissingAndUnreadableNumbers) {
    const std::string line = "1.5, -2e3 ,x,,7";
    int position = 1;
    // Starts at a value no check expects, so the first call has to set it.
    std::uint8_t status = 9;
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), 1.5);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), -2000.0);
    EXPECT_EQ(status, 0);
    // An unreadable or empty field gives -999 with status 2, and the position still moves on, so
    // the 7 is reached.
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), -999.0);
    EXPECT_EQ(status, 2);
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), -999.0);  // empty field
    EXPECT_EQ(status, 2);
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), 7.0);
    EXPECT_EQ(status, 0);
    // With the line used up the result is 0 with status 1, which only the status tells from a real
    // zero.
    EXPECT_DOUBLE_EQ(NextCommaReal(line, position, status), 0.0);
    EXPECT_EQ(status, 1);
}

TEST(LineFields, DashFieldAndIntegerTexts) {
    // The field runs from behind the marker to the next dash or the end of the text, and leading
    // zeros stay.
    EXPECT_EQ(GetDashField("Res-w03-c01-mILtg.csv", "-w"), "03");
    EXPECT_EQ(GetDashField("Res-w5", "-w"), "5");
    EXPECT_EQ(GetDashField("Res-c01.csv", "-w"), "");
    int value = 0;
    EXPECT_TRUE(ParseIntegerText(" 05 ", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(ParseIntegerText("-12", value));
    EXPECT_EQ(value, -12);
    // The last text is all digits but too large for a 32-bit int.
    for (const char* bad : {"", "1.5", "12abc", "99999999999"}) EXPECT_FALSE(ParseIntegerText(bad, value)) << bad;
}
