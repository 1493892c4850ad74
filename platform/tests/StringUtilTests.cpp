#include <gtest/gtest.h>

#include <locale.h>

#include "platform/StringUtil.h"

namespace {

// Switches the process to a locale with a decimal comma for one test.
class CommaLocale {
public:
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

TEST(StringUtil, CaseInsensitiveCompareAndFind) {
    EXPECT_TRUE(plat::EqualsNoCase("Annual_Sim", "ANNUAL_sim"));
    EXPECT_FALSE(plat::EqualsNoCase("annual", "annual_sim"));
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
    for (const auto& c : cases) EXPECT_EQ(plat::IsPlainFileName(c.name), c.plain) << c.name;
}
