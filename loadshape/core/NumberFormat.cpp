#include "loadshape/core/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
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

bool ParseNumberText(const std::string& text, double& value) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    const char* begin = text.c_str() + start;
    size_t i = 0;
    if (begin[i] == '+' || begin[i] == '-') ++i;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(begin[i]))) {
        ++i;
        digits = true;
    }
    if (begin[i] == '.') {
        ++i;
        while (std::isdigit(static_cast<unsigned char>(begin[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return false;
    if (begin[i] == 'e' || begin[i] == 'E') {
        size_t j = i + 1;
        if (begin[j] == '+' || begin[j] == '-') ++j;
        if (!std::isdigit(static_cast<unsigned char>(begin[j]))) return false;
        while (std::isdigit(static_cast<unsigned char>(begin[j]))) ++j;
        i = j;
    }
    if (text.find_first_not_of(' ', start + i) != std::string::npos) return false;
    value = plat::Strtod(begin, nullptr);
    return true;
}

}  // namespace curvato
