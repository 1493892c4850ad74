#pragma once
#include <cstdarg>
#include <string>
#include <vector>

// Text helpers the standard library lacks. Every number conversion here runs
// in the C locale, whatever locale the process has set.
namespace plat {

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// atof/strtod/atoi in the C locale.
double Atof(const std::string& text);
double Strtod(const char* text, char** end);
int Atoi(const std::string& text);
long Atol(const std::string& text);

// strftime in the C locale (English month and day names).
std::string FormatTime(const char* fmt, time_t when, bool localTime = true);

int CompareNoCase(const std::string& a, const std::string& b);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Position of needle in hay at or after start, ignoring case; npos if absent.
size_t FindNoCase(const std::string& hay, const std::string& needle, size_t start = 0);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

std::string ToUpper(std::string text);
std::string ToLower(std::string text);
// Trim removes blanks, tabs, CR and LF (the CString defaults).
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

std::vector<std::string> Split(const std::string& text, char delimiter);
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// A plain file name: not empty, not "." or "..", no "/" or NUL.
bool IsPlainFileName(const std::string& name);

}  // namespace plat
