#include "loadshape/core/NumberFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/StringUtil.h"

namespace curvato {

std::string GeneralNumberFormat(double value) {
    if (value == 0.0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // %.15g switches to the exponent form exactly below 1e-4 and from 1e15 on.
    std::string text = plat::Format("%.15g", value);
    size_t e = text.find('e');
    if (e == std::string::npos)
        return text;
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    bool negative = !exponent.empty() && exponent[0] == '-';
    size_t digits = exponent.find_first_not_of("+-0");
    return mantissa + "E" + (negative ? "-" : "") +
           (digits == std::string::npos ? "0" : exponent.substr(digits));
}

std::string FixedNumberFormat(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return GeneralNumberFormat(value);
    double rounded = plat::Atof(plat::Format("%.14e", value));
    std::string text = plat::Format("%.*f", decimals, rounded);
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

bool ParseNumberText(const std::string& text, double& value) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    const char* begin = text.c_str() + start;
    size_t i = 0;
    if (begin[i] == '+' || begin[i] == '-')
        ++i;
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
    if (!digits)
        return false;
    if (begin[i] == 'e' || begin[i] == 'E') {
        size_t j = i + 1;
        if (begin[j] == '+' || begin[j] == '-')
            ++j;
        if (!std::isdigit(static_cast<unsigned char>(begin[j])))
            return false;
        while (std::isdigit(static_cast<unsigned char>(begin[j])))
            ++j;
        i = j;
    }
    if (text.find_first_not_of(' ', start + i) != std::string::npos)
        return false;
    value = plat::Strtod(begin, nullptr);
    return true;
}

}  // namespace curvato
