/*
 * Drives the technologies page through the real form against the shared test server and checks
 * what its datasets, grid columns, labels and SQL box hold afterwards. Tests that need data begin
 * with a helper that picks one type in the tree and runs the page's double-click handler, so they
 * start from the same four technologies. From there they follow the current row: moving it in the
 * parameter list changes the value list, and moving it among the technologies decides which
 * measures a double click finds.
 */
#include <gtest/gtest.h>

#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/SelectPopups.h"

using namespace browser_test;
using mirvane::Dataset;

namespace {

// Keeps the dataset's own row order, so a comparison with a literal list checks the sort order as
// well as the contents.
std::vector<std::string> Column(const Dataset& d, const char* field) {
    std::vector<std::string> out;
    for (int i = 0; i < d.RecordCount(); ++i) out.push_back(d.Value(i, field));
    return out;
}

// The technologies page with the air conditioner type loaded from its tree.
std::unique_ptr<TForm1> AirConditioners(Harness& h) {
    auto form = h.Start();
    form->PageControl1->setCurrentWidget(form->TabTech);
    QTreeWidgetItem* leaf = TForm1::FindBranchLeaf(form->TechPage->TechTree2, "HVAC Equipment", "Air Conditioner");
    // An ASSERT can't stand here, as it returns without a value and this function must return the
    // form.
    EXPECT_NE(leaf, nullptr);
    form->TechPage->TechTree2->setCurrentItem(leaf);
    // The handler takes no node, so the leaf has to be the tree's current item before this call.
    form->TechTree2DblClick();
    return form;
}

}  // namespace

TEST(Technologies, ColumnAliases) {
    struct Case {
        const char* code;
        const char* alias;
    } cases[] = {{"Cap (tons/hr)", "Cap_tons_hr"}, {"  Eff ", "Eff"}, {"a/b c", "a_b_c"}, {"Mfr's code", "Mfr's_code"}};
    // In "Cap (tons/hr)" the blank and the opening bracket together give one underscore, the slash
    // gives another and the closing bracket leaves nothing. Outer blanks are dropped and an
    // apostrophe is kept.
    for (const auto& c : cases) EXPECT_EQ(TForm1::MakeColumnAlias(c.code), c.alias);
}

TEST(Technologies, TypePivotsItsParameters) {
    Harness h;
    auto form = AirConditioners(h);
    EXPECT_EQ(form->TechPage->edTechTypeIndex->text(), "3");
    EXPECT_EQ(form->TechPage->cbTechType->text(), "Air Conditioner");
    EXPECT_EQ(form->TechPage->cbTechGroup->text(), "HVAC Equipment");
    EXPECT_EQ(Column(form->TechPage->PgQ_TechParams, "Code"),
              (std::vector<std::string>{"Cap (tons/hr)", "Mfr's code", "Scale_Basis_Type", "Scale_Basis_Value"}));
    EXPECT_EQ(form->TechPage->lblNumParams->text(), "number of parameters: 4");
    const Dataset& t = form->TechPage->PgQ_Technologies;
    std::vector<std::string> names;
    for (const auto& f : t.Fields()) names.push_back(f.name);
    // Two fixed columns come first, then one for each parameter in the order of the parameter list
    // above, named by its alias.
    EXPECT_EQ(names, (std::vector<std::string>{"Index", "Tech Name", "Cap_tons_hr", "Mfr's_code", "Scale_Basis_Type",
                                               "Scale_Basis_Value"}));
    EXPECT_EQ(Column(t, "Tech Name"), (std::vector<std::string>{"AC_SEER16", "AC_SEER13", "AC_SEER14", "AC_UNUSED"}));
    // A technology without a value for a parameter still has its row, with an empty cell:
    // AC_SEER14 has no capacity but does have a basis value.
    EXPECT_EQ(Column(t, "Cap_tons_hr"), (std::vector<std::string>{"3", "4", "", "5"}));
    EXPECT_EQ(Column(t, "Mfr's_code"), (std::vector<std::string>{"Q-1", "", "", ""}));
    EXPECT_EQ(Column(t, "Scale_Basis_Value"), (std::vector<std::string>{"0.8", "1.25", "abc", ""}));
    EXPECT_EQ(form->TechPage->lblNumTechs->text(), "number of technologies: 4");
    // The required parameter's title is bold and wider.
    const auto& cols = form->TechPage->dbg_Technologies->Columns;
    // Column 2 is the first parameter, Cap_tons_hr, because Index and Tech Name take places 0 and
    // 1.
    EXPECT_TRUE(cols[2].Bold);
    EXPECT_FALSE(cols[3].Bold);
    EXPECT_EQ(cols[0].Width, 50);
    EXPECT_EQ(cols[1].Width, 200);
    EXPECT_EQ(cols[2].Width, 120);
    // The parameter code travels as a bound value, $2, while the alias is a quoted identifier, so
    // the apostrophe in it needs no escaping.
    EXPECT_TRUE(
        form->memSQL->toPlainText().contains(", CAST(max(CASE WHEN (r.\"param\" = $2::text) THEN r.\"val\" ELSE "
                                             "NULL END) as char(255)) AS \"Mfr's_code\" "));
    // A parameter with a value list shows it.
    ASSERT_TRUE(form->TechPage->PgQ_TechParams.Locate({"Code"}, {"Mfr's code"}));
    EXPECT_EQ(Column(form->TechPage->PgQ_ParamValues, "Code"), (std::vector<std::string>{"Q-1", "Q-2"}));
    ASSERT_TRUE(form->TechPage->PgQ_TechParams.Locate({"Code"}, {"Scale_Basis_Type"}));
    // Moving to a parameter without a value list closes the dataset, so the two rows of the
    // previous parameter don't linger.
    EXPECT_FALSE(form->TechPage->PgQ_ParamValues.Active());
    Screenshot(form.get(), "browser-technologies-tab");
    // A branch loads nothing.
    form->TechPage->TechTree2->setCurrentItem(form->TechPage->TechTree2->topLevelItem(1));
    form->TechTree2DblClick();
    // The 3 is left from the earlier load, which shows that the branch changed nothing.
    EXPECT_EQ(form->TechPage->edTechTypeIndex->text(), "3");
}

TEST(Technologies, FiltersAndTheMeasuresUsingATechnology) {
    Harness h;
    auto form = AirConditioners(h);
    const int basis = TForm1::FindGridColumn(form->TechPage->dbg_Technologies, "Scale_Basis_Type");
    // The script answers the selection box that the title click brings up, so it must be queued
    // before that click. The cast to a reference throws if some other dialog appears.
    h.popups.scripts.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSelectBoxForm&>(d);
        f.SetChecked(f.CheckListBox1->row(f.CheckListBox1->findItems("BaseRatio", Qt::MatchExactly).first()), true);
        f.btnOkay->click();
        return true;
    });
    form->dbg_TechnologiesTitleClick(basis);
    EXPECT_EQ(Column(form->TechPage->PgQ_Technologies, "Tech Name"),
              (std::vector<std::string>{"AC_SEER16", "AC_SEER13"}));
    EXPECT_EQ(form->TechPage->lblNumTechs->text(), "number of technologies: 2");
    form->ResetTechnologyFilters();
    EXPECT_EQ(form->TechPage->PgQ_Technologies.RecordCount(), 4);
    EXPECT_FALSE(form->TechPage->dbg_Technologies->Columns[basis].Filtered);

    // The double click works on the current row, so the row is located first.
    form->TechPage->PgQ_Technologies.Locate({"Tech Name"}, {"AC_SEER13"});
    form->dbg_TechnologiesDblClick();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    EXPECT_EQ(Column(form->MeasuresPage->PgQ_MeasDefn, "MeasureID"), std::vector<std::string>{"HV-AC-01"});
    EXPECT_EQ(form->memSQL->toPlainText(),
              "MeasTechID = \"AC_SEER13\" OR StdTechID = \"AC_SEER13\" OR BaseTechID = \"AC_SEER13\"");
    form->PageControl1->setCurrentWidget(form->TabTech);
    form->TechPage->PgQ_Technologies.Locate({"Tech Name"}, {"AC_UNUSED"});
    form->dbg_TechnologiesDblClick();
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 0);
    EXPECT_EQ(form->MeasuresPage->lblMeasCount->text(), "number of measures in list: 0");
    // "Find Measures": every technology listed.
    form->UserLevel = 4;
    // Closed first, so that the rows read below can only come from the button and not from the
    // search before it.
    form->MeasuresPage->PgQ_MeasDefn.Close();
    form->PageControl1->setCurrentWidget(form->TabTech);
    form->TechPage->btnFindMeas->click();
    EXPECT_EQ(Column(form->MeasuresPage->PgQ_MeasDefn, "MeasureID"),
              (std::vector<std::string>{"HV-AC-01", "HV-AC-02"}));
}
