/*
 * Drives the measures page through a main window logged in to a seeded PostgreSQL server, and
 * compares the SQL panel, the rows, the filters, the search, the tree and the definition panel
 * with known seed data. A test starts a form from a Harness, acts on it by mouse events or direct
 * calls, then reads the dataset behind the list, usually as Index values. Answers to popups and
 * log-in dialogs are queued as scripts on the harness before the click that opens them. The user
 * level has to be settled before the list loads, because it decides which statuses the query lets
 * through. Ten seed measures are shared by the tests, so changing one of them shifts expected
 * numbers in several places.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <set>

#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/SelectPopups.h"

using namespace browser_test;
using mirvane::Dataset;

namespace {

// The indexes of the rows a dataset shows.
std::vector<int> Indexes(const Dataset& d) {
    std::vector<int> out;
    // std::stoi throws on text that is no number, so a row with an empty Index ends the test
    // instead of being skipped.
    for (int i = 0; i < d.RecordCount(); ++i) out.push_back(std::stoi(d.Value(i, "Index")));
    return out;
}

std::vector<std::string> MemoLines(TForm1& form) {
    std::vector<std::string> out;
    // split keeps empty parts: an empty panel gives one empty string, not an empty list, and
    // blanks at a line's end count in the comparison.
    for (const QString& l : form.memSQL->toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
}

// A main window logged in, with the measure page shown at a user level.
std::unique_ptr<TForm1> MeasurePage(Harness& h, int level = 4) {
    auto form = h.Start();
    // Has to come before the page is shown, since showing it runs the query and the level picks
    // the status condition in that query.
    form->UserLevel = level;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    return form;
}

// Gives -1 when no column carries the field, and the callers index Columns with the result
// unchecked, so the field must be one the list shows.
int Column(TForm1& form, const char* field) { return TForm1::FindGridColumn(form.MeasuresPage->dbG_MeasList, field); }

// Ticks the listed rows of the check-list popup and presses a button.
std::function<bool(QDialog&)> Tick(std::vector<int> rows, bool okay = true) {
    // Rows and flag are captured by value because the script runs later, when the popup opens, and
    // by then the arguments of this call are gone.
    return [rows, okay](QDialog& d) {
        // A cast to a reference throws std::bad_cast if some other dialog opened, so a wrong popup
        // cannot pass unnoticed.
        auto& form = dynamic_cast<TSelectBoxForm&>(d);
        for (int r : rows) form.SetChecked(r, true);
        (okay ? form.btnOkay : form.btnCancel)->click();
        // The click handlers have run by the time click() returns, so the result already tells
        // whether the popup was accepted.
        return form.result() == QDialog::Accepted;
    };
}

// The query up to WHERE, one element per line of the SQL panel, 19 in all. Neighbouring literals
// without a comma between them are one element: the line that starts with TechType runs on through
// EUL_ID. A comma added or lost there changes the line count as well as the text.
const std::vector<std::string> kSqlHead = {
    "SELECT ",
    "meas.\"Measures\".\"Index\", meas.\"Measures\".\"MeasureID\", meas.\"Measures\".\"Description\",",
    "meas.\"Measures\".\"Version\",meas.\"Measures\".\"VersionSrc\",meas.\"Measures\".\"LastMod\",",
    "meas.\"Measures\".\"SourceDesc\",meas.\"Measures\".\"MeasAppType\",meas.\"Measures\".\"RUL_ID\",",
    "meas.\"Measures\".\"PrimImpactID\",meas.\"Measures\".\"SecImpactID\",meas.\"Measures\".\"MeasImpactType\",",
    "meas.\"Measures\".\"EnImpCalcType\",meas.\"Measures\".\"ImpScaleBasis\",meas.\"Measures\".\"CodeScaleVal\",",
    "meas.\"Measures\".\"CustScaleVal\",meas.\"Measures\".\"InterpFrac\",meas.\"Measures\".\"ImpWeighting\",",
    "meas.\"Measures\".\"WeightGroupID\",meas.\"Measures\".\"ApplyIE\",meas.\"Measures\".\"IETableName\",",
    "meas.\"Measures\".\"TechBased\",meas.\"Measures\".\"Sector\",meas.\"Measures\".\"IOU\",",
    "meas.\"Measures\".\"UseCategory\",meas.\"Measures\".\"UseSubCat\",meas.\"Measures\".\"TechGroup\",",
    "meas.\"Measures\".\"TechType\",meas.\"Measures\".\"MeasCostID\",meas.\"Measures\".\"CodeCostID\",meas."
    "\"Measures\".\"EUL_ID\",",
    "meas.\"Measures\".\"BaseDesc\",meas.\"Measures\".\"StdDesc\",meas.\"Measures\".\"MeasDesc\",",
    "meas.\"Measures\".\"BaseTechID\",meas.\"Measures\".\"StdTechID\",meas.\"Measures\".\"MeasTechID\",",
    "meas.\"Measures\".\"Status\",meas.\"Measures\".\"Comment\",",
    "tech.\"UseCategory\".\"Name\" AS \"UseCatName\",tech.\"UseSubCat\".\"Description\" AS \"UseSubCatName\",",
    "tech.\"TechGroup\".\"Name\" AS \"TechGroupName\",tech.\"TechType\".\"Description\" AS \"TechTypeName\"",
    "FROM meas.\"Measures\", ",
    "tech.\"UseCategory\" ,tech.\"UseSubCat\" ,tech.\"TechGroup\" ,tech.\"TechType\"",
    "WHERE "};
// The rest of the query, 6 elements. A status condition goes between head and tail and brings its
// own trailing AND, so the tail can follow the head directly when there is none. The technology
// type is matched on group code and type code joined together, which the fourth element spells
// over two literals.
const std::vector<std::string> kSqlTail = {"meas.\"Measures\".\"UseCategory\" = tech.\"UseCategory\".\"Code\" AND ",
                                           "meas.\"Measures\".\"UseSubCat\" = tech.\"UseSubCat\".\"Code\" AND ",
                                           "meas.\"Measures\".\"TechGroup\" = tech.\"TechGroup\".\"Code\" AND ",
                                           "(meas.\"Measures\".\"TechGroup\"||meas.\"Measures\".\"TechType\") = "
                                           "(tech.\"TechType\".\"GroupCode\"||tech.\"TechType\".\"Code\") ",
                                           "ORDER BY ",
                                           "meas.\"Measures\".\"Index\" ASC"};

}  // namespace

// Each level lets through what the one before it does and more: level 2 adds measure 10, level 3
// adds 3 and 8, level 4 adds 5. From the conditions, 5 must be an Exclude row, 3 and 8 Review
// rows, and 10 a row with some other status than Standard.
TEST(MeasurePage, EachUserLevelSeesItsMeasuresAndItsQuery) {
    struct Case {
        int level;
        const char* status;
        std::vector<int> rows;
    } cases[] = {{1, "(meas.\"Measures\".\"Status\" = 'Standard') AND ", {1, 2, 4, 6, 7, 9}},
                 {2,
                  "(meas.\"Measures\".\"Status\" <> 'Exclude' AND meas.\"Measures\".\"Status\" <> 'Review') AND ",
                  {1, 2, 4, 6, 7, 9, 10}},
                 {3, "(meas.\"Measures\".\"Status\" <> 'Exclude') AND ", {1, 2, 3, 4, 6, 7, 8, 9, 10}},
                 {4, nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases) {
        // A new harness and form for each level, because a page that has loaded its list does not
        // fetch it again when shown. The harness is declared first and so outlives the form.
        Harness h;
        auto form = MeasurePage(h, c.level);
        std::vector<std::string> expected = kSqlHead;
        // Level 4 has a null status: it sees every row and its query has no status line.
        if (c.status) expected.push_back(c.status);
        expected.insert(expected.end(), kSqlTail.begin(), kSqlTail.end());
        EXPECT_EQ(MemoLines(*form), expected) << c.level;
        // 19 head lines and 6 tail lines make 25, and the status line makes 26. This checks the
        // expected text itself, apart from what the form shows.
        EXPECT_EQ(expected.size(), c.status ? 26u : 25u);
        EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), c.rows) << c.level;
        EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(form->MeasuresPage->lblMeasCount->text().toStdString(),
                  "number of measures in list: " + std::to_string(c.rows.size()));
    }
}

TEST(MeasurePage, LoadingShowsTheWaitTextsTipsAndPickLists) {
    Harness h;
    auto form = MeasurePage(h, 1);
    // The history keeps the texts in the order they were shown, so it can still be read after the
    // wait window has closed, which the null WaitWindow below confirms.
    EXPECT_EQ(form->WaitHistory, (std::vector<std::string>{"Loading Measure information from the server",
                                                           "Loading Measure List Options ... "}));
    EXPECT_EQ(form->WaitWindow, nullptr);
    EXPECT_EQ(form->StatusBar1->Panel(4), "3 Screen Tips");
    EXPECT_EQ(form->StatusBar1->toolTip().toStdString(), form->ScreenTips[2]);
    // The page owns tips 2 to 4. It starts at 2, and each time the mouse leaves the bar it moves
    // on by one, going back to 2 after 4: hence 3, 4, 2, 3.
    for (int expected : {3, 4, 2, 3}) {
        form->StatusBar1MouseLeave();
        EXPECT_EQ(form->CurrentTip, expected);
    }
    EXPECT_TRUE(form->MeasuresPage->sbGetEnImpacts->isEnabled());
    // Pick lists of columns 2 to 11, sorted, without the char(n) pad blanks.
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->Columns[3].PickList, QStringList({"PGE", "SCE", "SDG"}));
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->Columns[11].PickList, QStringList({"Standard"}));
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[12].PickList.isEmpty());
    // Shown again: not fetched again.
    form->WaitHistory.clear();
    form->PageControl1->setCurrentWidget(form->TabIntro);
    EXPECT_EQ(form->StatusBar1->Panel(4), "");
    EXPECT_EQ(form->StatusBar1->toolTip(), "Double Click status bar to Log-In");
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    EXPECT_TRUE(form->WaitHistory.empty());
    Screenshot(form.get(), "browser-measures-tab");
}

TEST(MeasurePage, MoreInfoGivesTheDefinitionPanelItsRoom) {
    Harness h;
    auto form = MeasurePage(h, 1);
    // Tall enough for four panels and the list together, so that the heights compared below are
    // set by the panel count and not by a lack of room.
    form->resize(1300, 2200);
    form->show();
    QApplication::processEvents();
    // Called after the events of show() are handled, so that it works from real widget sizes; the
    // second round applies the heights it sets.
    form->ArrangeMeasurePanels();
    QApplication::processEvents();
    EXPECT_EQ(form->MeasuresPage->nMeasPanels, 2);
    // The height with two panels is the yardstick: four panels must be taller than this and one
    // panel shorter.
    const int two = form->MeasuresPage->sbMeasure->height();
    form->MeasuresPage->spdMore->click();
    form->MeasuresPage->spdMore->click();
    QApplication::processEvents();
    EXPECT_EQ(form->MeasuresPage->nMeasPanels, 4);
    EXPECT_GT(form->MeasuresPage->sbMeasure->height(), two);
    EXPECT_GT(form->MeasuresPage->dbG_MeasList->height(), 0);
    // Three clicks take the count from 4 down to 1, past the 2 it started with.
    form->MeasuresPage->spdLess->click();
    form->MeasuresPage->spdLess->click();
    form->MeasuresPage->spdLess->click();
    QApplication::processEvents();
    EXPECT_EQ(form->MeasuresPage->nMeasPanels, 1);
    EXPECT_LT(form->MeasuresPage->sbMeasure->height(), two);
}

TEST(MeasurePage, ImpactsPageBeforeAnyMeasureGoesToTheMeasures) {
    Harness h;
    auto form = h.Start();
    // Enabled by hand so that the page can be reached while no measure has been chosen.
    form->PageControl1->setTabEnabled(form->PageControl1->indexOf(form->TabImpacts), true);
    form->PageControl1->setCurrentWidget(form->TabImpacts);
    // Only the first entry is compared, because being sent on to the measures page loads the list,
    // which adds wait texts of its own.
    EXPECT_EQ(form->WaitHistory.front(), "Energy Impacts not yet loaded. Choose a Measure first.");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    EXPECT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Active());
}

TEST(MeasurePage, DatabaseErrorShowsTheLoadMessageAndNoConnectionLeavesItEmpty) {
    Harness h;
    auto form = h.Start();
    // PostgreSQL checks table rights at each statement, so revoking them makes the load fail
    // although the form is already logged in and stays connected.
    Server().Exec("tresk_mirvane", "REVOKE SELECT ON meas.\"Measures\" FROM mirvaneviewer");
    testing_support::Messages().Clear();
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    // Given back before the first assertion. An ASSERT that fails returns from the test at once,
    // and the right would then be missing for the tests that follow on the same server.
    Server().Exec("tresk_mirvane", "GRANT SELECT ON meas.\"Measures\" TO mirvaneviewer");
    auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // rfind with start 0 finds the text only at the very beginning, so this is a prefix test; what
    // the server adds after "permission denied" is left open.
    EXPECT_EQ(texts[0].rfind("There was a problem loading the table.\rThe database connection may "
                             "have timed-out.\rDouble-click on the status bar to log in or try "
                             "loading the table again.\r\reMessage: permission denied",
                             0),
              0u);
    // 42501 is PostgreSQL's SQLSTATE for insufficient privilege, so it shows that the server's own
    // code reaches the message.
    EXPECT_NE(texts[0].find(";\rerror code: 42501\reDetail: "), std::string::npos);
    EXPECT_FALSE(form->MeasuresPage->PgQ_MeasDefn.Active());
    // The wait window must be gone after a failed load too, not just after a good one.
    EXPECT_EQ(form->WaitWindow, nullptr);
}

TEST(MeasurePage, NoConnectionAfterTheSilentLogInLeavesThePageEmpty) {
    mirvane::ProgramSettings s = DirectSettings();
    // With a wrong default password the silent log-in fails both at the start and when the page
    // later finds its connection lost. The scripted dialog with the right password is what gets
    // the form connected in between.
    s.DefaultUserPassword = "wrong";
    Harness h(s);
    h.dialog.scripts.push_back(LogInAs("mirvaneviewer", kViewPassword, Server().Port()));
    auto form = h.Start();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    // Asked over the form's own connection, so the number names exactly the session to cut.
    std::string pid = form->AWS_treskmirvane.Exec("SELECT pg_backend_pid()").Value(0, 0);
    // Sent over another connection, so the form learns nothing of the cut until it next needs the
    // server.
    Server().Value("postgres", "SELECT pg_terminate_backend(" + pid + ")");
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    EXPECT_FALSE(form->MeasuresPage->PgQ_MeasDefn.Active());
    // No wait text at all: the page gives up on the missing connection before it starts loading.
    EXPECT_TRUE(form->WaitHistory.empty());
    EXPECT_EQ(form->StatusBar1->Panel(4), "");
}

// Each case lists just the edits that matter for its calculation type, and the others go
// unchecked. Texts are compared exactly, including the two leading blanks some edits put before
// their value: a weight group in use reads "WG1", an unused one "  na". Measure 2 shows stored
// scale values without any technology, while measure 4 looks up the basis of its technologies and
// shows na for the base one it lacks.
TEST(MeasureDefinition, PanelFollowsTheCalculationType) {
    Harness h;
    auto form = MeasurePage(h, 4);
    struct Case {
        int index;
        std::map<std::string, std::string> shows;
    } cases[] = {
        {1,
         {{"edMeasID", "  LTG-LED-01"},
          {"edMeasDesc", "  LED lamp, interior"},
          {"edEnImpType", "Standard"},
          {"edScaleBasis", "none"},
          {"edCodeScale", "0"},
          {"edCustScale", "0"},
          {"edIOU", "PGE"},
          {"edMeasTechID", "  na"},
          {"edMeasBasisVal", "na"},
          {"edInterpFrac", "  0.0"},
          {"edSecondImpact", "  not used"},
          {"edWeightGroup", "  na"},
          {"edIETable", "  na"},
          {"edFirstImpact", "  IMP-LED-01"},
          {"edModified", "2024-01-15"}}},
        {2,
         {{"edEnImpType", "Scaled"},
          {"edScaleBasis", "Delta"},
          {"edCodeScale", "1.5"},
          {"edCustScale", "2.5"},
          {"edMeasTechID", "  na"}}},
        {4,
         {{"edEnImpType", "ScaledDirectIE"},
          {"edScaleBasis", "BaseRatio"},
          {"edMeasTechID", "  AC_SEER16"},
          {"edBaseTechID", "  na"},
          {"edStdTechID", "  AC_SEER13"},
          {"edMeasBasisType", "BaseRatio"},
          {"edMeasBasisVal", "0.8"},
          {"edStdBasisVal", "1.25"},
          {"edBaseBasisType", "na"},
          {"edBaseBasisVal", "na"},
          {"edCodeScale", "0.2"},
          {"edCustScale", "0"},
          {"edIETable", "  ie_hvac"},
          {"edTechEUL", "  not available"}}},
        {5,
         {{"edEnImpType", "Interpolated"},
          {"edInterpFrac", "0.25"},
          {"edSecondImpact", "  IMP-HP-02"},
          {"edWeightGroup", "  na"}}},
        {6, {{"edEnImpType", "IM-Weighting"}, {"edWeightGroup", "WG1"}, {"edIETable", "  na"}}},
        // Delta: a basis value that is no number shows 0; the other pair gives 1.25 - 0.8.
        {8, {{"edCodeScale", "0"}, {"edCustScale", "0.45"}, {"edStdBasisVal", "abc"}, {"edStdBasisType", "Delta"}}},
        // Technology based but not scaled: the pairs are not looked up.
        {3,
         {{"edMeasTechID", "  CFL_13W"},
          {"edBaseTechID", "  na"},
          {"edMeasBasisType", "na"},
          {"edScaleBasis", "none"}}},
    };
    for (const auto& c : cases) {
        // Moving the dataset to another row is enough to refill the panel; nothing else is called
        // before the edits are read.
        ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {std::to_string(c.index)}));
        for (const auto& [edit, text] : c.shows)
            EXPECT_EQ(form->Defn(edit)->text().toStdString(), text) << c.index << " " << edit;
    }
    std::string type, value;
    // Both names leave type and value empty. The apostrophe in the second would end an SQL string
    // literal early if it were pasted into the statement as it stands.
    form->GetTechScaleBasis("LED_PLAIN", type, value);
    EXPECT_EQ(type + "|" + value, "|");
    form->GetTechScaleBasis("it's", type, value);
    EXPECT_EQ(type + "|" + value, "|");
}

TEST(ColumnFilters, TextIsBuiltAsShownAndTheRowsFollowTheValues) {
    Harness h;
    auto form = MeasurePage(h, 4);
    // A grid whose IOU column comes before the type column.
    TDBGrid grid(&form->MeasuresPage->PgQ_MeasDefn);
    GridColumn iou = FilterColumn("IOU", {"PGE", "SCE"});
    GridColumn type = FilterColumn("MeasImpactType", {"Deemed"});
    grid.SetColumns({iou, type});
    // Values of one column are joined with OR inside parentheses, since AND binds tighter and
    // would otherwise tie the type condition to SCE alone. A column with one value needs no
    // parentheses. The order follows the grid's columns.
    EXPECT_EQ(form->ApplyColumnFilters(&grid, 0, false, 1),
              "( IOU = \"PGE\" OR IOU = \"SCE\" ) AND  MeasImpactType = \"Deemed\" ");
    EXPECT_EQ(form->memSQL->toPlainText().toStdString(),
              "( IOU = \"PGE\" OR IOU = \"SCE\" ) AND  MeasImpactType = \"Deemed\" ");
    EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), (std::vector<int>{1, 2, 3, 4, 7, 9, 10}));
    // With the flag set, a column contributes one value instead of its whole list. Measures 2 and
    // 7 drop out of the rows, which makes them the SCE ones.
    EXPECT_EQ(form->ApplyColumnFilters(&grid, 0, true, 1), " IOU = \"PGE\"  AND  MeasImpactType = \"Deemed\" ");
    EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), (std::vector<int>{1, 3, 4, 9, 10}));
    // A value holding a double quote selects its row.
    grid.SetColumns({FilterColumn("Description", QStringList{"CFL \"twister\" lamp"}, true)});
    // The quotes inside the value stand unescaped in the text, so the text could not be parsed
    // back into a condition. Measure 3 is found all the same, because rows are matched on the
    // column values and the text is for show.
    EXPECT_EQ(form->ApplyColumnFilters(&grid, 0, false, 0), " Description = \"CFL \"twister\" lamp\" ");
    EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), std::vector<int>{3});
    // No filtered column: every row.
    grid.SetColumns({FilterColumn("IOU", QStringList{"PGE"}, false)});
    EXPECT_EQ(form->ApplyColumnFilters(&grid, 0, false, 0), "");
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 10);
}

TEST(ColumnFilters, TitleClickPopupNarrowsTheList) {
    Harness h;
    auto form = MeasurePage(h, 4);
    const int iou = Column(*form, "IOU");
    ASSERT_EQ(form->MeasuresPage->dbG_MeasList->Columns[iou].PickList, QStringList({"PGE", "SCE", "SCG", "SDG"}));
    // Ticking PGE and SDG.
    h.popups.scripts.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSelectBoxForm&>(d);
        EXPECT_EQ(f.Panel4->text(), "IOU");
        EXPECT_FALSE(f.CheckBox1->isVisibleTo(&f));  // four values: no "Select All"
        // Four values at 16 pixels each, plus the two panels and 12 pixels of margin, so the
        // height grows with the number of values.
        EXPECT_EQ(f.height(), 16 * 4 + f.Panel2->height() + f.Panel1->height() + 12);
        // Rows follow the sorted pick list PGE, SCE, SCG, SDG, so 0 and 3 are PGE and SDG.
        f.SetChecked(0, true);
        f.SetChecked(3, true);
        f.btnOkay->click();
        return true;
    });
    form->dbG_MeasListTitleClick(iou);
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[iou].Filtered);
    EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), (std::vector<int>{1, 3, 4, 6, 9, 10}));
    EXPECT_FALSE(form->MeasuresPage->imgResetMeasFilters->isHidden());
    EXPECT_EQ(form->MeasuresPage->lblMeasCount->text(), "number of measures in list: 6");
    // The other pick lists now hold only what the shown rows carry.
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->Columns[Column(*form, "Status")].PickList,
              QStringList({"Proposed", "Review", "Standard"}));
    // Ticking every value, cancelling, or a column of one value changes nothing.
    h.popups.scripts.push_back(Tick({0, 1}));
    h.popups.scripts.push_back(Tick({0}, false));
    form->dbG_MeasListTitleClick(iou);
    form->dbG_MeasListTitleClick(Column(*form, "Version"));
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 6);
    // An empty queue proves that both popups really opened; without this check a click that did
    // nothing would pass as well.
    EXPECT_TRUE(h.popups.scripts.empty());
    form->MeasuresPage->PgQ_MeasDefn.First();
    const size_t shown = h.popups.shownAt.size();
    // An index past the last column must open no popup, which the unchanged count of shown popups
    // tells.
    form->dbG_MeasListTitleClick(Column(*form, "Version") + 100);
    EXPECT_EQ(h.popups.shownAt.size(), shown);
    // Okay with nothing ticked accepts no row.
    h.popups.scripts.push_back(Tick({}));
    form->dbG_MeasListTitleClick(Column(*form, "Sector"));
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 0);
    // Reset brings everything back.
    form->ResetMeasureFilters();
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 10);
    for (const auto& col : form->MeasuresPage->dbG_MeasList->Columns) EXPECT_FALSE(col.Filtered);
    EXPECT_TRUE(form->MeasuresPage->imgResetMeasFilters->isHidden());
}

TEST(ColumnFilters, SelectAllTogglesAndPopupsStayOnTheWorkArea) {
    // Qt needs the application object before the first widget, and here the popup is built before
    // the harness.
    App();
    TSelectBoxForm form;
    form.AddItems({"a", "b", "c"});
    form.SetChecked(1, true);
    // One of three values is ticked, so this click ticks the rest, and the next click unticks all
    // three. The chosen list is filled by the okay handler, which is why that is called after each
    // click.
    form.CheckBox1->click();
    form.btnOkayClick();
    EXPECT_EQ(form.SelectChkList, QStringList({"a", "b", "c"}));
    form.CheckBox1->click();
    form.btnOkayClick();
    EXPECT_TRUE(form.SelectChkList.isEmpty());

    Harness h;
    auto main = MeasurePage(h, 4);
    // The height serves as the bottom edge, which holds for a work area that starts at y = 0.
    const int bottom = QGuiApplication::primaryScreen()->availableGeometry().height();
    QCursor::setPos(40, bottom - 5);
    form.CheckBox1->click();
    main->dbG_MeasListTitleClick(Column(*main, "Status"));
    ASSERT_FALSE(h.popups.shownAt.empty());
    // Opened 5 pixels above the edge, the popup would hang over it, so it is moved up until it
    // ends there. QRect::bottom() is the last row inside, y + height - 1, hence the + 1.
    EXPECT_EQ(h.popups.shownAt.back().bottom() + 1, bottom);
    QCursor::setPos(40, 30);
    main->dbG_MeasListTitleClick(Column(*main, "Status"));
    // With room below the cursor the popup is not moved: its top is the cursor's y.
    EXPECT_EQ(h.popups.shownAt.back().top(), 30);
    // The single-choice popup: five values, one chosen.
    h.popups.scripts.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSelectListForm&>(d);
        EXPECT_EQ(f.height(), std::max(120, 16 * 4 + f.Panel2->height() + 12));
        // Row 2 of PGE, SCE, SCG, SDG is SCG, the value expected back.
        f.ListBox1->setCurrentRow(2);
        f.Button1->click();
        return true;
    });
    EXPECT_EQ(main->PickColumnValue(main->MeasuresPage->dbG_MeasList, Column(*main, "IOU")), QString("SCG"));
}

// The text is split at " and " into at most two terms, and both must occur in the searched column.
// With "led%03" the percent sign spans the dash in LTG-LED-03, which is measure 10.
TEST(MeasureSearch, TermsGoToTheServerAsParameters) {
    Harness h;
    auto form = MeasurePage(h, 4);
    struct Case {
        const char* text;
        bool description;
        std::vector<int> rows;
    } cases[] = {
        {"hv and 01", false, {4, 5}},  // both words in the ID
        {"led", false, {1, 2, 10}},
        {"pump and air", true, {6}},             // both words in the description
        {"heat pump and duct and x", true, {}},  // the second " AND " stays in the second term
        {"\"twister\"", true, {3}},
        {"it's", true, {}},
        {"led%03", false, {10}},  // the user's % is a wildcard
        {"", false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        testing_support::Messages().Clear();
        // A double-click on the label switches between ID and description, so it is sent only when
        // the label does not already name the column this case needs.
        if ((form->MeasuresPage->lblMeasSearch->text() == "in the Measure Description") != c.description)
            form->lblMeasSearchDblClick();
        form->MeasuresPage->edDescText->setText(c.text);
        form->ApplyMeasureFilters();
        EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), c.rows) << c.text;
        // A quote that broke the statement would show up as an error message, even where the
        // expected list is empty, as for "it's".
        EXPECT_TRUE(MessageTexts().empty()) << c.text;
    }
}

TEST(MeasureTree, GroupsByUseOrTechnologyAndNarrowsOnDoubleClick) {
    Harness h;
    auto form = MeasurePage(h, 1);
    QTreeWidget* tree = form->MeasuresPage->TreeMeasList;
    // Two categories and the "All Use Categories" node above them.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "All Use Categories");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Lighting");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Space Conditioning");
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    // A click on a leaf moves to its first measure.
    tree->setCurrentItem(tree->topLevelItem(2)->child(1));
    // Moves the dataset to measure 6, the first under Heating, and leaves the list unfiltered.
    form->SelectMeasureTreeNode(false);
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.AsString("Index"), "6");
    EXPECT_EQ(form->MeasuresPage->lblMeasTree2->text(), "Heating");
    // The first double-click regrows by technology.
    tree->setCurrentItem(tree->topLevelItem(0));
    form->TreeMeasListDblClick();
    EXPECT_EQ(form->MeasuresPage->lblMeasTree1->text(), "All Use Categories and ");
    EXPECT_TRUE(form->MeasuresPage->TreeByTechnology);
    // The technology tree has no "All" node on top, so its first group sits at index 0.
    ASSERT_EQ(tree->topLevelItem(0)->text(0), "Indoor Lighting");
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    ASSERT_EQ(tree->currentItem()->text(0), "LED Lamp");
    form->TreeMeasListDblClick();
    // A leaf stands for a group and a type together, so both columns get a filter and just the LED
    // lamps 1 and 2 remain.
    EXPECT_EQ(Indexes(form->MeasuresPage->PgQ_MeasDefn), (std::vector<int>{1, 2}));
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[Column(*form, "TechGroup")].Filtered);
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[Column(*form, "TechType")].Filtered);
    form->btnResetClick();
    EXPECT_FALSE(form->MeasuresPage->TreeByTechnology);
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 6);
}

// The icons on the tree's header, clicked: regrow goes back to the use
// category tree and the whole list; close hides the tree.
TEST(MeasureTree, HeaderIconsRegrowTheUseCategoryTreeAndCloseIt) {
    Harness h;
    auto form = MeasurePage(h, 1);
    // Mouse events are aimed at pixel positions, so the window has to be shown and laid out before
    // anything is clicked.
    ShowAt(form.get(), 1280, 720);
    TMeasuresPage& page = *form->MeasuresPage;
    QTest::mouseClick(page.imgShowMeasTree, Qt::LeftButton);
    ASSERT_FALSE(page.panMeasTree->isHidden());
    EXPECT_EQ(page.imgRegrowMeasTree->toolTip(), "Regrow Use Category Tree");
    QTreeWidget* tree = page.TreeMeasList;
    auto doubleClick = [&](QTreeWidgetItem* item) {
        // The rectangle of an item is empty while it is out of view, so scrolling has to come
        // before the position is taken.
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    doubleClick(tree->topLevelItem(0));
    ASSERT_TRUE(page.TreeByTechnology);
    // Looked up again through the tree, because regrowing replaces the nodes and a pointer kept
    // from before would be stale.
    ASSERT_EQ(tree->topLevelItem(0)->child(0)->text(0), "LED Lamp");
    doubleClick(tree->topLevelItem(0)->child(0));
    ASSERT_EQ(Indexes(page.PgQ_MeasDefn), (std::vector<int>{1, 2}));

    QTest::mouseClick(page.imgRegrowMeasTree, Qt::LeftButton);
    EXPECT_FALSE(page.TreeByTechnology);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "All Use Categories");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Lighting");
    EXPECT_EQ(page.lblMeasTree1->text(), "Double-click on tree to select");
    EXPECT_EQ(page.lblMeasTree2->text(), "a Use Category");
    // Back from 2 rows to the 6 of level 1: regrowing clears the filters on technology group and
    // type along with the tree.
    EXPECT_EQ(page.PgQ_MeasDefn.RecordCount(), 6);
    EXPECT_FALSE(page.dbG_MeasList->Columns[Column(*form, "TechGroup")].Filtered);
    Screenshot(form.get(), "browser-measure-tree-regrown");

    QTest::mouseClick(page.imgCloseMeasTree, Qt::LeftButton);
    EXPECT_TRUE(page.panMeasTree->isHidden());
}

TEST(MeasureTree, TwentyFiveNodesShowExpandedAndTwentySixCollapsed) {
    Harness h;
    auto form = MeasurePage(h, 1);
    const int cat = form->MeasuresPage->PgQ_MeasDefn.FieldIndex("UseCatName");
    const int sub = form->MeasuresPage->PgQ_MeasDefn.FieldIndex("UseSubCatName");
    // 7 nodes from the seed; each added category brings two more, a sub-category one.
    auto add = [&](const std::string& c, const std::string& s) {
        // As wide as the query's rows, with just the two names the tree groups by filled in.
        Dataset::Row row(form->MeasuresPage->PgQ_MeasDefn.Fields().size());
        row[static_cast<size_t>(cat)] = c;
        row[static_cast<size_t>(sub)] = s;
        form->MeasuresPage->PgQ_MeasDefn.AppendLocal(row);
    };
    // Nine new categories with one sub-category each add 18 nodes to the 7, which makes 25, the
    // largest tree still shown expanded.
    for (int i = 0; i < 9; ++i) add("Zcat" + std::to_string(i), "sub");
    form->BuildMeasureTree(false);
    EXPECT_TRUE(form->MeasuresPage->TreeMeasList->topLevelItem(1)->isExpanded());
    // Zcat0 exists by now, so only the sub-category is new and the count goes up by one.
    add("Zcat0", "second");  // 26 nodes
    form->BuildMeasureTree(false);
    EXPECT_FALSE(form->MeasuresPage->TreeMeasList->topLevelItem(1)->isExpanded());
}

TEST(ViewHelpers, PickListsStretchAndColumnLookup) {
    Harness h;
    auto form = h.Start();
    Dataset d;
    // "abc" and "ABC" differ only in case, and one value is empty: the pick list keeps the first
    // spelling and keeps the empty value.
    d.Sql = "SELECT * FROM (VALUES ('abc', 1), ('ABC', 2), ('b', 3), ('', 4)) t(x, n)";
    d.Open(form->AWS_treskmirvane);
    TDBGrid grid(&d);
    grid.resize(600, 200);
    grid.DefaultColumns();
    form->FillColumnPickLists(&grid, 0, 0);
    EXPECT_EQ(grid.Columns[0].PickList, QStringList({"", "abc", "b"}));
    EXPECT_EQ(TForm1::FindGridColumn(&grid, "N"), 1);
    EXPECT_EQ(TForm1::FindGridColumn(&grid, "missing"), -1);
    // Wider than the grid, so no room is left for the other column and it falls back to the
    // minimum of 70.
    grid.Columns[1].Width = 5000;
    form->StretchGridColumn(&grid, "x", 70);
    EXPECT_EQ(grid.Columns[0].Width, 70);
    grid.Columns[1].Width = 100;
    form->StretchGridColumn(&grid, "x", 70);
    // The stretched column takes the client width less the other column's 100 and a fixed 2 + 11.
    // A client width of 600 would leave it 487.
    EXPECT_EQ(grid.Columns[0].Width, grid.ClientWidth() - (2 + 11 + 100));
    // One wait window at a time.
    EXPECT_TRUE(form->ShowWaitMessage("one"));
    // False means a window is already up; its text stays "one", and a single hide closes it.
    EXPECT_FALSE(form->ShowWaitMessage("two"));
    EXPECT_EQ(form->WaitLabel->text(), "one");
    EXPECT_TRUE(form->HideWaitMessage());
    EXPECT_FALSE(form->HideWaitMessage());
}

TEST(MeasurePage, TheListsStartWithRoomForTheirRows) {
    Harness h;
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->PageControl1->indexOf(form->TabMeasures)).center());
    QApplication::processEvents();
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    // All six level 1 measures must be in sight without scrolling, in a window of 1280 by 720.
    EXPECT_EQ(VisibleRows(form->MeasuresPage->dbG_MeasList), 6);
    Screenshot(form.get(), "browser-measures-list-shown");
    // A double-click on a measure opens its impacts, all of them in sight.
    ClickRow(form->MeasuresPage->dbG_MeasList, 0, true);
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabImpacts);
    QApplication::processEvents();
    EXPECT_EQ(VisibleRows(form->ImpactsPage->dbG_EnImp), 3);
    Screenshot(form.get(), "browser-impacts-list-shown");
}

TEST(MeasurePage, ALowerLevelLogInShowsOnlyItsMeasuresOnEveryPath) {
    Harness h;
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    QTabBar* tabs = form->PageControl1->tabBar();
    auto showPage = [&](QWidget* page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->PageControl1->indexOf(page)).center());
        QApplication::processEvents();
    };
    auto logIn = [&](const std::string& user) {
        // The log-in dialog opens from the double-click below, so its answer has to be waiting by
        // then.
        h.dialog.scripts.push_back(LogInAs(user, PasswordFor(user), Server().Port()));
        QTest::mouseDClick(form->StatusBar1, Qt::LeftButton);
        QApplication::processEvents();
    };
    // Statuses of the rows shown.
    auto statuses = [&] {
        std::set<std::string> out;
        for (int i = 0; i < form->MeasuresPage->PgQ_MeasDefn.RecordCount(); ++i)
            out.insert(form->MeasuresPage->PgQ_MeasDefn.Value(i, "Status"));
        return out;
    };
    // Comparing whole sets catches a row of another status and an empty list alike.
    const std::set<std::string> standard = {"Standard"};

    // Level 4 on the measures page, then level 1 logged in from another page.
    logIn("Velmar_ed");
    showPage(form->TabMeasures);
    ASSERT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 10);
    showPage(form->TabIntro);
    logIn("Postgres");
    ASSERT_EQ(form->UserLevel, 1);
    // A page shown again normally keeps its rows; after a log-in at another level it must fetch
    // them anew, or the ten rows of level 4 would stay on show.
    showPage(form->TabMeasures);
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 6);
    EXPECT_EQ(statuses(), standard);

    // Level 4 again, then level 1 logged in on the measures page itself.
    logIn("Velmar_ed");
    // No tab is clicked here: a log-in on the page itself has to refresh the list at once.
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 10);
    logIn("Postgres");
    EXPECT_EQ(form->MeasuresPage->dbG_MeasList->model()->rowCount(), 6);
    EXPECT_EQ(statuses(), standard);
    // "Reload Table" from the grid's menu.
    form->PopupGrid = form->MeasuresPage->dbG_MeasList;
    for (QAction* a : form->GridPopupMenu->actions())
        if (a->text() == "Reload Table") a->trigger();
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 6);
    EXPECT_EQ(statuses(), standard);
    // A search typed into the box.
    form->MeasuresPage->edDescText->clear();
    QTest::keyClicks(form->MeasuresPage->edDescText, "ltg");
    QTest::keyClick(form->MeasuresPage->edDescText, Qt::Key_Return);
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(),
              3);  // LTG-CFL-01 (Review) and LTG-LED-03 (Proposed) stay out
    EXPECT_EQ(statuses(), standard);
    // "Reset Filters".
    for (QPushButton* b : form->TabMeasures->findChildren<QPushButton*>())
        if (b->text() == "Reset Filters") QTest::mouseClick(b, Qt::LeftButton);
    // Six and not ten: the reset drops the search and the filters, but the limit set by the level
    // stays.
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 6);
    EXPECT_EQ(statuses(), standard);
    Screenshot(form.get(), "browser-measures-level-1");
}
