/*
 * Checks load-shape text in both directions, as FormatLoadShapeBlobText writes it and
 * CGlobal::ParseBlob reads it, and then the zip files that carry it. LetterData supplies a header
 * in which every text is a different letter, so a misplaced text shows at once; ProcessorText
 * supplies the other header form, with a single title field. The zip tests make a temporary folder
 * the current one, because the writers use names without a folder.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "controller/results/Global.h"
#include "controller/results/LoadShape.h"
#include "platform/zip/Zip.h"
#include "controller/results/tests/ResultsTestSupport.h"
#include "platform/Process.h"
#include "platform/StringUtil.h"

using results_test::ScopedCurrentDir;
using results_test::TestLog;
using testing_support::TempDir;

namespace {

// Text 1 is a and text 25 is y. The values may be any number, since formatting does not require a
// full year.
LoadShapeInputData LetterData(std::vector<double> values) {
    LoadShapeInputData data;
    for (int n = 1; n <= 25; ++n) data.Text(n) = std::string(1, static_cast<char>('a' + n - 1));
    data.dHourlyData = std::move(values);
    return data;
}

// A load-shape text as the processor writes it: a one-field title line, then
// the values in general notation.
std::string ProcessorText(int valueCount, bool finalLineEnd = true) {
    std::string text =
        "2008 Tresk Hourly Impacts\r\n"
        "Tresk Impact ID,T08-Asm-CZ01\r\n"
        "Loadshape Type,Whole Building Normalized\r\n"
        "Normalized Demand SavingsSummer and Tresk (W/annual-kWh-savings),0.1234567890,"
        "0.2345678901\r\n"
        "Calculation Type,Standard\r\n"
        "Simvra Base File,base.hrl,Simvra Measure File,msr.hrl\r\n"
        "Day Definition File,days.txt,Report Configuration File,rep.txt\r\n"
        "Reference Impact ID,na\r\n"
        "Year Basis,1991\r\n"
        "Scale Basis,   1.0000\r\n";
    // Each value identifies its hour: hour 1 is 0.000015 and hour 8760 is 0.1314. A shift by one
    // hour is an error of 1.5e-5, far above the tolerance of 1e-15 used in the checks.
    for (int h = 1; h <= valueCount; ++h) {
        text += plat::Format("%.15g", h * 1.5e-5);
        if (h < valueCount || finalLineEnd) text += "\r\n";
    }
    return text;
}

struct Parsed {
    bool ok;
    int count;
    LoadShapeInputData data;
};

// Passes the true byte count, since ParseBlob refuses a count that differs from the buffer.
Parsed Parse(const std::string& text) {
    Parsed p;
    p.ok = CGlobal::ParseBlob(text, static_cast<unsigned>(text.size()), &p.data, nullptr, 5, &p.count);
    return p;
}

}  // namespace

// Ten header lines group the 25 letters as 2, 2, 2, 3, 2, 4, 4, 2, 2 and 2; the two values make it
// twelve lines.
TEST(LoadShapeText, LetterTextsFormatAsTwelveLines) {
    CLoadshapeData shape;
    std::string text;
    EXPECT_TRUE(shape.FormatLoadShapeText(LetterData({0.5, 0.25}), text, nullptr, 0, true));
    EXPECT_EQ(text,
              "a,b\r\nc,d\r\ne,f\r\ng,h,i\r\nj,k\r\nl,m,n,o\r\np,q,r,s\r\nt,u\r\nv,w\r\nx,y\r\n"
              "0.500000\r\n0.250000\r\n");
    // The same string is passed again, so this also shows that formatting replaces the old text
    // and does not append to it.
    EXPECT_TRUE(shape.FormatLoadShapeText(LetterData({}), text, nullptr, 0, true));
    EXPECT_EQ(text, "a,b\r\nc,d\r\ne,f\r\ng,h,i\r\nj,k\r\nl,m,n,o\r\np,q,r,s\r\nt,u\r\nv,w\r\nx,y\r\n");
    CLdShape other;
    EXPECT_TRUE(other.FormatLoadShapeText(LetterData({1.0}), text, nullptr, 0, false));
    // Without line ends the commas inside a line remain, but the last text of a line runs into the
    // first of the next: a,b and c,d become a,bc,d.
    EXPECT_EQ(text, "a,bc,de,fg,h,ij,kl,m,n,op,q,r,st,uv,wx,y1.000000");
}

// Under a locale with a decimal comma, printf-style output would give 0,500000, and the comma
// would also be a field separator in this format.
TEST(LoadShapeText, NumbersUseTheCLocaleWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.utf8")) GTEST_SKIP() << "no comma-decimal locale";
    const std::string text = FormatLoadShapeBlobText(LetterData({0.5, -1234.25}));
    Parsed p = Parse(text);
    // Restored before the checks, so that the locale does not leak into later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(text.find("\r\n0.500000\r\n-1234.250000\r\n"), std::string::npos);
    // Exact comparison works because -1234.25 is a binary fraction and needs only two of the six
    // decimals.
    EXPECT_EQ(p.data.dHourlyData[1], -1234.25);
}

TEST(LoadShapeBlob, FormatThenParseGivesBackTextsAndValuesToSixDecimals) {
    LoadShapeInputData data = LetterData({});
    data.sImpactID = "T08-OfL-CZ12";
    // The values run from -0.004 to about 0.00785, so both signs occur.
    for (int h = 0; h < 8760; ++h) data.dHourlyData.push_back((h % 97) * 1.23456789e-4 - 0.004);
    Parsed p = Parse(FormatLoadShapeBlobText(data));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.count, 8760);
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(p.data.Text(n), data.Text(n)) << n;
    ASSERT_EQ(p.data.dHourlyData.size(), 8760u);
    // Rounding to six decimals moves a value by at most half a millionth, which is the tolerance
    // here.
    for (int h = 0; h < 8760; ++h) ASSERT_NEAR(p.data.dHourlyData[h], data.dHourlyData[h], 5e-7) << h;
}

// Compares the fast path of the formatter with to_chars, which rounds the exact binary value. The
// fixed seed and the plain remainders, used instead of library distributions, give the same
// numbers on every run.
TEST(LoadShapeText, ValuesAreWrittenAsToCharsWritesThemToSixDecimals) {
    // Every magnitude, both signs, and values on and next to a half millionth.
    std::mt19937_64 random(69);
    // Includes both zeros, values that round to zero, values near a half millionth, and two that
    // are far too large for the fast path.
    std::vector<double> values{0.0, -0.0, 1e-7, -4e-7, 5e-7, 0.0000005, 1.0000005, 2.5e-6, 123456.7890125, 1e20, -3e300};
    for (int n = 0; n < 40000; ++n) {
        // Exponents run from -10 to 13, so the random values fall on both sides of the fast path's
        // limit.
        const double magnitude = std::pow(10.0, static_cast<int>(random() % 24) - 10);
        const double unit = static_cast<double>(random() % 1000000007) / 1000000007.0;
        values.push_back((random() % 2 ? -1 : 1) * unit * magnitude);
        // Whole millionths plus a half: as close to a rounding tie as a double gets. The next push
        // adds its neighbour towards zero, where rounding may go the other way.
        values.push_back(static_cast<double>(random() % 100000000) / 1e6 + 5e-7);
        values.push_back(std::nextafter(values.back(), 0.0));
    }
    LoadShapeInputData data = LetterData({});
    data.dHourlyData = values;
    const std::string text = FormatLoadShapeBlobText(data, true);
    size_t expectedSize = 0;
    std::vector<std::string> lines;
    for (double v : values) {
        char buffer[400];
        lines.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr);
        expectedSize += lines.back().size() + 2;
    }
    // The header length is not computed; the values are located from the end of the text. Without
    // this check the subtraction below would wrap around for a text that is too short.
    ASSERT_GE(text.size(), expectedSize);
    size_t at = text.size() - expectedSize;
    for (size_t i = 0; i < values.size(); ++i) {
        // Hexfloat prints the exact bits of the failing value, which decimal output could hide
        // near a tie.
        ASSERT_EQ(text.substr(at, lines[i].size() + 2), lines[i] + "\r\n") << std::hexfloat << values[i];
        at += lines[i].size() + 2;
    }
}

TEST(LoadShapeBlob, ProcessorHeaderWithOneFieldTitleKeepsEveryHourInPlace) {
    Parsed p = Parse(ProcessorText(8760));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.count, 8760);
    EXPECT_EQ(p.data.sTitle, "2008 Tresk Hourly Impacts");
    EXPECT_EQ(p.data.sTitle2, "");
    EXPECT_EQ(p.data.sImpactID, "T08-Asm-CZ01");
    EXPECT_EQ(p.data.sDemand2, "0.2345678901");
    EXPECT_EQ(p.data.sMeasureFile, "msr.hrl");
    EXPECT_EQ(p.data.sRefImpactID, "na");
    EXPECT_EQ(p.data.sScaleBasisLabel, "Scale Basis");
    // Leading spaces belong to the text and are kept.
    EXPECT_EQ(p.data.sScaleBasis, "   1.0000");
    // Values are kept to the precision of numbers near 1.
    EXPECT_NEAR(p.data.dHourlyData[0], 1.5e-5, 1e-15);
    EXPECT_NEAR(p.data.dHourlyData[8759], 8760 * 1.5e-5, 1e-15);
}

// The count reports what the text held, while the value vector always has 8760 entries: missing
// hours read 0 and surplus ones are counted but not stored. This overload succeeds in all three
// cases, so its caller has to judge the count.
TEST(LoadShapeBlob, CountsTheValuesItReads) {
    Parsed shortText = Parse(ProcessorText(8759));
    ASSERT_TRUE(shortText.ok);
    EXPECT_EQ(shortText.count, 8759);
    EXPECT_EQ(shortText.data.dHourlyData.size(), 8760u);
    EXPECT_EQ(shortText.data.dHourlyData[8759], 0.0);

    Parsed longText = Parse(ProcessorText(8761));
    ASSERT_TRUE(longText.ok);
    EXPECT_EQ(longText.count, 8761);
    EXPECT_EQ(longText.data.dHourlyData.size(), 8760u);
    EXPECT_NEAR(longText.data.dHourlyData[8759], 8760 * 1.5e-5, 1e-15);

    Parsed headerOnly = Parse(FormatLoadShapeBlobText(LetterData({})));
    ASSERT_TRUE(headerOnly.ok);
    EXPECT_EQ(headerOnly.count, 0);
    EXPECT_EQ(headerOnly.data.sScaleBasis, "y");
    EXPECT_EQ(headerOnly.data.dHourlyData, std::vector<double>(8760, 0.0));
}

TEST(LoadShapeBlob, ReadsHeaderLinesAsLinesAndValuesOnePerLine) {
    // Line 2 carries a surplus field, line 6 lacks two; a value token without
    // digits reads 0, a tiny value rounds to 0, the last line has no CR LF.
    const std::string text =
        "title,second\r\nTresk Impact ID,T08-x,extra\r\nl,t\r\nd,1,2\r\nc,Scaled\r\n"
        "Simvra Base File,b\r\np,q,r,s\r\nt,u\r\nv,w\r\nx,y\r\n"
        "0.25\r\nabc\r\n1e-20\n  -2.5E-3\r\n0.125";
    Parsed p = Parse(text);
    ASSERT_TRUE(p.ok);
    // A surplus field is not dropped: the last text of the line takes the rest, comma included.
    EXPECT_EQ(p.data.sImpactID, "T08-x,extra");
    EXPECT_EQ(p.data.sBaseFile, "b");
    EXPECT_EQ(p.data.sMeasureFileLabel, "");
    EXPECT_EQ(p.data.sMeasureFile, "");
    EXPECT_EQ(p.data.sDayDefFileLabel, "p");
    EXPECT_EQ(p.count, 5);
    // The sixth entry is the first hour after the given values and must be 0.
    const double expected[] = {0.25, 0.0, 0.0, -2.5e-3, 0.125, 0.0};
    for (int h = 0; h < 6; ++h) EXPECT_NEAR(p.data.dHourlyData[h], expected[h], 1e-15) << h;
    // The tolerance above would also accept 1e-20 itself; only this exact check proves that it
    // became 0.
    EXPECT_EQ(p.data.dHourlyData[2], 0.0);
}

// The count is one byte short. The record is filled beforehand so that any write before the
// refusal would show.
TEST(LoadShapeBlob, ByteCountThatDiffersFromTheBufferChangesNothing) {
    // Drops messages of earlier tests, as the last check expects exactly one.
    testing_support::Messages().Clear();
    LoadShapeInputData data = LetterData({1.0, 2.0});
    const std::string text = ProcessorText(3);
    int count = -1;
    EXPECT_FALSE(CGlobal::ParseBlob(text, static_cast<unsigned>(text.size() - 1), &data, nullptr, 5, &count));
    EXPECT_EQ(data.sTitle, "a");
    EXPECT_EQ(data.dHourlyData, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(testing_support::Messages().Texts(), std::vector<std::string>{"Sizes not Equal???"});
}

// The overloads judge the number of values differently. The static one with a plain pointer
// accepts 8761 values and logs the count, but fails on 8000; the member one accepts two values and
// fails on a text that is far too long.
TEST(LoadShapeBlob, TextOverloadsKeepTheirOwnEndRules) {
    TestLog log;
    CGlobal global(nullptr);
    LoadShapeInputData data;
    EXPECT_TRUE(CGlobal::ParseBlob(ProcessorText(8761).c_str(), &data, log.File(), 11));
    EXPECT_EQ(data.dHourlyData.size(), 8760u);
    EXPECT_NE(log.Text().find("ParseBlob failed with  iCount8760Data = 8761 \r\n"), std::string::npos);
    EXPECT_FALSE(CGlobal::ParseBlob(ProcessorText(8000).c_str(), &data, log.File(), 2));
    EXPECT_NE(log.Text().find("incorrect number of hourly values = 8000 for impact ID =  "
                              "T08-Asm-CZ01 \r\n"),
              std::string::npos);
    // A null pointer is reported even at log level 0.
    EXPECT_FALSE(CGlobal::ParseBlob(nullptr, &data, log.File(), 0));
    EXPECT_NE(log.Text().find("ParseBlob failed, Bad Blob Pointer \r\n"), std::string::npos);

    // The short header has no load-shape type or demand line: texts 5 to 9
    // keep what they held.
    global.m_inputData.sLoadshapeType = "kept";
    EXPECT_TRUE(
        global.ParseBlob("t1,t2\r\nid,T08-s\r\nc,Std\r\nb,bf,m,mf\r\nd,df,r,rf\r\n"
                         "ri,na\r\nyb,1991\r\nsb,1\r\n0.5\r\n0.5\r\n",
                         log.File(), 2));
    EXPECT_EQ(global.m_inputData.sImpactID, "T08-s");
    EXPECT_EQ(global.m_inputData.sLoadshapeType, "kept");
    EXPECT_EQ(global.m_inputData.sCalcType, "Std");
    EXPECT_EQ(global.m_inputData.sScaleBasis, "1");
    // Unlike in the counted overload, the vector holds just the values read and is not filled up
    // to 8760.
    EXPECT_EQ(global.m_inputData.dHourlyData, (std::vector<double>{0.5, 0.5}));
    // Eight lines stand for the short header, so the 8771 lines added next are all values.
    std::string tooLong = "a,b\r\nc,d\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    for (int i = 0; i < 8771; ++i) tooLong += "1\r\n";
    EXPECT_FALSE(global.ParseBlob(tooLong.c_str(), log.File(), 2));
}

TEST(LoadShapeZipFile, OpensWithUnzipAndHoldsTheTextByteForByte) {
    TempDir dir("results-zip");
    ScopedCurrentDir cwd(dir.Path());
    CLoadshapeData shape;
    LoadShapeInputData data = LetterData({0.5, 0.25});
    // The trailing CR imitates an ID taken from a line with its line end; neither the zip name nor
    // the entry name may contain it.
    data.sImpactID = "T08-Gro-CZ03\r";
    ASSERT_TRUE(shape.WriteStructBlobToCharPtr(data, nullptr, 0));
    ASSERT_TRUE(std::filesystem::exists(dir / "T08-Gro-CZ03.hourly.zip"));

    // info-zip lists one entry and extracts it unchanged.
    auto listed = plat::RunProcess({"sh", "-c", "unzip -Z1 T08-Gro-CZ03.hourly.zip > list.txt"}, dir.Path(), 20000);
    ASSERT_TRUE(listed.exited && listed.exitCode == 0);
    EXPECT_EQ(testing_support::ReadFile(dir / "list.txt"), "T08-Gro-CZ03.hourly.csv\n");
    auto extracted = plat::RunProcess({"unzip", "-q", "T08-Gro-CZ03.hourly.zip", "-d", "out"}, dir.Path(), 20000);
    ASSERT_TRUE(extracted.exited && extracted.exitCode == 0);
    // The entry has to match the formatted text byte for byte, so the CR LF line ends must survive
    // both packing and extraction.
    EXPECT_EQ(testing_support::ReadFile(dir / "out/T08-Gro-CZ03.hourly.csv"), FormatLoadShapeBlobText(data));

    TestLog log;
    LoadShapeInputData unnamed = LetterData({});
    unnamed.sImpactID.clear();
    EXPECT_FALSE(shape.WriteStructBlobToCharPtr(unnamed, log.File(), 2));
    EXPECT_NE(log.Text().find("Failed WriteStructBlobToCharPtr,structInputData.sImpactID Was "
                              "Empty   \r\n"),
              std::string::npos);
    // An ID that leads out of the current folder is refused, and the check below looks in the
    // parent folder to prove that nothing was written there.
    unnamed.sImpactID = "../T08-up";
    EXPECT_FALSE(shape.WriteStructBlobToCharPtr(unnamed, log.File(), 2));
    EXPECT_FALSE(std::filesystem::exists(dir / "../T08-up.hourly.zip"));
}

// After the call the length stays in the object while the image pointer is null again, so the
// image is compared through the file.
TEST(LoadShapeZipFile, TestFileWriterKeepsLengthAndWritesTheImage) {
    TempDir dir("results-zip");
    ScopedCurrentDir cwd(dir.Path());
    CLdShape shape;
    LoadShapeInputData data = LetterData({0.5});
    ASSERT_TRUE(shape.WriteStructBlobToTestFile(data, nullptr, 0));
    const std::string image = testing_support::ReadFile(dir / "testMFzip.zip");
    EXPECT_EQ(shape.m_iBlobLength, static_cast<int>(image.size()));
    EXPECT_EQ(shape.m_pBlob, nullptr);
    CZipAutoBuffer text;
    ASSERT_EQ(plat::ExtractFirstZipEntry(image.data(), image.size(), text), plat::ZipExtractStatus::Ok);
    // Reading the entry back shows that the image is a complete archive and not just bytes of the
    // right length.
    EXPECT_EQ(text, FormatLoadShapeBlobText(data));
}
