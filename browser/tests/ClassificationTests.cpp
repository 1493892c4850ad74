/*
 * Drives the classification page of a started main window and checks its trees, grids and menu
 * items against the seeded database. A test starts the form from its own harness, opens a tab,
 * moves either a tree node or a dataset row, and reads the result from the other side. Finding
 * measures from a class leads on to the measures page, where the listed IDs and the filter marks
 * of the columns show which conditions were set. Trees are compared as one text, so a missing,
 * extra, misplaced or wrongly coloured node fails the same check.
 */
#include <gtest/gtest.h>

#include "browser/tests/BrowserTestSupport.h"

#include <QTest>

using namespace browser_test;

namespace {

// The tree as "branch{leaf,leaf}" texts, grey nodes marked with "*".
std::string Shape(QTreeWidget* tree) {
    // Walks two levels, the branches and their direct children; anything deeper would not show in
    // the text. A grey group with one grey leaf gives "Appliances*{Refrigerator*}".
    std::string out;
    auto text = [](QTreeWidgetItem* n) {
        std::string t = n->text(0).toStdString();
        // The match is on the exact colour. A node with no foreground set has a default brush,
        // which is black, and so gets no star.
        if (n->foreground(0).color() == QColor(0x80, 0x80, 0x80)) t += "*";
        return t;
    };
    for (int b = 0; b < tree->topLevelItemCount(); ++b) {
        QTreeWidgetItem* branch = tree->topLevelItem(b);
        out += (b ? " " : "") + text(branch) + "{";
        for (int c = 0; c < branch->childCount(); ++c) out += (c ? "," : "") + text(branch->child(c));
        out += "}";
    }
    return out;
}

// The iterator goes depth first, so this is the last leaf of the last branch, or that branch
// itself when it has no leaves. An empty tree gives nullptr.
QTreeWidgetItem* FindLast(QTreeWidget* tree) {
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) last = *it;
    return last;
}

// The page comes as a pointer to member because the form, and with it the tab widget, exists only
// after Start(). Callers declare the harness before the form, so the form is destroyed first.
std::unique_ptr<TForm1> ShowClassPage(Harness& h, QWidget* TClassPage::*page) {
    auto form = h.Start();
    form->PageControl1->setCurrentWidget(form->TabClass);
    form->ClassPage->PageControl3->setCurrentWidget(form->ClassPage->*page);
    return form;
}

}  // namespace

TEST(ClassificationTrees, TreesFromTheSeedWithGreyNodesAndCheckItems) {
    Harness h;
    auto form = ShowClassPage(h, &TClassPage::TabTechType);
    EXPECT_EQ(Shape(form->ClassPage->TechTree),
              "HVAC Equipment{Air Conditioner,Heat Pump} Indoor Lighting{CFL Lamp,LED Lamp,Linear Fluorescent}");
    // The count takes the leaves and not the branches: 2 + 3 here, and 1 + 2 + 3 = 6 once the
    // unused class joins.
    EXPECT_EQ(form->ClassPage->lblTechCount->text(), "count: 5");
    EXPECT_EQ(form->StatusBar1->Panel(4), "1 Screen Tip");
    // The technology load has to be the oldest entry; a wait text recorded earlier in the start
    // would fail this check.
    EXPECT_EQ(form->WaitHistory.front(), "Loading Technology Group and Type data from the server ...");
    // Both check items leave out the heat pump type: 3 measures, no technology.
    form->ClassPage->miMeasBranchesOnly->trigger();
    form->ClassPage->miTechBranchesOnly->trigger();
    EXPECT_TRUE(form->ClassPage->miFindMeasures->isEnabled());
    EXPECT_TRUE(form->ClassPage->miViewTechs->isEnabled());
    EXPECT_EQ(Shape(form->ClassPage->TechTree),
              "HVAC Equipment{Air Conditioner} Indoor Lighting{CFL Lamp,LED Lamp,Linear Fluorescent}");
    // A second trigger unchecks each item again, so the next step starts from the unfiltered tree
    // with the heat pump back in it.
    form->ClassPage->miMeasBranchesOnly->trigger();
    form->ClassPage->miTechBranchesOnly->trigger();
    // Every classification: the unused group is grey and double-clicking it does nothing.
    form->ClassPage->chkShowAllClass->click();
    EXPECT_EQ(Shape(form->ClassPage->TechTree),
              "Appliances*{Refrigerator*} HVAC Equipment{Air Conditioner,Heat Pump} "
              "Indoor Lighting{CFL Lamp,LED Lamp,Linear Fluorescent}");
    EXPECT_EQ(form->ClassPage->lblTechCount->text(), "count: 6");
    // The unused group sorts first, so it is now branch 0. Selecting it still moves the group
    // table to its row; it is the search for measures that ignores a grey node, which leaves the
    // page where it was.
    form->ClassPage->TechTree->setCurrentItem(form->ClassPage->TechTree->topLevelItem(0));
    EXPECT_EQ(form->ClassPage->PgTab_Groups.AsString("Code"), "Appl");
    form->miFindMeasuresClick(TForm1::Sender::Tree);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabClass);
    Screenshot(form.get(), "browser-classification-tab");

    // The box was clicked on the technology tab, yet it holds for the use categories as well:
    // their unused branch shows here in grey.
    form->ClassPage->PageControl3->setCurrentWidget(form->ClassPage->TabUseCat);
    EXPECT_EQ(Shape(form->ClassPage->UseTree),
              "Appliances*{Refrigeration*} Lighting{Exterior Lighting,Interior Lighting} "
              "Space Conditioning{Cooling,Heating}");
    form->ClassPage->PageControl3->setCurrentWidget(form->ClassPage->TabSector);
    EXPECT_EQ(Shape(form->ClassPage->SectorTree), "Commercial{Office} Residential{Multi Family,Single Family}");
    EXPECT_EQ(form->StatusBar1->Panel(4), "");
    // Proposed rows are grey, legacy rows blue.
    ASSERT_TRUE(form->ClassPage->PgQ_SubSector.Locate({"Name"}, {"Multi Family"}));
    // RowColor goes by record number, so the row has to be located first. Without the assertion a
    // failed Locate would test the colour of some other row.
    EXPECT_EQ(form->ClassPage->dbgSubSector->RowColor(form->ClassPage->PgQ_SubSector.RecNo()),
              QColor(0x80, 0x80, 0x80));
    ASSERT_TRUE(form->ClassPage->PgQ_SubSector.Locate({"Name"}, {"Office"}));
    EXPECT_EQ(form->ClassPage->dbgSubSector->RowColor(form->ClassPage->PgQ_SubSector.RecNo()), QColor(0, 0, 0xFF));
}

TEST(ClassificationTrees, TreeAndGridsFollowEachOther) {
    Harness h;
    auto form = ShowClassPage(h, &TClassPage::TabTechType);
    // A leaf whose row has Index 2500 moves the type grid to that row, and the group with it.
    QTreeWidgetItem* leaf = TForm1::FindBranchLeaf(form->ClassPage->TechTree, "indoor lighting", "linear fluorescent");
    // The names were given in lower case while the tree shows "Indoor Lighting" and "Linear
    // Fluorescent", so a hit also proves that the lookup ignores case.
    ASSERT_NE(leaf, nullptr);
    form->ClassPage->TechTree->setCurrentItem(leaf);
    EXPECT_EQ(form->ClassPage->PgQ_TechType.AsString("Index"), "2500");
    EXPECT_EQ(form->ClassPage->PgTab_Groups.AsString("Code"), "ILtg");
    // A branch moves to the first type of its class.
    form->ClassPage->TechTree->setCurrentItem(form->ClassPage->TechTree->topLevelItem(0));
    EXPECT_EQ(form->ClassPage->PgQ_TechType.AsString("Tech Type"), "Air Conditioner");
    // A type row selects its leaf; a group row moves the types.
    form->ClassPage->PgQ_TechType.Locate({"Tech Type"}, {"Heat Pump"});
    // The dataset was moved from code, without a click in the grid. The tree therefore has to
    // follow the current row and not mouse or key events.
    EXPECT_EQ(form->ClassPage->TechTree->currentItem()->text(0), "Heat Pump");
    // One move runs through the whole chain: group ILtg brings the type grid to its first type,
    // CFL Lamp, and that row in turn selects the leaf.
    form->ClassPage->PgTab_Groups.Locate({"Code"}, {"ILtg"});
    EXPECT_EQ(form->ClassPage->PgQ_TechType.AsString("Tech Type"), "CFL Lamp");
    EXPECT_EQ(form->ClassPage->TechTree->currentItem()->text(0), "CFL Lamp");
}

TEST(ClassificationTrees, SearchFindsEachMatchAndWrapsWithTheQuestion) {
    Harness h;
    auto form = ShowClassPage(h, &TClassPage::TabTechType);
    // Clears what the start may have reported, so that the list below holds the texts of the
    // searches alone.
    testing_support::Messages().Clear();
    // A search starts after the current node: with CFL Lamp selected, the second call passes over
    // it and stops at LED Lamp. The upper-case text shows that case does not count.
    for (const char* expected : {"CFL Lamp", "LED Lamp"}) {
        form->TreeSearch(form->ClassPage->TechTree, "LAMP");
        EXPECT_EQ(form->ClassPage->TechTree->currentItem()->text(0), expected);
    }
    // At the end: the question; OK starts again from the top.
    form->TreeSearch(form->ClassPage->TechTree, "lamp");
    // No answer is queued for this question, and the search goes on as after OK, back to the first
    // match.
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Bottom of Tree encountered, search again from the top of the Tree?"});
    EXPECT_EQ(form->ClassPage->TechTree->currentItem()->text(0), "CFL Lamp");
    // The answer must be queued before the search that asks. Starting from the last node leaves
    // nothing below to find, so the question comes at once, and cancelling it keeps the selection.
    testing_support::Messages().QueueAnswer(IDCANCEL);
    form->ClassPage->TechTree->setCurrentItem(FindLast(form->ClassPage->TechTree));
    form->TreeSearch(form->ClassPage->TechTree, "lamp");
    EXPECT_EQ(form->ClassPage->TechTree->currentItem(), FindLast(form->ClassPage->TechTree));
    testing_support::Messages().Clear();
    // With no current node the search covers the tree from its top. There is then nothing left to
    // wrap to, so the plain message appears instead of the question.
    form->ClassPage->TechTree->setCurrentItem(nullptr);
    form->TreeSearch(form->ClassPage->TechTree, "nothing like it");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"No matches found in the tree."});
}

TEST(ClassificationTrees, DoubleClickListsTheMeasuresOfTheClass) {
    Harness h;
    auto form = ShowClassPage(h, &TClassPage::TabTechType);
    form->ClassPage->TechTree->setCurrentItem(
        TForm1::FindBranchLeaf(form->ClassPage->TechTree, "Indoor Lighting", "LED Lamp"));
    form->miFindMeasuresClick(TForm1::Sender::Tree);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    std::vector<std::string> ids;
    for (int i = 0; i < form->MeasuresPage->PgQ_MeasDefn.RecordCount(); ++i)
        ids.push_back(form->MeasuresPage->PgQ_MeasDefn.Value(i, "MeasureID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"LTG-LED-01", "LTG-LED-02"}));
    // The type column is reached as group + 1, so these checks depend on it standing directly to
    // the right of TechGroup.
    const int group = TForm1::FindGridColumn(form->MeasuresPage->dbG_MeasList, "TechGroup");
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[group].Filtered);
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[group + 1].Filtered);

    // A use category branch from its grid.
    form->PageControl1->setCurrentWidget(form->TabClass);
    form->ClassPage->PageControl3->setCurrentWidget(form->ClassPage->TabUseCat);
    form->ClassPage->PgT_UseCat.Locate({"Code"}, {"HVAC"});
    // UpperGrid takes the class from the current row of the category grid, hence the Locate before
    // it. The 3 rows also prove that the LED Lamp conditions are gone, since those alone would
    // leave at most 2.
    form->miUseFindMeasuresClick(TForm1::Sender::UpperGrid);
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 3);  // level 1: 4, 6 and 9
}

TEST(ClassificationTrees, TechnologiesPageFirstLoadsTheClassification) {
    Harness h;
    auto form = h.Start();
    form->PageControl1->setCurrentWidget(form->TabTech);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabTech);
    // Nothing in this test clicks the box or opens the classification tab; going to the
    // technologies page loads the classes and checks it.
    EXPECT_TRUE(form->ClassPage->chkShowAllClass->isChecked());
    EXPECT_TRUE(form->ClassPage->PgQ_TechType.Active());
    // Although all classes are loaded, this tree leaves out those without technologies: the heat
    // pump type and the unused Appliances group.
    EXPECT_EQ(Shape(form->TechPage->TechTree2),
              "HVAC Equipment{Air Conditioner} Indoor Lighting{CFL Lamp,LED Lamp,Linear Fluorescent}");
    EXPECT_EQ(form->TechPage->edTechTypeIndex->text(), "19");
    EXPECT_EQ(form->StatusBar1->Panel(4), "3 Screen Tips");
    // "View Technologies for this branch" hands the current type over.
    form->PageControl1->setCurrentWidget(form->TabClass);
    form->ClassPage->PgQ_TechType.Locate({"Tech Type"}, {"LED Lamp"});
    // The handler reads the current row of the type table and changes the page itself, so no tab
    // is selected here.
    form->miViewTechsClick();
    EXPECT_EQ(form->TechPage->cbTechType->text(), "LED Lamp");
    EXPECT_EQ(form->TechPage->cbTechGroup->text(), "Indoor Lighting");
    EXPECT_EQ(form->TechPage->edTechTypeIndex->text(), "1");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabTech);
}

TEST(ClassificationTrees, TheMenuItemNarrowsTheGroupOnlyWhereALeafDoubleClickNarrowsTheTypeToo) {
    Harness h;
    auto form = ShowClassPage(h, &TClassPage::TabTechType);
    ShowAt(form.get(), 1280, 720);
    // A leaf under a collapsed branch has no visible rectangle, and the clicks below would miss
    // it.
    form->ClassPage->TechTree->expandAll();
    QTreeWidgetItem* led = TForm1::FindBranchLeaf(form->ClassPage->TechTree, "Indoor Lighting", "LED Lamp");
    ASSERT_NE(led, nullptr);
    // Reads the measure list anew at each call, so the same lambda serves before and after the
    // second search.
    auto ids = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < form->MeasuresPage->PgQ_MeasDefn.RecordCount(); ++i)
            out.push_back(form->MeasuresPage->PgQ_MeasDefn.Value(i, "MeasureID"));
        return out;
    };
    // visualItemRect is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the tree.
    const QPoint at = form->ClassPage->TechTree->visualItemRect(led).center();
    QTest::mouseClick(form->ClassPage->TechTree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form->ClassPage->TechTree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    EXPECT_EQ(ids(), (std::vector<std::string>{"LTG-LED-01", "LTG-LED-02"}));

    // The same leaf through "Find Measures for the branch": the whole group.
    form->PageControl1->setCurrentWidget(form->TabClass);
    // Checking this item is what the test does to have the find entry enabled, as asserted below.
    // It also changes which nodes the tree holds, so the leaf is looked up again instead of
    // reusing the earlier pointer.
    form->ClassPage->miMeasBranchesOnly->trigger();
    led = TForm1::FindBranchLeaf(form->ClassPage->TechTree, "Indoor Lighting", "LED Lamp");
    form->ClassPage->TechTree->setCurrentItem(led);
    ASSERT_TRUE(form->ClassPage->miFindMeasures->isEnabled());
    form->ClassPage->miFindMeasures->trigger();
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    // LTG-TUBE-01 is in the lighting group but is not an LED lamp, so its presence tells the group
    // condition from the type condition.
    EXPECT_EQ(ids(), (std::vector<std::string>{"LTG-LED-01", "LTG-LED-02", "LTG-TUBE-01"}));
    const int group = TForm1::FindGridColumn(form->MeasuresPage->dbG_MeasList, "TechGroup");
    EXPECT_TRUE(form->MeasuresPage->dbG_MeasList->Columns[group].Filtered);
    // The double-click had marked this column; the group search has to take that mark off again.
    EXPECT_FALSE(form->MeasuresPage->dbG_MeasList->Columns[group + 1].Filtered);
    Screenshot(form.get(), "browser-find-measures-of-the-group");
}
