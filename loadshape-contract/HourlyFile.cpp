/*
 * Builds the names of hourly load-shape files and splits their text into lines, header fields and
 * values. The reader hands out views and copies nothing, so the caller's text must outlive every
 * line and field taken from it. HourlyTextReader cuts off a line first, and SplitHeaderLine or
 * ParseValue then interprets it.
 */
#include "loadshape-contract/HourlyFile.h"

#include <charconv>
#include <cstring>

#include "platform/StringUtil.h"

namespace lsc {

std::string HourlyStem(std::string_view id, ShapeKind kind) {
    std::string stem(id);
    if (kind == ShapeKind::EndUse) stem += kEndUseMark;
    stem += kHourlyMark;
    return stem;
}

std::string HourlyCsvName(std::string_view id, ShapeKind kind) {
    std::string name(id);
    if (kind == ShapeKind::EndUse) name += kEndUseMark;
    name += kHourlyCsvSuffix;
    return name;
}

std::string HourlyZipName(std::string_view id, ShapeKind kind) {
    std::string name(id);
    if (kind == ShapeKind::EndUse) name += kEndUseMark;
    name += kHourlyZipSuffix;
    return name;
}

void HourlyTextWriter::HeaderLine(std::initializer_list<std::string_view> fields) {
    // A flag and not a test for empty text, because text_ already holds the lines written before.
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) text_ += ',';
        text_ += field;
        first = false;
    }
    text_ += lineEnd_;
}

std::array<std::string_view, 4> SplitHeaderLine(std::string_view line, int lineIndex) {
    std::array<std::string_view, 4> fields{};
    const int count = kHeaderLineTextCounts[static_cast<size_t>(lineIndex)];
    size_t pos = 0;
    // After the last field pos is one past the line's size, which ends the loop before substr
    // could throw. A trailing comma leaves pos equal to the size and gives one more, empty field.
    for (int k = 0; k < count && pos <= line.size(); ++k) {
        // The last field isn't searched for a comma and takes the rest: with two texts, "a,b,c"
        // gives "a" and "b,c".
        size_t comma = k + 1 < count ? line.find(',', pos) : std::string_view::npos;
        if (comma == std::string_view::npos) comma = line.size();
        fields[static_cast<size_t>(k)] = line.substr(pos, comma - pos);
        pos = comma + 1;
    }
    std::string_view& last = fields[static_cast<size_t>(count - 1)];
    last = last.substr(0, last.find_first_of("\r\n"));
    return fields;
}

double ParseValue(std::string_view token) {
    // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped
    // over first.
    size_t i = 0;
    while (i < token.size() && std::strchr(" \t\n\v\f\r", token[i]) && token[i] != '\0') ++i;
    if (i < token.size() && token[i] == '+') ++i;
    double value = 0.0;
    auto result = std::from_chars(token.data() + i, token.data() + token.size(), value);
    // On this error from_chars leaves value unchanged, so the number goes to plat::Strtod instead,
    // in a copy because that needs a terminated string.
    if (result.ec == std::errc::result_out_of_range) {
        std::string copy(token.substr(i));
        value = plat::Strtod(copy.c_str(), nullptr);
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return value;
}

HourlyTextReader::HourlyTextReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

bool HourlyTextReader::NextLine(std::string_view& line) {
    // A text ending in LF leaves pos_ at its size, so no empty line follows the last one. Without
    // a final LF, pos_ ends one past the size, hence >= and not ==.
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

}  // namespace lsc
