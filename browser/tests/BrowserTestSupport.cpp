#include "browser/tests/BrowserTestSupport.h"
#include "platform/Loopback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <filesystem>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace browser_test {

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::unique_ptr<mirvane_testing::LocalPostgres>& ServerSlot() {
    static std::unique_ptr<mirvane_testing::LocalPostgres> server;
    return server;
}

// Stops the shared server when the tests end.
struct ServerEnvironment : ::testing::Environment {
    // Stops the server while the test run is still in progress instead of during static
    // destruction. The slot is simply empty if no test asked for a server.
    void TearDown() override { ServerSlot().reset(); }
};
// Runs at static initialisation, before the tests start. GoogleTest takes ownership of the object,
// so it is not deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// Case matters: the names are created quoted, so "Postgres" is a role of its own beside the
// superuser postgres, with which it would collide if folded to lower case.
const std::vector<std::string> kNamedRoles = {"IOU_Velmar_x", "Postgres",  "Velmar_ed",
                                              "Dornley_a",    "Quorval_b", "IOU_pge"};

}  // namespace

// Lets tests derive a log-in from the role name alone: Dornley_a has the password pw-Dornley_a.
std::string PasswordFor(const std::string& role) { return role == "mirvaneviewer" ? kViewPassword : "pw-" + role; }

mirvane_testing::LocalPostgres& Server() {
    auto& slot = ServerSlot();
    if (!slot) {
        slot = std::make_unique<mirvane_testing::LocalPostgres>();
        std::vector<mirvane_testing::Role> roles = {{"mirvaneviewer", kViewPassword}};
        for (const auto& name : kNamedRoles) roles.push_back({name, PasswordFor(name)});
        // The files run in the given order, the schema before the seed rows.
        slot->CreateDatabase("tresk_mirvane", roles,
                             {std::string(MIRVANE_DB_DIR) + "/schema.sql", std::string(MIRVANE_DB_DIR) + "/seed.sql"});
    }
    return *slot;
}

// QApplication keeps references to argc and argv, so they are static and live as long as it does.
// The object is created once and never deleted.
QApplication& App() {
    static int argc = 1;
    static char name[] = "browser_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setApplicationName("Pelinor");
        return a;
    }();
    return *app;
}

// Starts the shared server if need be, since its port goes into the settings. The zero waits keep
// the tests from pausing.
mirvane::ProgramSettings DirectSettings() {
    mirvane::ProgramSettings s;
    s.PublicHost = "127.0.0.1";
    s.DatabasePort = Server().Port();
    s.TunnelPort = plat::FreeLoopbackPort();
    s.SshPort = 22;
    s.SshUser = "nobody";
    s.DefaultUser = "mirvaneviewer";
    s.DefaultUserPassword = kViewPassword;
    s.PrivateKeyName = "quilbonext";
    s.KeyStoragePassword = "key-store-secret";
    s.KeyCheckWaitMs = 0;
    s.SplashWaitMs = 0;
    s.NoticeWaitMs = 0;
    return s;
}

ProgramFolder::ProgramFolder(const mirvane::ProgramSettings& settings) { Write(settings); }

// Start reads the settings back from this file, so a changed setting takes effect only if it is
// written here before the form is built.
void ProgramFolder::Write(const mirvane::ProgramSettings& s) {
    const std::string ini = dir_ / mirvane::kProgramSettingsFile;
    auto put = [&](const char* section, const char* key, const std::string& value) {
        plat::WriteProfileString(ini, section, key, value);
    };
    put("Server", "PublicHost", s.PublicHost);
    put("Server", "DatabasePort", std::to_string(s.DatabasePort));
    put("Server", "TunnelPort", std::to_string(s.TunnelPort));
    put("Server", "SshPort", std::to_string(s.SshPort));
    put("Server", "SshUser", s.SshUser);
    put("Server", "DefaultUser", s.DefaultUser);
    put("Server", "DefaultUserPassword", s.DefaultUserPassword);
    put("Server", "PrivateKeyName", s.PrivateKeyName);
    put("Server", "KeyStoragePassword", s.KeyStoragePassword);
    put("Waits", "KeyCheckWait", std::to_string(s.KeyCheckWaitMs));
    put("Waits", "SplashWait", std::to_string(s.SplashWaitMs));
    put("Waits", "NoticeWait", std::to_string(s.NoticeWaitMs));
}

bool ScriptedDialog::Run(TServerDiag& dialog) {
    ++runs;
    if (scripts.empty()) return false;
    auto script = scripts.front();
    // Removed before it runs, so a script that causes another dialog gets the next entry and not
    // itself again. With no script left, Run returns false.
    scripts.pop_front();
    return script(dialog);
}

bool ScriptedPopups::Run(QDialog& popup) {
    // Recorded before the script is looked up, so popups without a script are noted as well.
    shownAt.push_back(popup.geometry());
    if (scripts.empty()) return false;
    auto script = scripts.front();
    scripts.pop_front();
    return script(popup);
}

std::optional<std::uint32_t> ScriptedColors::Choose(std::uint32_t) {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

// The application must exist before any widget. The Brennic folder under the user data folder is
// deleted outright, so tests need a user data folder of their own.
Harness::Harness(const mirvane::ProgramSettings& s) : folder(s), settings(s) {
    App();
    std::error_code ec;
    std::filesystem::remove_all(plat::JoinPath(plat::UserDataFolder(), "Brennic"), ec);
    secrets = std::make_unique<mirvane::FileSecretStore>(plat::JoinPath(mirvane::PelinorFolder(), "Pelinor.secret"));
    testing_support::Messages().Clear();
}

// The environment holds plain pointers to the harness's members, so the harness must outlive the
// form. Another call builds a new form over the same folder and secret store, much like a restart.
std::unique_ptr<TForm1> Harness::Start() {
    mirvane::BrowserEnvironment env;
    env.program = mirvane::LoadProgramSettings(folder.Path() + "/" + mirvane::kProgramSettingsFile);
    env.programFolder = folder.Path();
    env.secrets = secrets.get();
    env.serverDialog = &dialog;
    env.colors = &colors;
    env.urls = &urls;
    env.popups = &popups;
    env.choosers = &choosers;
    env.cancel = &cancel;
    env.splash = splash ? splash : &log;
    auto form = std::make_unique<TForm1>(env);
    // Tests look at the wait texts of what they do, not of the start-up table.
    form->WaitHistory.clear();
    return form;
}

std::function<bool(TServerDiag&)> LogInAs(const std::string& user, const std::string& password, int port,
                                          bool confirm) {
    // Captures by value because the script runs later, when the caller's arguments may be gone.
    return [=](TServerDiag& d) {
        d.SetUseSsh(false);
        d.edUserName->setText(QString::fromStdString(user));
        d.edPassword->setText(QString::fromStdString(password));
        d.edServer->setText("127.0.0.1");
        d.edPort->setText(QString::number(port));
        return confirm;
    };
}

GridColumn FilterColumn(const std::string& field, const QStringList& pickList, bool filtered) {
    GridColumn c;
    c.FieldName = field;
    c.Title = QString::fromStdString(field);
    c.PickList = pickList;
    c.Filtered = filtered;
    return c;
}

void ShowAt(QWidget* window, int width, int height) {
    window->resize(width, height);
    window->show();
    QApplication::processEvents();
    // The second round handles events that were posted while the first one ran.
    QApplication::processEvents();
}

void ClickRow(QTableView* grid, int row, bool doubleClick) {
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the grid.
    // The row must be scrolled into view.
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    // A double-click is a click followed by the second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

int VisibleRows(QTableView* grid) {
    int n = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        // Counts only rows shown in full. In a viewport 100 high with rows of 30, the tops are 0,
        // 30, 60 and 90; the fourth ends at 119, so the result is 3. Hidden rows have no height,
        // and rows scrolled off above have a negative top.
        if (r.height() > 0 && r.top() >= 0 && r.bottom() <= grid->viewport()->height()) ++n;
    }
    return n;
}

void Screenshot(QWidget* window, const std::string& name) {
    window->show();
    QApplication::processEvents();
    QDir().mkpath(TEST_BINARY_DIR "/screenshots");
    window->grab().save(QString(TEST_BINARY_DIR "/screenshots/") + QString::fromStdString(name) + ".png");
}

// Each new Harness clears this list, so the texts date from the latest one.
std::vector<std::string> MessageTexts() { return testing_support::Messages().Texts(); }

}  // namespace browser_test
