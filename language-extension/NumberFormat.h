#pragma once
#include <string>

// The user's number format for the number texts a person reads, taken from
// the environment's LC_NUMERIC without changing the process locale.
namespace tolvane {

struct LocaleNumberFormat {
    std::string decimal = ".";
    std::string thousand = ",";
    std::string negative = "-";
    std::string positive;
    int groups[4] = {3, 3, 3, 3};
    int negativeMode = 1;  // 0 "(1)", 1 "-1", 2 "- 1", 3 "1-", 4 "1 -"
    bool leadingZero = true;

    // The group sizes from a "3;2;0"-style text; 3, 3, 3, 3 when it is empty.
    void SetGroups(const std::string& text);
};

// Read once at library load; a locale that cannot be read gives the defaults.
LocaleNumberFormat ReadLocaleNumberFormat();

// decimals 0..10 fixed point, any other with "%g".
std::string FloatToString(const LocaleNumberFormat& f, float value, int decimals, bool grouping);
// Thousand separators dropped, the decimal separator turned into ".".
std::string NormalizeNumberText(const LocaleNumberFormat& f, const std::string& text);
long StringToLong(const LocaleNumberFormat& f, const char* text);
float StringToFloat(const LocaleNumberFormat& f, const char* text);
int IsNumericChar(const LocaleNumberFormat& f, char c, int mode);

}  // namespace tolvane
