/*
 * Checks the version gate, the update links, the help pages and the main window's colours, panels
 * and reconnection, mostly by starting the form and pressing its buttons. The gate tests swap the
 * rows of the version table before the start, because the form reads them while it logs in. Opened
 * addresses, colour choices and message boxes go to recorders in the test support, so the tests
 * can compare what the program asked for without leaving the process.
 */
#include <gtest/gtest.h>

#include "browser/core/LogIn.h"
#include "browser/core/VersionGate.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/IniFile.h"

using namespace browser_test;

namespace {

// Replaces the version rows for one test and puts the seeded ones back after it.
class VersionRows {
public:
    // The argument is pasted in as the rows of a VALUES list. The copy is taken before the delete,
    // and IF NOT EXISTS keeps a copy left by an interrupted run, so test rows never overwrite the
    // seeded ones.
    explicit VersionRows(const std::string& values) {
        Server().Exec("tresk_mirvane",
                      "CREATE TABLE IF NOT EXISTS mirvane.saved_versions AS SELECT * FROM "
                      "mirvane.\"mirvaneviewer\"; DELETE FROM mirvane.\"mirvaneviewer\";"
                      "INSERT INTO mirvane.\"mirvaneviewer\" VALUES " +
                          values + ";");
    }
    ~VersionRows() {
        // The copy is dropped last, once its rows are back, so that the next object takes a new
        // one.
        Server().Exec("tresk_mirvane",
                      "DELETE FROM mirvane.\"mirvaneviewer\"; INSERT INTO mirvane.\"mirvaneviewer\" "
                      "SELECT * FROM mirvane.saved_versions; DROP TABLE mirvane.saved_versions;");
    }
};

}  // namespace

TEST(VersionGate, OldCompatibilityLevelRequiresAnUpdate) {
    // Declared before the harness, so the rows are in place for the start and are put back only
    // after the form is gone. The program is 0.99.3 at level 1, the highest level is 2, and the
    // first version at that level is 0.99.5, which the message names.
    VersionRows rows(
        "(1, '0.99.1', 1, 'https://a.example/old'), (2, '0.99.3', 1, ''), "
        "(3, '0.99.5', 2, 'https://a.example/latest')");
    Harness h;
    auto form = h.Start();
    const std::string expected =
        "The oldest Pelinor that is compatible with the current database is \"0.99.5\".\r\r"
        "This program is version \"0.99.3\". You will need to update the program.";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{expected});
    EXPECT_FALSE(form->btnGetUpdate->isHidden());
    EXPECT_EQ(form->btnGetUpdate->toolTip(), "https://a.example/latest");
    EXPECT_EQ(form->edDownloadLink->text(), "https://a.example/latest");
    EXPECT_FALSE(form->PageControl1->isEnabled());
    // Takes the fifth to the third line from the end; the last two lines are not compared.
    std::vector<std::string> tail(h.log.lines.end() - 5, h.log.lines.end() - 2);
    EXPECT_EQ(tail, (std::vector<std::string>{mirvane::kStandardConnection, "", mirvane::kUpdateNotice}));
    form->btnGetUpdate->click();
    EXPECT_EQ(h.urls.opened, std::vector<std::string>{"https://a.example/latest"});
}

TEST(VersionGate, SameCompatibilityLevelPassesSilently) {
    // A newer version at the same level is no reason to update: 0.99.3 and 0.99.4 both have level
    // 2.
    VersionRows rows("(1, '0.99.3', 2, ''), (2, '0.99.4', 2, '')");
    Harness h;
    auto form = h.Start();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(form->btnGetUpdate->isHidden());
    EXPECT_TRUE(form->PageControl1->isEnabled());
    // No address was read: "Get It" hands its own hint over, which opens nothing.
    EXPECT_EQ(form->btnGetIt->toolTip(), "Download the latest version");
    form->btnGetIt->click();
    EXPECT_TRUE(h.urls.opened.empty());
}

TEST(VersionGate, RowsWithoutThisVersionOrWithoutRowsPass) {
    using mirvane::EvaluateVersionRows;
    EXPECT_TRUE(EvaluateVersionRows({}).ok);
    // The program's own version is in neither row, so there is no level to compare and the gate
    // passes, even with a level 2 present. The address is still taken over.
    auto r = EvaluateVersionRows({{1, "0.98", 1, ""}, {2, "1.0", 2, "https://x.example/"}});
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.showUpdate);
    EXPECT_EQ(r.updateURL, "https://x.example/");
}

TEST(UpdateLink, OnlyWebAddressesAreOpened) {
    // The scheme is matched without regard to case, and a scheme with no host after it doesn't
    // count as an address.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://mirvane.example/get", true},
                 {"http://mirvane.example", true},
                 {"HTTPS://Mirvane.example", true},
                 {"file:///etc/passwd", false},
                 {"/usr/bin/xterm", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"Download the latest version", false}};
    Harness h;
    auto form = h.Start();
    for (const auto& c : cases) {
        // The form and its recorder serve all cases, so the list is emptied before each click.
        h.urls.opened.clear();
        // The button opens whatever its tool tip holds, so the tip is where the address is set.
        form->btnGetIt->setToolTip(c.url);
        form->btnGetIt->click();
        EXPECT_EQ(h.urls.opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST(HelpPages, SeededPagesFillTheirPanelsAndTheHelpIconFollowsThePage) {
    Harness h;
    auto form = h.Start();
    struct Case {
        QWidget* panel;
        const char* text;
        int size;
    } cases[] = {{form->panBrowse, "browsing tables", 14},   {form->panMeasures, "measures", 14},
                 {form->panEnergyImp, "energy impacts", 14}, {form->panTechnologies, "technologies", 14},
                 {form->panDownload, "saving tables", 14},   {form->panAbout, "about Pelinor", 12},
                 {form->panIssues, "No known issues", 12}};
    for (const auto& c : cases) {
        auto viewers = c.panel->findChildren<HelpViewer*>();
        // A fatal check, because the next lines index the first viewer.
        ASSERT_EQ(viewers.size(), 1) << c.text;
        EXPECT_TRUE(viewers[0]->toPlainText().contains(c.text)) << c.text;
        EXPECT_EQ(viewers[0]->document()->defaultFont().pointSize(), c.size) << c.text;
    }
    // Loading again replaces the viewers.
    form->LoadHelpScreens();
    QApplication::processEvents();
    // Widgets given to deleteLater go only when their DeferredDelete event is handled, which
    // processEvents need not do outside a running event loop. Without this line the old viewer
    // could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->panBrowse->findChildren<HelpViewer*>().size(), 1);

    struct Page {
        QWidget* page;
        const char* help;
    } pages[] = {{form->TabClass, "tabIntroBrowse"},
                 {form->TabMeasures, "tabIntroMeasures"},
                 {form->TabTech, "tabIntroTechs"},
                 {form->TabSupport, "tabIntroBrowse"},
                 {form->TabIntro, "tabIntroOverview"}};
    for (const auto& p : pages) {
        // The click reads the current page and then moves to the introduction, so the page has to
        // be set again in each round.
        form->PageControl1->setCurrentWidget(p.page);
        form->infoMirvane->click();
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabIntro);
        EXPECT_EQ(form->PageControl2->currentWidget()->objectName(), p.help);
    }
}

TEST(HelpPages, ViewerLoadsNoFile) {
    Harness h;
    auto form = h.Start();
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "secret.txt", "local file text");
    // Two ways to a local file are tried: as the page itself and as an image within a page.
    form->HTMLIntro->setSource(QUrl::fromLocalFile(QString::fromStdString(dir / "secret.txt")));
    EXPECT_FALSE(form->HTMLIntro->toPlainText().contains("local file text"));
    form->HTMLIntro->setHtml(QString("<img src=\"file://%1\">").arg(QString::fromStdString(dir / "secret.txt")));
    // An image leaves no trace in the plain text, so the loader is asked directly; a null result
    // means it gave no data.
    EXPECT_TRUE(form->HTMLIntro
                    ->loadResource(QTextDocument::ImageResource,
                                   QUrl::fromLocalFile(QString::fromStdString(dir / "secret.txt")))
                    .isNull());
}

TEST(MainWindow, ColoursSqlPanelAndUtilityBox) {
    Harness h;
    // Written before the start, which reads it. "XYZ" is not among the entries of the box, so
    // nothing is selected.
    plat::WriteProfileString(mirvane::PelinorIniPath(), "User", "DefaultIOU", "XYZ");
    auto form = h.Start();
    EXPECT_EQ(form->ImpactsPage->cbDefIOU->currentIndex(), -1);
    // Colours are kept as blue, green, red from the high byte down: 0xFCF7F4 is red F4, green F7
    // and blue FC, as the next line shows.
    EXPECT_EQ(form->LightColor, 0xFCF7F4u);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xF4, 0xF7, 0xFC));
    EXPECT_EQ(form->panHeader->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(form->panBrowse->palette().color(QPalette::Window), QColor(0xD7, 0xE4, 0xF2));
    // The answers are used in the order of the three clicks. 0x0000FF is 255 and shows as red, the
    // empty answer stands for a cancelled choice, and 0x00FF00 is 65280 and shows as green.
    h.colors.answers = {0x0000FFu, std::nullopt, 0x00FF00u};
    form->btnLightBackgroundClick();
    form->btnDarkBackgroundClick();
    form->btnMenuColorClick();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"you've chosen color index: 255 for the light background.",
                                                        "you've chosen color index: 65280 for the menu."}));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 0, 0));
    // The cancelled choice leaves the dark colour as it was and gives no message.
    EXPECT_EQ(form->DarkColor, 0xF2E4D7u);
    EXPECT_EQ(form->panHeader->palette().color(QPalette::Window), QColor(0, 255, 0));
    form->btnDefaultColorsClick();
    EXPECT_EQ(form->MenuColor, 0xF0F0F0u);
    EXPECT_EQ(form->panHeader->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

    // The SQL panel starts collapsed and opens to its stored size.
    EXPECT_EQ(form->btnSQLpanel->text(), "Show SQL Panel");
    // Collapsed means a height of one pixel, not a hidden widget.
    EXPECT_EQ(form->panSQL->maximumHeight(), 1);
    form->btnSQLpanel->click();
    EXPECT_EQ(form->btnSQLpanel->text(), "Hide SQL Panel");
    EXPECT_EQ(form->panSQL->minimumHeight(), 100);
    form->btnSQLpanel->click();
    EXPECT_EQ(form->panSQL->maximumHeight(), 1);

    form->resize(1400, 900);
    form->show();
    // The tab width is computed from the real width of the control, so the window must be shown
    // and its resize handled first. A control 1400 wide would give 1400 / 7 - 10 = 190px.
    QApplication::processEvents();
    EXPECT_TRUE(
        form->PageControl2->styleSheet().contains(QString("width: %1px").arg(form->PageControl2->width() / 7 - 10)));
    form->ImpactsPage->cbDefIOU->setCurrentText("SDG");
    // Closing the window is what stores the choice, so the file is read only afterwards.
    form->close();
    EXPECT_EQ(mirvane::pelinor_ini::DefaultIOU(mirvane::PelinorIniPath()), "SDG");
}

TEST(MainWindow, CheckConnectionLogsInAgainWhenTheSessionIsGone) {
    Harness h;
    auto form = h.Start();
    ASSERT_TRUE(form->CheckConnection());
    std::string pid = form->AWS_treskmirvane.Exec("SELECT pg_backend_pid()").Value(0, 0);
    // The session is ended from another connection, so the form's own connection has no part in it
    // and has yet to notice.
    Server().Value("postgres", "SELECT pg_terminate_backend(" + pid + ")");
    // Emptied here so that the list below holds only what the second check reports.
    testing_support::Messages().Clear();
    EXPECT_TRUE(form->CheckConnection());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"connection lost"});
    // A different backend process proves that a new session was opened.
    EXPECT_NE(form->AWS_treskmirvane.Exec("SELECT pg_backend_pid()").Value(0, 0), pid);
}
