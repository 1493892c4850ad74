/*
 * Fixes the byte format of CArchive and the cause it reports for each kind of failure. A
 * default-constructed archive stores and one built from bytes loads, so a round trip hands the
 * Bytes() of the first to the second. Expected bytes are spelled out by hand, so a change made
 * alike to writing and reading still fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Archive.h"
#include "platform/testing/TestSupport.h"

using testing_support::TempDir;

namespace {

// Takes ints so that values above 0x7F can be listed without a cast; zero bytes are kept, as the
// string carries its length.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// The cause of the archive exception that loading throws, none when it loads.
template <typename Fn>
int LoadFailure(Fn&& fn) {
    try {
        fn();
    } catch (CArchiveException* e) {
        // The exception arrives as a pointer, and its cause is copied out before Delete ends the
        // object.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

TEST(Archive, NumbersAreLittleEndianAndRoundTripExactly) {
    CArchive out;
    out << std::uint8_t{0xAB} << std::int16_t{-2} << std::uint16_t{0x1234} << std::int32_t{-1}
        << std::uint32_t{0x01020304} << std::int64_t{0x0102030405060708} << 1.0f << -0.0;
    // Lowest byte first: -2 gives FE FF, 1.0f (0x3F800000) gives 00 00 80 3F, and -0.0 is seven
    // zero bytes followed by the sign in 80.
    EXPECT_EQ(out.Bytes(), Bytes({0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                                  0x02, 0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00,
                                  0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0,    0x80}));

    const double doubles[] = {std::numeric_limits<double>::denorm_min(), -0.0, 0.1,
                              std::numeric_limits<double>::quiet_NaN()};
    CArchive store;
    for (double d : doubles) store << d;
    CArchive load(store.Bytes());
    for (double d : doubles) {
        double back = 1;
        load >> back;
        // Compared as bytes, because NaN is unequal to itself and -0.0 equals 0.0.
        EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);
    }
    EXPECT_EQ(load.Remaining(), 0u);
}

TEST(Archive, StringPrefixesFollowTheLength) {
    // Up to 254 the length is one byte; from 255 it is FF and two bytes; from 0xFFFE it is FF FF
    // FF and four bytes, so 70000 (0x11170) ends in 70 11 01 00. 0xFFFE cannot use the middle
    // form: it would read FF FE FF, which loading refuses with badIndex.
    struct Case {
        size_t length;
        std::string prefix;
    } cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        CArchive out;
        out << text;
        EXPECT_EQ(out.Bytes(), c.prefix + text) << c.length;
        CArchive in(out.Bytes());
        std::string back;
        in >> back;
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(Archive, DamagedOrMisusedArchivesThrow) {
    std::string s;
    std::int32_t i = 0;
    // Three bytes are too few for a 32-bit number. The next two strings run out as well, one in
    // its text and one in its two-byte length.
    EXPECT_EQ(LoadFailure([&] { CArchive(Bytes({1, 2, 3})) >> i; }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadFailure([&] { CArchive(Bytes({5, 'a', 'b'})) >> s; }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadFailure([&] { CArchive(Bytes({0xFF, 0x10})) >> s; }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadFailure([&] { CArchive(Bytes({0xFF, 0xFE, 0xFF, 0})) >> s; }), CArchiveException::badIndex);
    EXPECT_EQ(LoadFailure([&] { CArchive() >> i; }), CArchiveException::writeOnly);
    EXPECT_EQ(LoadFailure([&] { CArchive(std::string()) << i; }), CArchiveException::readOnly);
}

TEST(Archive, FilesAreReadWholeAndReplacedWhole) {
    TempDir dir;
    std::string path = dir / "cache.bin";
    CArchive out;
    out << std::string("v1") << std::int32_t{7};
    ASSERT_TRUE(out.SaveFile(path));
    CArchive in;
    ASSERT_TRUE(CArchive::LoadFile(path, in));
    std::string v;
    std::int32_t n = 0;
    in >> v >> n;
    EXPECT_EQ(v, "v1");
    EXPECT_EQ(n, 7);
    EXPECT_FALSE(CArchive::LoadFile(dir / "missing.bin", in));
    EXPECT_FALSE(out.SaveFile(dir / "no-folder/cache.bin"));
    EXPECT_FALSE(CArchive(std::string("x")).SaveFile(path));  // a loading archive holds nothing to save
    // Read after the refused save to this same path, which must have left the file alone.
    EXPECT_EQ(testing_support::ReadFile(path), out.Bytes());
}

}  // namespace
