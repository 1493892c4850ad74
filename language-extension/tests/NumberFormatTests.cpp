/*
 * Checks how numbers become text in a user's format and how such text is read back. Most tests
 * fill a LocaleNumberFormat by hand, so their results do not depend on the machine. The last one
 * reads the format from the environment, which it changes and restores.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "language-extension/NumberFormat.h"

using tolvane::LocaleNumberFormat;

namespace {

// Decimal ",", thousands ".", grouping 3;2;0, negative mode 0, no leading zero.
LocaleNumberFormat Injected() {
    LocaleNumberFormat f;
    f.decimal = ",";
    f.thousand = ".";
    f.SetGroups("3;2;0");
    f.negativeMode = 0;
    f.leadingZero = false;
    return f;
}

// Sizes count from the decimal sign to the left, and the last one repeats to fill four places. A 0
// ends the list, so the 5 in "2;0;5" is ignored, and a fifth size is dropped.
TEST(NumberFormat, GroupSizesFollowTheLastPositiveSize) {
    struct Case {
        const char* text;
        int groups[4];
    } cases[] = {
        {"3;2;0", {3, 2, 2, 2}},     {"3;0", {3, 3, 3, 3}},   {"", {3, 3, 3, 3}},    {"4", {3, 3, 3, 3}},
        {"1;2;3;4;5", {1, 2, 3, 4}}, {"2;0;5", {2, 2, 2, 2}}, {"3;2", {3, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        LocaleNumberFormat f;
        f.SetGroups(c.text);
        EXPECT_EQ(std::vector<int>(f.groups, f.groups + 4), std::vector<int>(c.groups, c.groups + 4)) << c.text;
    }
}

TEST(NumberFormat, TextsFollowTheUsersFormat) {
    const LocaleNumberFormat f = Injected();
    LocaleNumberFormat plain;
    plain.SetGroups("3;2;0");
    LocaleNumberFormat signs;
    signs.positive = "+";
    // With sizes 3 and 2, 1234567.5 is cut into 567, 34 and 12. Decimals of 11 or -1 ask for no
    // fixed number of places, so 0.5 gets no trailing zeros and 1.5e-5 keeps its exponent. The
    // chosen values survive the conversion to float well enough for these digits.
    struct Case {
        const LocaleNumberFormat* format;
        float value;
        int decimals;
        bool grouping;
        const char* text;
    } cases[] = {
        {&f, 1234567.5f, 2, true, "12.34.567,50"},
        {&f, -3.0f, 1, false, "(3,0)"},
        {&f, 0.25f, 2, false, ",25"},
        {&f, 0.5f, 11, false, ",5"},
        {&plain, 1234567.0f, 0, true, "12,34,567"},
        {&plain, 0.5f, 11, false, "0.5"},
        {&plain, 1.5e-5f, -1, false, "1.5e-05"},
        {&plain, 123.0f, 0, true, "123"},
        {&signs, 2.0f, 0, false, "+2"},
        {&signs, -2.5f, 1, false, "-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tolvane::FloatToString(*c.format, c.value, c.decimals, c.grouping), c.text) << c.text;

    LocaleNumberFormat modes;
    // The index is the negative mode; 5 is beyond the five styles and gives the same text as 1.
    const char* negatives[] = {"(7)", "-7", "- 7", "7-", "7 -", "-7"};
    for (int mode = 0; mode <= 5; ++mode) {
        modes.negativeMode = mode;
        EXPECT_EQ(tolvane::FloatToString(modes, -7.0f, 0, false), negatives[mode]) << mode;
    }
}

TEST(NumberFormat, TextsReadBackThroughTheUsersFormat) {
    const LocaleNumberFormat f = Injected();
    EXPECT_EQ(tolvane::NormalizeNumberText(f, "12.34.567,50"), "1234567.50");
    // The groups here are all of three although the format says 3;2: separators are removed
    // wherever they stand, without checking their places.
    EXPECT_EQ(tolvane::StringToFloat(f, "1.234.567,50"), 1234567.5f);
    // Leading spaces are skipped and reading stops at the decimal sign, so the fraction is cut
    // off, not rounded to -1235.
    EXPECT_EQ(tolvane::StringToLong(f, "  -1.234,9x"), -1234);
    EXPECT_EQ(tolvane::StringToFloat(f, nullptr), 0.0f);
    EXPECT_EQ(tolvane::StringToLong(f, nullptr), 0);
    LocaleNumberFormat empty;
    empty.thousand = "";
    EXPECT_EQ(tolvane::NormalizeNumberText(empty, "1 234.5"), "1 234.5");

    // Digits and the minus sign count in mode 0, the exponent letter needs mode 1 and the decimal
    // sign mode 2. The "." is the thousands sign in this format, so even mode 2 refuses it.
    struct Case {
        char c;
        int mode;
        int numeric;
    } cases[] = {{'7', 0, 1}, {'-', 0, 1}, {',', 0, 0}, {',', 2, 1}, {'e', 0, 0},
                 {'E', 1, 1}, {'.', 2, 0}, {'x', 2, 0}, {'\0', 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(tolvane::IsNumericChar(f, c.c, c.mode), c.numeric) << c.c << c.mode;
}

// The environment's format, read as the library reads it at load: the C
// environment (no grouping character) keeps the usual ","; a decimal-comma
// locale gives its own separators.
TEST(NumberFormat, TheEnvironmentsFormat) {
    const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    // The flag tells an unset variable from an empty one, so that each can be restored as it was.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* n : names) saved.emplace_back(getenv(n) ? getenv(n) : "", getenv(n) != nullptr);
    struct Case {
        const char* lcAll;  // null: unset
        const char* text;
    } cases[] = {
        {nullptr, "1,234,567.50"},
        {"C", "1,234,567.50"},
        {"POSIX", "1,234,567.50"},
        {"de_DE.utf8", "1.234.567,50"},
    };
    for (const Case& c : cases) {
        // LC_ALL overrides LC_NUMERIC, which overrides LANG. Clearing all three leaves the case's
        // own value as the only influence.
        for (const char* n : names) unsetenv(n);
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        // The probe only finds out whether the locale is installed; newlocale does not change the
        // locale of the process.
        locale_t probe = c.lcAll ? newlocale(LC_NUMERIC_MASK, c.lcAll, static_cast<locale_t>(0)) : nullptr;
        if (c.lcAll && !probe) continue;  // the locale is not installed here
        if (probe) freelocale(probe);
        const LocaleNumberFormat f = tolvane::ReadLocaleNumberFormat();
        EXPECT_EQ(tolvane::FloatToString(f, 1234567.5f, 2, true), c.text) << (c.lcAll ? c.lcAll : "unset");
        EXPECT_EQ(tolvane::StringToFloat(f, c.text), 1234567.5f) << (c.lcAll ? c.lcAll : "unset");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case. The entries of saved are in the order of names.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
