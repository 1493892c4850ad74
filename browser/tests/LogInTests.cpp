/*
 * Drives the program's start and log-in against a test PostgreSQL server and checks what the user
 * would then see: log lines, messages, status bar, user level and page state. A test builds a
 * Harness, which carries the settings, the log, the secrets and a queue of dialog scripts, and
 * then calls Start to get the main window. Scripts, ini values and the splash pointer have to be
 * in place before the call that uses them, because the log-in runs to its end inside Start,
 * LogInToDB or the status bar's double click. Message texts build up in a shared store, so tests
 * that check a later log-in clear it first. Two tests need no window and check the level rules and
 * the error texts directly.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "browser/core/LogIn.h"
#include "browser/ui/SplashScreen.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/Loopback.h"
#include "platform/IniFile.h"

using namespace browser_test;
using mirvane::ProgramSettings;

namespace {

// Matches substrings, so a caller can give just the telling part of a log line. An empty list
// gives false.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// The result is the smaller of the level the name earns and the desired level: Velmar_ed earns 4,
// which stays 4 under 99 but becomes 2 under 2. Rule order matters, since IOU_Velmar_x also
// contains Velmar and still gets 2. Matching is case-sensitive: postgres gets 4, while Postgres
// and iou_x match no rule and get 1.
TEST(UserLevel, FirstMatchingRuleWinsThenTheCap) {
    struct Case {
        const char* user;
        int desired;
        int level;
    } cases[] = {{"IOU_Velmar_x", 99, 2}, {"IOU_pge", 99, 2},  {"Dornley_a", 99, 3}, {"Quorval_b", 99, 3},
                 {"Velmar_ed", 99, 4},    {"postgres", 99, 4}, {"Postgres", 99, 1},  {"mirvaneviewer", 99, 1},
                 {"Velmar_ed", 2, 2},     {"iou_x", 99, 1}};
    for (const auto& c : cases) EXPECT_EQ(mirvane::UserLevelFor(c.user, c.desired), c.level) << c.user;
}

TEST(BrowserStart, DirectStartLogsInAsTheViewOnlyAccount) {
    Harness h;
    auto form = h.Start();
    const std::string today = mirvane::FormatShortDate(QDate::currentDate());
    std::vector<std::string> expected = {"Starting Pelinor version 0.99.3",
                                         "",
                                         "Loading HTML help text and intializing screen setup.",
                                         "mirvaneviewer last visited on " + today,
                                         "SSH keys not found, will not attempt an SSH connection to the database.",
                                         mirvane::kDirectConnectionNotice,
                                         "Attempting to establish database connection ...",
                                         mirvane::kStandardConnection,
                                         "Updating help screens ...",
                                         "Reading Support Table information ..."};
    // Compares the whole log, so an added, missing or reordered line fails here, not just a
    // changed text.
    EXPECT_EQ(h.log.lines, expected);
    EXPECT_TRUE(form->AWS_treskmirvane.Connected());
    EXPECT_EQ(form->StatusBar1->Panel(0), "server: 127.0.0.1 (direct, unencrypted)");
    EXPECT_EQ(form->StatusBar1->Panel(1), "database: tresk_mirvane");
    EXPECT_EQ(form->StatusBar1->Panel(2), "user name: mirvaneviewer");
    EXPECT_EQ(form->UserLevel, 1);
    EXPECT_FALSE(form->UseSSH);
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->btnGetUpdate->isHidden());
    EXPECT_TRUE(form->MeasuresPage->btnNewMsr->isHidden());
    EXPECT_EQ(form->windowTitle(), "Pelinor (version 0.99.3)");
    EXPECT_TRUE(form->HTMLIntro->toPlainText().contains("Seeded overview"));
    // A first attempt that succeeds must neither open the log-in dialog nor show a message.
    EXPECT_EQ(h.dialog.runs, 0);
    EXPECT_TRUE(MessageTexts().empty());
    // The session reads only.
    EXPECT_THROW(form->AWS_treskmirvane.Exec("CREATE TABLE mirvane.x (a int)"), mirvane::PgError);
    // The setting is read from the server, which shows that the refusal above comes from the
    // session's read-only default and not merely from missing rights on the schema.
    EXPECT_EQ(form->AWS_treskmirvane.Exec("SHOW default_transaction_read_only").Value(0, 0), "on");
    // The hidden pages stay hidden, the impacts page waits for a measure.
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabAddMeas)));
    // Visibility and enabling are separate states of a tab: this one can be seen but not chosen,
    // while the one above is not shown at all.
    EXPECT_FALSE(form->PageControl1->isTabEnabled(form->PageControl1->indexOf(form->TabImpacts)));
    Screenshot(form.get(), "browser-help-tab");
}

TEST(BrowserStart, DatabaseDownShowsTheMessageAndGoesOn) {
    ProgramSettings s = DirectSettings();
    // Points the first attempt at a port other than the test server's, so that it finds no
    // database. The settings are changed before the Harness takes them.
    s.DatabasePort = plat::FreeLoopbackPort();
    Harness h(s);
    // The dialog is cancelled: the second attempt uses what the connection has.
    auto form = h.Start();
    EXPECT_FALSE(form->AWS_treskmirvane.Connected());
    EXPECT_EQ(h.dialog.runs, 1);
    auto texts = MessageTexts();
    // Stops the test here if the count differs, because the checks below index into the list.
    ASSERT_EQ(texts.size(), 2u);
    // The port named is the one tried.
    EXPECT_EQ(texts[0].rfind("This program needs internet access to connect to the Mirvanedb server. "
                             "Currently, the program is not able to connect to the remote database "
                             "using port " +
                                 std::to_string(s.DatabasePort) + ".\r\r",
                             0),
              0u);
    EXPECT_NE(texts[0].find("\r\reMessage: "), std::string::npos);
    // Error code and detail are both empty, as no server answered that could have supplied them.
    // The labels still appear, so the text keeps its shape.
    EXPECT_NE(texts[0].find(";\reErrorCode: \reDetail: "), std::string::npos);
    // Just the last four lines matter here. That the failed second attempt is the very last one
    // also shows that the help and support table steps of a connected start were not logged.
    std::vector<std::string> tail(h.log.lines.end() - 4, h.log.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Attempting to establish database connection ...", mirvane::kNotConnected,
                                              "Prompting user to login ...", "Second attempt to connect failed."}));
    EXPECT_EQ(form->StatusBar1->Panel(0), "server: <not connected>");
    EXPECT_EQ(form->StatusBar1->Panel(1), "database: <none>");
    EXPECT_EQ(form->StatusBar1->Panel(2), "logged in as: <not logged in>");
    // Without a database the window stays usable, and the intro page explains the missing
    // connection instead of showing the seeded text.
    EXPECT_TRUE(form->PageControl1->isEnabled());
    EXPECT_TRUE(form->HTMLIntro->toPlainText().contains("not able to connect to the internet"));
}

TEST(BrowserStart, TheTlsModeOfADirectConnectionIsASetting) {
    // The test server speaks no TLS: a connection that requires it fails, the default one is plainly unencrypted.
    for (auto [mode, connected] : {std::pair{"require", false}, std::pair{"disable", true}}) {
        Harness h;
        // Has to be written before Start, which takes the mode from the ini file and hands it to
        // the connection.
        plat::WriteProfileString(mirvane::PelinorIniPath(), "LogIn", "SSLMode", mode);
        auto form = h.Start();
        // The mode is kept on the connection object even when the attempt fails, as it does for
        // "require".
        EXPECT_EQ(form->AWS_treskmirvane.SslMode, mode);
        EXPECT_EQ(form->AWS_treskmirvane.Connected(), connected) << mode;
        // Holds in both rounds for different reasons: with "require" there is no connection at
        // all, with "disable" there is one without encryption.
        EXPECT_FALSE(form->AWS_treskmirvane.TlsInUse());
        EXPECT_EQ(form->StatusBar1->Panel(0),
                  connected ? "server: 127.0.0.1 (direct, unencrypted)" : "server: <not connected>");
    }
    plat::WriteProfileString(mirvane::PelinorIniPath(), "LogIn", "SSLMode", "");
}

TEST(BrowserStart, FailedStartThenDialogLogInSucceeds) {
    ProgramSettings s = DirectSettings();
    s.DefaultUserPassword = "wrong";
    Harness h(s);
    // Queued before Start because the dialog opens inside it, right after the attempt with the
    // wrong default password fails. The script supplies the working password for the second
    // attempt.
    h.dialog.scripts.push_back(LogInAs("mirvaneviewer", kViewPassword, Server().Port()));
    auto form = h.Start();
    EXPECT_TRUE(form->AWS_treskmirvane.Connected());
    auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("password authentication failed"), std::string::npos);
    EXPECT_NE(texts[0].find("eErrorCode: "), std::string::npos);
    EXPECT_EQ(texts[1], mirvane::kStandardConnection);
    // After the second attempt succeeds the start carries on through its remaining steps, ending
    // with the same line as an undisturbed start.
    EXPECT_EQ(h.log.lines.back(), "Reading Support Table information ...");
    EXPECT_TRUE(Contains(h.log.lines, "Second attempt to connect was successful."));
}

TEST(BrowserLogIn, UserNamesGiveTheirLevels) {
    Harness h;
    // Caps the levels through the settings file, so it must precede Start. Velmar_ed earns 4 by
    // name but ends at min(4, 2) = 2 in the cases below.
    plat::WriteProfileString(mirvane::PelinorIniPath(), "User", "DesiredUserStatus", "2");
    auto form = h.Start();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    struct Case {
        std::string user;
        int level;
    } cases[] = {{"IOU_Velmar_x", 2}, {"Postgres", 1}, {"Velmar_ed", 2}, {"mirvaneviewer", 1}};
    for (const auto& c : cases) {
        // Drops the messages of the start or of the previous round, so the check at the end of the
        // loop sees this log-in's single message.
        testing_support::Messages().Clear();
        h.dialog.scripts.push_back(LogInAs(c.user, PasswordFor(c.user), Server().Port()));
        form->StatusBar1DblClick();
        EXPECT_TRUE(form->AWS_treskmirvane.Connected()) << c.user;
        EXPECT_EQ(form->UserLevel, c.level) << c.user;
        // The button for a new measure appears from level 2 upwards; level 1 is view-only.
        EXPECT_EQ(!form->MeasuresPage->btnNewMsr->isHidden(), c.level > 1) << c.user;
        EXPECT_EQ(form->StatusBar1->Panel(2).toStdString(), "user name: " + c.user);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{mirvane::kStandardConnection});
    }
    // The superuser without the cap of the settings file.
    form->DesiredUserStatus = 99;
    h.dialog.scripts.push_back(LogInAs("postgres", Server().SuperPassword(), Server().Port()));
    form->StatusBar1DblClick();
    EXPECT_EQ(form->UserLevel, 4);
}

TEST(BrowserLogIn, EmptyPortMakesNoAttemptAndWrongLogInKeepsTheLevel) {
    Harness h;
    auto form = h.Start();
    // Raises the level to 4 first. The start leaves it at 1, so a level wrongly reset by the
    // failed log-in below would show.
    h.dialog.scripts.push_back(LogInAs("Velmar_ed", PasswordFor("Velmar_ed"), Server().Port()));
    form->StatusBar1DblClick();
    ASSERT_EQ(form->UserLevel, 4);
    testing_support::Messages().Clear();
    // Returning true accepts the dialog, so the empty port reaches the conversion to a number
    // instead of the log-in being cancelled.
    h.dialog.scripts.push_back([](TServerDiag& d) {
        d.edPort->clear();
        return true;
    });
    std::string msg = "untouched";
    EXPECT_FALSE(form->LogInToDB(false, msg));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"'' is not a valid integer value"});
    // The earlier connection is closed even though the bad port allowed no new attempt.
    EXPECT_FALSE(form->AWS_treskmirvane.Connected());

    testing_support::Messages().Clear();
    h.dialog.scripts.push_back(LogInAs("nosuchdb_user", "x", Server().Port()));
    form->StatusBar1DblClick();
    EXPECT_FALSE(form->AWS_treskmirvane.Connected());
    // A refused log-in leaves the level of the last successful one, here Velmar_ed's 4, although
    // nobody is connected.
    EXPECT_EQ(form->UserLevel, 4);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find("eMessage: "), std::string::npos);
}

TEST(BrowserLogIn, DialogHandlersFillTheFields) {
    Harness h;
    auto form = h.Start();
    // The script runs while the dialog is open, so its checks see the live widgets. The captured
    // harness and server must outlive the double click further down.
    h.dialog.scripts.push_back([&](TServerDiag& d) {
        EXPECT_EQ(d.windowTitle(), "Log-in Information");
        EXPECT_EQ(d.edUserName->text(), "mirvaneviewer");
        // No password is remembered: none is offered, none will be kept unasked.
        EXPECT_EQ(d.edPassword->text(), "");
        EXPECT_FALSE(d.cbRemember->isChecked());
        EXPECT_FALSE(d.cbUseSSH->isChecked());
        EXPECT_EQ(d.edServer->text(), "127.0.0.1");
        EXPECT_EQ(d.edPort->text().toInt(), h.settings.DatabasePort);
        // Switching SSH on replaces server and port with the local end of the tunnel and fills in
        // the key folder; switching it off again empties the key field.
        d.cbUseSSH->click();
        EXPECT_EQ(d.edServer->text(), "localhost");
        EXPECT_EQ(d.edPort->text().toInt(), h.settings.TunnelPort);
        EXPECT_EQ(d.edKeyLocation->text().toStdString(), h.folder.Path());
        d.cbUseSSH->click();
        EXPECT_TRUE(d.edKeyLocation->text().isEmpty());
        // Protocol and remember box are set to the opposite of the defaults first, so the next
        // click has something visible to change.
        d.rbProtocol2->setChecked(true);
        d.cbRemember->setChecked(false);
        d.btnSetDef->click();
        EXPECT_EQ(d.edUserName->text(), "mirvaneviewer");
        EXPECT_EQ(d.edPassword->text(), kViewPassword);
        EXPECT_TRUE(d.rbProtocol3->isChecked());
        EXPECT_TRUE(d.cbRemember->isChecked());
        EXPECT_TRUE(d.cbUseSSH->isChecked());
        d.Image1->click();
        // The defaults turned SSH on, so this click turns it off for a direct connection. Server
        // and port are filled in afterwards because the switch rewrites those fields.
        d.cbUseSSH->click();
        d.edServer->setText("127.0.0.1");
        d.edPort->setText(QString::number(Server().Port()));
        d.rbProtocol2->setChecked(true);
        return true;
    });
    form->StatusBar1DblClick();
    EXPECT_TRUE(form->AWS_treskmirvane.Connected());
    EXPECT_EQ(form->AWS_treskmirvane.ProtocolVersion, 2.0);
    // The chosen version is stored as 2.0, yet libpq reports 3 for the live connection: the choice
    // does not decide the protocol actually spoken.
    EXPECT_EQ(PQprotocolVersion(form->AWS_treskmirvane.Handle()), 3);
    EXPECT_TRUE(form->RememberPassword);
    auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], mirvane::kLogInInfo);
    // Closing remembers the password outside the settings file.
    form->close();
    // Read after the close, which is when the settings are written. The password must be absent
    // from this file and be found in the secrets store instead.
    const std::string ini = testing_support::ReadFile(mirvane::PelinorIniPath());
    EXPECT_EQ(ini.find(kViewPassword), std::string::npos);
    EXPECT_NE(ini.find("SSH=0"), std::string::npos);
    EXPECT_EQ(h.secrets->Load(), std::string(kViewPassword));
    // The next start offers it in the dialog.
    auto again = h.Start();
    EXPECT_EQ(again->SavedPassword, kViewPassword);
    EXPECT_FALSE(again->UseSSH);
}

// The texts name the ports that are set, not the usual 22 and 5432.
TEST(LogInTexts, ConnectionErrorsNameThePortsSet) {
    const std::string overSsh = "connect using an SSH connection over port 2202.\r\r";
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    } cases[] = {
        {mirvane::DatabaseErrorText(true, 2202, 6543, "m", "c", "d"), {overSsh, "eMessage: m;\reErrorCode: c"}},
        {mirvane::DatabaseErrorText(false, 2202, 6543, "m", "c", "d"),
         {"remote database using port 6543.\r\r", "attempt an SSH connection over port 2202 by turning on"}},
        {mirvane::SshErrorText(2202, 6543, "refused"),
         {overSsh, "remote connection on port 6543.\r\r", "\r\reMessage: refused"}},
    };
    for (const auto& c : cases) {
        for (const auto& part : c.parts) EXPECT_NE(c.text.find(part), std::string::npos) << part << " in " << c.text;
        // The full stop here and the space in the next check are needed, since "port 22" alone is
        // also the beginning of "port 2202" and would match the correct text.
        EXPECT_EQ(c.text.find("port 22."), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find("port 22 "), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find("5432"), std::string::npos) << c.text;
    }
}

// "Remember password" follows what is remembered: ticked with the password
// offered when there is one, unticked over an empty field when there is none.
TEST(BrowserLogIn, TheDialogOffersOnlyARememberedPassword) {
    Harness h;
    struct Seen {
        QString password;
        bool remember = false;
    };
    // Logs in directly through the dialog's own widgets; remember as asked.
    auto logIn = [&](Seen& seen, bool remember) {
        // The returned script keeps a reference to the caller's Seen and a copy of the flag. The
        // Seen objects therefore live in the test body, beyond the double click that runs the
        // script.
        return [&seen, remember](TServerDiag& d) {
            // Taken before anything is touched, so it records what the dialog offered by itself.
            seen = {d.edPassword->text(), d.cbRemember->isChecked()};
            d.SetUseSsh(false);
            d.edServer->setText("127.0.0.1");
            d.edPort->setText(QString::number(Server().Port()));
            // Typed keys add to what the field holds, so an offered password has to be removed
            // first or it would be entered twice.
            d.edPassword->clear();
            QTest::keyClicks(d.edPassword, kViewPassword);
            // A click toggles the box, so it is made only when the state differs from the one
            // wanted.
            if (d.cbRemember->isChecked() != remember) QTest::mouseClick(d.cbRemember, Qt::LeftButton);
            QTest::mouseClick(d.btnOkay, Qt::LeftButton);
            // Reports what the button really did to the dialog rather than a fixed true, so a
            // button that fails to accept makes the log-in fail.
            return d.result() == QDialog::Accepted;
        };
    };
    Seen first, second, third;
    auto form = h.Start();
    h.dialog.scripts.push_back(logIn(first, true));
    form->StatusBar1DblClick();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    EXPECT_EQ(first.password, "");
    EXPECT_FALSE(first.remember);
    form->close();
    // With the box ticked, the ini file holds just a marker in place of the password.
    EXPECT_EQ(mirvane::pelinor_ini::EncryptPass(mirvane::PelinorIniPath()), mirvane::kProtectedMarker);

    // Start runs before the assignment destroys the old window, so the close above is what makes
    // the saved state available to it.
    form = h.Start();
    h.dialog.scripts.push_back(logIn(second, false));
    form->StatusBar1DblClick();
    EXPECT_EQ(second.password.toStdString(), kViewPassword);
    EXPECT_TRUE(second.remember);
    form->close();
    // Logging in with the box unticked forgets the earlier password on close: the marker gives way
    // to "none", and the third dialog starts empty and unticked.
    EXPECT_EQ(mirvane::pelinor_ini::EncryptPass(mirvane::PelinorIniPath()), "none");

    form = h.Start();
    h.dialog.scripts.push_back(logIn(third, false));
    form->StatusBar1DblClick();
    EXPECT_EQ(third.password, "");
    EXPECT_FALSE(third.remember);
}

// The window opens inside the screen's work area, whatever its design size
// and the saved placement say.
TEST(BrowserStart, TheWindowFitsTheScreensWorkArea) {
    App();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a work area 1395 pixels wide or more the test fails here, before a window is opened.
    ASSERT_LT(area.width(), 1395);
    struct Case {
        // The first case has no saved placement. The second lies far outside on purpose: 4000
        // down, 900 to the left of the screen's edge, and 5000 by 3000 in size.
        const char* placement;
    } cases[] = {{""}, {"[Placement]\nTop=4000\nLeft=-900\nWidth=5000\nHeight=3000\n"}};
    for (const auto& c : cases) {
        Harness h;
        testing_support::WriteFile(mirvane::PelinorIniPath(), c.placement);
        auto form = h.Start();
        form->show();
        // Lets the pending show and resize events be handled, so the sizes below are the ones the
        // window ends up with.
        QApplication::processEvents();
        EXPECT_LE(form->width(), area.width()) << c.placement;
        EXPECT_LE(form->height(), area.height()) << c.placement;
        // The minimum has to fit too, as a larger one would force the window back beyond the work
        // area.
        EXPECT_LE(form->minimumWidth(), area.width());
        // Where the window stands (its frame's corner) and its size; the
        // frame itself is the desktop's.
        EXPECT_TRUE(area.contains(QRect(form->pos(), form->size()))) << c.placement;
    }
}

TEST(BrowserStart, SplashWindowListsTheStart) {
    Harness h;
    TSplashScreen splash;
    splash.show();
    // Set before Start so that the splash window receives the log from its first line on.
    h.splash = &splash;
    auto form = h.Start();
    EXPECT_EQ(splash.windowTitle(), "SplashScreen");
    EXPECT_EQ(splash.size(), QSize(513, 248));
    QStringList lines = splash.Lines();
    EXPECT_EQ(lines.first(), "Starting Pelinor version 0.99.3");
    EXPECT_TRUE(lines.contains(mirvane::kStandardConnection));
    Screenshot(&splash, "browser-splash");
}

TEST(BrowserLogIn, AWrongPasswordNamesTheServerAndLeavesNothingOfTheEarlierAccount) {
    Harness h;
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    QTabBar* tabs = form->PageControl1->tabBar();
    // Changes pages by a real click on the middle of the tab, so the page's own showing code runs
    // as it would for a user. The window must already be shown for the tab to have a place to
    // click.
    auto showPage = [&](QWidget* page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->PageControl1->indexOf(page)).center());
        QApplication::processEvents();
    };
    showPage(form->TabMeasures);
    // Makes sure the list is filled before the failed log-in; otherwise the count of 0 below would
    // prove nothing.
    ASSERT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 6);

    h.dialog.scripts.push_back(LogInAs("Velmar_ed", "not-the-password", Server().Port()));
    testing_support::Messages().Clear();
    QTest::mouseDClick(form->StatusBar1, Qt::LeftButton);
    const auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string port = std::to_string(Server().Port());
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message opens with the server, port and user that were tried.
    EXPECT_EQ(texts[0].rfind("The Mirvanedb server 127.0.0.1 (port " + port +
                                 ") refused the log-in of user \"Velmar_ed\".",
                             0),
              0u)
        << texts[0];
    EXPECT_NE(texts[0].find("password authentication failed"), std::string::npos);
    EXPECT_EQ(texts[0].find("5432"), std::string::npos);
    // The earlier account's list and measure are gone.
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 0);
    EXPECT_EQ(form->Defn("edMeasID")->text(), "");
    EXPECT_EQ(form->StatusBar1->Panel(2), "logged in as: <not logged in>");
    Screenshot(form.get(), "browser-login-refused");

    // The next showing of the page logs in with the view-only account and says so.
    showPage(form->TabIntro);
    // The intro page is shown in between because clicking the tab already in front would not show
    // the page anew, and it is the showing that logs in again.
    showPage(form->TabMeasures);
    EXPECT_EQ(form->StatusBar1->Panel(2), "user name: mirvaneviewer");
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 6);
}
