#include <gtest/gtest.h>

#include "browser/tests/BrowserTestSupport.h"

#include <QTest>

using namespace browser_test;

namespace {

QList<QPointF> Points(TfrmPelinorChart& chart, int series) { return chart.Series[series]->points(); }

// Selects the chart's option, existing vintage and HVAC type, then updates it.
void Show(TfrmPelinorChart& chart, const char* option, const char* vintage, const char* hvac) {
    chart.cbXOptions->setCurrentText(option);
    chart.cbExistVint->setCurrentText(vintage);
    chart.cbHVAC->setCurrentText(hvac);
    chart.btnUpdateClick();
}

}  // namespace

TEST(ImpactChart, SeriesFollowTheChoicesAndLeaveTheListAlone) {
    Harness h;
    auto form = h.Start();
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"1"}));
    form->MeasuresPage->sbGetEnImpacts->click();
    // The list is filtered to SCE before the chart opens.
    const int iou = TForm1::FindGridColumn(form->ImpactsPage->dbG_EnImp, "IOU");
    form->ImpactsPage->dbG_EnImp->Columns[iou].PickList = {"SCE"};
    form->ImpactsPage->dbG_EnImp->SetTitleFiltered(iou, true);
    form->ImpactFilterChange();
    ASSERT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 2);

    form->ImpactsPage->spdGraph->click();
    ASSERT_TRUE(form->ChartOpen());
    TfrmPelinorChart& chart = *form->ImpactsPage->Chart;
    EXPECT_EQ(chart.windowTitle(), "Pelinor-Chart");
    EXPECT_TRUE(chart.isWindow());
    EXPECT_EQ(chart.chtLabel->text(), "Energy Impacts for Measure:   LTG-LED-01");
    EXPECT_EQ(chart.Chart->title(), "  LED lamp, interior");
    EXPECT_EQ(chart.Locations, QStringList({"CZ1", "CZ2"}));
    EXPECT_EQ(chart.cbXOptions->currentText(), "MFm");
    EXPECT_EQ(chart.lblCycle->text(), "MFm");
    // No "New" rows: the box is off and its series stay empty.
    EXPECT_FALSE(chart.cbNew->isEnabled());
    EXPECT_FALSE(chart.cbNew->isChecked());
    EXPECT_EQ(chart.YField(), "ACustWBkWh");
    EXPECT_EQ(chart.AxisY->titleText(), "kWh Energy impact");

    struct Case {
        const char* scale;
        double pge, sce;
    } cases[] = {{"1", 10, 11}, {"1000", 10000, 11000}, {"0.001", 0.01, 0.011}};
    for (const auto& c : cases) {
        chart.cbScale->setCurrentText(c.scale);
        chart.btnLoadChartClick();
        Show(chart, "SFm", "v1", "hvA");
        ASSERT_EQ(Points(chart, 1).size(), 1) << c.scale;
        EXPECT_DOUBLE_EQ(Points(chart, 1)[0].y(), c.pge);
        EXPECT_EQ(Points(chart, 1)[0].x(), 0);  // CZ1
        ASSERT_EQ(Points(chart, 2).size(), 1);
        EXPECT_DOUBLE_EQ(Points(chart, 2)[0].y(), c.sce);
        EXPECT_TRUE(Points(chart, 0).empty());
        for (int s = 5; s < 10; ++s) EXPECT_TRUE(Points(chart, s).empty());
    }
    EXPECT_EQ(chart.AxisY->titleText(), "kWh Energy impact X 0.001");
    chart.cbScale->setCurrentText("1");
    chart.btnLoadChartClick();
    // The HVAC type and vintage narrow the series; the other building type has its own row.
    Show(chart, "MFm", "v2", "hvB");
    EXPECT_TRUE(Points(chart, 1).empty());
    ASSERT_EQ(Points(chart, 2).size(), 1);
    EXPECT_EQ(Points(chart, 2)[0].x(), 1);  // CZ2
    // A fixed axis with "Y-axis Zero" starts at 0.
    Show(chart, "SFm", "v1", "hvA");
    EXPECT_GT(chart.AxisY->min(), 0);
    chart.cbFixY->setChecked(true);
    chart.cbYZero->setChecked(true);
    chart.btnUpdateClick();
    EXPECT_EQ(chart.AxisY->min(), 0);
    EXPECT_GE(chart.AxisY->max(), 11);
    Screenshot(&chart, "browser-impact-chart");
    // "Previous" on the first option selects the last.
    chart.cbXOptions->setCurrentIndex(0);
    chart.imgChartLeftClick();
    EXPECT_EQ(chart.cbXOptions->currentIndex(), chart.cbXOptions->count() - 1);
    chart.imgChartRightClick();
    EXPECT_EQ(chart.cbXOptions->currentIndex(), 0);
    // The list keeps its filter and its marks.
    EXPECT_EQ(form->ImpactsPage->PgQ_EnImp.RecordCount(), 2);
    EXPECT_TRUE(form->ImpactsPage->dbG_EnImp->Columns[iou].Filtered);
    // One chart at most.
    form->ImpactsPage->spdGraph->click();
    EXPECT_EQ(form->findChildren<TfrmPelinorChart*>().size(), 1);
}

TEST(ImpactChart, OneHvacTypeSetsNoConditionAndNewRowsEnableNew) {
    Harness h;
    auto form = h.Start();
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"2"}));
    form->MeasuresPage->sbGetEnImpacts->click();
    // Rows only in the local cache: one without an HVAC type, one of the new vintage.
    auto add = [&](const std::map<std::string, std::string>& values) {
        mirvane::Dataset::Row row(form->ImpactsPage->PgQ_EnImp.Fields().size());
        for (const char* f : {"IOU", "BldgType", "BldgVint", "BldgHVAC", "BldgLoc"})
            row[static_cast<size_t>(form->ImpactsPage->PgQ_EnImp.FieldIndex(f))] =
                form->ImpactsPage->PgQ_EnImp.Value(0, f);
        for (const auto& [f, v] : values) row[static_cast<size_t>(form->ImpactsPage->PgQ_EnImp.FieldIndex(f))] = v;
        form->ImpactsPage->PgQ_EnImp.AppendLocal(row);
    };
    add({{"BldgHVAC", "NULL"}, {"BldgLoc", "CZ2"}, {"ACustWBkWh", "7"}});
    add({{"BldgVint", "New"}, {"ACustWBkWh", "5"}});
    form->spdGraphClick();
    ASSERT_TRUE(form->ChartOpen());
    TfrmPelinorChart& chart = *form->ImpactsPage->Chart;
    EXPECT_EQ(chart.cbHVAC->count(), 1);
    EXPECT_TRUE(chart.cbNew->isEnabled());
    chart.cbNew->setChecked(true);
    chart.SeriesUpdate();
    EXPECT_EQ(Points(chart, 1).size(), 2);  // the HVAC type does not narrow
    ASSERT_EQ(Points(chart, 6).size(), 1);
    EXPECT_DOUBLE_EQ(Points(chart, 6)[0].y(), 5);
    // No rows at all: nothing to show and no crash.
    form->ImpactsPage->PgQ_EnImp.Close();
    chart.btnLoadChartClick();
    chart.imgChartLeftClick();
}

TEST(ImpactChart, OpensWithThePointsOfItsFirstOptionAndCyclesThroughTheOthers) {
    Harness h;
    auto form = h.Start();
    ShowAt(form.get(), 1280, 720);
    form->PageControl1->setCurrentWidget(form->TabMeasures);
    ASSERT_TRUE(form->MeasuresPage->PgQ_MeasDefn.Locate({"Index"}, {"1"}));
    QTest::mouseClick(form->MeasuresPage->sbGetEnImpacts, Qt::LeftButton);
    QTest::mouseClick(form->ImpactsPage->spdGraph, Qt::LeftButton);
    ASSERT_TRUE(form->ChartOpen());
    TfrmPelinorChart& chart = *form->ImpactsPage->Chart;
    // MFm has its rows in vintage v2 and HVAC type hvB only.
    EXPECT_EQ(chart.cbXOptions->currentText(), "MFm");
    EXPECT_EQ(chart.lblCycle->text(), "MFm");
    EXPECT_EQ(chart.cbExistVint->currentText(), "v2");
    EXPECT_EQ(chart.cbHVAC->currentText(), "hvB");
    ASSERT_EQ(Points(chart, 2).size(), 1);
    EXPECT_DOUBLE_EQ(Points(chart, 2)[0].y(), 12.25);
    Screenshot(&chart, "browser-impact-chart-opened");

    QTest::mouseClick(chart.imgChartRight, Qt::LeftButton);
    EXPECT_EQ(chart.cbXOptions->currentText(), "SFm");
    EXPECT_EQ(chart.lblCycle->text(), "SFm");
    EXPECT_EQ(chart.cbExistVint->currentText(), "v1");
    ASSERT_EQ(Points(chart, 1).size(), 1);
    EXPECT_DOUBLE_EQ(Points(chart, 1)[0].y(), 10);
    ASSERT_EQ(Points(chart, 2).size(), 1);
    QTest::mouseClick(chart.imgChartLeft, Qt::LeftButton);
    EXPECT_EQ(chart.lblCycle->text(), "MFm");
    EXPECT_EQ(Points(chart, 2).size(), 1);
    // A vintage the user picks stays picked, even where it has no points.
    chart.cbExistVint->setCurrentText("v1");
    chart.btnUpdateClick();
    EXPECT_EQ(chart.cbExistVint->currentText(), "v1");
    EXPECT_TRUE(Points(chart, 2).empty());
}
