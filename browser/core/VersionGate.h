#pragma once
#include <string>
#include <vector>

// The version gate and the help pages, over the rows the database gives.
namespace mirvane {

extern const char* const kProgramVersion;  // "0.99.3"
extern const char* const kProgramName;     // "Pelinor"

struct VersionRow {
    int index = 0;
    std::string version;
    int compindex = 0;
    std::string updateURL;
};

struct VersionGateResult {
    bool ok = true;
    std::string msg;
    std::string updateURL;    // the latest row's address, empty when it has none
    bool showUpdate = false;  // "Get Program Update!" becomes visible
};

// rows ordered by "index".
VersionGateResult EvaluateVersionRows(const std::vector<VersionRow>& rows,
                                      const std::string& ownVersion = kProgramVersion);

// The built-in overview page shown until the help pages are read.
std::string OfflineHelpHtml();
void AddOfflineHelpItem(std::vector<std::string>& lines, const std::string& text);

// Help page keys after "Overview", in loading order, with their font sizes.
struct HelpPageKey {
    const char* name;
    int fontSize;
};
extern const HelpPageKey kHelpPageKeys[7];

// True for an address the shell may open: http or https with a host.
bool IsWebAddress(const std::string& url);

}  // namespace mirvane
