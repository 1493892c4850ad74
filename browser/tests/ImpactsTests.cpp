/*
 * Tests how the impacts of the current measure are queried, scaled, shown and filtered on the
 * impacts tab. Each test puts the measure list on one measure, from the server or added locally,
 * and loads its impacts by the button or by LoadEnergyImpacts. It then reads the dataset, the
 * grid, the detail fields and the SQL panel, which all have to follow the same load. Loads that
 * are refused must leave the earlier measure's rows nowhere. Popups are answered by scripts that
 * are queued before the click that opens them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/SelectPopups.h"

#include <QGridLayout>
#include <QTest>

using namespace browser_test;
using mirvane::Dataset;

namespace {

// The form lives on the harness, so the caller has to keep the harness for longer. A measure that
// is not in the list fails a check here, but the test goes on.
std::unique_ptr<TForm1> OnMeasure(Harness& h, int index) {
    auto form = h.Start();
    form->UserLevel = 4;
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    EXPECT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {std::to_string(index)}));
    return form;
}

std::vector<std::string> Names(const Dataset& d) {
    std::vector<std::string> out;
    for (const auto& f : d.Fields()) out.push_back(f.name);
    return out;
}

// "IOU/BldgType/BldgVint/BldgHVAC/BldgLoc field" for each row.
std::vector<std::string> Rows(const Dataset& d, const char* field) {
    std::vector<std::string> out;
    for (int i = 0; i < d.RecordCount(); ++i) {
        std::string key;
        for (const char* f : {"IOU", "BldgType", "BldgVint", "BldgHVAC", "BldgLoc"}) key += d.Value(i, f) + "/";
        // Numbers with ten significant digits: products of floats carry noise past that.
        bool number = false;
        // Text that is no number is returned as it is stored. Numbers lose their trailing zeros on
        // the way, so 30.0 reads as 30 and 12.25 stays 12.25.
        const double v = QString::fromStdString(d.Value(i, field)).toDouble(&number);
        out.push_back(key + (number ? QString::number(v, 'g', 10).toStdString() : d.Value(i, field)));
    }
    return out;
}

// A measure only in the local list, shown in the definition panel.
void LocalMeasure(TForm1& form, const std::map<std::string, std::string>& values) {
    // One cell for each field of the list, of which only the named ones are filled. The names must
    // be fields of the list, because the index found is used without a check.
    Dataset::Row row(form.MeasuresPage->PgQ_MeasDefn.Fields().size());
    for (const auto& [field, value] : values)
        row[static_cast<size_t>(form.MeasuresPage->PgQ_MeasDefn.FieldIndex(field))] = value;
    form.MeasuresPage->PgQ_MeasDefn.AppendLocal(row);
    // Makes the new row the current one, which is the measure the next load takes. The map must
    // contain Index, as at() throws without it. A failed ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(form.MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {values.at("Index")}));
}

const std::vector<std::string> kTail = {"ElecImpProfileID", "GasImpProfileID", "BldgType_desc",
                                        "BldgVint_desc",    "BldgLoc_desc",    "IOUname"};
// The columns in front of the twelve values. MeasureID is left out because a measure that is only
// in the local list has none, and the tests put it in front where it belongs.
const std::vector<std::string> kImpactHead = {"Index",    "EnergyImpactID", "Version",  "VersionSrc", "LastMod",
                                              "IOU",      "BldgType",       "BldgVint", "BldgHVAC",   "BldgLoc",
                                              "NormUnit", "NumUnits",       "MeasArea", "ScalBasis"};

// Puts column lists together in the order given, so an expected list can be written as its parts.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(ImpactQuery, StandardAndScaledRowsAndColumns) {
    Harness h;
    auto form = OnMeasure(h, 1);
    form->MeasuresPage->sbGetEnImpacts->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabImpacts);
    EXPECT_EQ(form->StatusBar1->Panel(4), "1 Screen Tip");
    EXPECT_EQ(form->WaitHistory.back(), "Loading Impact Table control options ...");
    const Dataset& d = form->ImpactsPage->PgQ_EnImp;
    EXPECT_EQ(Names(d), Join({{"MeasureID"},
                              kImpactHead,
                              {"ACustWBkWh", "ACustWBkW", "ACustWBtherm", "AStdWBkWh", "AStdWBkW", "AStdWBtherm",
                               "ACustEUkWh", "ACustEUkW", "ACustEUtherm", "AStdEUkWh", "AStdEUkW", "AStdEUtherm"},
                              kTail}));
    // The rows have to come in this order, PGE before SCE and MFm before SFm. The key of each row
    // is its five descriptors.
    EXPECT_EQ(Rows(d, "ACustWBkWh"),
              (std::vector<std::string>{"PGE/SFm/v1/hvA/CZ1/10", "SCE/MFm/v2/hvB/CZ2/12.25", "SCE/SFm/v1/hvA/CZ1/11"}));
    EXPECT_EQ(form->ImpactsPage->lblEnCount->text(), "number of impacts in list: 3");
    EXPECT_EQ(form->EnDefn("edResultType")->text(), " Direct");
    EXPECT_TRUE(form->ImpactsPage->spdGraph->isEnabled());
    // Display formats and the detail panel.
    const int wb = TForm1::FindGridColumn(form->ImpactsPage->dbG_EnImp, "ACustWBkWh");
    // The grid rounds for display: the stored 12.25 shows as 12.3, with one decimal for kWh, and
    // the kW column beside it has three. The detail field below shows the same kind of value with
    // four.
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->model()->index(1, wb).data().toString(), "12.3");
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->model()->index(0, wb + 1).data().toString(), "0.002");
    EXPECT_EQ(form->EnDefn("edACustWBkWh")->text(), "10.0000");
    EXPECT_EQ(form->EnDefn("edEnIOU")->text(), "Northern Gas and Electric");
    EXPECT_EQ(form->EnDefn("edEnImpID")->text(), "  IMP-LED-01");
    // Moving the record is enough to refill the detail fields, without a new load.
    form->ImpactsPage->PgQ_EnImp.MoveTo(1);
    EXPECT_EQ(form->EnDefn("edEnNumUnits")->text(), "2.50");
    EXPECT_EQ(form->EnDefn("edEnMeasArea")->text(), "1200");
    EXPECT_EQ(form->ImpactsPage->lblPerNorm->text(), "All impacts are \"per Lamp\"");
    // One IOU, then the extended measure columns. The SQL panel ends with the bound values.
    form->LoadEnergyImpacts(false, "SCE", "", true);
    const QStringList sql = form->memSQL->toPlainText().split('\n');
    // The values are listed in the order of their parameters: the impact ID, the IOU and the index
    // of the measure. With an IOU given, the measure moves to the third place.
    EXPECT_EQ(sql.mid(sql.size() - 3), QStringList({"-- $1 = IMP-LED-01", "-- $2 = SCE", "-- $3 = 1"}));
    EXPECT_TRUE(sql.contains("  AND \"EnImpact\".\"IOU\" = $2 "));
    // With false as the first argument the load is limited to the named IOU, so two of the three
    // impacts stay. The loads with true pass an empty IOU and get all of them.
    EXPECT_EQ(Rows(d, "Index"), (std::vector<std::string>{"SCE/MFm/v2/hvB/CZ2/3", "SCE/SFm/v1/hvA/CZ1/2"}));
    form->ImpactsPage->cbExtendedInfo->setChecked(true);
    form->LoadEnergyImpacts(true, "", "", true);
    const auto names = Names(d);
    // The measure's own columns go between MeasureID and Index, so the positions of all the
    // columns behind them shift.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
              (std::vector<std::string>{"MeasureID", "Description", "VersionSrc", "MeasImpactType", "EUL_ID",
                                        "MeasDesc", "StdDesc", "BaseDesc", "Index"}));
    EXPECT_EQ(d.RecordCount(), 3);
    // Switched off again because the scaled load below is compared with the plain column list.
    form->ImpactsPage->cbExtendedInfo->setChecked(false);
    Screenshot(form.get(), "browser-impacts-tab");

    // Scaled: the stored values times the measure's scale values.
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"2"});
    form->LoadEnergyImpacts(true, "", "", true);
    // A scaled load gives the same twelve values in another order than the unscaled one above:
    // here the end-use columns stand before the whole-building ones for each baseline.
    EXPECT_EQ(Names(d), Join({{"MeasureID"},
                              kImpactHead,
                              {"ACustEUkWh", "ACustEUkW", "ACustEUtherm", "ACustWBkWh", "ACustWBkW", "ACustWBtherm",
                               "AStdEUkWh", "AStdEUkW", "AStdEUtherm", "AStdWBkWh", "AStdWBkW", "AStdWBtherm"},
                              kTail}));
    ASSERT_EQ(d.RecordCount(), 1);
    // Compared as numbers, because the products come from the server with trailing zeros.
    EXPECT_EQ(std::stod(d.Value(0, "ACustEUkWh")), 30);
    EXPECT_EQ(std::stod(d.Value(0, "ACustWBkWh")), 25);
    EXPECT_EQ(std::stod(d.Value(0, "AStdEUkWh")), 13.5);
    EXPECT_EQ(std::stod(d.Value(0, "AStdWBkWh")), 12);
    EXPECT_FALSE(form->ImpactsPage->spdGraph->isEnabled());
}

TEST(ImpactQuery, InteractiveEffectsExpandAnyRows) {
    Harness h;
    auto form = OnMeasure(h, 4);  // ScaledDirectIE, shown scale values 0 and 0.2
    // Each impact is joined with the rows of the interactive-effects table, so it can appear
    // several times. The two PGE values for each vintage and HVAC type, such as 22 and 44, differ
    // only in the impact they start from.
    form->MeasuresPage->sbGetEnImpacts->click();
    const Dataset& d = form->ImpactsPage->PgQ_EnImp;
    EXPECT_EQ(form->EnDefn("edResultType")->text(), " Scaled+IE");
    // Rows with the same descriptors come in no fixed order.
    auto sorted = [](std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(sorted(Rows(d, "AStdWBkWh")),
              (std::vector<std::string>{"PGE/OfL/v1/hvA/CZ1/22", "PGE/OfL/v1/hvA/CZ1/44", "PGE/OfL/v1/hvB/CZ1/26",
                                        "PGE/OfL/v1/hvB/CZ1/52", "PGE/OfL/v2/hvA/CZ1/30", "PGE/OfL/v2/hvA/CZ1/60",
                                        "PGE/OfL/v2/hvB/CZ1/34", "PGE/OfL/v2/hvB/CZ1/68", "SCE/OfL/v1/hvA/CZ1/40"}));
    // One of the scale values is 0, and a product of 0 is still a valid impact, so the rows stay
    // in the list.
    EXPECT_EQ(std::stod(d.Value(0, "ACustWBkWh")), 0);
    EXPECT_EQ(d.Value(0, "MeasureID"), "HV-AC-01");
    // The third argument is put in front of the wait text. The group download uses it to show how
    // far it has come.
    form->LoadEnergyImpacts(false, "SCE", "3/5 (ESC to quit): ", true);
    EXPECT_EQ(Rows(d, "AStdEUkWh"), std::vector<std::string>{"SCE/OfL/v1/hvA/CZ1/20"});
    EXPECT_EQ(form->WaitHistory.back(), "3/5 (ESC to quit): : Loading IE table and Energy Impact data ...");
    form->LoadEnergyImpacts(false, "PGE", "", true);
    EXPECT_EQ(d.RecordCount(), 8);

    // A local measure: no measure join and no MeasureID column.
    LocalMeasure(*form, {{"Index", "9000"},
                         {"MeasureID", "LOCAL-1"},
                         {"Version", "Local"},
                         {"EnImpCalcType", "DirectIE"},
                         {"PrimImpactID", "IMP-AC-01"},
                         {"IETableName", "ie_hvac"},
                         {"TechBased", "f"}});
    // The server has no row for this measure, so everything about it comes from the list: the
    // impact ID, the name of the effects table and the type of calculation.
    form->LoadEnergyImpacts(true, "", "", true);
    EXPECT_EQ(Names(d).front(), "Index");
    // Eight rows for PGE and one for SCE, the same as for the measure from the server.
    EXPECT_EQ(d.RecordCount(), 9);
    // Looks for a row anywhere in the result, since rows with equal descriptors have no fixed
    // order.
    auto has = [&](const char* field, const std::string& row) {
        auto rows = Rows(d, field);
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has("ACustWBkWh", "PGE/OfL/v1/hvA/CZ1/220"));
    EXPECT_TRUE(has("AStdEUkWh", "PGE/OfL/v1/hvA/CZ1/200"));
    EXPECT_TRUE(has("ACustWBtherm", "PGE/OfL/v1/hvA/CZ1/-2"));
    EXPECT_TRUE(has("AStdWBkWh", "SCE/OfL/v1/hvA/CZ1/200"));
    // A local scaled measure multiplies by its shown values.
    LocalMeasure(*form, {{"Index", "9001"},
                         {"MeasureID", "LOCAL-2"},
                         {"Version", "Local"},
                         {"EnImpCalcType", "Scaled"},
                         {"PrimImpactID", "IMP-LED-02"},
                         {"CodeScaleVal", "2"},
                         {"CustScaleVal", "0.5"},
                         {"TechBased", "f"}});
    form->LoadEnergyImpacts(true, "", "", true);
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(Names(d).front(), "Index");
    // The columns above pre-existing take CustScaleVal and those above code take CodeScaleVal: 6
    // is 12 times 0.5, and 16 is 8 times 2.
    EXPECT_EQ(std::stod(d.Value(0, "ACustEUkWh")), 6);
    EXPECT_EQ(std::stod(d.Value(0, "AStdWBkWh")), 16);
}

TEST(ImpactQuery, BadInputsLoadNothing) {
    Harness h;
    auto form = OnMeasure(h, 1);
    form->MeasuresPage->sbGetEnImpacts->click();
    // These rows are there to be lost. Without them the checks for an empty list below would prove
    // nothing.
    ASSERT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 3);
    // Each case sets only what makes its load fail. The quote in the second table name comes back
    // doubled, which is how PostgreSQL writes a quote inside a quoted name, so the whole text is
    // taken as the name of one table. In the third, a decimal comma does not make a number.
    struct Case {
        std::map<std::string, std::string> measure;
        std::string message;
    } cases[] = {
        {{{"EnImpCalcType", "DirectIE"}, {"IETableName", "no_such_table"}},
         "The interactive-effects table ie.\"no_such_table\" does not exist."},
        {{{"EnImpCalcType", "DirectIE"}, {"IETableName", "ie_hvac\"; DROP TABLE x; --"}},
         "The interactive-effects table ie.\"ie_hvac\"\"; DROP TABLE x; --\" does not exist."},
        {{{"EnImpCalcType", "Scaled"}, {"CodeScaleVal", "1,5"}, {"CustScaleVal", "2"}},
         "The scale value \"1,5\" is not a number."},
        {{{"EnImpCalcType", "Mystery"}}, "Energy Impact Calculation Type not yet supported: Mystery"},
    };
    // Each case gets an index of its own, so that Locate finds the row just added and not one from
    // an earlier case.
    int next = 9100;
    for (auto& c : cases) {
        c.measure["Index"] = std::to_string(next++);
        c.measure["Version"] = "Local";
        // The impact ID must not be empty, as the load would then stop without a message before it
        // came to the error under test.
        c.measure["PrimImpactID"] = "IMP-AC-01";
        c.measure["TechBased"] = "f";
        LocalMeasure(*form, c.measure);
        testing_support::Messages().Clear();
        form->WaitHistory.clear();
        form->LoadEnergyImpacts(true, "", "", true);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        // A refused load must close its wait window and let the grid follow the data again, or the
        // next load would start in a blocked view.
        EXPECT_EQ(form->WaitWindow, nullptr);
        EXPECT_FALSE(form->ImpactsPage->PgQ_EnImp.ControlsDisabled());
        // The header names the refused measure, so the earlier rows go.
        EXPECT_EQ(form->EnDefn("edEnMeasIndex")->text(), QString::fromStdString(c.measure["Index"]));
        EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 0) << c.message;
        EXPECT_EQ(form->EnDefn("edEnImpID")->text(), "");
        EXPECT_FALSE(form->ImpactsPage->spdGraph->isEnabled());
    }
    // An empty first impact ID shows the tab and loads nothing.
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    // Loads measure 1 again, since the refused cases have emptied the list and the next check
    // needs rows that can go.
    form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"1"});
    form->MeasuresPage->sbGetEnImpacts->click();
    ASSERT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 3);
    LocalMeasure(*form, {{"Index", "9200"}, {"Version", "Local"}, {"EnImpCalcType", "Standard"}, {"TechBased", "f"}});
    testing_support::Messages().Clear();
    // Goes back to the measures first, so the change of tab seen below comes from the load itself.
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    form->LoadEnergyImpacts(true, "", "", true);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabImpacts);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(form->EnDefn("edEnMeasIndex")->text(), "9200");
    EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 0);
}

TEST(ImpactsView, TitleFiltersWithAndWithoutUpdateOptions) {
    Harness h;
    auto form = OnMeasure(h, 1);
    form->MeasuresPage->sbGetEnImpacts->click();
    form->ResetImpactFilters();
    const int iou = TForm1::FindGridColumn(form->ImpactsPage->dbG_EnImp, "IOU");
    const int type = TForm1::FindGridColumn(form->ImpactsPage->dbG_EnImp, "BldgType");
    // Queues an answer for the next selection list. The list is modal and runs inside the title
    // click, so the answer has to be queued before it. The value must be one of those offered,
    // because first() needs a match.
    auto choose = [&](const char* value) {
        h.popups.scripts.push_back([value](QDialog& d) {
            auto& f = dynamic_cast<TSelectListForm&>(d);
            f.ListBox1->setCurrentItem(f.ListBox1->findItems(value, Qt::MatchExactly).first());
            f.Button1->click();
            return true;
        });
    };
    choose("PGE");
    form->dbG_EnImpTitleClick(iou);
    EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 1);
    choose("SCE");
    form->dbG_EnImpTitleClick(iou);
    // The second choice replaces the first on the same column. SCE could still be chosen while the
    // list was filtered on PGE, because without the update option the pick lists keep the values
    // of all the rows.
    EXPECT_EQ(Rows(form->ImpactsPage->PgQ_EnImp, "Index"),
              (std::vector<std::string>{"SCE/MFm/v2/hvB/CZ2/3", "SCE/SFm/v1/hvA/CZ1/2"}));
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->Columns[iou].PickList, QStringList({"SCE", "PGE"}));
    EXPECT_TRUE(form->ImpactsPage->dbG_EnImp->Columns[iou].Filtered);
    // A column whose values are all equal opens nothing.
    const size_t shown = h.popups.shownAt.size();
    form->dbG_EnImpTitleClick(TForm1::FindGridColumn(form->ImpactsPage->dbG_EnImp, "EnergyImpactID"));
    EXPECT_EQ(h.popups.shownAt.size(), shown);

    form->ResetImpactFilters();
    EXPECT_FALSE(form->ImpactsPage->dbG_EnImp->Columns[iou].Filtered);
    EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 3);
    form->ImpactsPage->chkUpdateOptions->setChecked(true);
    choose("PGE");
    form->dbG_EnImpTitleClick(iou);
    // With the update option on, the pick lists shrink to the values in the rows that are left.
    // One row is left here, so each list has one entry.
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->Columns[type].PickList, QStringList({"SFm"}));
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->Columns[iou].PickList, QStringList({"PGE"}));
    EXPECT_EQ(form->ImpactsPage->lblEnCount->text(), "number of impacts in list: 1");
    // A new load drops the filter and the marks with it.
    form->LoadEnergyImpacts(true, "", "", true);
    EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 3);
    for (const auto& col : form->ImpactsPage->dbG_EnImp->Columns) EXPECT_FALSE(col.Filtered);
}

TEST(ImpactsView, MeasureDetailsFindsAFilteredOutMeasure) {
    Harness h;
    auto form = OnMeasure(h, 1);
    form->MeasuresPage->sbGetEnImpacts->click();
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    // A grid made just for the test, on the same dataset as the visible list. Filtering through it
    // hides measure 1, which the next check confirms, and the details button then has to drop that
    // filter to reach the measure.
    TDBGrid grid(&form->MeasuresPage->PgQ_MeasDefn);
    grid.SetColumns({FilterColumn("IOU", QStringList{"SCE"}, true)});
    form->ApplyColumnFilters(&grid, 0, false, 0);
    ASSERT_FALSE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"1"}));
    form->PageControl1->setCurrentWidget(form->TabImpacts);
    form->ImpactsPage->spdViewMeasFromEn->click();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.AsString("Index"), "1");
    // All ten measures are back, so the filter was taken off as a whole and not merely widened to
    // the wanted measure.
    EXPECT_EQ(form->MeasuresPage->PgQ_MeasDefn.RecordCount(), 10);
    EXPECT_EQ(form->MeasuresPage->nMeasPanels, 4);
    // Three impact detail panels after start-up; more and less step through them.
    EXPECT_EQ(form->ImpactsPage->nEnPanels, 3);
    EXPECT_TRUE(form->ImpactsPage->enPan[3]->isHidden());
    form->ImpactsPage->spdEnMore->click();
    EXPECT_FALSE(form->ImpactsPage->enPan[3]->isHidden());
    EXPECT_TRUE(form->ImpactsPage->spdEnMore->isHidden());
    // One click more than needed: three lead from four panels down to one, and the fourth must not
    // take the last one away.
    for (int i = 0; i < 4; ++i) form->ImpactsPage->spdEnLess->click();
    EXPECT_EQ(form->ImpactsPage->nEnPanels, 1);
    EXPECT_TRUE(form->ImpactsPage->spdEnLess->isHidden());
    EXPECT_TRUE(form->ImpactsPage->enPan[1]->isHidden());
    // The options panel opens and closes.
    form->panEnFiltDblClick();
    EXPECT_EQ(form->ImpactsPage->panEnFilt->width(), 145);
    // The same call opens the panel when it is closed and closes it when it is open.
    form->panEnFiltDblClick();
    EXPECT_TRUE(form->ImpactsPage->panEnFilt->isHidden());
}

// Each of the twelve values stands on the row of its kind of impact, under
// the column of its baseline, with its unit beside it.
TEST(ImpactsView, ValuesStandUnderTheirRowAndColumnCaptions) {
    Harness h;
    auto form = OnMeasure(h, 1);
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    // The cast gives null for another kind of layout, which would make every lookup below
    // meaningless.
    auto* grid = qobject_cast<QGridLayout*>(form->ImpactsPage->enPan[1]->layout());
    ASSERT_TRUE(grid);
    // An empty cell or one without a label gives a marker text, so a wrong position fails with a
    // readable message instead of a crash.
    auto textAt = [&](int row, int column) -> std::string {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text().toStdString() : "<no caption>";
    };
    EXPECT_EQ(textAt(0, 0), "Tresk Energy Impact Values:");
    // The blank at the end of these two captions belongs to the text and is compared with it.
    const char* const kWB = "Whole Building Impacts ";
    const char* const kEU = "Direct End-Use Impacts ";
    const char* const kPre = "Above Pre-Existing";
    const char* const kStd = "Above Code/Standard:";
    const struct {
        const char* edit;
        const char* row;
        const char* column;
        const char* unit;
    } cases[] = {
        {"edACustWBkWh", kWB, kPre, "kWh/unit"},  {"edACustWBkW", kWB, kPre, "kW/unit"},
        {"edACustWBtherm", kWB, kPre, "therm/unit"}, {"edAStdWBkWh", kWB, kStd, "kWh/unit"},
        {"edAStdWBkW", kWB, kStd, "kW/unit"},     {"edAStdWBtherm", kWB, kStd, "therm/unit"},
        {"edACustEUkWh", kEU, kPre, "kWh/unit"},  {"edACustEUkW", kEU, kPre, "kW/unit"},
        {"edACustEUtherm", kEU, kPre, "therm/unit"}, {"edAStdEUkWh", kEU, kStd, "kWh/unit"},
        {"edAStdEUkW", kEU, kStd, "kW/unit"},     {"edAStdEUtherm", kEU, kStd, "therm/unit"},
    };
    for (const auto& c : cases) {
        // The index is -1 for a field that is not in this layout, and then there is no position to
        // ask for.
        const int index = grid->indexOf(form->EnDefn(c.edit));
        ASSERT_GE(index, 0) << c.edit;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // Reads the captions from the place of the field: the kind of impact in column 0 of its
        // row, the baseline in row 1 of its column and the unit in the next cell to the right. Two
        // fields that changed places would therefore be found out.
        EXPECT_EQ(textAt(row, 0), c.row) << c.edit;
        EXPECT_EQ(textAt(1, column), c.column) << c.edit;
        EXPECT_EQ(textAt(row, column + 1), c.unit) << c.edit;
    }
    EXPECT_EQ(form->EnDefn("edACustWBkWh")->text(), "10.0000");
    EXPECT_EQ(form->ImpactsPage->lblPerNorm->text(), "All impacts are \"per Lamp\"");
}

// The options panel closes from its close icon, its "close panel" strip
// and a double-click on the panel; the icon on the list opens it again.
TEST(ImpactsView, OptionsPanelClosesFromItsIconItsStripAndItsBackground) {
    Harness h;
    auto form = OnMeasure(h, 1);
    ShowAt(form.get(), 1280, 720);
    TImpactsPage& page = *form->ImpactsPage;
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabImpacts);
    QLabel* panelLabel = nullptr;
    // The label is found by its text among the children of the panel. It stands for the panel's
    // background in the double-click below.
    for (QLabel* label : page.panEnFilt->findChildren<QLabel*>())
        if (label->text() == "Download Options") panelLabel = label;
    ASSERT_TRUE(panelLabel);
    EXPECT_EQ(page.lblCloseEnStrip->text(), "close panel");
    const std::function<void()> closers[] = {
        [&] { QTest::mouseClick(page.imgCloseEnOptions, Qt::LeftButton); },
        [&] { QTest::mouseDClick(page.lblCloseEnStrip, Qt::LeftButton); },
        [&] { QTest::mouseDClick(panelLabel, Qt::LeftButton); },
    };
    // Each way of closing gets a panel opened afresh. The icon that opens it hides while the panel
    // is open, so every round also checks that it came back for the next one.
    for (size_t i = 0; i < std::size(closers); ++i) {
        QTest::mouseClick(page.imgShowEnOptions, Qt::LeftButton);
        // Lets Qt handle the events that are waiting before the state of the panel is read.
        QApplication::processEvents();
        ASSERT_FALSE(page.panEnFilt->isHidden()) << i;
        EXPECT_EQ(page.panEnFilt->width(), 145) << i;
        EXPECT_TRUE(page.imgShowEnOptions->isHidden()) << i;
        if (i == 0) Screenshot(form.get(), "browser-impacts-options-open");
        closers[i]();
        QApplication::processEvents();
        EXPECT_TRUE(page.panEnFilt->isHidden()) << i;
        EXPECT_FALSE(page.imgShowEnOptions->isHidden()) << i;
    }
    // A click on a box of the panel leaves it open.
    QTest::mouseClick(page.imgShowEnOptions, Qt::LeftButton);
    QTest::mouseClick(page.cbAppendCsv, Qt::LeftButton);
    EXPECT_FALSE(page.panEnFilt->isHidden());
}

TEST(ImpactsView, ARefusedLoadLeavesNoRowsOfTheMeasureBefore) {
    Harness h;
    // The user level stays as the form starts with it, and the row numbers used below depend on
    // the list shown at that level.
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ClickRow(form->MeasuresPage->dbG_MeasList, 0);
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    ASSERT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 3);
    QTest::mouseClick(form->ImpactsPage->spdGraph, Qt::LeftButton);
    ASSERT_TRUE(form->ChartOpen());
    TfrmPelinorChart& chart = *form->ImpactsPage->Chart;
    // The chart must have points at first, or the check that all its series are empty at the end
    // would prove nothing.
    ASSERT_FALSE(chart.Series[2]->points().isEmpty());

    // Back to the list: HV-HP-02 (level 1 row 3) has a type the browser does not load.
    QTest::mouseClick(form->ImpactsPage->spdViewMeasFromEn, Qt::LeftButton);
    ASSERT_EQ(form->PageControl1->currentWidget(), form->TabMeasures);
    ClickRow(form->MeasuresPage->dbG_MeasList, 3);
    ASSERT_EQ(form->MeasuresPage->PgQ_MeasDefn.AsString("MeasureID"), "HV-HP-02");
    testing_support::Messages().Clear();
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Energy Impact Calculation Type not yet supported: IM-Weighting"});
    // The header already belongs to the refused measure. Values left from the one before would be
    // read as its own, so the grid, the detail fields, the count and the open chart all have to be
    // empty.
    EXPECT_EQ(form->EnDefn("edEnMeasID")->text(), "  HV-HP-02");
    EXPECT_EQ(form->ImpactsPage->dbG_EnImp->model()->rowCount(), 0);
    EXPECT_EQ(form->EnDefn("edEnImpID")->text(), "");
    EXPECT_EQ(form->EnDefn("edACustWBkWh")->text(), "");
    EXPECT_EQ(form->ImpactsPage->lblPerNorm->text(), "");
    EXPECT_EQ(form->ImpactsPage->lblEnCount->text(), "number of impacts in list: 0");
    EXPECT_FALSE(form->ImpactsPage->spdGraph->isEnabled());
    for (int s = 0; s < 10; ++s) EXPECT_TRUE(chart.Series[s]->points().isEmpty()) << s;
    Screenshot(form.get(), "browser-impacts-refused");
}
