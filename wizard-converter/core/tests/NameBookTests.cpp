#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "wizard-converter/core/NameBook.h"

namespace {

struct Record {
    int number = 0;
};

// The book against a std::unordered_map over many names, through several
// rehashes: every name is found with its record at the address it was given,
// a name given twice keeps its first record, absent names are not found.
TEST(NameBook, FindsEveryNameGivenAndNoOther) {
    NameBook<Record> book;
    std::unordered_map<std::string, const Record*> given;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "B" + std::to_string(i % 97) + " Flr " + std::to_string(i) + " (G.S1)";
        const auto [entry, made] = book.emplace(name, Record{i});
        ASSERT_TRUE(made) << name;
        given[name] = &entry->second;
        const auto [again, madeAgain] = book.emplace(name, Record{-1});
        EXPECT_FALSE(madeAgain);
        EXPECT_EQ(again, entry);
    }
    EXPECT_EQ(book.size(), given.size());
    for (const auto& [name, record] : given) {
        const auto found = book.find(name);
        ASSERT_NE(found, book.end()) << name;
        EXPECT_EQ(&found->second, record);
        EXPECT_EQ(found->first, name);
    }
    for (const char* absent : {"", "B1", "B1 Flr 0 (G.S1) ", "b1 Flr 1 (G.S1)"})
        EXPECT_EQ(book.find(absent), book.end()) << absent;
    EXPECT_EQ(book["B1 Flr 1 (G.S1)"].number, 1);
    book["new"].number = 7;
    EXPECT_EQ(book.find("new")->second.number, 7);
}

// Names shorter than the four characters that choose a shelf, the empty one
// among them, and names alike in their first four.
TEST(NameBook, ShortNamesAndNamesAlikeInFront) {
    NameBook<Record> book;
    const char* const names[] = {"", "a", "ab", "abc", "abcd", "abcde", "abcd ", "abce", "b"};
    int number = 0;
    for (const char* name : names) EXPECT_TRUE(book.emplace(name, Record{++number}).second) << name;
    number = 0;
    for (const char* name : names) {
        const auto found = book.find(name);
        ASSERT_NE(found, book.end()) << name;
        EXPECT_EQ(found->second.number, ++number) << name;
        EXPECT_EQ(found->first, name);
    }
    for (const char* absent : {"c", "abd", "abcdf", "a "}) EXPECT_EQ(book.find(absent), book.end()) << absent;
}

TEST(NameBook, ReservedAndEmptyBooks) {
    NameBook<Record> empty;
    EXPECT_EQ(empty.find("x"), empty.end());
    NameBook<Record> reserved;
    reserved.reserve(1000);
    for (int i = 0; i < 2000; ++i) reserved.emplace(std::to_string(i), Record{i});
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(reserved.find(std::to_string(i))->second.number, i);
}

}  // namespace
