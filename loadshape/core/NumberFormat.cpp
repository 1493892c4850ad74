#include "loadshape/core/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/StringUtil.h"

namespace curvato {

void AppendGeneralNumber(std::string& out, double value) {
    if (value == 0.0) {
        out += '0';
        return;
    }
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    // Precision 15 in the general form is printf's "%.15g": the exponent form
    // exactly below 1e-4 and from 1e15 on, trailing zeros dropped.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const char* begin = buffer;
    const char* end = result.ptr;
    const char* e = std::find(begin, end, 'e');
    out.append(begin, e);
    if (e == end) return;
    out += 'E';
    const char* digits = e + 1;
    if (*digits == '-') out += '-';
    if (*digits == '-' || *digits == '+') ++digits;
    while (digits + 1 < end && *digits == '0') ++digits;
    out.append(digits, end);
}

std::string GeneralNumberFormat(double value) {
    std::string text;
    AppendGeneralNumber(text, value);
    return text;
}

std::string FixedNumberFormat(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return GeneralNumberFormat(value);
    double rounded = plat::Atof(plat::Format("%.14e", value));
    std::string text = plat::Format("%.*f", decimals, rounded);
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

namespace {

// The whole grammar, and strtod for what from_chars does not take.
bool ParseNumberTextStrictly(std::string_view text, double& value) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    const std::string_view number = text.substr(start);
    auto at = [&number](size_t k) { return k < number.size() ? number[k] : '\0'; };
    auto digitAt = [&at](size_t k) { return std::isdigit(static_cast<unsigned char>(at(k))) != 0; };
    size_t i = 0;
    if (at(i) == '+' || at(i) == '-') ++i;
    bool digits = false;
    while (digitAt(i)) {
        ++i;
        digits = true;
    }
    if (at(i) == '.') {
        ++i;
        while (digitAt(i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (at(i) == 'e' || at(i) == 'E') {
        size_t j = i + 1;
        if (at(j) == '+' || at(j) == '-') ++j;
        if (!digitAt(j)) return false;
        while (digitAt(j)) ++j;
        i = j;
    }
    if (number.find_first_not_of(' ', i) != std::string_view::npos) return false;
    value = plat::Strtod(std::string(number.substr(0, i)).c_str(), nullptr);
    return true;
}

// A plain decimal of at most 19 digits, without exponent: when its digits
// make an integer below 2^53 and it has at most 22 decimals, one division of
// two exact doubles gives the correctly rounded value, as strtod would. False
// for anything else.
bool ParsePlainDecimal(const char* p, const char* end, double& value) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    auto take = [&](bool fraction) {
        for (; p < end && *p >= '0' && *p <= '9' && count < 20; ++p, ++count) {
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            if (fraction) ++decimals;
        }
    };
    take(false);
    if (p < end && *p == '.') {
        ++p;
        take(true);
    }
    while (p < end && *p == ' ') ++p;
    if (p != end || count == 0 || count > 19 || digits > (std::uint64_t{1} << 53) || decimals > 22) return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool ParseNumberText(std::string_view text, double& value) {
    // from_chars's decimal form is this grammar but for a plus sign; it gives
    // strtod's value (both round correctly). What it does not take whole, or
    // holds out of range, goes the strict way.
    const size_t start = text.find_first_not_of(' ');
    if (start != std::string_view::npos) {
        const char* p = text.data() + start;
        const char* end = text.data() + text.size();
        const char* digits = p + (*p == '+' || *p == '-' ? 1 : 0);
        if (digits < end && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.')) {
            if (ParsePlainDecimal(p, end, value)) return true;
            double parsed = 0.0;
            const auto result = std::from_chars(*p == '+' ? p + 1 : p, end, parsed);
            if (result.ec == std::errc() && std::all_of(result.ptr, end, [](char c) { return c == ' '; })) {
                value = parsed;
                return true;
            }
        }
    }
    return ParseNumberTextStrictly(text, value);
}

}  // namespace curvato
