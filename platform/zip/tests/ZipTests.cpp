// Single-entry archives built in memory or as files, tested and read back.
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"

using testing_support::TempDir;

namespace {

// A year of equal 22-byte lines, 192,720 bytes in all, repetitive enough for deflate to shrink it
// to a small fraction.
std::string HourlyText() {
    std::string text;
    for (int i = 0; i < 8760; ++i) text += "0.000114155251141553\r\n";
    return text;
}

TEST(ZipFile, OneDeflatedEntryRoundTripsAndIsChecked) {
    TempDir dir;
    const std::string text = HourlyText();
    std::string error;
    ASSERT_TRUE(plat::WriteSingleEntryZip(dir / "a.hourly.zip", "a.hourly.csv", text, 6, &error)) << error;

    std::string bytes = testing_support::ReadFile(dir / "a.hourly.zip");
    // A ZIP file starts with a local file header: the signature fills its first four bytes and the
    // compression method stands at offset 8.
    EXPECT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    EXPECT_EQ(bytes[8], 8);  // deflate
    // The bound is 19,272 bytes, which text that was merely stored would miss by far.
    EXPECT_LT(bytes.size(), text.size() / 10);

    EXPECT_TRUE(plat::TestZip(dir / "a.hourly.zip", "a.hourly.csv", &text, &error)) << error;
    // First the content differs by one byte under the right name, then the name differs with the
    // right content, so each condition is seen to fail by itself.
    std::string other = text + "x";
    EXPECT_FALSE(plat::TestZip(dir / "a.hourly.zip", "a.hourly.csv", &other, &error));
    EXPECT_FALSE(plat::TestZip(dir / "a.hourly.zip", "b.hourly.csv", &text, &error));

    std::string back;
    ASSERT_TRUE(plat::ReadZipEntry(dir / "a.hourly.zip", "a.hourly.csv", back, &error)) << error;
    EXPECT_EQ(back, text);
    EXPECT_FALSE(plat::ReadZipEntry(dir / "a.hourly.zip", "missing.csv", back, &error));

    // The file holds the same archive as the image built in memory.
    std::string image;
    ASSERT_TRUE(plat::BuildSingleEntryZip("a.hourly.csv", text, 6, image, &error)) << error;
    std::string entry;
    // These bytes came from disk, so the in-memory reader is shown to accept an archive written as
    // a file, without being told the entry's name.
    EXPECT_EQ(plat::ExtractFirstZipEntry(bytes.data(), bytes.size(), entry), plat::ZipExtractStatus::Ok);
    EXPECT_EQ(entry, text);
}

TEST(ZipFile, DamagedArchivesFailTheirTest) {
    TempDir dir;
    std::string text(20000, 'x');
    for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
    std::string error;
    ASSERT_TRUE(plat::WriteSingleEntryZip(dir / "z.zip", "z.csv", text, 9, &error)) << error;
    std::string bytes = testing_support::ReadFile(dir / "z.zip");

    std::string flipped = bytes;
    // The local header takes 30 bytes and the name "z.csv" 5, so without an extra field the data
    // starts at 35 and index 60 lies 25 bytes into it.
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55);  // inside the compressed data
    testing_support::WriteFile(dir / "flipped.zip", flipped);
    // No expected content is passed, so the failure has to come from reading the archive and not
    // from a comparison.
    EXPECT_FALSE(plat::TestZip(dir / "flipped.zip", "z.csv", nullptr, &error));

    // Half the file lacks the central directory, which stands at the end. ReadZipEntry must refuse
    // it too, although it asks for no consistency check.
    testing_support::WriteFile(dir / "cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(plat::TestZip(dir / "cut.zip", "z.csv", nullptr, &error));
    std::string back;
    EXPECT_FALSE(plat::ReadZipEntry(dir / "cut.zip", "z.csv", back, &error));
}

TEST(ZipFile, AnArchiveThatCannotBeWrittenLeavesNothing) {
    TempDir dir;
    std::string error;
    // Building the image succeeds; it is the write into a missing folder that fails and sets the
    // error.
    EXPECT_FALSE(plat::WriteSingleEntryZip(dir / "no-such-folder/x.zip", "x.csv", "1\r\n", 6, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plat::PathExists(dir / "no-such-folder/x.zip"));
}

TEST(ZipImage, BuildsAndExtractsOneEntryAndRefusesDamage) {
    const std::string text = HourlyText();
    std::string image;
    ASSERT_TRUE(plat::BuildSingleEntryZip("T08-a.hourly.csv", text, plat::kZipDefaultLevel, image));
    EXPECT_LT(image.size(), text.size() / 3);
    std::string back;
    EXPECT_EQ(plat::ExtractFirstZipEntry(image.data(), image.size(), back), plat::ZipExtractStatus::Ok);
    EXPECT_EQ(back, text);

    // An empty entry counts as a success with no bytes, and back, which still holds the hourly
    // text, has to be emptied.
    ASSERT_TRUE(plat::BuildSingleEntryZip("empty.csv", "", plat::kZipDefaultLevel, image));
    EXPECT_EQ(plat::ExtractFirstZipEntry(image.data(), image.size(), back), plat::ZipExtractStatus::Ok);
    EXPECT_EQ(back, "");

    const std::string notZip = "this is not a zip archive at all";
    EXPECT_EQ(plat::ExtractFirstZipEntry(notZip.data(), notZip.size(), back), plat::ZipExtractStatus::NotAnArchive);
    // image holds the empty archive by now, so the large one is built again for the damage checks.
    ASSERT_TRUE(plat::BuildSingleEntryZip("T08-a.hourly.csv", text, plat::kZipDefaultLevel, image));
    EXPECT_EQ(plat::ExtractFirstZipEntry(image.data(), image.size() / 2, back), plat::ZipExtractStatus::NotAnArchive);
    // A damaged byte of the compressed data never passes as the entry.
    std::string damaged = image;
    damaged[60] = static_cast<char>(damaged[60] ^ 0x5a);
    EXPECT_NE(plat::ExtractFirstZipEntry(damaged.data(), damaged.size(), back), plat::ZipExtractStatus::Ok);
    EXPECT_EQ(back, "");
}

}  // namespace
