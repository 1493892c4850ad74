/*
 * Cuts text lines into fields with a position that the caller owns and passes from call to call,
 * so successive calls return successive fields. The blank and comma readers share one scanner that
 * keeps empty fields, while the quoted reader runs over whole groups of delimiters. The last two
 * functions work on a whole text and need no position.
 */
#include "loadshape/core/LineFields.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "loadshape/core/NumberFormat.h"
#include "platform/StringUtil.h"

namespace curvato {
namespace {

// The next field in place: the hourly lines' numbers need no copy of it.
std::string_view NextSeparatedView(const std::string& line, int& position, char separator) {
    if (position < 1) position = 1;
    const int length = static_cast<int>(line.size());
    if (position >= length) return {};
    // Only one separator is skipped, so "a,,bc" gives "a", an empty field and "bc".
    if (line[position - 1] == separator) ++position;
    const int start = position;
    while (position <= length && line[position - 1] != separator) ++position;
    // The view points into line and is valid only while line lives unchanged.
    return std::string_view(line).substr(static_cast<size_t>(start - 1), static_cast<size_t>(position - start));
}

std::string NextSeparatedField(const std::string& line, int& position, char separator) {
    return std::string(NextSeparatedView(line, position, separator));
}

bool IsQuotedFieldDelimiter(char c) { return c == '\t' || c == '\f' || c == '\r' || c == ' ' || c == ','; }

}  // namespace

std::string NextBlankField(const std::string& line, int& position) { return NextSeparatedField(line, position, ' '); }

std::string NextCommaField(const std::string& line, int& position) { return NextSeparatedField(line, position, ','); }

double NextCommaReal(const std::string& line, int& position, std::uint8_t& status) {
    status = 0;
    if (position < 1) position = 1;
    // Tested here as well because the scanner returns an empty view both for an exhausted line
    // (status 1) and for an empty field (status 2).
    if (position >= static_cast<int>(line.size())) {
        status = 1;
        return 0.0;
    }
    double value = 0.0;
    if (!ParseNumberText(NextSeparatedView(line, position, ','), value)) {
        status = 2;
        return -999.0;
    }
    return value;
}

std::string NextQuotedField(const std::string& line, int& position) {
    if (position < 1) position = 1;
    const int length = static_cast<int>(line.size());
    if (position > length) return {};
    if (position == length) {
        const char last = line[length - 1];
        // A last character that is no delimiter is returned as a field of its own, and the
        // position moves past the end.
        if (IsQuotedFieldDelimiter(last)) return {};
        ++position;
        return std::string(1, last);
    }
    while (position <= length && IsQuotedFieldDelimiter(line[position - 1])) ++position;
    if (position > length) return {};
    if (line[position - 1] == '"') {
        // From "a, b",c with its quotes this takes a, b and stops on the comma before c. Without a
        // closing quote the field runs to the end of the line.
        const int start = ++position;
        while (position <= length && line[position - 1] != '"') ++position;
        std::string field = line.substr(start - 1, position - start);
        while (position <= length && line[position - 1] != ',') ++position;
        return field;
    }
    const int start = position;
    while (position <= length && !IsQuotedFieldDelimiter(line[position - 1])) ++position;
    return line.substr(start - 1, position - start);
}

bool ParseIntegerText(const std::string& text, int& value) {
    const std::string trimmed = plat::Trim(text);
    if (trimmed.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(trimmed.c_str(), &end, 10);
    // Text left after the digits, or a number outside 32 bits such as 3000000000, is refused and
    // value stays untouched.
    if (*end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string GetDashField(const std::string& text, const std::string& tag) {
    const size_t at = text.find(tag);
    if (at == std::string::npos) return {};
    // With the tag ID, the text X-ID12-7 gives 12.
    const size_t start = at + tag.size();
    const size_t dash = text.find('-', start);
    return text.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
}

}  // namespace curvato
