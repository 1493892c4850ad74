/*
 * Checks how a catalogue kept in the test database shapes the support page. The layout lists and
 * the search condition are first tried alone, then on a started form whose panels and buttons come
 * from the catalogue rows. Clicking a button runs that row's query into PgQ_Support, and the grid,
 * the row count and the search all follow from that result. The form tests depend on the rows the
 * test server holds, so a change there means new expectations here.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "browser/core/SupportTables.h"
#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/CategoryPanel.h"

using namespace browser_test;
using namespace mirvane;

TEST(SupportLayout, ListsFillFromTheLeftAndKeepTheirDefaults) {
    // The lists are comma separated and fill the columns from the left; what they do not reach
    // keeps width 60, alignment L and format S. A star is stored as -1, so "80,*,40" gives 80, -1,
    // 40 and the default 60. An entry that is not a known letter, such as x in the formats, is
    // kept, and an empty last entry, as in "7,", changes nothing.
    struct Case {
        const char* width;
        const char* align;
        const char* format;
        std::vector<int> widths;
        std::string aligns, formats;
    } cases[] = {
        {"80,*,40", "C,R", "I,C", {80, -1, 40, 60}, "CRLL", "ICSS"},
        {"", "C", "I", {60, 60, 60, 60}, "LLLL", "SSSS"},  // one character is ignored
        {"10,20,30,40,50", "R,R,R,R,R", "C,x,I", {10, 20, 30, 40}, "RRRR", "CxIS"},
        {"7,", "L,", "", {7, 60, 60, 60}, "LLLL", "SSSS"},
    };
    for (const auto& c : cases) {
        SupportLayout l;
        l.Read(c.width, c.align, c.format);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(l.widths[k], c.widths[k]) << c.width << " " << k;
            EXPECT_EQ(l.aligns[k], c.aligns[k]) << c.align << " " << k;
            EXPECT_EQ(l.formats[k], c.formats[k]) << c.format << " " << k;
        }
    }
    // At most 31 entries.
    std::string many;
    for (int i = 0; i < 40; ++i) many += std::to_string(i + 1) + ",";
    SupportLayout l;
    l.Read(many, "", "");
    // Entry k holds k + 1, so the last one kept, at index 30, is 31.
    EXPECT_EQ(l.widths[30], 31);
}

TEST(SupportLayout, TheSearchWrapsTheCatalogueQuery) {
    // The semicolon has to go because the query becomes a subquery, where it would be a syntax
    // error. The newline before the bracket keeps a line comment at the end of a query from
    // swallowing it.
    EXPECT_EQ(SupportQueryText("SELECT 1 ORDER BY 1; \n", ""), "SELECT * FROM (SELECT 1 ORDER BY 1\n) t");
    // Extra spaces around a term are dropped and the quote in the column name is doubled. The cast
    // to text lets LIKE work on columns of other types too.
    SupportSearch one = SupportSearchCondition({"Na\"me"}, "LAMP AND  COST ");
    EXPECT_EQ(one.condition,
              "UPPER(CAST(t.\"Na\"\"me\" AS text)) LIKE $1 AND UPPER(CAST(t.\"Na\"\"me\" AS text)) LIKE $2");
    EXPECT_EQ(one.params, (PgParams{"%LAMP%", "%COST%"}));
    // With two columns the term is bound once and $1 is used in both halves, so the parameters
    // follow the terms and not the columns.
    SupportSearch two = SupportSearchCondition({"A", "B"}, "X");
    EXPECT_EQ(two.condition, "(UPPER(CAST(t.\"A\" AS text)) LIKE $1) OR (UPPER(CAST(t.\"B\" AS text)) LIKE $1)");
}

namespace {

// Describes each button as text@top, with " off" added when it is disabled. Sorting makes the
// result independent of the order in which the buttons were created.
QStringList Buttons(TCategoryPanel* panel) {
    QStringList out;
    for (QPushButton* b : panel->Client()->findChildren<QPushButton*>())
        out << QString("%1@%2%3").arg(b->text()).arg(b->y()).arg(b->isEnabled() ? "" : " off");
    out.sort();
    return out;
}

std::vector<std::string> Column(const Dataset& d, int field) {
    std::vector<std::string> out;
    for (int i = 0; i < d.RecordCount(); ++i) out.push_back(d.Value(i, field));
    return out;
}

}  // namespace

TEST(SupportPanels, TheCatalogueBuildsButtonsAndTheStartUpTable) {
    Harness h;
    auto form = h.Start();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    // The first button sits at 10 and each further place is 53 lower, which gives 10, 63 and 116.
    std::map<std::string, QStringList> expected = {{"cpCostEff", {}},
                                                   {"cpApplic", {"Sectors@10", "Utilities@63"}},
                                                   {"cpMeasure", {}},
                                                   {"cpTrack", {}},
                                                   {"cpOther", {"Purge Notes@10"}},  // "Group" compared without case
                                                   {"cpMeasCost", {"Cost Notes@10"}},
                                                   {"cpImpacts", {"Retired Impacts@116 off"}},
                                                   {"cpImplement", {"Implementers@10"}}};
    ASSERT_EQ(form->SupportPage->CategoryPanels.size(), 8u);
    for (TCategoryPanel* p : form->SupportPage->CategoryPanels) {
        const std::string name = p->objectName().toStdString();
        EXPECT_EQ(Buttons(p), expected.at(name)) << name;
        // For cpApplic this is 10 + 53 * 2 = 116, the height expected again after the new log-in.
        EXPECT_EQ(p->ClientHeight(), 10 + 53 * expected.at(name).size()) << name;
    }
    EXPECT_EQ(form->FindCategoryPanel("cpTrack")->Caption(), "Tracking Data Support");
    // Having no buttons is not what hides a panel: cpCostEff is empty too and stays shown.
    // isHidden() works here although the form was never shown, when isVisible() would be false for
    // every panel.
    EXPECT_TRUE(form->FindCategoryPanel("cpTrack")->isHidden());
    EXPECT_FALSE(form->FindCategoryPanel("cpImplement")->isHidden());
    EXPECT_FALSE(form->FindCategoryPanel("cpCostEff")->isHidden());

    // The editable table opened at start-up, in its expanded panel.
    EXPECT_TRUE(form->FindCategoryPanel("cpApplic")->Expanded());
    EXPECT_EQ(form->SupportPage->edSupTableName->text(), "Utilities");
    EXPECT_EQ(form->SupportPage->PgQ_Support.RecordCount(), 3);

    // One panel open at a time.
    form->FindCategoryPanel("cpMeasCost")->Expand();
    for (TCategoryPanel* p : form->SupportPage->CategoryPanels)
        EXPECT_EQ(p->Expanded(), p->objectName() == "cpMeasCost") << p->objectName().toStdString();

    // A new log-in through the dialog replaces the buttons.
    h.dialog.scripts.push_back(LogInAs("mirvaneviewer", kViewPassword, Server().Port()));
    form->StatusBar1DblClick();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected());
    // The same list as before, not a doubled one, proves that the old buttons were removed.
    EXPECT_EQ(Buttons(form->FindCategoryPanel("cpApplic")), expected.at("cpApplic"));
    EXPECT_EQ(form->FindCategoryPanel("cpApplic")->ClientHeight(), 116);
}

TEST(SupportPanels, ATableIsLaidOutAndSearchedAsItsCatalogueRowSays) {
    Harness h;
    auto form = h.Start();
    // The star column takes whatever width is left, so the form gets a known size before anything
    // is laid out.
    form->resize(1200, 900);
    form->PageControl1->setCurrentWidget(form->TabSupport);
    form->show();
    QPushButton* costNotes = form->FindCategoryPanel("cpMeasCost")->Client()->findChild<QPushButton*>();
    form->FindCategoryPanel("cpMeasCost")->Expand();
    costNotes->click();
    EXPECT_EQ(form->SupportPage->SupportTableLabel, "Cost Notes");
    EXPECT_EQ(form->SupportPage->edSupSchema->text(), "support");
    EXPECT_EQ(form->SupportPage->edSupUsage->text(), "Notes on measure costs");
    EXPECT_EQ(form->SupportPage->memSupSQL->toPlainText(),
              "SELECT \"ID\", \"Name\", \"Note\", \"Amount\" FROM support.\"CostNotes\"\nORDER BY \"ID\";");
    EXPECT_EQ(form->SupportPage->lblSupRows->text(), "Number of rows in table: 3");
    TDBGrid* grid = form->SupportPage->dbg_Support;
    ASSERT_EQ(grid->ColumnCount(), 4);
    // 80,*,40 with C,R and I,C.
    EXPECT_GE(grid->Columns[0].Width, 80);
    EXPECT_GE(grid->Columns[2].Width, 40);
    EXPECT_GE(grid->Columns[1].Width, 70);
    // The star column fills the client width left over by the other three columns and a fixed 15
    // pixels. The check above asks for at least 70 as well.
    EXPECT_EQ(grid->Columns[1].Width, grid->ClientWidth() - (4 + 11 + grid->Columns[0].Width + grid->Columns[2].Width +
                                                             grid->Columns[3].Width));
    // The alignment list is "C,R", so the third column falls back to left. Vertical centring is
    // added to each of them.
    EXPECT_EQ(grid->Columns[0].Align, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(grid->Columns[1].Align, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->Columns[2].Align, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(grid->Columns[0].TextColor, QColor(Qt::gray));
    EXPECT_EQ(grid->StyleOf(0).TitleColor, QColor(Qt::gray));
    EXPECT_TRUE(grid->Columns[1].Bold);
    EXPECT_FALSE(grid->Columns[0].Bold);
    EXPECT_EQ(grid->StyleOf(1).CellColor, QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSize(), 8);
    Screenshot(form.get(), "browser-support-tab");

    // The catalogue query ends with "ORDER BY ...;" and still filters; columns 1 and 2 are searched.
    struct Case {
        // A term has to occur in one of the searched columns. "lamp and cost" needs both words and
        // leaves row 1, "cost" alone also finds row 3, and 12.5 finds nothing because the amount
        // is not searched. A percent sign keeps its LIKE meaning and matches every row, as the
        // empty text does.
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {{"o'brien", {"2"}}, {"comma", {"3"}},       {"lamp and cost", {"1"}}, {"cost", {"1", "3"}},
                 {"12.5", {}},       {"%", {"1", "2", "3"}}, {"", {"1", "2", "3"}}};
    for (const auto& c : cases) {
        form->SupportPage->ledSupportSearch->setText(c.text);
        form->btnSupportSearchClick();
        EXPECT_EQ(Column(form->SupportPage->PgQ_Support, 0), c.ids) << c.text;
        EXPECT_EQ(form->SupportPage->lblSupRows->text().toStdString(),
                  "Number of rows in table: " + std::to_string(c.ids.size()));
    }
    form->SupportPage->ledSupportSearch->setText("comma");
    // The Return key must run the same search as the button.
    QTest::keyClick(form->SupportPage->ledSupportSearch, Qt::Key_Return);
    EXPECT_EQ(Column(form->SupportPage->PgQ_Support, 0), std::vector<std::string>{"3"});
    form->SupportPage->imgSupRemoveFilt->click();
    EXPECT_EQ(form->SupportPage->PgQ_Support.RecordCount(), 3);

    // A two-column table searches its second column only.
    form->LoadSupportTable("Utilities");
    // Loading the table directly skips the button click, which would have set this label.
    form->SupportPage->SupportTableLabel = "Utilities";
    // "sce" is the code in the first column, which is not searched, so no row may match. "coast
    // electric" is found in the name and stays one phrase, as it holds no "and".
    form->SupportPage->ledSupportSearch->setText("sce");
    form->btnSupportSearchClick();
    EXPECT_EQ(form->SupportPage->PgQ_Support.RecordCount(), 0);
    form->SupportPage->ledSupportSearch->setText("coast electric");
    form->btnSupportSearchClick();
    EXPECT_EQ(Column(form->SupportPage->PgQ_Support, 0), std::vector<std::string>{"SCE"});
}

TEST(SupportPanels, CatalogueQueriesThatWriteAreRefused) {
    Harness h;
    auto form = h.Start();
    // Messages from the start would otherwise be counted with the single one expected below.
    testing_support::Messages().Clear();
    QPushButton* purge = form->FindCategoryPanel("cpOther")->Client()->findChild<QPushButton*>();
    purge->click();
    auto texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // and leaves the server's own wording open.
    EXPECT_EQ(texts[0].rfind("There was a problem loading the table.", 0), 0u);
    // The count is asked of the server itself and not of the form, so it shows that no row was
    // deleted.
    EXPECT_EQ(Server().Value("tresk_mirvane", "SELECT count(*) FROM support.\"CostNotes\""), "3");
    // The grid is still formatted and counted; the wait window is gone.
    EXPECT_EQ(form->SupportPage->lblSupRows->text(), "Number of rows in table: 3");
    // The wait window has to be closed on the failing path too, not just after a table has loaded.
    EXPECT_EQ(form->WaitWindow, nullptr);
}
