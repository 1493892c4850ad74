/*
 * Turns numbers into text a person reads and back again, following the separators, signs and digit
 * grouping of the user's environment. ReadLocaleNumberFormat fills one LocaleNumberFormat, with
 * SetGroups settling its group sizes, and the other functions take that struct as a constant
 * argument and keep no state. Output starts as plain text with a "." and then gets the user's
 * marks, while StringToLong and StringToFloat go the other way, through NormalizeNumberText,
 * before the digits are parsed.
 */
#include "language-extension/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/StringUtil.h"

namespace tolvane {

void LocaleNumberFormat::SetGroups(const std::string& text) {
    int read[4] = {0, 0, 0, 0};
    int count = 0;
    if (!text.empty()) {
        for (const std::string& part : plat::Split(text, ';')) {
            if (count == 4) break;
            const int n = plat::Atoi(part);
            read[count++] = n;
            // A size below 1 ends the list but still counts as an entry, so "3;0" has a count of
            // 2.
            if (n < 1) break;
        }
    }
    if (count == 0) {
        for (int& g : groups) g = 3;
        return;
    }
    if (count == 1) read[0] = 3;
    // The last positive size repeats into the slots after it.
    int last = 3;
    // With "3;2;0" the count is 3 and the slots become 3, 2, 2, 2: the 0 is not a size, so the 2
    // before it carries on.
    for (int i = 0; i < 4; ++i) {
        if (i < count && read[i] >= 1) last = read[i];
        groups[i] = last;
    }
}

LocaleNumberFormat ReadLocaleNumberFormat() {
    LocaleNumberFormat f;
    // The monetary category is needed as well because the sign strings belong to it; separators
    // and grouping come from the numeric one.
    locale_t loc = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, "", static_cast<locale_t>(0));
    if (!loc) return f;
    auto item = [&](nl_item i) { return std::string(nl_langinfo_l(i, loc)); };
    if (!item(RADIXCHAR).empty()) f.decimal = item(RADIXCHAR).substr(0, 3);
    // The C and POSIX environments name no thousand separator: the user's
    // number format then has the usual one.
    if (!item(THOUSEP).empty()) f.thousand = item(THOUSEP).substr(0, 3);
    if (!item(__NEGATIVE_SIGN).empty()) f.negative = item(__NEGATIVE_SIGN).substr(0, 4);
    f.positive = item(__POSITIVE_SIGN).substr(0, 4);
    // POSIX sizes repeat their last entry unless it is CHAR_MAX: the
    // "n;...;0" form says the same.
    std::string text;
    bool repeat = true;
    // Each byte is a group size as a number, not a digit character: the bytes 3 and 2 become
    // "3;2;0".
    for (char g : item(__GROUPING)) {
        if (g == CHAR_MAX) {
            repeat = false;
            break;
        }
        if (!text.empty()) text += ";";
        text += plat::Format("%d", static_cast<int>(g));
    }
    if (!text.empty() && repeat) text += ";0";
    f.SetGroups(text);
    freelocale(loc);
    return f;
}

std::string FloatToString(const LocaleNumberFormat& f, float value, int decimals, bool grouping) {
    // The digits are built from the magnitude, so grouping and the leading zero test never meet a
    // sign; it goes on at the end.
    const double magnitude = std::fabs(static_cast<double>(value));
    std::string text;
    if (decimals >= 0 && decimals <= 10) {
        text = plat::Format("%.*f", decimals, magnitude);
    } else {
        text = plat::Format("%g", magnitude);
        const size_t dot = text.find('.');
        decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    }
    size_t d = text.find('.');
    if (d == std::string::npos) d = text.size();
    if (decimals > 0) {
        // Taking the fraction by length from the end also keeps an exponent: "1.5e+06" has five
        // characters after the dot, and "5e+06" follows the user's separator.
        const std::string fraction = text.substr(text.size() - static_cast<size_t>(decimals));
        text = (d > 0 ? text.substr(0, d) : std::string()) + f.decimal + fraction;
    }
    if (!f.leadingZero && magnitude < 1 && d == 1) {
        text.erase(0, 1);
        d = 0;
    }
    if (grouping) {
        std::string head = text.substr(0, d);
        const std::string tail = text.substr(d);
        std::string grouped;
        size_t end = head.size();
        // Groups are cut from the right, and the fourth size serves all further ones. A size of at
        // least 1 keeps end falling, so the loop stops. With 3, 2, 2, 2 the head "1234567" becomes
        // "12,34,567".
        for (int g = 0; end > 0; ++g) {
            const size_t size = static_cast<size_t>(std::max(1, f.groups[std::min(g, 3)]));
            const size_t start = end > size ? end - size : 0;
            grouped = head.substr(start, end - start) + (grouped.empty() ? "" : f.thousand + grouped);
            end = start;
        }
        text = grouped + tail;
    }
    if (value < 0) {
        switch (f.negativeMode) {
            case 0:
                return "(" + text + ")";
            case 2:
                return f.negative + " " + text;
            case 3:
                return text + f.negative;
            case 4:
                return text + " " + f.negative;
            default:
                return f.negative + text;
        }
    }
    return f.positive + text;
}

std::string NormalizeNumberText(const LocaleNumberFormat& f, const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The thousand separator is tested first, so it wins if both are the same text. With "."
        // for thousands and "," for decimals, "1.234,5" becomes "1234.5".
        if (!f.thousand.empty() && text.compare(i, f.thousand.size(), f.thousand) == 0) {
            i += f.thousand.size();
        } else if (!f.decimal.empty() && text.compare(i, f.decimal.size(), f.decimal) == 0) {
            out += '.';
            i += f.decimal.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

long StringToLong(const LocaleNumberFormat& f, const char* text) {
    if (!text) return 0;
    const std::string normal = NormalizeNumberText(f, text);
    // strtol reads digits alone: no locale is involved.
    return std::strtol(normal.c_str(), nullptr, 10);
}

float StringToFloat(const LocaleNumberFormat& f, const char* text) {
    if (!text) return 0;
    return static_cast<float>(plat::Strtod(NormalizeNumberText(f, text).c_str(), nullptr));
}

// Mode 0 accepts digits and sign characters; a mode above 0 adds the exponent letters and the
// decimal separator. Thousand separators are not accepted for their own sake.
int IsNumericChar(const LocaleNumberFormat& f, char c, int mode) {
    if (c >= '0' && c <= '9') return 1;
    if (c != '\0' && (f.negative.find(c) != std::string::npos || f.positive.find(c) != std::string::npos)) return 1;
    if (mode > 0 && (c == 'E' || c == 'e' || (c != '\0' && f.decimal.find(c) != std::string::npos))) return 1;
    return 0;
}

}  // namespace tolvane
