/*
 * Holds Format to the text of the C library's printf, and checks the string helpers on small fixed
 * cases. One large test feeds random and hand-picked values to both formatters through
 * AgainstPrintf, which counts the differences, and requires the count to be zero. That comparison
 * needs the "C" locale, because Format keeps the decimal point where printf follows the locale;
 * CommaLocale therefore restores it on destruction.
 */
#include <gtest/gtest.h>

#include <locale.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/StringUtil.h"

namespace {

// Switches the process to a locale with a decimal comma for one test.
class CommaLocale {
public:
    // setlocale returns null for a locale that is not installed, so the names are tried in turn
    // until one takes.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
    }
    ~CommaLocale() { setlocale(LC_ALL, "C"); }
    bool Active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace

TEST(Format, NumbersUseThePointUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    char native[32];
    snprintf(native, sizeof native, "%f", 0.5);
    // Proves that the comma is in force before Format is asked to ignore it.
    ASSERT_STREQ(native, "0,500000") << "the locale did not take";
    EXPECT_EQ(plat::Format("%f", 0.5), "0.500000");
    EXPECT_EQ(plat::Format("%9.4f|%g|%12g|%d|%s|%-16s|", 1.0, 0.25, 1e-7, -3, "x", "ab"),
              "   1.0000|0.25|       1e-07|-3|x|ab              |");
    EXPECT_DOUBLE_EQ(plat::Atof("2.75"), 2.75);
    EXPECT_EQ(plat::FormatTime("%Y-%b-%d", 0, false), "1970-Jan-01");
}

TEST(Format, LongOutputIsNotCut) {
    std::string big(1000, 'q');
    EXPECT_EQ(plat::Format("<%s>", big.c_str()), "<" + big + ">");
}

namespace {

// Format's text beside snprintf's for one set of values; counts and shows
// the first few that differ.
class AgainstPrintf {
public:
    // The values are taken by copy and passed to both formatters, so an argument drawn from the
    // random generator is drawn once and both sides see the same number.
    template <typename... Values>
    void Check(const char* format, Values... values) {
        // Has to hold the longest text compared, or a cut would look like a difference: the
        // largest double under %f alone takes 309 digits, a point and six decimals, 316
        // characters.
        char expected[1024];
        std::snprintf(expected, sizeof expected, format, values...);
        const std::string got = plat::Format(format, values...);
        if (got == expected) return;
        // The counter goes up for every difference but just ten are printed, so one broken format
        // does not flood the log.
        if (++differences_ <= 10) ADD_FAILURE() << format << ": \"" << got << "\" where printf writes \"" << expected << "\"";
    }
    int Differences() const { return differences_; }

private:
    int differences_ = 0;
};

// Doubles of every kind Format meets: any finite bit pattern, the single
// precision values the writers pass, plain magnitudes, and values on or next
// to the rounding ties of the decimals written.
std::vector<double> RandomDoubles(std::mt19937_64& random, int count) {
    // Fixed values come first, so they are tested whatever the generator gives: both zeros, the
    // smallest and largest doubles, ties such as 2.5, and values such as 999999.5 whose rounding
    // carries into a new digit.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.375, 1e-300, 5e-324, 1e300, 1.7976931348623157e308,
                                  999999.5, 9.9999995, 0.05, 0.15, 0.25, 0.35, 1e15, 1e16, 123456789012.345,
                                  999999999.9999995, 1e9 - 0.0000005, 0.0000005, 0.00000049999999999, 4503599627370495.5};
    std::uniform_real_distribution<double> plain(-1e6, 1e6), unit(-1.0, 1.0);
    std::uniform_int_distribution<int> decimals(0, 6), exponent(-30, 30);
    std::uniform_int_distribution<std::int64_t> whole(-100000000, 100000000);
    // The size is checked once a round and a round adds up to nine values, so the result can end
    // slightly above count.
    while (static_cast<int>(values.size()) < count) {
        double bits = std::bit_cast<double>(random());
        // A random bit pattern can be an infinity or a NaN; those are dropped here and tested by
        // themselves.
        if (std::isfinite(bits)) values.push_back(bits);
        values.push_back(plain(random));
        values.push_back(static_cast<float>(plain(random)));
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
        // n / 10^d + half a unit of the last decimal: a decimal tie, or the
        // double next to it on either side.
        const double tie = (static_cast<double>(whole(random)) + 0.5) / std::pow(10.0, decimals(random));
        // For example, 12 with two decimals gives 12.5 / 100 = 0.125, halfway between 0.12 and
        // 0.13.
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
        values.push_back(static_cast<float>(tie));
        // Eighths are exact in binary, so these include true ties: 3 / 8 = 0.375 lies exactly
        // between 0.37 and 0.38.
        values.push_back(static_cast<double>(whole(random)) / 8.0);
    }
    return values;
}

std::string RandomText(std::mt19937_64& random) {
    // Lengths from 0 to 40 fall on both sides of the widths 10 and 32 used later. The letters are
    // printable ASCII and include the percent sign, which must pass through as data.
    std::uniform_int_distribution<int> length(0, 40), letter(32, 126);
    std::string text(static_cast<size_t>(length(random)), ' ');
    for (char& c : text) c = static_cast<char>(letter(random));
    return text;
}

}  // namespace

// Format puts the common conversions together by hand: every form of them,
// over many random values, gives printf's text bit for bit; rarer forms and
// flags go to printf itself.
TEST(Format, GivesPrintfsTextForRandomValues) {
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 random(20261218);
    AgainstPrintf compare;
    const char* const floating[] = {"%f", "%.4f", "%.5f", "%.6f", "%8.4f", "%.0f",  "%.1f", "%.2f",   "%.3f",  "%7.2f", "%8.1f", "%-9.3f|", "%09.2f",
                                    "%6.1f", "%9.1f", "%7.0f", "%.12f", "%e",    "%.3e",  "%E",    "%-12.4E|", "%g",
                                    "%.0g",  "%.1g",  "%.10g", "%12g",  "%-12g|", "%G",   "%012g", "%lf",  "%F",
                                    "%.17g", "%+.2f", "% f",   "%#g",   "%#.0f", "x%%y%gz"};
    const std::vector<double> doubles = RandomDoubles(random, 20000);
    for (const char* format : floating)
        for (double value : doubles) compare.Check(format, value);
    // Infinities and NaNs have no digits: precision does not apply, and the zero flag pads them
    // with blanks.
    const double special[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (const char* format : floating)
        for (double value : special) compare.Check(format, value);
    // The ranges go below zero on purpose: a negative precision given through * counts as none
    // given, and a negative width means left alignment.
    std::uniform_int_distribution<int> precision(-3, 20), width(-30, 30);
    for (double value : doubles) {
        compare.Check("%.*f", precision(random), value);
        compare.Check("%*.*g", width(random), precision(random), value);
        // Several conversions with text and %% between them in one call; for the largest values,
        // value * 7 overflows to infinity and is compared as such.
        compare.Check("$ ActArea %d:%7.2f%% of Space,%7.2f%% of ActArea, or%8.1f SqFt", width(random), value, value / 3,
                     value * 7);
    }

    std::uniform_int_distribution<std::int64_t> any64(std::numeric_limits<std::int64_t>::min(),
                                                      std::numeric_limits<std::int64_t>::max());
    std::uniform_int_distribution<int> small(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t wide = any64(random);
        // Odd rounds keep the low 32 bits of wide and cover the whole int range; even rounds stay
        // small, where padding matters.
        const int narrow = i % 2 ? static_cast<int>(wide) : small(random);
        // The short forms reduce the value first: 300 under %hhd prints 44.
        for (const char* format : {"%d", "%5d", "%-5d|", "%05d", "%i", "%+d", "% d", "%.3d", "%hd", "%hhd", "%x", "%X", "%o"})
            compare.Check(format, narrow);
        compare.Check("%u", static_cast<unsigned>(narrow));
        compare.Check("%12u", static_cast<unsigned>(narrow));
        compare.Check("%ld|%lld", static_cast<long>(wide), static_cast<long long>(wide));
        compare.Check("%zu %zd", static_cast<size_t>(wide), static_cast<ssize_t>(wide));
        compare.Check("%*ld", width(random), static_cast<long>(wide));
        compare.Check("%lu", static_cast<unsigned long>(wide));
    }
    // The smallest int has no positive counterpart in int. Its text has 11 characters, so it fills
    // %011d exactly and gets one blank under %12d.
    for (int extreme : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        for (const char* format : {"%d", "%011d", "%-12d|", "%12d"}) compare.Check(format, extreme);

    for (int i = 0; i < 5000; ++i) {
        const std::string text = RandomText(random);
        // The last format uses all three strings; the others ignore the surplus arguments, as
        // printf does.
        for (const char* format : {"%s", "%10s", "%-10s|", "%.3s", "%-32s", "%.0s", "<%s> (%s.%s"})
            compare.Check(format, text.c_str(), "x", "");
        compare.Check("%*s|%-*s|", width(random), text.c_str(), width(random), text.c_str());
        compare.Check("%.*s", precision(random), text.c_str());
        // An empty text would give a NUL, which ends the expected C string early, so a letter
        // stands in.
        const char letter = text.empty() ? 'a' : text[0];
        for (const char* format : {"%c", "%3c", "%-3c|"}) compare.Check(format, letter);
    }
    // glibc writes (null) for a null string; Format has to give the same text, also under a width
    // and precision.
    compare.Check("%s", static_cast<const char*>(nullptr));
    compare.Check("%10.3s|", static_cast<const char*>(nullptr));
    // Forms left to printf whole.
    compare.Check("%a %Lg %5.2Lf", 1.5, static_cast<long double>(2.25), static_cast<long double>(-3.125));
    compare.Check("%'d %hhu %jd", 1234567, 300, static_cast<intmax_t>(-7));
    // The first ten differences have failed the test already; this line reports the full count.
    EXPECT_EQ(compare.Differences(), 0);
}

TEST(StringUtil, CaseInsensitiveCompareAndFind) {
    EXPECT_TRUE(plat::EqualsNoCase("Annual_Sim", "ANNUAL_sim"));
    EXPECT_FALSE(plat::EqualsNoCase("annual", "annual_sim"));
    // The result is the index of the match, 3 for the dot in abc.CSV, and npos when there is none.
    EXPECT_EQ(plat::FindNoCase("abc.CSV", ".csv"), 3u);
    EXPECT_EQ(plat::FindNoCase("abc", "x"), std::string::npos);
    EXPECT_TRUE(plat::EndsWithNoCase("List.Csv", ".csv"));
    EXPECT_EQ(plat::Trim(" \t a b \r\n"), "a b");
}

TEST(StringUtil, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {{"T08-R-HV.1", true}, {"", false},    {".", false},
                 {"..", false},        {"a/b", false}, {std::string("a\0b", 3), false},
                 {"..x", true}};
    // The helper has to look at the whole string and not stop at a NUL, or a\0b would pass as a.
    for (const auto& c : cases) EXPECT_EQ(plat::IsPlainFileName(c.name), c.plain) << c.name;
}
