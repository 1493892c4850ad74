/*
 * Runs the generated case once through a real form and checks what each graph button draws:
 * titles, visible lines, point values, axis ranges, legend and zoom. The fixture owns a single run
 * shared by the tests, so the chosen graph, week and options carry over from one test to the next,
 * and a test picks the graph it needs before looking. Expected values are worked out from the
 * processor state and compared with the chart series. One test feeds the monthly averaging a state
 * of its own instead.
 */
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <cstdio>

#include "loadshape/form/ChartView.h"
#include "loadshape/form/GraphData.h"
#include "loadshape/form/RadioGroup.h"
#include "loadshape/form/tests/FormTestSupport.h"

namespace {

using curvato::kHours;
using curvato::TForm1;
namespace graphs = curvato::graphs;

// The generated case, processed once through the form for every graph.
class Graphs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new form_test::FormRun;
        // Processing comes first because the graphs are drawn from the arrays it fills in the
        // state.
        run_->form->btnProcess->click();
        // Shown and laid out: zooming and the legend work on the drawn chart.
        run_->form->show();
        // A fixed size keeps pixel-based checks repeatable: the zoom rectangles and the label
        // limit depend on the width and height of the view.
        run_->form->resize(1100, 820);
        QApplication::processEvents();
    }
    static void TearDownTestSuite() {
        // Deleting the run ends the form and state that the accessors below refer to, so no
        // reference from them may outlive the suite.
        delete run_;
        run_ = nullptr;
    }

    TForm1& form() { return *run_->form; }
    curvato::ProcessorState& state() { return *run_->state; }
    // Tests number the series from 1 to 12 while the form stores them from 0, so series(8) is
    // Series[7].
    QLineSeries* series(int n) { return form().Series[static_cast<size_t>(n - 1)]; }
    // Returns the numbers in ascending order, so a test can compare the whole list and also catch
    // a line that should have been hidden.
    std::vector<int> VisibleSeries() {
        std::vector<int> shown;
        for (int n = 1; n <= 12; ++n)
            if (series(n)->isVisible()) shown.push_back(n);
        return shown;
    }
    // Points of a series inside the bottom axis's range.
    int PointsInView(int n) {
        // Both ends count as inside, so a range of 1 to 168 holds 168 hourly points, not 167.
        const double low = form().BottomAxis()->min(), high = form().BottomAxis()->max();
        int count = 0;
        for (const QPointF& point : series(n)->points()) count += point.x() >= low && point.x() <= high;
        return count;
    }

    // A picture of the graph for a person to look at.
    void Keep(const char* name) {
        form_test::LetEventsHappen();
        form().grab().save(QString::fromStdString(form_test::ScreenshotFolder() + "/graph-" + name + ".png"));
    }

    static form_test::FormRun* run_;
};
form_test::FormRun* Graphs::run_ = nullptr;

TEST_F(Graphs, FullYearGraphsPlotTheirSeriesForEachAnnualOption) {
    struct Case {
        int option;
        const char* title;
        const char* blue;
        const char* red;  // nullptr: no second line
        // nullptr means that no single array holds the values, and the loop below computes them
        // from three arrays.
        const curvato::HourArray* blueValues;
    } const cases[] = {
        {1, "Whole Building kW: Base and Measure Run (Raw Data)", "Base Whole-Building kW", "Measure Whole-Building kW",
         &state().BaseTotal},
        {2, "Measure End-Use kW: Base and Measure Run (Raw Data)", "Base End-Use kW", "Measure End-Use kW",
         &state().BaseMeasureUse},
        {3, "Interactive Impacts (Smoothed data)", "Direct Measure Impacts", nullptr, nullptr},
        {0, "Hourly Impacts: Raw and Smoothed data", "Raw hourly results", "Processed hourly results",
         &state().RawSavings},
    };
    form().btnHourlypro->click();
    for (const auto& c : cases) {
        form().rgAnnualOpt->button(c.option)->click();
        EXPECT_EQ(form().Chart1->title(), c.title);
        EXPECT_EQ(form().axisLeft->titleText(), "kW");
        // Lines left over from the previous option must be gone: after a two-line graph, option 3
        // has to hide series 8 again.
        EXPECT_EQ(VisibleSeries(), (c.red ? std::vector<int>{2, 8} : std::vector<int>{2})) << c.option;
        EXPECT_EQ(series(2)->name(), c.blue);
        EXPECT_EQ(series(2)->count(), kHours);
        if (c.red) {
            EXPECT_EQ(series(8)->name(), c.red);
            EXPECT_EQ(series(8)->count(), kHours);
        }
        // The first, an inner and the last hour of the year, which catches a shift by one at
        // either end.
        for (int hour : {1, 4000, 8760}) {
            // Without an array the expected value is the interactive part: total smoothed savings
            // less the direct savings, which are base use minus measure use in the same hour.
            const double expected = c.blueValues ? (*c.blueValues)[hour]
                                                 : state().HourlySavings[hour] -
                                                       (state().BaseMeasureUse[hour] - state().MeasMeasureUse[hour]);
            // Hours count from 1 and points from 0, so hour 4000 is point 3999 with x = 4000. The
            // expected value is narrowed to float before the comparison.
            EXPECT_EQ(series(2)->at(hour - 1), QPointF(hour, static_cast<float>(expected)));
        }
        EXPECT_EQ(form().Chart1->legend()->alignment(), Qt::AlignBottom);
        EXPECT_EQ(form().BottomAxis()->min(), 1);
        EXPECT_EQ(form().BottomAxis()->max(), kHours);
        EXPECT_FALSE(form().btnUnZoom->isHidden());
        EXPECT_TRUE(form().gbWeek->isHidden());
        EXPECT_TRUE(form().chartView->zoomEnabled());
    }
    // The raw and smoothed impacts label the hours with their dates.
    auto* dates = qobject_cast<QCategoryAxis*>(form().BottomAxis());
    // The cast gives null for any other kind of axis. The axis seen here belongs to option 0,
    // which is why that case stands last in the table.
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->categoriesLabels().front(), "01/01");
    Keep("full-year");
}

TEST_F(Graphs, HourLabelsAreMonthAndDayOf1991) {
    // Hours 24 and 25 lie on either side of midnight. January and February have 31 + 28 = 59 days,
    // so hour 24 * 59 + 1 = 1417 opens March 1.
    const std::pair<int, const char*> labels[] = {
        {1, "01/01"}, {24, "01/01"}, {25, "01/02"}, {24 * 59 + 1, "03/01"}, {kHours, "12/31"}};
    for (const auto& [hour, label] : labels) EXPECT_EQ(graphs::HourDateLabel(hour), label) << hour;
}

TEST_F(Graphs, TheWeeklyViewShowsOneWeekAndMovesWithTheWeekNumber) {
    form().rgAnnualOpt->button(1)->click();
    QTest::mouseClick(form().btnWeeklyPro, Qt::LeftButton);
    EXPECT_TRUE(state().WeeklyView);
    EXPECT_FALSE(form().gbWeek->isHidden());
    EXPECT_TRUE(form().btnUnZoom->isHidden());
    EXPECT_FALSE(form().chartView->zoomEnabled());
    EXPECT_TRUE(form().chartView->panHorizontal());
    EXPECT_FALSE(form().chartView->panVertical());
    EXPECT_TRUE(form().BottomAxis()->isMinorGridLineVisible());
    EXPECT_EQ(series(2)->count(), kHours);
    // Week w runs from (w - 1) * 168 + 1 to w * 168, so week 3 is 337 to 504. Week 52 ends at
    // 8736, which leaves the last day of the year outside it.
    const std::pair<int, std::pair<double, double>> weeks[] = {{1, {1, 168}}, {3, {337, 504}}, {52, {8569, 8736}}};
    for (const auto& [week, window] : weeks) {
        // A spin box signals only a changed number. If it already holds 1, the first round checks
        // the range that the button click itself has set.
        form().edWeekNum->setValue(week);
        EXPECT_EQ(form().BottomAxis()->min(), window.first) << week;
        EXPECT_EQ(form().BottomAxis()->max(), window.second) << week;
        EXPECT_EQ(PointsInView(2), graphs::kHoursPerWeek) << week;
        EXPECT_EQ(PointsInView(8), graphs::kHoursPerWeek) << week;
    }
    // Another annual option keeps the week.
    form().rgAnnualOpt->button(0)->click();
    // The axis is asked for again after the option changes, since the bottom axis can differ
    // between annual options.
    EXPECT_EQ(form().BottomAxis()->min(), 8569);
    EXPECT_EQ(PointsInView(2), graphs::kHoursPerWeek);
    Keep("weekly");
    // Puts the shared form back to week 1 and the full-year view for the tests that follow.
    form().edWeekNum->setValue(1);
    form().btnHourlypro->click();
    EXPECT_FALSE(state().WeeklyView);
}

TEST_F(Graphs, MonthlyAveragesHaveTwelveMonthsOfTwentyFourHours) {
    QTest::mouseClick(form().btnMonthlyPro, Qt::LeftButton);
    EXPECT_EQ(form().Chart1->title(), "Monthly Average Impacts");
    EXPECT_EQ(form().axisLeft->titleText(), "kW Savings");
    EXPECT_EQ(VisibleSeries(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(series(m)->name(), months[m - 1]);
        EXPECT_EQ(series(m)->count(), 24);
    }
    EXPECT_FALSE(form().rgDataOpt->isHidden());
    EXPECT_FALSE(form().rgImpactOpt->isHidden());
    // The options redraw: February's hour 15 of raw direct savings on weekdays.
    form().rgDataOpt->button(0)->click();
    form().rgImpactOpt->button(graphs::kDirectImpact)->click();
    form().rgDTopts->button(graphs::kWeekdays)->click();
    double sum = 0;
    int days = 0;
    // Days 32 to 59 are February: January's 31 days come before it and it has 28.
    for (int d = 32; d <= 59; ++d) {
        // Day types 1 to 5 count as weekdays; the rest are left out of both the sum and the
        // divisor.
        if (state().ReportDayType[d] < 1 || state().ReportDayType[d] > 5) continue;
        // Turns day and hour of day into the hour of the year: day 32 gives 31 * 24 + 15 = 759.
        const int h = (d - 1) * 24 + 15;
        sum += state().BaseMeasureUse[h] - state().MeasMeasureUse[h];
        ++days;
    }
    // Stops the test before the division below if no weekday was found.
    ASSERT_GT(days, 0);
    // Point 14 is hour 15. The tolerance allows for rounding in the summed average.
    EXPECT_NEAR(series(2)->at(14).y(), sum / days, 1e-6);
    Keep("monthly");
    EXPECT_EQ(form().Chart1->legend()->alignment(), Qt::AlignRight);
}

TEST_F(Graphs, MonthlyAveragesCountOnlyTheChosenDaysAndShowZeroWithoutAny) {
    // A hand-made year: every day a weekday except in March, all weekends;
    // raw savings equal the hour of the day, smoothed twice that.
    auto state = std::make_unique<curvato::ProcessorState>();
    // Days 60 to 90 are the 31 days of March. The local state hides the fixture's accessor of the
    // same name, so the shared run stays untouched.
    for (int d = 1; d <= curvato::kDays; ++d) state->ReportDayType[d] = d >= 60 && d <= 90 ? 7 : 3;
    for (int h = 1; h <= kHours; ++h) {
        const int hourOfDay = (h - 1) % 24 + 1;
        state->RawSavings[h] = static_cast<float>(hourOfDay);
        state->HourlySavings[h] = static_cast<float>(2 * hourOfDay);
        // Gives a direct saving of 1 in each hour, which relies on MeasMeasureUse being zero in a
        // new state.
        state->BaseMeasureUse[h] = 1.0f;
    }
    // The second argument chooses the data: false takes the raw savings, true the smoothed ones.
    const auto weekdays = graphs::MonthlyAverages(*state, false, graphs::kWeekdays, graphs::kTotalImpact);
    // Index 4 is hour 5, whose raw saving is 5 on each counted January day, so the average is 5
    // too.
    EXPECT_EQ(weekdays[0].values[4], 5.0);
    EXPECT_EQ(weekdays[2].values, std::vector<double>(24, 0.0));  // March holds no weekday
    const auto weekends = graphs::MonthlyAverages(*state, true, graphs::kWeekends, graphs::kIndirectImpact);
    // Hour 10 has a smoothed total of 20; taking off the direct saving of 1 leaves an indirect 19.
    EXPECT_EQ(weekends[2].values[9], 2 * 10 - 1.0);
    EXPECT_EQ(weekends[3].values, std::vector<double>(24, 0.0));
    const auto all = graphs::MonthlyAverages(*state, true, graphs::kAllDays, graphs::kDirectImpact);
    EXPECT_EQ(all[11].values, std::vector<double>(24, 1.0));
}

TEST_F(Graphs, DayTypeProfilesHaveOneSeriesPerDefinedDayType) {
    struct Case {
        QPushButton* button;
        bool normalized;
        const char* title;
        const char* axis;
    } const cases[] = {
        {form().btnLSpro, false, "Indirect Measure Savings Profiles<br>by Day Type Definitions", "Average kW Savings"},
        {form().btnNormLSpro, true, "Normalized Indirect Measure Savings Profiles<br>by Day Type Definitions",
         "Fraction of Daily Total Savings"},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(form().Chart1->title(), c.title);
        EXPECT_EQ(form().axisLeft->titleText(), c.axis);
        // Day types 9 and 10 are empty in the generated definitions.
        EXPECT_EQ(VisibleSeries(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(series(n)->name(), QString("Day Type %1").arg(n));
            ASSERT_EQ(series(n)->count(), 24);
            // Both tables are indexed from 1, by day type and then hour, while points start at 0:
            // point 11 is hour 12.
            const auto& table = c.normalized ? state().NormDayTypeProfile : state().DayTypeProfile;
            EXPECT_EQ(series(n)->at(11), QPointF(12, table[n][12]));
        }
        EXPECT_EQ(form().Chart1->legend()->alignment(), Qt::AlignRight);
        EXPECT_TRUE(form().rgAnnualOpt->isHidden());
        Keep(c.normalized ? "normalized-profiles" : "profiles");
    }
}

TEST_F(Graphs, UnZoomReturnsToTheWholeYear) {
    // click() works on an enabled button even while it is hidden, so the option can be set before
    // the graph that shows it.
    form().rgAnnualOpt->button(0)->click();
    form().btnHourlypro->click();
    const double top = form().axisLeft->max();
    // The rectangle has its top left corner at the centre of the plot and reaches 40 pixels right
    // and down. That moves the left end past hour 1 and brings the top below its old value.
    form().Chart1->zoomIn(QRectF(form().Chart1->plotArea().center(), QSizeF(40, 40)));
    EXPECT_GT(form().BottomAxis()->min(), 1);
    EXPECT_LT(form().axisLeft->max(), top);
    QTest::mouseClick(form().btnUnZoom, Qt::LeftButton);
    EXPECT_EQ(form().BottomAxis()->min(), 1);
    EXPECT_EQ(form().BottomAxis()->max(), kHours);
    EXPECT_EQ(form().axisLeft->max(), top);
}

// A zoomed range shows round tick labels, far enough apart to be read.
TEST_F(Graphs, ZoomedAxesShowRoundLabelsThatKeepApart) {
    form().rgAnnualOpt->button(1)->click();  // whole-building kW by hour number
    form().btnHourlypro->click();
    // A small rectangle dragged with the left button, as a user zooms.
    QWidget* view = form().chartView->viewport();
    const QPoint from(view->width() / 2, view->height() / 3), to = from + QPoint(37, 23);
    // Press, move and release must come in this order on the viewport, which is the widget that
    // receives the mouse events of a graphics view.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    Keep("zoomed");
    // The limit is the greatest number of tick steps allowed. Across the hours it grows with the
    // view, one per 45 pixels: a width of 1020 gives 900 / 45 + 1 = 21.
    struct AxisCase {
        QValueAxis* axis;
        double maxLabels;
    } const axes[] = {{form().axisLeft, 11.0}, {form().axisHours, (form().chartView->width() - 120) / 45.0 + 1}};
    for (const auto& [axis, maxLabels] : axes) {
        const double span = axis->max() - axis->min();
        ASSERT_GT(span, 0);
        // With dynamic ticks the labels sit at multiples of the interval from an anchor, and
        // tickInterval takes effect only in this mode. Fixed ticks would divide the range evenly,
        // whatever numbers result.
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
        const double step = axis->tickInterval();
        EXPECT_LE(span / step, maxLabels) << axis->labelFormat().toStdString();
        // The labels carry just the decimals of the step: 0.05 shows as "0.05".
        int decimals = 0;
        // Reads the digit count back out of the format: "%.2f" gives 2. A format of another shape
        // fails here, before the count is used.
        ASSERT_EQ(std::sscanf(axis->labelFormat().toLatin1().constData(), "%%.%df", &decimals), 1);
        const double scaled = step * std::pow(10.0, decimals);
        // With two decimals a step of 0.05 becomes 5, a whole number, so no digit is cut off. With
        // one decimal it would be 0.5 and fail.
        EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << step;
        // A tiny step would round to 0 and pass the check above, though its labels would all look
        // alike.
        EXPECT_GT(scaled, 0.999) << step;
    }
    // Shows that the drag really zoomed, since the whole year spans kHours - 1.
    EXPECT_LT(form().axisHours->max() - form().axisHours->min(), kHours - 1);
    QTest::mouseClick(form().btnUnZoom, Qt::LeftButton);
}

// Every graph button is clicked twice, each time on the spot where it stood
// at first: whatever graph is on show, the spot still holds that button.
TEST_F(Graphs, GraphButtonsStayInPlaceFromGraphToGraph) {
    QPushButton* const buttons[] = {form().btnHourlypro, form().btnWeeklyPro, form().btnMonthlyPro,
                                    form().btnLSpro, form().btnNormLSpro};
    form().btnHourlypro->click();
    form_test::LetEventsHappen();
    std::vector<QPoint> spots;
    // The centres are converted to form coordinates because childAt() below looks them up in the
    // form.
    for (QPushButton* button : buttons) spots.push_back(button->mapTo(&form(), button->rect().center()));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < spots.size(); ++i) {
            QWidget* at = form().childAt(spots[i]);
            // Stops at the first button that has moved, because the click would otherwise land on
            // a different widget.
            ASSERT_EQ(at, buttons[i]) << buttons[i]->text().toStdString() << ", round " << round;
            QTest::mouseClick(at, Qt::LeftButton);
            form_test::LetEventsHappen();
        }
    // The normalized profiles button is last in the list, so its graph is showing after the final
    // click.
    EXPECT_EQ(form().Chart1->title(), "Normalized Indirect Measure Savings Profiles<br>by Day Type Definitions");
}

TEST_F(Graphs, ALegendEntrySwitchesItsLineOffAndOn) {
    form().btnHourlypro->click();
    QLegendMarker* marker = form().Chart1->legend()->markers(series(8)).front();
    // The signal is emitted directly, so this tests the form's response to it and not the legend's
    // mouse handling.
    emit marker->clicked();
    EXPECT_FALSE(series(8)->isVisible());
    // Qt Charts hides a marker together with its series. The entry has to be visible again, or
    // there would be nothing left to click to bring the line back.
    EXPECT_TRUE(marker->isVisible());
    emit marker->clicked();
    EXPECT_TRUE(series(8)->isVisible());
    // Series left out of a graph stay out of its legend.
    EXPECT_FALSE(form().Chart1->legend()->markers(series(5)).front()->isVisible());
}

}  // namespace
