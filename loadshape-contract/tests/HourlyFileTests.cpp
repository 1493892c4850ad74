/*
 * Pins down the hourly file format from both sides: the file names, the text that HourlyTextWriter
 * puts out, and what HourlyTextReader and ParseValue make of it. The round trip joins them: each
 * case is written, read back and compared, and its header is then written and read a second time.
 * A reader moves forward through its text, so the header lines have to be taken before the values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "loadshape-contract/HourlyFile.h"
#include "platform/StringUtil.h"

namespace {

// The 25 header texts as the controller holds them.
struct Texts {
    // Zero-based storage for texts numbered from 1: Text(1) is text[0] and Text(25) is text[24].
    // Number 0 would wrap to a huge index.
    std::array<std::string, lsc::kHeaderTexts> text;
    std::string& Text(int n) { return text[static_cast<size_t>(n - 1)]; }
    const std::string& Text(int n) const { return text[static_cast<size_t>(n - 1)]; }
};

// Gives each text a letter of its own, 1 as "a" up to 25 as "y", so a text that lands at a wrong
// number shows.
Texts Letters() {
    Texts t;
    for (int n = 1; n <= lsc::kHeaderTexts; ++n) t.Text(n) = std::string(1, static_cast<char>('a' + n - 1));
    return t;
}

// The two number formats the programs write values in.
void AppendFixed6(std::string& out, double v) { out += plat::Format("%f", v); }
// Fifteen significant digits bring back a decimal of up to fifteen digits unchanged, so the
// general case can ask for a tolerance of 0.
void AppendGeneral(std::string& out, double v) { out += plat::Format("%.15G", v); }

struct Read {
    Texts texts;
    std::vector<double> values;
};

// A header line of one to four fields, as the processor writes its lines.
void WriteHeaderLine(lsc::HourlyTextWriter& writer, const std::vector<std::string>& line) {
    const auto f = [&](size_t i) { return i < line.size() ? std::string_view(line[i]) : std::string_view(); };
    // A braced list has its length fixed at compile time, hence one case per count. An empty line
    // takes the default and goes out as four empty fields.
    switch (line.size()) {
        case 1:
            writer.HeaderLine({f(0)});
            break;
        case 2:
            writer.HeaderLine({f(0), f(1)});
            break;
        case 3:
            writer.HeaderLine({f(0), f(1), f(2)});
            break;
        default:
            writer.HeaderLine({f(0), f(1), f(2), f(3)});
            break;
    }
}

// Takes the kHeaderLines header lines by their index from 0, then reads every line left as a
// number. Stopping the header loop early would turn header lines into values.
Read ReadBack(const std::string& text) {
    Read r;
    lsc::HourlyTextReader reader(text);
    for (int line = 0; line < lsc::kHeaderLines; ++line) reader.Header(line, r.texts);
    std::string_view line;
    while (reader.NextLine(line)) r.values.push_back(lsc::ParseValue(line));
    return r;
}

}  // namespace

TEST(HourlyFileNames, WholeBuildingAndEndUseShapes) {
    using lsc::ShapeKind;
    EXPECT_EQ(lsc::HourlyStem("SFM-w03-mRE"), "SFM-w03-mRE.hourly");
    EXPECT_EQ(lsc::HourlyStem("SFM-w03-mRE", ShapeKind::EndUse), "SFM-w03-mRE_EU.hourly");
    EXPECT_EQ(lsc::HourlyCsvName("I"), "I.hourly.csv");
    EXPECT_EQ(lsc::HourlyCsvName("I", ShapeKind::EndUse), "I_EU.hourly.csv");
    EXPECT_EQ(lsc::HourlyZipName("I"), "I.hourly.zip");
    EXPECT_EQ(lsc::HourlyZipName("I", ShapeKind::EndUse), "I_EU.hourly.zip");
    EXPECT_EQ(lsc::HourlyStem("I") + ".zip", lsc::HourlyZipName("I"));
}

TEST(HourlyFileWriter, TextsGoOnTenLinesOfTheirCountsThenOneValueALine) {
    std::string text;
    lsc::HourlyTextWriter writer(text);
    writer.Header(Letters());
    for (double v : {0.5, -0.25}) writer.Value(v, AppendFixed6);
    EXPECT_EQ(text,
              "a,b\r\nc,d\r\ne,f\r\ng,h,i\r\nj,k\r\nl,m,n,o\r\np,q,r,s\r\nt,u\r\nv,w\r\nx,y\r\n"
              "0.500000\r\n-0.250000\r\n");

    std::string runTogether;
    // With false no line ends are written, while commas still part the fields of one line; the
    // last 1 is the value.
    lsc::HourlyTextWriter flat(runTogether, false);
    flat.HeaderLine({"title"});
    flat.HeaderLine({lsc::keys::kImpactID, "I"});
    flat.Value(1, AppendGeneral);
    EXPECT_EQ(runTogether, "titleTresk Impact ID,I1");
}

// What one writer puts down the reader gives back, header line by header
// line and value by value.
TEST(HourlyFileRoundTrip, WhatIsWrittenReadsBack) {
    using HeaderLines = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        HeaderLines lines;  // written with HeaderLine, one entry a line; none: texts a..y through Header
        std::vector<std::pair<int, std::string>> texts;  // texts expected back (number, text)
        void (*format)(std::string&, double);
        std::vector<double> values;
        double tolerance;
    };
    // The ninth line is one field with a comma inside, yet it reads back as two texts, 22 and 23,
    // because the reader splits at commas.
    const HeaderLines processor = {{"2008 Tresk Hourly Impacts"},
                                   {"Tresk Impact ID", "SFM-w03-mRE"},
                                   {"Loadshape Type", "End-Use Normalized"},
                                   {"Normalized Demand Savings (W/annual-kWh-savings)", "0", "0"},
                                   {"Calculation Type", "Scaled"},
                                   {"Simvra Base File", "na", "Simvra Measure File", "na"},
                                   {"Day Definition File", "na", "Report Configuration File", "na"},
                                   {"Reference Impact ID", "SFM-w03-mRF"},
                                   {"Year Basis,1991"},
                                   {"Scale Basis", "   1.0000"}};
    HeaderLines surplus = processor;
    surplus[1] = {"Tresk Impact ID", "I", "extra"};  // a surplus field joins the line's last text
    surplus[5] = {"Simvra Base File", "b.csv"};      // missing fields read empty
    surplus[0] = {"title", "second"};
    // The values run from -0.004 to about 0.00785, so both signs occur; six decimals round by at
    // most 5e-7, the tolerance of that case.
    const std::vector<double> year = [] {
        std::vector<double> v;
        for (int h = 0; h < lsc::kHours; ++h) v.push_back((h % 97) * 1.23456789e-4 - 0.004);
        return v;
    }();
    const Case cases[] = {
        {"processor header, general numbers",
         processor,
         {{1, "2008 Tresk Hourly Impacts"},
          {2, ""},
          {4, "SFM-w03-mRE"},
          {7, "Normalized Demand Savings (W/annual-kWh-savings)"},
          {9, "0"},
          {11, "Scaled"},
          {15, "na"},
          {21, "SFM-w03-mRF"},
          {22, "Year Basis"},
          {23, "1991"},
          {25, "   1.0000"}},
         AppendGeneral,
         {0.000123456789012345, 5e-5, 1.5, -2, 0},
         0},
        {"controller texts, six decimals", {}, {}, AppendFixed6, year, 5e-7},
        {"surplus and missing fields",
         surplus,
         {{1, "title"}, {2, "second"}, {4, "I,extra"}, {13, "b.csv"}, {14, ""}, {15, ""}, {16, "Day Definition File"}},
         AppendFixed6,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        lsc::HourlyTextWriter writer(text);
        const Texts letters = Letters();
        if (c.lines.empty()) {
            writer.Header(letters);
        } else {
            for (const auto& line : c.lines) WriteHeaderLine(writer, line);
        }
        for (double v : c.values) writer.Value(v, c.format);

        const Read back = ReadBack(text);
        if (c.lines.empty()) {
            for (int n = 1; n <= lsc::kHeaderTexts; ++n) EXPECT_EQ(back.texts.Text(n), letters.Text(n)) << n;
        }
        for (const auto& [n, expected] : c.texts) EXPECT_EQ(back.texts.Text(n), expected) << n;
        ASSERT_EQ(back.values.size(), c.values.size());
        for (size_t h = 0; h < c.values.size(); ++h) ASSERT_NEAR(back.values[h], c.values[h], c.tolerance) << h;

        // Writing the texts read back gives the same header again, whatever
        // form it came in.
        std::string again;
        lsc::HourlyTextWriter(again).Header(back.texts);
        EXPECT_EQ(ReadBack(again).texts.text, back.texts.text);
    }
}

TEST(HourlyFileReader, EndsAtTheTextsEndOrItsFirstNul) {
    // Header lines missing at the end read empty; a NUL ends the text.
    Texts texts = Letters();
    // The first line ends in a bare line feed and the second in CR LF; both forms end a line.
    lsc::HourlyTextReader shortText(std::string_view("t1,t2\nid,I\r\n", 12));
    for (int line = 0; line < lsc::kHeaderLines; ++line) shortText.Header(line, texts);
    EXPECT_EQ(texts.Text(2), "t2");
    EXPECT_EQ(texts.Text(4), "I");
    // The texts started as letters, so an empty one proves that the reader clears the texts of a
    // missing line.
    EXPECT_EQ(texts.Text(5), "");
    EXPECT_EQ(texts.Text(25), "");

    // The explicit length carries the NUL into the string. The literal is in two pieces because
    // "\0" directly followed by "0" would be read as one octal escape.
    const std::string withNul(
        "x,y\r\n0.5\r\n\0"
        "0.25\r\n",
        16);
    lsc::HourlyTextReader reader(withNul);
    std::string_view line;
    std::vector<std::string_view> lines;
    while (reader.NextLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"x,y", "0.5"}));
}

TEST(HourlyFileReader, ValuesReadAsFarAsTheNumberGoes) {
    struct Case {
        const char* token;
        double value;
    };
    // Blanks and a plus sign in front are passed over, reading stops at the first character that
    // does not fit, and no number at all gives 0. 1e-400 is too small for a double and gives 0;
    // 1e400 is too large and gives HUGE_VAL.
    const Case cases[] = {
        {"0.25", 0.25}, {"  -2.5E-3\r", -2.5e-3}, {"+7", 7},     {"abc", 0},          {"", 0},
        {"1.5x", 1.5},  {"5E-5", 5e-5},           {"1e-400", 0}, {"1e400", HUGE_VAL},
    };
    for (const Case& c : cases) EXPECT_EQ(lsc::ParseValue(c.token), c.value) << c.token;
}
