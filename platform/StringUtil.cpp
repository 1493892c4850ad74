#include "platform/StringUtil.h"

#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

std::string FormatV(const char* fmt, va_list args) {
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

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatV(fmt, args);
    va_end(args);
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
