// Whole-file checks of component names and quoted texts: every line reads
// as the command it was written to be, names are at most 32 characters and
// unique in their first 32, and every name a keyword refers to is one the
// file defines.
#pragma once

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace entry_test {

constexpr std::size_t kMaxNameLength = 32;

// Keywords whose quoted texts are not names of the file's components: free
// texts, library entries and codes, the components the Parts name but leave
// to the engine's library or the user's include files, and the meters a
// demand report block names from the user's list.
inline bool NamesNoComponent(const std::string& keyword) {
    static const std::set<std::string> texts = {
        "LINE-1",         "LINE-2",  "LINE-3", "LIBRARY-ENTRY", "GLASS-TYPE-CODE", "DESCRIPTION", "CONFIGURATION",
        "SHADE-SCHEDULE", "CW-PUMP", "CW-HX",  "DRY-HX",        "HIR-FPLR",        "MATERIAL",    "SIZING-OPTION",
        "VARIABLE-TYPE"};
    if (texts.count(keyword)) return true;
    // Compliance texts, but for the loops of the residential hot water.
    return keyword.rfind("C-", 0) == 0 && keyword != "C-LOOPS";
}

// The building's own meters, which the engine knows without a command.
inline bool IsEngineName(const std::string& name) { return name == "EM1" || name == "FM1"; }

// Each line is a comment, an include, a command's header (a name without a
// quote in it), a keyword or continuation line whose quoted and *...* texts
// are closed, a terminator or a one-line command; a quote inside a name
// would end it early and let the rest stand as a command of its own.
inline void CheckLinesParse(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    const std::regex header("^\"[^\"]*\" = [A-Z][A-Z0-9-]*$");
    const std::regex bare("^[A-Z][A-Z0-9-]*( .*)?$");
    const std::regex keyword("^   [A-Z][A-Z0-9/\\[\\]-]* *= *(.*)$");
    const std::regex starred("^\\*[^*]*\\*$");
    const std::regex parameter(
        "^   \"[^\"]*\" = (\"[^\"]*\"|[^\"]*)  \\.\\.$|^   \"[^\"]*\" =$|^      \"[^\"]*\"  \\.\\.$");
    // A text too long for its keyword's line starts the next one.
    bool wrapped = false;
    for (const std::string& line : lines) {
        std::smatch m;
        const bool value = wrapped;
        wrapped = false;
        if (!value && (line.empty() || line[0] == '$' || line.rfind("##", 0) == 0 || line == "   .." ||
                       std::regex_match(line, header) || std::regex_match(line, bare)))
            continue;
        if (!value && line[0] == '"') {
            problems.push_back("a header that is no command: " + line);
            continue;
        }
        if (!value && std::regex_match(line, parameter)) continue;
        std::string text = line;
        if (!value && std::regex_match(line, m, keyword)) {
            text = m[1];
            wrapped = text.empty();
        } else if (!value && line.rfind(" ", 0) != 0) {
            problems.push_back("a line that is no part of a command: " + line);
            continue;
        }
        if (!text.empty() && text[0] == '*') {
            if (!std::regex_match(text, starred)) problems.push_back("a *...* text that ends early: " + line);
        } else if (std::count(text.begin(), text.end(), '"') % 2 != 0) {
            problems.push_back("a quoted text that ends early: " + line);
        }
    }
}

// Names at most 32 characters, no two commands alike in their first 32, and
// every name referred to defined somewhere in the file.
inline void CheckNames(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    const std::regex header("^\"([^\"]*)\" = ([A-Z][A-Z0-9-]*)$");
    const std::regex keyword("^   ([A-Z][A-Z0-9/-]*) *= *(.*)$");
    const std::regex quoted("\"([^\"]*)\"");
    std::map<std::string, std::string> firstOf;  // first 32 characters -> name
    std::set<std::string> defined;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, header)) continue;
        const std::string name = m[1];
        defined.insert(name);
        if (name.size() > kMaxNameLength) problems.push_back("a name of more than 32 characters: '" + name + "'");
        const auto [at, added] = firstOf.emplace(name.substr(0, kMaxNameLength), name);
        if (!added) problems.push_back("two commands named alike: '" + at->second + "' and '" + name + "'");
    }
    std::string current;
    bool inCommand = false, wrapped = false;
    for (const std::string& line : lines) {
        std::smatch m;
        std::string value;
        if (wrapped) {
            value = line;
        } else if (std::regex_match(line, header) || (!line.empty() && line[0] != ' ' && line[0] != '$')) {
            inCommand = line.find("PARAMETER") == std::string::npos;
            current.clear();
            continue;
        } else if (std::regex_match(line, m, keyword)) {
            current = m[1];
            value = m[2];
            wrapped = value.empty();
            if (wrapped) continue;
        } else if (line.rfind("      ", 0) == 0) {
            value = line;
        } else {
            current.clear();
        }
        wrapped = false;
        if (!inCommand || current.empty() || NamesNoComponent(current) || value.empty() || value[0] == '*') continue;
        for (auto q = std::sregex_iterator(value.begin(), value.end(), quoted); q != std::sregex_iterator(); ++q)
            if (!defined.count((*q)[1]) && !IsEngineName((*q)[1]))
                problems.push_back(current + " names '" + std::string((*q)[1]) + "', which the file does not define");
    }
}

// Every ZONE names a SPACE the file defines, and no SPACE is named by two
// ZONEs: a zone that refers to the wrong one of two equal names would give
// one space two zones and leave the other without one.
inline void CheckZoneSpaces(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    const std::regex header("^\"([^\"]*)\" = ([A-Z][A-Z0-9-]*)$");
    const std::regex space("^   SPACE +=( \"([^\"]*)\")?.*$");
    std::set<std::string> spaces;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, header) && m[2] == "SPACE") spaces.insert(m[1]);
    }
    std::map<std::string, std::string> zoneOf;  // space -> the first zone naming it
    std::string zone;
    bool named = false;
    auto endZone = [&] {
        if (!zone.empty() && !named) problems.push_back("ZONE '" + zone + "' names no SPACE");
        zone.clear();
    };
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            endZone();
            if (m[2] == "ZONE") zone = m[1], named = false;
        } else if (!zone.empty() && std::regex_match(line, m, space)) {
            named = true;
            const std::string name = m[2];
            if (!spaces.count(name)) {
                problems.push_back("ZONE '" + zone + "' names '" + name + "', which is no SPACE of the file");
                continue;
            }
            const auto [at, added] = zoneOf.emplace(name, zone);
            if (!added)
                problems.push_back("SPACE '" + name + "' is named by ZONE '" + at->second + "' and by ZONE '" + zone +
                                   "'");
        } else if (!line.empty() && line[0] != ' ' && line[0] != '$') {
            endZone();
        }
    }
    endZone();
}

inline void CheckNamesAndTexts(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    CheckLinesParse(lines, problems);
    CheckNames(lines, problems);
    CheckZoneSpaces(lines, problems);
}

}  // namespace entry_test
