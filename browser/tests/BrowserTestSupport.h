#pragma once
#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/testing/LocalServers.h"
#include "browser/ui/Environment.h"
#include "browser/ui/Form1.h"
#include "browser/ui/ServerDiag.h"
#include "platform/qt/Choosers.h"
#include "platform/testing/TestSupport.h"

// The browser's tests share one PostgreSQL server with the seeded database,
// started on first use; each test gets its own program folder.
namespace browser_test {

constexpr const char* kViewPassword = "view-only-secret";

// The shared server; the seeded database is "tresk_mirvane".
mirvane_testing::LocalPostgres& Server();
// Roles: the view-only account and a few named ones, password "pw-" + name.
std::string PasswordFor(const std::string& role);

QApplication& App();

// Settings for a program folder pointed at the shared server.
mirvane::ProgramSettings DirectSettings();

// A temporary program folder holding MirvaneViewer.ini for the settings.
class ProgramFolder {
public:
    explicit ProgramFolder(const mirvane::ProgramSettings& settings);
    const std::string& Path() const { return dir_.Path(); }
    void Write(const mirvane::ProgramSettings& settings);

private:
    testing_support::TempDir dir_{"mirvane-prog"};
};

struct ScriptedDialog : mirvane::ServerDialogRunner {
    // Each run takes the next script; it fills the dialog and says whether to confirm.
    std::deque<std::function<bool(TServerDiag&)>> scripts;
    int runs = 0;
    bool Run(TServerDiag& dialog) override;
};

struct ScriptedColors : mirvane::ColorChooser {
    std::deque<std::optional<std::uint32_t>> answers;
    std::optional<std::uint32_t> Choose(std::uint32_t) override;
};

struct ScriptedPopups : mirvane::PopupRunner {
    // Each popup takes the next script; without one it is cancelled.
    std::deque<std::function<bool(QDialog&)>> scripts;
    std::vector<QRect> shownAt;  // where each popup stood
    bool Run(QDialog& popup) override;
};

// Cancels at the given poll (1 = before the first step); never when 0.
// onPoll, when set, runs at every poll with its number (something may happen
// between two steps).
struct ScriptedCancel : mirvane::CancelPoll {
    int cancelAt = 0;
    int polls = 0;
    std::function<void(int)> onPoll;
    void Begin() override { polls = 0; }
    bool Cancelled() override {
        ++polls;
        if (onPoll) onPoll(polls);
        return cancelAt > 0 && polls >= cancelAt;
    }
};

struct RecordingUrls : mirvane::UrlOpener {
    std::vector<std::string> opened;
    void Open(const std::string& url) override { opened.push_back(url); }
};

struct RecordingLog : mirvane::StartupLog {
    std::vector<std::string> lines;
    void AddLine(const std::string& line) override { lines.push_back(line); }
};

// Everything a main window needs, recorded; the Pelinor folder is emptied first.
struct Harness {
    explicit Harness(const mirvane::ProgramSettings& settings = DirectSettings());
    std::unique_ptr<TForm1> Start();
    ProgramFolder folder;
    mirvane::ProgramSettings settings;
    std::unique_ptr<mirvane::FileSecretStore> secrets;
    ScriptedDialog dialog;
    ScriptedColors colors;
    RecordingUrls urls;
    ScriptedPopups popups;
    plat::ScriptedChoosers choosers;
    ScriptedCancel cancel;
    RecordingLog log;
    mirvane::StartupLog* splash = nullptr;  // in place of the recording log when set
};

// A dialog script that logs in directly as the given user.
std::function<bool(TServerDiag&)> LogInAs(const std::string& user, const std::string& password, int port,
                                          bool confirm = true);

// A grid column over a field with its pick list, marked filtered or not.
GridColumn FilterColumn(const std::string& field, const QStringList& pickList, bool filtered = true);

// Shows the window at the size and lets it lay itself out.
void ShowAt(QWidget* window, int width, int height);
// A mouse click (or double-click) in the middle of a grid row's first cell.
void ClickRow(QTableView* grid, int row, bool doubleClick = false);
// Rows of a grid that can be seen whole.
int VisibleRows(QTableView* grid);

// Saves a PNG of the window under the build folder.
void Screenshot(QWidget* window, const std::string& name);

// Joined message texts of the recording sink.
std::vector<std::string> MessageTexts();

}  // namespace browser_test
