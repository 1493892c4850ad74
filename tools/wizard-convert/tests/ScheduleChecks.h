// Whole-building checks of schedules and loops, as the simulator reads them:
// every annual schedule covers the year once, and every schedule, week, day
// and loop a keyword names is a command of the file.
#pragma once

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace entry_test {

// One command with its keywords, each value whole (continuation lines
// joined).
struct ScheduleCommand {
    std::string name, kind;
    // Kept as a list, not a map, so file order and repeated keywords survive, and a continuation
    // line can be joined to the last entry.
    std::vector<std::pair<std::string, std::string>> keywords;
    std::string Value(const std::string& keyword) const {
        // The first entry with the keyword wins; an absent keyword gives an empty string, which
        // ListItems turns into an empty list.
        for (const auto& [k, v] : keywords)
            if (k == keyword) return v;
        return {};
    }
};

// Reads the text line by line as a small state machine: a quoted header opens a command,
// three-blank lines add keywords, six-blank lines extend the last value, and "   .." closes it.
// Lines that fit none of these are skipped, and LF and CRLF endings both work.
inline std::vector<ScheduleCommand> ScheduleCommands(const std::string& out) {
    static const std::regex header("^\"([^\"]*)\" = ([A-Z][A-Z0-9-]*)\r?$");
    static const std::regex keyword("^   ([A-Z][A-Z0-9/+&-]*) *= *(.*?)\r?$");
    std::vector<ScheduleCommand> commands;
    // True between a header and its terminator, so keyword lines outside a named command are not
    // credited to the command before.
    bool open = false;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        // A last line without a newline still counts; start then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            commands.push_back({m[1], m[2], {}});
            open = true;
        } else if (line.rfind("   ..", 0) == 0) {
            open = false;
        } else if (open && std::regex_match(line, m, keyword)) {
            commands.back().keywords.emplace_back(m[1], m[2]);
        } else if (open && line.rfind("      ", 0) == 0 && !commands.back().keywords.empty()) {
            std::string more = line.substr(line.find_first_not_of(' '));
            if (!more.empty() && more.back() == '\r') more.pop_back();
            // One blank replaces the line break and indent, so a list spread over several lines
            // reaches ListItems as a single value.
            commands.back().keywords.back().second += " " + more;
        }
    }
    return commands;
}

// The items of a "( a, b, c )" list; "&D" repeats the item before.
inline std::vector<std::string> ListItems(const std::string& value) {
    std::vector<std::string> items;
    const std::size_t open = value.find('('), close = value.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return items;
    std::string inner = value.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    // The bound is inclusive so that the item after the last comma is handled too; at then becomes
    // size + 1 and ends the loop.
    while (at <= inner.size()) {
        std::size_t comma = at;
        // A comma inside quotes belongs to the name, so the scan below splits only where quoted is
        // false.
        bool quoted = false;
        while (comma < inner.size() && (quoted || inner[comma] != ',')) quoted ^= inner[comma++] == '"';
        std::string item = inner.substr(at, comma - at);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        // Expanded here so that callers can compare item counts; a leading &D has nothing to
        // repeat and stays as it is.
        if (item == "&D" && !items.empty()) item = items.back();
        if (!item.empty()) items.push_back(item);
        at = comma + 1;
    }
    return items;
}

// Every SCHEDULE-QZ ends its periods on days of the year in order, the last
// on 12/31, one week for each period.
inline void CheckAnnualSchedulesCoverTheYear(const std::string& out, std::vector<std::string>& problems) {
    // Indexed by month from 1, with entry 0 as filler. February has 28 days, so a period ending on
    // 2/29 is reported.
    static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const ScheduleCommand& c : ScheduleCommands(out)) {
        if (c.kind != "SCHEDULE-QZ") continue;
        const std::vector<std::string> months = ListItems(c.Value("MONTH")), days = ListItems(c.Value("DAY")),
                                       weeks = ListItems(c.Value("WEEK-SCHEDULES"));
        std::string why;
        if (months.empty() || months.size() != days.size() || months.size() != weeks.size())
            why = std::to_string(months.size()) + " months, " + std::to_string(days.size()) + " days, " +
                  std::to_string(weeks.size()) + " weeks";
        // Dates compare as month * 100 + day: ends on 5/31, 9/30 and 12/31 give 531, 930 and 1231,
        // which must rise strictly. Zero lies below any valid date, so the first period passes.
        int last = 0;
        // Stops at the first fault, so a schedule adds at most one problem.
        for (std::size_t k = 0; why.empty() && k < months.size(); ++k) {
            // atoi gives 0 for text that is not a number, which the range test rejects. That test
            // checks the month before using it as an index into kDays.
            const int month = std::atoi(months[k].c_str()), day = std::atoi(days[k].c_str());
            if (month < 1 || month > 12 || day < 1 || day > kDays[month])
                why = "period " + std::to_string(k + 1) + " ends on " + months[k] + "/" + days[k];
            else if (month * 100 + day <= last)
                why = "period " + std::to_string(k + 1) + " ends on " + months[k] + "/" + days[k] + ", not after " +
                      std::to_string(last / 100) + "/" + std::to_string(last % 100);
            last = month * 100 + day;
        }
        if (why.empty() && last != 1231)
            why = "the last period ends on " + std::to_string(last / 100) + "/" + std::to_string(last % 100);
        if (!why.empty()) problems.push_back("schedule '" + c.name + "' does not cover the year once: " + why);
    }
}

// A keyword that names a schedule, a week or day schedule, or a loop names a
// command of that sort in the file. "Schedule FRACTION" is the simulator's
// own; a shade's transmittance schedule comes from the user's include file.
inline void CheckNamedSchedulesAndLoopsAreDefined(const std::string& out, std::vector<std::string>& problems) {
    const std::vector<ScheduleCommand> commands = ScheduleCommands(out);
    // Filled completely before any reference is looked up, so a command may name one that is
    // defined further down the file.
    std::map<std::string, std::set<std::string>> byKind;  // "schedule", "week", "day", "loop"
    for (const ScheduleCommand& c : commands) {
        if (c.kind.rfind("DAY-SCHEDULE", 0) == 0)
            byKind["day"].insert(c.name);
        else if (c.kind.rfind("WEEK-SCHEDULE", 0) == 0)
            byKind["week"].insert(c.name);
        else if (c.kind.rfind("SCHEDULE", 0) == 0)
            byKind["schedule"].insert(c.name);
        else if (c.kind == "CIRCULATION-LOOP")
            byKind["loop"].insert(c.name);
    }
    static const std::regex quoted("\"([^\"]*)\"");
    for (const ScheduleCommand& c : commands)
        for (const auto& [keyword, value] : c.keywords) {
            std::string sort;
            const auto endsWith = [&](const std::string& tail) {
                // The length test comes first because the unsigned subtraction would wrap round
                // for a keyword shorter than the tail.
                return keyword.size() >= tail.size() &&
                       keyword.compare(keyword.size() - tail.size(), tail.size(), tail) == 0;
            };
            // The exact names go before the search for "SCH", which they contain too; otherwise
            // day and week names would be looked up among the annual schedules.
            if (keyword == "DAY-SCHEDULES")
                sort = "day";
            else if (keyword == "WEEK-SCHEDULES")
                sort = "week";
            else if (endsWith("-LOOP") || keyword == "CIRCULATION-LOOP" || keyword == "C-LOOPS")
                sort = "loop";
            else if (keyword.find("SCH") != std::string::npos && keyword != "SHADE-SCHEDULE")
                sort = "schedule";
            if (sort.empty()) continue;
            // Only quoted names are checked, each one in a list separately; numbers and bare words
            // pass unseen.
            for (auto q = std::sregex_iterator(value.begin(), value.end(), quoted); q != std::sregex_iterator(); ++q) {
                const std::string name = (*q)[1];
                if (name == "Schedule FRACTION" || byKind[sort].count(name)) continue;
                problems.push_back(c.kind + " '" + c.name + "' " + keyword + " names " + sort + " '" + name +
                                   "', which the file does not define");
            }
        }
}

// Both checks append to problems without clearing it, so a caller can gather the results of
// several checks in one list.
inline void CheckSchedulesAndLoops(const std::string& out, std::vector<std::string>& problems) {
    CheckAnnualSchedulesCoverTheYear(out, problems);
    CheckNamedSchedulesAndLoopsAreDefined(out, problems);
}

}  // namespace entry_test
