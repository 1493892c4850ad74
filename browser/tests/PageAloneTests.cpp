// A page needs only its host: here a recording one over the seeded server,
// with no main window around the page.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "browser/core/MeasureQueries.h"
#include "browser/core/TechQueries.h"
#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/GridFilters.h"
#include "browser/ui/MeasuresPage.h"
#include "browser/ui/TechPage.h"

using namespace browser_test;

namespace {

// Stands in for the main window: it logs in as the viewer and keeps the statements, errors and
// wait texts a page hands over, so a test can compare them in order.
struct RecordingHost : TPageHost {
    RecordingHost() {
        connection.Server = "127.0.0.1";
        connection.Port = Server().Port();
        connection.Username = "mirvaneviewer";
        connection.Password = kViewPassword;
        connection.Open();
    }
    mirvane::PgConnection& Connection() override { return connection; }
    bool CheckConnection() override { return connection.Connected(); }
    void ShowSql(const std::vector<std::string>& lines) override { sql.push_back(lines); }
    void ShowTableLoadError(const std::string& message, const std::string&, const std::string&) override {
        errors.push_back(message);
    }
    TGridFilters& Filters() override { return filters; }
    bool ShowWaitMessage(const std::string& text) override {
        waits.push_back(text);
        // True tells the page that its wait text was shown. New and updated texts go into one
        // list, which keeps their order.
        return true;
    }
    void UpdateWaitMessage(const std::string& text, bool) override { waits.push_back(text); }
    bool HideWaitMessage() override { return true; }
    int CurrentUserLevel() const override { return level; }
    QWidget* CurrentPage() const override { return nullptr; }
    void SetScreenTips(int, int) override {}
    void ShowTips() override {}

    // Members are built in the order they are declared, and window is a widget, so this one must
    // stay above it.
    QApplication& app = App();  // before the first widget
    mirvane::PgConnection connection;
    int level = 1;
    QWidget window;
    ScriptedPopups popups;
    // Built from window and popups, so it must stay below them. The lambda holds this, so a copied
    // host would still log into the one it was copied from.
    TGridFilters filters{&window, popups, [this](const std::vector<std::string>& lines) { ShowSql(lines); }};
    std::vector<std::vector<std::string>> sql;
    std::vector<std::string> errors, waits;
};

}  // namespace

TEST(PageAlone, TechnologiesPageLoadsATypeAndAsksForItsMeasures) {
    RecordingHost host;
    TTechPage page(host, &host.window);
    page.edTechTypeIndex->setText("3");
    page.btnLoadTechsClick();

    const std::vector<std::string> codes = {"Cap (tons/hr)", "Mfr's code", "Scale_Basis_Type", "Scale_Basis_Value"};
    // Two statements in a fixed order: the first reads the parameters of type 3, and the second is
    // built from the codes it returned.
    ASSERT_EQ(host.sql.size(), 2u);
    EXPECT_EQ(host.sql[0], mirvane::TechParamsStatement(3).lines);
    EXPECT_EQ(host.sql[1], mirvane::TechnologiesStatement(3, codes).lines);
    // The codes are bound as parameters, so the apostrophe in "Mfr's code" cannot end a literal in
    // the statement.
    EXPECT_EQ(page.PgQ_Technologies.Params, (mirvane::PgParams{codes.begin(), codes.end()}));
    EXPECT_EQ(page.cbTechType->text(), "Air Conditioner");
    EXPECT_EQ(page.lblNumTechs->text(), "number of technologies: 4");
    EXPECT_TRUE(host.errors.empty());

    std::vector<std::string> wanted;
    // The lambda runs while the signal is being emitted, so wanted is filled when the double-click
    // handler returns.
    QObject::connect(&page, &TTechPage::measuresWanted, [&](const std::vector<std::string>& names) { wanted = names; });
    // The double-click reports the current row, so the dataset is put on the first technology,
    // AC_SEER16.
    page.PgQ_Technologies.First();
    page.dbg_TechnologiesDblClick();
    EXPECT_EQ(wanted, (std::vector<std::string>{"AC_SEER16"}));
}

TEST(PageAlone, MeasuresPageReadsTheUserLevelAndSearchesOnTheServer) {
    RecordingHost host;
    // Set before the list is opened, because the page asks its host for the level when it builds
    // the query.
    host.level = 4;
    TMeasuresPage page(host, &host.window);
    page.OpenMeasureList();
    ASSERT_EQ(host.sql.size(), 1u);
    EXPECT_EQ(host.sql[0], (mirvane::MeasureListQuery{4, {}}.PanelLines()));
    EXPECT_EQ(page.PgQ_MeasDefn.RecordCount(), 10);
    EXPECT_EQ(host.waits, (std::vector<std::string>{"Loading Measure information from the server",
                                                    "Loading Measure List Options ... "}));

    // A search fetches the list again with its terms bound; the panel keeps the plain list.
    page.edDescText->setText("led");
    page.ApplyMeasureFilters();
    // The typed "led" is put in upper case and wrapped in wildcards, giving "%LED%"; the statement
    // itself holds just a placeholder.
    EXPECT_EQ(page.PgQ_MeasDefn.Params, (mirvane::PgParams{"%LED%"}));
    EXPECT_EQ(page.PgQ_MeasDefn.Sql, (mirvane::MeasureListQuery{4, {{"LED"}, false}}.Build().Text()));
    EXPECT_LT(page.PgQ_MeasDefn.RecordCount(), 10);
    EXPECT_TRUE(host.errors.empty());
}
