#include "platform/StringUtil.h"

#include <locale.h>
#include <strings.h>
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace plat {
namespace {

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the guard.
class CLocaleGuard {
public:
    CLocaleGuard() : old_(uselocale(CLocale())) {}
    ~CLocaleGuard() { uselocale(old_); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    locale_t old_;
};

bool IsTrimChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One conversion of a format string, as printf reads it.
struct Conversion {
    bool left = false;   // '-'
    bool zero = false;   // '0'
    bool other = false;  // '+', ' ' or '#': left to snprintf
    char flags[4] = {};  // those of them given
    int width = 0;
    bool starWidth = false;
    int precision = -1;  // none
    bool starPrecision = false;
    char length = 0;     // 0, 'H' (hh), 'h', 'l', 'L' (ll), 'z'
    char type = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the conversion after a '%' at p; null when it is not one the hand
// path knows how to take its argument for.
const char* ReadConversion(const char* p, Conversion& c) {
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '0')
            c.zero = true;
        else if ((*p == '+' || *p == ' ' || *p == '#') && !std::strchr(c.flags, *p))
            c.flags[std::strlen(c.flags)] = *p, c.other = true;
        else if (*p == '+' || *p == ' ' || *p == '#')
            continue;
        else
            break;
    }
    // A width or precision: "*" (an argument) or at most six digits.
    auto field = [&p](int& value, bool& star) {
        if (*p == '*') {
            star = true;
            ++p;
            return true;
        }
        const char* start = p;
        value = 0;
        for (; IsDigit(*p); ++p)
            if (p - start < 6) value = value * 10 + (*p - '0');
        return p - start <= 6;
    };
    if (!field(c.width, c.starWidth)) return nullptr;
    if (*p == '.') {
        ++p;
        if (!field(c.precision, c.starPrecision)) return nullptr;
    }
    if (*p == 'h') {
        c.length = p[1] == 'h' ? 'H' : 'h';
        p += c.length == 'H' ? 2 : 1;
    } else if (*p == 'l') {
        c.length = p[1] == 'l' ? 'L' : 'l';
        p += c.length == 'L' ? 2 : 1;
    } else if (*p == 'z') {
        c.length = 'z';
        ++p;
    }
    c.type = *p;
    switch (c.type) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
            return p + 1;
        case 'c': case 's': case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            return c.length == 0 || (c.length == 'l' && c.type != 'c' && c.type != 's') ? p + 1 : nullptr;
        default:
            return nullptr;
    }
}

// The text being made: on the stack while it is short.
class Text {
public:
    void Append(const char* text, size_t count) { std::memcpy(Room(count), text, count); }
    void Fill(char c, size_t count) { std::memset(Room(count), c, count); }
    // A text too long to be kept in the string itself goes on the heap with
    // room up to 32 characters: names are formatted and then take their
    // affixes (at most 32 characters in all), which then fit without a
    // second allocation; the allocator rounds most such sizes alike.
    std::string Take() {
        if (!big_.empty()) return std::move(big_);
        std::string text;
        if (size_ > text.capacity()) text.reserve(std::max<size_t>(size_, 32));
        text.assign(small_, size_);
        return text;
    }

private:
    // Where the next count characters go.
    char* Room(size_t count) {
        if (big_.empty() && size_ + count <= sizeof small_) {
            size_ += count;
            return small_ + size_ - count;
        }
        if (big_.empty()) big_.assign(small_, size_);
        big_.resize(big_.size() + count);
        return big_.data() + big_.size() - count;
    }

    char small_[256];
    size_t size_ = 0;
    std::string big_;
};

// digits (a sign first when negative) in width columns: blanks before, or
// after with '-', or zeros after the sign with '0'.
void AppendPadded(Text& out, const Conversion& c, const char* digits, size_t count) {
    const size_t width = c.width > 0 ? static_cast<size_t>(c.width) : 0;
    const size_t pad = width > count ? width - count : 0;
    if (pad == 0) {
        out.Append(digits, count);
    } else if (c.left) {
        out.Append(digits, count);
        out.Fill(' ', pad);
    } else if (c.zero) {
        const size_t sign = count > 0 && digits[0] == '-' ? 1 : 0;
        out.Append(digits, sign);
        out.Fill('0', pad);
        out.Append(digits + sign, count - sign);
    } else {
        out.Fill(' ', pad);
        out.Append(digits, count);
    }
}

// One conversion through snprintf, for the forms the hand path leaves alone.
template <typename Value>
void AppendPrintf(Text& out, const Conversion& c, Value value) {
    std::string pattern = "%";
    if (c.left) pattern += '-';
    if (c.zero) pattern += '0';
    pattern += c.flags;
    if (c.width > 0) pattern += std::to_string(c.width);
    if (c.precision >= 0) pattern += "." + std::to_string(c.precision);
    switch (c.length) {
        case 'H': pattern += "hh"; break;
        case 'h': pattern += 'h'; break;
        case 'l': pattern += 'l'; break;
        case 'L': pattern += "ll"; break;
        case 'z': pattern += 'z'; break;
        default: break;
    }
    pattern += c.type;
    CLocaleGuard guard;
    char small[256];
    const int n = std::snprintf(small, sizeof small, pattern.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.Append(small, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), pattern.c_str(), value);
    out.Append(big.data(), static_cast<size_t>(n));
}

template <typename Integer>
void AppendInteger(Text& out, const Conversion& c, Integer value) {
    if (c.other || c.precision >= 0 || (c.type != 'd' && c.type != 'i' && c.type != 'u')) {
        AppendPrintf(out, c, value);
        return;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendPadded(out, c, digits, static_cast<size_t>(end - digits));
}

// "%.Nf" for N <= 6 from one scaled rounding: false when the scaled value
// lies so near a half that its rounding could differ from the exact one
// printf makes, or is too large for the digits of a double.
bool FixedText(double value, int precision, char (&text)[400], size_t& count) {
    static const double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static const std::uint64_t kDivisor[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scaled = std::fabs(value) * kScale[precision];
    if (!(scaled < 1e15)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact; scaled itself is within 2^-53 of the true product
    if (std::fabs(fraction - 0.5) < 1e-9 + scaled * 4e-16) return false;
    const std::uint64_t rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char* out = text;
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, text + sizeof text, rounded / kDivisor[precision]).ptr;
    if (precision > 0) {
        *out++ = '.';
        std::uint64_t decimals = rounded % kDivisor[precision];
        for (int i = precision - 1; i >= 0; --i, decimals /= 10) out[i] = static_cast<char>('0' + decimals % 10);
        out += precision;
    }
    count = static_cast<size_t>(out - text);
    return true;
}

// printf's "the C locale" text of a finite number is std::to_chars' with the
// same precision.
void AppendFloating(Text& out, const Conversion& c, double value) {
    if (c.other || !std::isfinite(value)) {
        AppendPrintf(out, c, value);
        return;
    }
    const int precision = c.precision < 0 ? 6 : c.precision;
    if ((c.type == 'f' || c.type == 'F') && precision <= 6) {
        char text[400];
        size_t count = 0;
        if (FixedText(value, precision, text, count)) {
            AppendPadded(out, c, text, count);
            return;
        }
    }
    const char lower = static_cast<char>(c.type | 0x20);
    const std::chars_format form = lower == 'f'   ? std::chars_format::fixed
                                   : lower == 'e' ? std::chars_format::scientific
                                                  : std::chars_format::general;
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, form, precision);
    if (result.ec != std::errc()) {
        AppendPrintf(out, c, value);
        return;
    }
    const size_t count = static_cast<size_t>(result.ptr - digits);
    if (c.type == 'E' || c.type == 'G')
        for (size_t i = 0; i < count; ++i)
            if (digits[i] == 'e') digits[i] = 'E';
    AppendPadded(out, c, digits, count);
}

// The conversion by reference: a copy read at once after its fields were
// set one by one stalls on those stores.
void AppendString(Text& out, const Conversion& c, const char* text) {
    if (!text || c.zero || c.other) {
        AppendPrintf(out, c, text);
        return;
    }
    const size_t count = c.precision >= 0 ? strnlen(text, static_cast<size_t>(c.precision)) : std::strlen(text);
    AppendPadded(out, c, text, count);
}

// The hand path of FormatV: the conversions numbers and names use, the same
// text as vsnprintf in the C locale. False, having read some of args, at the
// first conversion it does not know.
bool HandFormat(const char* fmt, va_list args, Text& out) {
    const char* p = fmt;
    while (*p) {
        // Formats are short: a loop, not a call per piece.
        const char* percent = p;
        while (*percent && *percent != '%') ++percent;
        if (!*percent) {
            out.Append(p, static_cast<size_t>(percent - p));
            break;
        }
        out.Append(p, static_cast<size_t>(percent - p));
        p = percent + 1;
        if (*p == '%') {
            out.Append("%", 1);
            ++p;
            continue;
        }
        Conversion c;
        p = ReadConversion(p, c);
        if (!p) return false;
        if (c.starWidth) {
            c.width = va_arg(args, int);
            if (c.width < 0) {
                c.left = true;
                c.width = c.width == INT_MIN ? INT_MAX : -c.width;
            }
        }
        if (c.starPrecision) {
            c.precision = va_arg(args, int);
            if (c.precision < 0) c.precision = -1;
        }
        const bool isSigned = c.type == 'd' || c.type == 'i';
        switch (c.type) {
            case 'c': {
                const char ch = static_cast<char>(va_arg(args, int));
                if (c.zero || c.other) {
                    AppendPrintf(out, c, static_cast<int>(static_cast<unsigned char>(ch)));
                } else {
                    c.precision = -1;
                    AppendPadded(out, c, &ch, 1);
                }
                break;
            }
            case 's':
                AppendString(out, c, va_arg(args, const char*));
                break;
            case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
                AppendFloating(out, c, va_arg(args, double));
                break;
            default:
                switch (c.length) {
                    case 'l':
                        if (isSigned)
                            AppendInteger(out, c, va_arg(args, long));
                        else
                            AppendInteger(out, c, va_arg(args, unsigned long));
                        break;
                    case 'L':
                        if (isSigned)
                            AppendInteger(out, c, va_arg(args, long long));
                        else
                            AppendInteger(out, c, va_arg(args, unsigned long long));
                        break;
                    case 'z':
                        if (isSigned)
                            AppendInteger(out, c, va_arg(args, ssize_t));
                        else
                            AppendInteger(out, c, va_arg(args, size_t));
                        break;
                    default:
                        if (c.length == 'H' || c.length == 'h')
                            AppendPrintf(out, c, va_arg(args, int));
                        else if (isSigned)
                            AppendInteger(out, c, va_arg(args, int));
                        else
                            AppendInteger(out, c, va_arg(args, unsigned));
                        break;
                }
                break;
        }
    }
    return true;
}

// Numbers and names make most formats: they are put together by hand,
// without printf's pass over the whole format (a quarter of the converter's
// time once). False when the format holds anything rarer, which goes to
// vsnprintf whole (PrintfFormat).
bool HandFormatted(const char* fmt, va_list args, std::string& result) {
    if (!fmt) return false;
    Text out;
    if (!HandFormat(fmt, args, out)) return false;
    result = out.Take();
    return true;
}

// The whole format through vsnprintf in the C locale.
std::string PrintfFormat(const char* fmt, va_list args) {
    CLocaleGuard guard;
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string FormatV(const char* fmt, va_list args) {
    std::string out;
    va_list copy;
    va_copy(copy, args);
    const bool done = HandFormatted(fmt, copy, out);
    va_end(copy);
    if (!done) out = PrintfFormat(fmt, args);
    return out;
}

std::string Format(const char* fmt, ...) {
    // The hand path reads the arguments as va_start left them, without a
    // copy: a copy read at once after va_start stalls on the stores it
    // reads (a wide load over narrow stores), a tenth of this call.
    std::string out;
    va_list args;
    va_start(args, fmt);
    const bool done = HandFormatted(fmt, args, out);
    va_end(args);
    if (!done) {
        va_start(args, fmt);
        out = PrintfFormat(fmt, args);
        va_end(args);
    }
    return out;
}

double Atof(const std::string& text) { return strtod_l(text.c_str(), nullptr, CLocale()); }

double Strtod(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

int Atoi(const std::string& text) { return std::atoi(text.c_str()); }

long Atol(const std::string& text) { return std::atol(text.c_str()); }

std::string FormatTime(const char* fmt, time_t when, bool localTime) {
    struct tm parts {};
    if (localTime)
        localtime_r(&when, &parts);
    else
        gmtime_r(&when, &parts);
    char buf[512];
    size_t n = strftime_l(buf, sizeof buf, fmt, &parts, CLocale());
    return std::string(buf, n);
}

int CompareNoCase(const std::string& a, const std::string& b) {
    int r = strcasecmp_l(a.c_str(), b.c_str(), CLocale());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

size_t FindNoCase(const std::string& hay, const std::string& needle, size_t start) {
    if (needle.empty()) return start <= hay.size() ? start : std::string::npos;
    if (hay.size() < needle.size()) return std::string::npos;
    for (size_t i = start; i + needle.size() <= hay.size(); ++i) {
        if (strncasecmp_l(hay.c_str() + i, needle.c_str(), needle.size(), CLocale()) == 0) return i;
    }
    return std::string::npos;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string ToUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimLeft(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsTrimChar(text[i])) ++i;
    return text.substr(i);
}

std::string TrimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && IsTrimChar(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(delimiter, start);
        if (pos == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace plat
