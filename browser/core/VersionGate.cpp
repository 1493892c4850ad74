/*
 * Judges from the database's version rows whether the running program may still be used, and
 * supplies the help text that needs no connection. The gate gets its rows and the program's
 * version as arguments and returns a plain result, leaving any message or button to the caller.
 * The help page is gathered as a list of HTML lines, with a helper wrapping the bullet items, and
 * joined at the end. No state is kept between calls.
 */
#include "browser/core/VersionGate.h"

#include "platform/StringUtil.h"

namespace mirvane {

const char* const kProgramVersion = "0.99.3";
const char* const kProgramName = "Pelinor";

// The bound of 7 also stands in the header's declaration, so adding a page means changing both.
const HelpPageKey kHelpPageKeys[7] = {{"Browse", 14},   {"Measures", 14}, {"EnergyImp", 14}, {"Technologies", 14},
                                      {"Download", 14}, {"About", 12},    {"Issues", 12}};

VersionGateResult EvaluateVersionRows(const std::vector<VersionRow>& rows, const std::string& ownVersion) {
    VersionGateResult result;
    if (rows.empty()) return result;
    // Relies on the row order: the last row sets the required compindex and the update address,
    // which is filled in even when the program passes.
    const VersionRow& latest = rows.back();
    result.updateURL = latest.updateURL;
    std::string oldest;
    // Searching from the front finds the first row with the latest compindex. The last row itself
    // matches, so the search cannot come up empty.
    for (const auto& row : rows) {
        if (row.compindex == latest.compindex) {
            oldest = row.version;
            break;
        }
    }
    for (const auto& row : rows) {
        // A version that no row names never gets past this line, so ok stays true for it. When a
        // version is listed twice, the first row decides.
        if (row.version != ownVersion) continue;
        if (row.compindex < latest.compindex) {
            result.ok = false;
            result.showUpdate = true;
            result.msg = std::string("The oldest ") + kProgramName +
                         " that is compatible with the current database is \"" + oldest +
                         "\".\r\rThis program is version \"" + ownVersion + "\". You will need to update the program.";
        }
        break;
    }
    return result;
}

// The text goes in unescaped, so markup in it takes effect and a literal < or & must already be
// written as an entity.
void AddOfflineHelpItem(std::vector<std::string>& lines, const std::string& text) {
    lines.push_back("<li><div>" + text + "</div></li>");
}

std::string OfflineHelpHtml() {
    std::vector<std::string> l = {
        "<html><body>",
        "<p>",
        "<strong>If you are seeing this version of the Overview screen then the program was not "
        "able to connect to the internet to retrieve the help screens.</strong> ",
        "You can try to connect again by double-clicking on the status bar at the bottom of the "
        "program screen.",
        "</p><p>",
        "Log-in notes:",
        "</p><ul>"};
    AddOfflineHelpItem(l,
                       "When \"SSH\" is specified on the log-in screen the program will attempt "
                       "to create a secure connection to the remote server over port 22.");
    AddOfflineHelpItem(l,
                       "If the connection fails while using \"SSH\", uncheck this option at the "
                       "log-in prompt.");
    AddOfflineHelpItem(l,
                       "When \"SSH\" is not specified, the program will attempt to create a "
                       "standard remote connection over port 5432.");
    AddOfflineHelpItem(l,
                       "If the program cannot connect to the remote server you may need to ask "
                       "your network administrator to allow a connection over one of these "
                       "ports.");
    // The first entry closes the list opened above and the last one opens the next, so the item
    // loops must stay between these blocks.
    for (const char* line : {"</ul><p>", "</p><p>", "<strong>Pelinor General Information</strong>", "</p><p>",
                             "The Pelinor program allows users to view the standard program tracking data in "
                             "formatted tables. The data resides on a Quorval server in an Brennic maintained "
                             "database.",
                             "All of the data presented by this program are <strong><em>live</em></strong> and come "
                             "from the central database in real-time. An internet connection is required to use the "
                             "program.",
                             "</p><p>",
                             "Viewing the data using this program is especially useful for tables that are not flat, "
                             "but have relationships to other tables. The program will gather data from multiple "
                             "tables to ",
                             "create a more comprehensive view of the data. Even relatively simple tables, such as "
                             "\"Subsectors\" or \"Technology Types\", are more useful when linked to related tables.",
                             "</p><p>", "With this program you can:", "</p><ul>"})
        l.push_back(line);
    for (const char* item : {"Browse and examine the Mirvane data tables.",
                             "Find existing Tresk and non-Tresk measure definitions. Authorized users can create new "
                             "measures.",
                             "Find and examine the Technologies that are used in the measure definitions.",
                             "Examine the deemed energy impacts associated with measures in tables and graphs.",
                             "Download data tables to your computer as CSV files."})
        AddOfflineHelpItem(l, item);
    for (const char* line : {"</ul><p>",
                             "This program requires an internet connection and the ability to use port 5432 to "
                             "connect to a PostgresQL database server.",
                             "Users who are authorized to propose additions to select tables must log-in with their "
                             "credentials by double-clicking on the status bar on the bottom of the program screen.",
                             "</p><p>", "Question, comments, suggestions can be sent to: mirvane-support@brennic.org",
                             "<br></p>", "</body></html>"})
        l.push_back(line);
    std::string html;
    for (const auto& line : l) html += line + "\n";
    return html;
}

// Works on a trimmed, lower-case copy, so case and outer spaces do not matter here, but the
// caller's string keeps them. A bare scheme fails the length test, and a third slash right after
// the scheme fails too, because no host stands there.
bool IsWebAddress(const std::string& url) {
    std::string lower = plat::ToLower(plat::Trim(url));
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (lower.rfind(s, 0) == 0 && lower.size() > s.size() && lower[s.size()] != '/') return true;
    }
    return false;
}

}  // namespace mirvane
