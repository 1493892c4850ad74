// Single-entry zips written, tested and read back through libzip.
#include <gtest/gtest.h>

#include "loadshape/core/ZipFiles.h"
#include "platform/Paths.h"
#include "platform/testing/TestSupport.h"

using namespace curvato;
using testing_support::TempDir;

// The repeated line makes 8760 * 22 = 192720 bytes, which deflate shrinks far below a tenth. An
// entry stored without compression would fail the size check.
TEST(ZipFiles, OneDeflatedEntryRoundTripsAndIsChecked) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 8760; ++i)
        text += "0.000114155251141553\r\n";
    std::string error;
    ASSERT_TRUE(WriteSingleEntryZip(dir / "a.hourly.zip", "a.hourly.csv", text, 6, error)) << error;

    std::string bytes = testing_support::ReadFile(dir / "a.hourly.zip");
    // A zip starts with the signature of its first local header. The compression method is at
    // offset 8 of that header, and 8 means deflate.
    EXPECT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
    EXPECT_EQ(bytes[8], 8);  // deflate
    EXPECT_LT(bytes.size(), text.size() / 10);

    EXPECT_TRUE(TestZip(dir / "a.hourly.zip", "a.hourly.csv", &text, error)) << error;
    std::string other = text + "x";
    // One extra character in the expected text is enough to fail, so the contents are compared and
    // not just the archive's own checksum.
    EXPECT_FALSE(TestZip(dir / "a.hourly.zip", "a.hourly.csv", &other, error));
    EXPECT_FALSE(TestZip(dir / "a.hourly.zip", "b.hourly.csv", &text, error));

    std::string back;
    ASSERT_TRUE(ReadZipEntry(dir / "a.hourly.zip", "a.hourly.csv", back, error)) << error;
    EXPECT_EQ(back, text);
    EXPECT_FALSE(ReadZipEntry(dir / "a.hourly.zip", "missing.csv", back, error));
}

TEST(ZipFiles, DamagedArchivesFailTheirTest) {
    TempDir dir;
    std::string text(20000, 'x');
    // Every seventh character varies, so the compressed data stay long enough for the damage below
    // to hit them.
    for (size_t i = 0; i < text.size(); i += 7)
        text[i] = static_cast<char>('a' + i % 26);
    std::string error;
    ASSERT_TRUE(WriteSingleEntryZip(dir / "z.zip", "z.csv", text, 9, error)) << error;
    std::string bytes = testing_support::ReadFile(dir / "z.zip");

    std::string flipped = bytes;
    // The local header takes 30 bytes and the name z.csv another 5, so byte 60 lies beyond both.
    flipped[60] = static_cast<char>(flipped[60] ^ 0x55);  // inside the compressed data
    testing_support::WriteFile(dir / "flipped.zip", flipped);
    // No expected text is given, so the archive's own consistency must reveal the damage.
    EXPECT_FALSE(TestZip(dir / "flipped.zip", "z.csv", nullptr, error));

    // The central directory stands at the end of a zip, so cutting off the second half removes the
    // index needed to find the entry.
    testing_support::WriteFile(dir / "cut.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(TestZip(dir / "cut.zip", "z.csv", nullptr, error));
    std::string back;
    EXPECT_FALSE(ReadZipEntry(dir / "cut.zip", "z.csv", back, error));
}

TEST(ZipFiles, AnArchiveThatCannotBeWrittenLeavesNothing) {
    TempDir dir;
    std::string error;
    // The parent folder does not exist and must not be created; the failure comes back as false
    // with an error text.
    EXPECT_FALSE(WriteSingleEntryZip(dir / "no-such-folder/x.zip", "x.csv", "1\r\n", 6, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plat::PathExists(dir / "no-such-folder/x.zip"));
}
