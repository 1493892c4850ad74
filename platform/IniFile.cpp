/*
 * Reads and edits INI files as a list of lines, so that an edit leaves comments, blank lines and
 * the line ends of untouched lines as they were. Each free function loads the file afresh through
 * ReadLines; ProfileSnapshot loads it once and answers its lookups from that copy, without seeing
 * later changes. Lookups go through FindSection and KeyValue, ignore case, and take the first
 * match when a section or key is repeated. The writing functions change the list, join it again
 * and hand the whole text to WriteFileBytesAtomic.
 */
#include "platform/IniFile.h"

#include <cstdlib>

#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace plat {
namespace {

// Raw and ending together give back the exact bytes of the line, which is what lets Join rebuild
// an unedited file unchanged.
struct Line {
    std::string raw;     // bytes of the line without its end
    std::string ending;  // "\r\n", "\n" or "" for the last line
};

// A file that cannot be read gives an empty list, the same as an empty file, so lookups then find
// nothing and a write starts from no lines.
std::vector<Line> ReadLines(const std::string& file) {
    std::vector<Line> lines;
    std::string bytes;
    if (!ReadFileBytes(file, bytes)) return lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        Line l;
        if (nl == std::string::npos) {
            l.raw = bytes.substr(start);
            start = bytes.size();
        } else {
            l.raw = bytes.substr(start, nl - start);
            l.ending = "\n";
            start = nl + 1;
        }
        // The carriage return moves from the text to the ending, so "a=1\r\n" becomes "a=1" and
        // "\r\n".
        if (!l.raw.empty() && l.raw.back() == '\r') {
            l.raw.pop_back();
            l.ending = "\r" + l.ending;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// Text after the bracket is ignored and a missing bracket is tolerated: "[ Main ] x" and "[Main"
// both give "Main".
bool SectionHeader(const std::string& raw, std::string& name) {
    std::string t = Trim(raw);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

bool IsComment(const std::string& t) { return !t.empty() && t[0] == ';'; }

// A line without "=" counts as a key with an empty value. Only the first "=" separates, so "a=b=c"
// gives the key "a" and the value "b=c". The outputs are left alone when the answer is false.
bool KeyValue(const std::string& raw, std::string& key, std::string& value) {
    std::string t = Trim(raw);
    if (t.empty() || IsComment(t) || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
        key = t;
        value.clear();
    } else {
        key = Trim(t.substr(0, eq));
        value = Trim(t.substr(eq + 1));
    }
    // One pair of matching quotes is dropped after trimming, so quotes are the way to keep outer
    // spaces: the value "' x '" yields " x ". A lone quote character stays, hence the minimum of
    // two.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Index range [begin, end) of the body of the first matching section; -1 when absent.
int FindSection(const std::vector<Line>& lines, const std::string& section, size_t& end) {
    // The number returned is the index of the header line itself; the body starts one line later.
    // With "[A]", "x=1", "[B]", looking for A returns 0 and sets end to 2. When the section is
    // absent, end is not touched.
    std::string want = Trim(section), name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SectionHeader(lines[i].raw, name) && EqualsNoCase(name, want)) {
            end = i + 1;
            while (end < lines.size() && !SectionHeader(lines[end].raw, name)) ++end;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// On false, value may still hold the text of some other key that was parsed on the way, so callers
// must not use it then.
bool FindValue(const std::vector<Line>& lines, const std::string& section, const std::string& key,
               std::string& value) {
    size_t end = 0;
    int head = FindSection(lines, section, end);
    if (head < 0) return false;
    std::string want = Trim(key), k;
    for (size_t i = static_cast<size_t>(head) + 1; i < end; ++i) {
        if (KeyValue(lines[i].raw, k, value) && EqualsNoCase(k, want)) return true;
    }
    return false;
}

bool FindValue(const std::string& file, const std::string& section, const std::string& key, std::string& value) {
    return FindValue(ReadLines(file), section, key, value);
}

std::string Join(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += l.raw + l.ending;
    return out;
}

// Added lines follow the first line end found in the file; a file without one gets "\r\n".
std::string DefaultEnding(const std::vector<Line>& lines) {
    for (const Line& l : lines)
        if (!l.ending.empty()) return l.ending;
    return "\r\n";
}

// The size counts a terminating NUL as a C buffer would: with 4, "hello" is cut to "hel". The
// default is cut as well, and 0 means no limit.
std::string ValueOrDefault(bool found, std::string& value, const std::string& defaultValue, size_t bufferSize) {
    if (!found) value = defaultValue;
    if (bufferSize > 0 && value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

}  // namespace

struct ProfileSnapshot::Lines {
    std::vector<Line> lines;
};

ProfileSnapshot::ProfileSnapshot(const std::string& file) : lines_(std::make_unique<Lines>(Lines{ReadLines(file)})) {}

ProfileSnapshot::~ProfileSnapshot() = default;

std::string ProfileSnapshot::GetString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue, size_t bufferSize) const {
    std::string value;
    // The value is passed by reference, so ValueOrDefault sees what FindValue stored whichever
    // argument is evaluated first.
    return ValueOrDefault(FindValue(lines_->lines, section, key, value), value, defaultValue, bufferSize);
}

std::string GetProfileString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue, size_t bufferSize) {
    std::string value;
    return ValueOrDefault(FindValue(file, section, key, value), value, defaultValue, bufferSize);
}

int GetProfileInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue) {
    std::string value;
    if (!FindValue(file, section, key, value)) return defaultValue;
    // The default stands in for a missing key only. A value that is present is read up to its
    // first non-digit, so "12px" gives 12, and "abc" or an empty value gives 0.
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool HasProfileKey(const std::string& file, const std::string& section, const std::string& key) {
    std::string value;
    return FindValue(file, section, key, value);
}

// Names come in file order, and a section that occurs twice is listed twice.
std::vector<std::string> GetProfileSectionNames(const std::string& file) {
    std::vector<std::string> names;
    std::string name;
    for (const Line& l : ReadLines(file))
        if (SectionHeader(l.raw, name)) names.push_back(name);
    return names;
}

std::vector<std::string> GetProfileKeyNames(const std::string& file, const std::string& section) {
    std::vector<std::string> keys;
    std::vector<Line> lines = ReadLines(file);
    size_t end = 0;
    int head = FindSection(lines, section, end);
    std::string k, v;
    // For an absent section head is -1 and the start index wraps round to 0, so the test of head
    // is what keeps the loop from running.
    for (size_t i = static_cast<size_t>(head) + 1; head >= 0 && i < end; ++i)
        if (KeyValue(lines[i].raw, k, v)) keys.push_back(k);
    return keys;
}

std::vector<std::string> GetProfileSection(const std::string& file, const std::string& section) {
    std::vector<std::string> pairs;
    std::vector<Line> lines = ReadLines(file);
    size_t end = 0;
    int head = FindSection(lines, section, end);
    std::string k, v;
    // The pairs are rebuilt from parsed parts, so spaces around "=" and enclosing quotes are gone:
    // "a = 'b'" is returned as "a=b".
    for (size_t i = static_cast<size_t>(head) + 1; head >= 0 && i < end; ++i)
        if (KeyValue(lines[i].raw, k, v)) pairs.push_back(k + "=" + v);
    return pairs;
}

// Changes the first matching key in place, or adds it to the section, or appends a new section at
// the end of the file. The value is written as given, without quotes being added.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    std::vector<Line> lines = ReadLines(file);
    std::string eol = DefaultEnding(lines);
    std::string newLine = Trim(key) + "=" + value;
    size_t end = 0;
    int head = FindSection(lines, section, end);
    if (head < 0) {
        // Without this, the new header would be glued to a last line that has no line end.
        if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;
        lines.push_back({"[" + Trim(section) + "]", eol});
        lines.push_back({newLine, eol});
    } else {
        std::string want = Trim(key), k, v;
        bool done = false;
        for (size_t i = static_cast<size_t>(head) + 1; i < end && !done; ++i) {
            if (KeyValue(lines[i].raw, k, v) && EqualsNoCase(k, want)) {
                // Only the text is replaced; the line keeps its own ending and its position.
                lines[i].raw = k + "=" + value;  // the stored key keeps its spelling
                done = true;
            }
        }
        if (!done) {
            // After the section's last non-blank line.
            size_t at = end;
            while (at > static_cast<size_t>(head) + 1 && Trim(lines[at - 1].raw).empty()) --at;
            // With "[A]", "x=1", "", "[B]", at is 2, so the new key goes above the blank line that
            // separates the sections. In an empty section, at - 1 is the header itself.
            if (lines[at - 1].ending.empty()) lines[at - 1].ending = eol;
            lines.insert(lines.begin() + static_cast<long>(at), Line{newLine, eol});
        }
    }
    return WriteFileBytesAtomic(file, Join(lines));
}

// A missing section or key counts as success, and the file is then not rewritten.
bool DeleteProfileKey(const std::string& file, const std::string& section, const std::string& key) {
    std::vector<Line> lines = ReadLines(file);
    size_t end = 0;
    int head = FindSection(lines, section, end);
    if (head < 0) return true;
    std::string want = Trim(key), k, v;
    for (size_t i = static_cast<size_t>(head) + 1; i < end; ++i) {
        if (KeyValue(lines[i].raw, k, v) && EqualsNoCase(k, want)) {
            lines.erase(lines.begin() + static_cast<long>(i));
            return WriteFileBytesAtomic(file, Join(lines));
        }
    }
    return true;
}

bool DeleteProfileSection(const std::string& file, const std::string& section) {
    std::vector<Line> lines = ReadLines(file);
    size_t end = 0;
    int head = FindSection(lines, section, end);
    if (head < 0) return true;
    // The range runs from the header up to, but not including, the next header, so comments and
    // blank lines in between go too. A later section of the same name stays.
    lines.erase(lines.begin() + head, lines.begin() + static_cast<long>(end));
    return WriteFileBytesAtomic(file, Join(lines));
}

}  // namespace plat
