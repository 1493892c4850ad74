/*
 * Checks the growable arrays of numbers and pointers: how size and capacity change, how elements
 * are searched, inserted and removed, and which bytes Serialize leaves in an archive. The element
 * tests fill an array and compare its contents through the public fields. The storage tests write
 * to an empty CArchive, then build a second one from those bytes and read it back, so both the
 * layout and the round trip are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/TypedArrays.h"

namespace {

// Unsigned, so that a stored byte compares as 0xFF and not as a negative char.
std::vector<unsigned char> Bytes(const CArchive& ar) {
    const std::string& b = ar.Bytes();
    return std::vector<unsigned char>(b.begin(), b.end());
}

std::vector<int> Elements(const CIntArray& a) { return std::vector<int>(a.m_pData, a.m_pData + a.m_nSize); }

void Fill(CIntArray& a, std::initializer_list<int> values) {
    a.SetSize(0);
    // Setting the place just past the end appends one element.
    for (int v : values) a.SetAtGrow(a.m_nSize, v);
}

TEST(TypedArray, SetSizeGrowsByTheStepZeroesNewPlacesAndShrinksInPlace) {
    CIntArray a;
    a.SetSize(0);
    EXPECT_EQ(a.m_pData, nullptr);
    EXPECT_EQ(a.m_nSize, 0);
    EXPECT_EQ(a.m_nMaxSize, 0);

    Fill(a, {1, 2, 3});
    // The size stays 3; only the growth step changes, to 4. The next call needs 5 places but adds
    // a whole step, 3 + 4 = 7.
    a.SetSize(3, 4);
    a.SetSize(5);
    EXPECT_EQ(a.m_nMaxSize, 7);
    EXPECT_EQ(Elements(a), (std::vector<int>{1, 2, 3, 0, 0}));

    // Kept to show that shrinking and regrowing within the capacity do not move the block. Place 2
    // still held the 3 from before, which must come back as 0.
    int* block = a.m_pData;
    a.SetSize(2);
    a.m_pData[1] = 9;
    a.SetSize(4);  // regrowing within the capacity zeroes again
    EXPECT_EQ(a.m_pData, block);
    EXPECT_EQ(Elements(a), (std::vector<int>{1, 9, 0, 0}));

    // Negative sizes and indexes are ignored and leave the array as it was.
    a.SetSize(-1);
    a.SetAtGrow(-1, 5);
    EXPECT_EQ(Elements(a), (std::vector<int>{1, 9, 0, 0}));

    CDoubleArray d;
    // Setting place 10 of an empty array makes it 11 long, with zeros before the new value.
    d.SetAtGrow(10, 2.5);
    ASSERT_EQ(d.m_nSize, 11);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.m_pData[i], 0.0);
    EXPECT_EQ(d.m_pData[10], 2.5);
}

TEST(TypedArray, SearchInsertAndRemove) {
    CIntArray a;
    Fill(a, {1, 5, 9});
    // Only the first n elements are searched: 9 stands at index 2, so n = 2 misses it. -1 means
    // the whole array, and an n beyond the size, such as 99, is cut to it.
    struct Case {
        int value, n;
        bool found;
    } cases[] = {{9, -1, true}, {9, 2, false}, {1, 0, false}, {5, 99, true}, {4, -1, false}};
    for (const Case& c : cases) EXPECT_EQ(a.ContainsInFirst(c.value, c.n), c.found) << c.value << " in " << c.n;
    EXPECT_TRUE(a.Contains(9));

    // An equal value is inserted beside the one present, so duplicates are kept.
    a.InsertSorted(5);
    EXPECT_EQ(Elements(a), (std::vector<int>{1, 5, 5, 9}));
    a.InsertSorted(10);
    a.InsertSorted(0);
    EXPECT_EQ(Elements(a), (std::vector<int>{0, 1, 5, 5, 9, 10}));

    Fill(a, {4, 5, 6, 7});
    int capacity = a.m_nMaxSize;
    a.RemoveAt(1, 2);
    EXPECT_EQ(Elements(a), (std::vector<int>{4, 7}));
    EXPECT_EQ(a.m_nMaxSize, capacity);
    a.RemoveAt(1, 2);  // past the end: refused
    a.RemoveAt(-1, 1);
    EXPECT_EQ(Elements(a), (std::vector<int>{4, 7}));

    // Two copies of 8 go in before the element at index 1.
    a.InsertAt(1, 8, 2);
    EXPECT_EQ(Elements(a), (std::vector<int>{4, 8, 8, 7}));
    a.InsertAt(6, 3, 1);  // beyond the end: the gap is zeroed
    EXPECT_EQ(Elements(a), (std::vector<int>{4, 8, 8, 7, 0, 0, 3}));
}

TEST(TypedArray, IntegersAreStoredAsSixteenBitWords) {
    CIntArray a;
    Fill(a, {-1, 3});
    CArchive out;
    a.Serialize(out);
    // A 16-bit count comes first, then one word for each element, low byte first.
    EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{0x02, 0x00, 0xFF, 0xFF, 0x03, 0x00}));

    CArchive in(out.Bytes());
    CLongArray b;
    b.Serialize(in);
    ASSERT_EQ(b.m_nSize, 2);
    // The word carries no sign, so -1 returns as 65535.
    EXPECT_EQ(b.m_pData[0], 65535);
    EXPECT_EQ(b.m_pData[1], 3);

    Fill(a, {70000});
    CArchive cut;
    a.Serialize(cut);
    CArchive back(cut.Bytes());
    b.Serialize(back);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(b.m_pData[0], 4464);
}

TEST(TypedArray, RealsKeepEveryBit) {
    const double doubles[] = {0.1,
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              -1e308,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    CDoubleArray d;
    for (double v : doubles) d.SetAtGrow(d.m_nSize, v);
    CArchive out;
    d.Serialize(out);
    ASSERT_EQ(out.Bytes().size(), 2u + 8u * 6);
    EXPECT_EQ(out.Bytes()[0], 6);
    CArchive in(out.Bytes());
    CDoubleArray back;
    back.Serialize(in);
    ASSERT_EQ(back.m_nSize, 6);
    // Compared as bytes, because NaN is unequal to itself and -0.0 equals 0.0 under ==.
    EXPECT_EQ(std::memcmp(back.m_pData, doubles, sizeof doubles), 0);

    CFloatArray f;
    f.SetAtGrow(0, 1.0f);
    CArchive fout;
    f.Serialize(fout);
    EXPECT_EQ(Bytes(fout), (std::vector<unsigned char>{0x01, 0x00, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(TypedArray, MoreElementsThanTheCountHoldsAreNotStored) {
    CIntArray a;
    // The largest count that 16 bits hold.
    a.SetSize(65535);
    CArchive fits;
    a.Serialize(fits);
    EXPECT_EQ(fits.Bytes().size(), 2u + 2u * 65535);

    // One more element would turn the stored count into 0, so Serialize throws instead.
    a.SetSize(65536);
    CDoubleArray d;
    d.SetSize(65536);
    CArchive ints, reals;
    try {
        a.Serialize(ints);
        ADD_FAILURE() << "stored 65536 integers";
    } catch (CException* e) {
        e->Delete();
    }
    try {
        d.Serialize(reals);
        ADD_FAILURE() << "stored 65536 doubles";
    } catch (CException* e) {
        e->Delete();
    }
    // The refusal comes before the count is written, so the archive stays empty.
    EXPECT_TRUE(ints.Bytes().empty());
    EXPECT_TRUE(reals.Bytes().empty());
}

TEST(TypedArray, CharPointerArraysAreNeverStored) {
    char text[] = "x";
    CCharPtrArray p;
    p.SetAtGrow(2, text);
    EXPECT_EQ(p.m_pData[0], nullptr);
    CArchive out;
    p.Serialize(out);
    // Not even a count is written.
    EXPECT_TRUE(out.Bytes().empty());
}

}  // namespace
