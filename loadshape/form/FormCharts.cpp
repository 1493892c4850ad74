// The form's graphics page: the chart with its twelve line series and the
// graphs of the processor's inputs and results.
#include <QCategoryAxis>
#include <QChart>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "loadshape/form/ChartView.h"
#include "loadshape/form/Form1.h"
#include "loadshape/form/GraphData.h"
#include "loadshape/form/RadioGroup.h"

namespace curvato {
namespace {

// Each graph button runs one path: ClearAllSeries brings the chart back to a known state,
// functions in graphs turn ProcessorState into titled value lists, ShowLine puts those into
// numbered series, SetBottomTicks picks the bottom axis and its step, and SetRanges fixes the view
// last. That order matters, since the ranges go to whichever axis bottom_ names and the left axis
// is fitted to the series then visible. The series are made once and reused by each graph. fullX_
// and fullY_ remember the current graph's ranges for Un-Zoom and tell the hour axis handler
// whether a range is a zoom.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Shortest labelled step that is a multiple of the increment and keeps the
// labels apart on an axis of the given pixel width (the chart drops labels
// that would overlap rather than crowding them).
int LabelStep(int increment, double span, int pixels) {
    // One label is allowed per 45 pixels, with two as the least. At 680 pixels that is 15 labels,
    // so a span of 23 hours with increment 1 gives step 2, because 23 / 1 is over 15 and 23 / 2 is
    // not. The increment must be positive or the loop would not end.
    const int maxLabels = std::max(2, pixels / 45);
    int step = increment;
    while (span / step > maxLabels) step += increment;
    return step;
}

// 1, 2 or 5 times a power of ten, the nearest at or above the wanted step.
double NiceStep(double wanted) {
    // The wanted step must be above zero for the logarithm to be finite. For 0.07 the power is
    // 0.01 and the fraction 7, which is above 5, so the result is 10 * 0.01 = 0.1.
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    const double fraction = wanted / power;
    return (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
}

// Ticks at multiples of a round step, at most about maxLabels of them, each
// labelled with the decimals the step needs: a zoomed range shows "0.65",
// not "0.668508", and its labels keep apart.
void RoundTicks(QValueAxis* axis, double low, double high, int maxLabels, bool whole) {
    // Written as a negation so that a NaN bound is turned away along with an empty or reversed
    // range; the axis then keeps its previous ticks.
    if (!(high > low)) return;
    double step = NiceStep((high - low) / std::max(1, maxLabels));
    if (whole) step = std::max(1.0, std::round(step));
    // A step of 0.05 has a logarithm near -1.3, whose floor is -2, giving two decimals. The small
    // addend keeps a step such as 0.1 from dropping to the next lower power through rounding,
    // which would show a needless extra decimal.
    const int decimals = whole ? 0 : std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    axis->setTickType(QValueAxis::TicksDynamic);
    // With dynamic ticks the anchor is where counting starts, so zero puts the ticks on multiples
    // of the step instead of at the low end of a zoomed range.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Only %1 is replaced by arg; the leading percent sign and point stay, so two decimals produce
    // the printf format %.2f.
    axis->setLabelFormat(QString("%.%1f").arg(decimals));
}

// Returns null when the legend holds no marker for the series.
QLegendMarker* MarkerOf(QChart* chart, QLineSeries* series) {
    const auto markers = chart->legend()->markers(series);
    return markers.isEmpty() ? nullptr : markers.front();
}

}  // namespace

// Builds the page once and leaves the chart with axisHours as its bottom axis. axisDates is
// created here but joins the chart only when UseBottomAxis first asks for it.
QWidget* TForm1::BuildGraphicsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    Chart1 = new QChart;
    Chart1->setObjectName("Chart1");
    Chart1->setAnimationOptions(QChart::NoAnimation);
    axisLeft = new QValueAxis;
    axisHours = new QValueAxis;
    axisDates = new QCategoryAxis;
    axisDates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisDates->setTruncateLabels(false);
    axisHours->setLabelFormat("%.0f");
    axisLeft->setLabelFormat("%g");
    Chart1->addAxis(axisLeft, Qt::AlignLeft);
    Chart1->addAxis(axisHours, Qt::AlignBottom);
    bottom_ = axisHours;
    for (size_t i = 0; i < Series.size(); ++i) {
        auto* series = new QLineSeries;
        series->setObjectName(QString("Series%1").arg(i + 1));
        Chart1->addSeries(series);
        // The series and both axes must already belong to the chart before they can be attached to
        // each other, hence the order of the addAxis, addSeries and attachAxis calls.
        series->attachAxis(axisLeft);
        series->attachAxis(axisHours);
        Series[i] = series;
    }
    // Series2 is blue and Series8 red; the others keep apart from them.
    const QColor colors[] = {QColor(0, 128, 128),
                             Qt::blue,
                             QColor(255, 140, 0),
                             QColor(128, 0, 128),
                             QColor(139, 69, 19),
                             Qt::magenta,
                             QColor(0, 160, 0),
                             Qt::red,
                             QColor(128, 128, 0),
                             QColor(0, 0, 128),
                             Qt::gray,
                             Qt::black};
    for (size_t i = 0; i < Series.size(); ++i) Series[i]->setColor(colors[i]);
    // A legend entry switches its line on and off.
    for (QLineSeries* series : Series) {
        QLegendMarker* marker = MarkerOf(Chart1, series);
        connect(marker, &QLegendMarker::clicked, this, [this, series, marker] {
            series->setVisible(!series->isVisible());
            // Hiding a series makes the legend hide its marker too. The marker is shown again so
            // that the entry can still be clicked to bring the line back; the faded label tells
            // that the line is off.
            marker->setVisible(true);
            QBrush label = marker->labelBrush();
            QColor color = label.color();
            color.setAlphaF(series->isVisible() ? 1.0 : 0.4);
            label.setColor(color);
            marker->setLabelBrush(label);
        });
    }
    chartView = new ChartView(Chart1);
    // Runs for zooms and for the ranges set by FitLeftAxis alike, so the left labels follow every
    // range change. A view 400 pixels high asks for about 8 labels.
    connect(axisLeft, &QValueAxis::rangeChanged, this, [this](qreal low, qreal high) {
        RoundTicks(axisLeft, low, high, std::clamp(chartView->height() / 50, 2, 10), false);
    });
    // A zoom of the hour axis labels whole hours; the graphs' own ranges
    // keep the increments they set.
    connect(axisHours, &QValueAxis::rangeChanged, this, [this](qreal low, qreal high) {
        // SetRanges stores fullX_ before it sets the axis range, so a graph's own range compares
        // equal here and its tick interval is left alone.
        if (!chartView->zoomEnabled() || (low == fullX_.first && high == fullX_.second)) return;
        RoundTicks(axisHours, low, high, std::max(2, (chartView->width() - 120) / 45), true);
    });
    layout->addWidget(chartView, 1);

    auto* buttons = new QHBoxLayout;
    btnLSpro = new QPushButton("Indirect Impact Profiles");
    btnNormLSpro = new QPushButton("Normalized Indirect Profiles");
    btnHourlypro = new QPushButton("Full-Year of Hourly Data");
    btnMonthlyPro = new QPushButton(" Monthly Ave Impacts");
    btnWeeklyPro = new QPushButton("Weekly Data");
    btnUnZoom = new QPushButton("Un-Zoom");
    btnClearSeries = new QPushButton("Clear All Series");
    btnClearSeries->hide();
    for (QPushButton* button :
         {btnLSpro, btnNormLSpro, btnHourlypro, btnMonthlyPro, btnWeeklyPro, btnUnZoom, btnClearSeries})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* optionRow = new QWidget;
    auto* options = new QHBoxLayout(optionRow);
    options->setContentsMargins(0, 0, 0, 0);
    rgAnnualOpt = new RadioGroup("Annual Options", {"Raw && Smoothed Impacts", "Base && Measure Total kW",
                                                    "Base && Measure EndUse kW", "HVAC Interaction Impacts"});
    rgAnnualOpt->setItemIndex(0);
    // The order of the captions is part of the logic: btnMonthlyProClick takes index 1 as smoothed
    // data and passes the day type and impact indexes straight on to MonthlyAverages.
    rgDataOpt = new RadioGroup("Data Options ", {"Raw Data", "Smoothed Data"});
    rgDataOpt->setItemIndex(1);
    rgDTopts = new RadioGroup("Day Type  Options ", {"Weekdays", "Weekends", "All Days"});
    rgDTopts->setItemIndex(graphs::kAllDays);
    rgImpactOpt = new RadioGroup("Impact Options ", {"Direct Impact", "Indirect Impact", "Total Impact"});
    rgImpactOpt->setItemIndex(graphs::kTotalImpact);
    gbWeek = new QGroupBox("Week Option ");
    auto* week = new QHBoxLayout(gbWeek);
    edWeekNum = new QSpinBox;
    // Fifty-two whole weeks cover 364 days, so a 53rd is needed to reach the end of a year.
    edWeekNum->setRange(1, 53);
    week->addWidget(edWeekNum);
    int tallest = 0;
    for (QWidget* option : std::initializer_list<QWidget*>{rgAnnualOpt, rgDataOpt, rgDTopts, rgImpactOpt, gbWeek}) {
        options->addWidget(option, 0, Qt::AlignTop);
        tallest = std::max(tallest, option->sizeHint().height());
        option->hide();
    }
    options->addStretch(1);
    // The row keeps the height of its tallest option whatever a graph shows:
    // the chart and the buttons above it stay in place from graph to graph,
    // so a click repeated on the same spot lands on the same button.
    optionRow->setFixedHeight(tallest);
    layout->addWidget(optionRow);

    connect(btnLSpro, &QPushButton::clicked, this, [this] { btnLSproClick(false); });
    connect(btnNormLSpro, &QPushButton::clicked, this, [this] { btnLSproClick(true); });
    connect(btnHourlypro, &QPushButton::clicked, this, [this] { btnHourlyproClick(false); });
    connect(btnWeeklyPro, &QPushButton::clicked, this, [this] { btnHourlyproClick(true); });
    connect(btnMonthlyPro, &QPushButton::clicked, this, &TForm1::btnMonthlyProClick);
    connect(btnUnZoom, &QPushButton::clicked, this, &TForm1::btnUnZoomClick);
    connect(btnClearSeries, &QPushButton::clicked, this, &TForm1::ClearAllSeries);
    // Redraws in the mode of the last hourly graph, which btnHourlyproClick keeps in WeeklyView.
    connect(rgAnnualOpt, &RadioGroup::itemClicked, this, [this] { btnHourlyproClick(state_.WeeklyView); });
    connect(edWeekNum, &QSpinBox::valueChanged, this, [this] {
        // A week number changed while its box is hidden must not replace another graph. isHidden
        // reports the explicit state set by ShowGraphOptions, so the test also holds when the page
        // itself is not on screen.
        if (!gbWeek->isHidden()) btnHourlyproClick(true);
    });
    for (RadioGroup* group : {rgDataOpt, rgDTopts, rgImpactOpt})
        connect(group, &RadioGroup::itemClicked, this, &TForm1::btnMonthlyProClick);
    return page;
}

// Keeps one bottom axis in the chart, the one bottom_ points to. The series leave the old axis
// before it is removed, and the new axis is added before they attach to it.
void TForm1::UseBottomAxis(QValueAxis* axis) {
    if (bottom_ == axis) return;
    for (QLineSeries* series : Series) series->detachAxis(bottom_);
    Chart1->removeAxis(bottom_);
    // removeAxis hands ownership back to the caller, so the form becomes the parent until addAxis
    // gives the axis to the chart again.
    bottom_->setParent(this);  // kept for the next graph that needs it
    Chart1->addAxis(axis, Qt::AlignBottom);
    for (QLineSeries* series : Series) series->attachAxis(axis);
    bottom_ = axis;
}

// Every graph handler calls this first, so nothing of the previous graph's lines, options or zoom
// carries over.
void TForm1::ClearAllSeries() {
    for (QLineSeries* series : Series) {
        series->clear();
        series->setName(QString());
        series->setVisible(false);
        if (QLegendMarker* marker = MarkerOf(Chart1, series)) marker->setVisible(false);
    }
    UseBottomAxis(axisHours);
    axisHours->setTickType(QValueAxis::TicksDynamic);
    axisHours->setTickAnchor(0);
    axisHours->setTickInterval(1);
    axisHours->setMinorTickCount(0);
    axisHours->setMinorGridLineVisible(false);
    ShowGraphOptions({});
    btnUnZoom->hide();
    chartView->setZoomAndPan(false, false, false);
    // Drops the zoom the chart remembers, so that a later reset does not go back to ranges of an
    // earlier graph.
    Chart1->zoomReset();
}

void TForm1::ShowGraphOptions(std::initializer_list<QWidget*> shown) {
    for (QWidget* option : std::initializer_list<QWidget*>{rgAnnualOpt, rgDataOpt, rgDTopts, rgImpactOpt, gbWeek})
        option->setVisible(std::find(shown.begin(), shown.end(), option) != shown.end());
}

// seriesNumber counts from 1 to 12. The first value is drawn at x = 1, so a day's 24 values run
// from 1 to 24, matching the ranges the handlers set.
void TForm1::ShowLine(int seriesNumber, const std::string& title, const std::vector<double>& values) {
    QLineSeries* series = Series[static_cast<size_t>(seriesNumber - 1)];
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) points.append(QPointF(static_cast<double>(i + 1), values[i]));
    // Replacing the points in one call notifies the chart once, where appending them singly would
    // do so for each point of a long series.
    series->replace(points);
    series->setName(Q(title));
    series->setVisible(true);
    if (QLegendMarker* marker = MarkerOf(Chart1, series)) {
        marker->setVisible(true);
        QBrush label = marker->labelBrush();
        QColor color = label.color();
        // Undoes the fading left by a legend click, since the markers are reused from graph to
        // graph.
        color.setAlphaF(1.0);
        label.setColor(color);
        marker->setLabelBrush(label);
    }
}

void TForm1::FitLeftAxis() {
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (QLineSeries* series : Series) {
        if (!series->isVisible()) continue;
        // All points of a visible series count, not just those inside the bottom range, so the
        // weekly view is scaled to the whole series it was given.
        for (const QPointF& point : series->points()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    // The bounds are still crossed when no visible series has a point, and the axis then shows 0
    // to 1. A flat line at 5 would give an empty range, so it is widened to 4 to 6.
    if (low > high) low = 0, high = 1;
    if (low == high) low -= 1, high += 1;
    axisLeft->setRange(low, high);
    axisLeft->setTickCount(9);
    axisLeft->applyNiceNumbers();
    // Read back after applyNiceNumbers, which may widen the range to round limits; Un-Zoom must
    // return to those and not to the raw extremes.
    fullY_ = {axisLeft->min(), axisLeft->max()};
}

void TForm1::SetBottomTicks(double first, double last, int increment, bool dates) {
    // The floor of 200 pixels keeps the step sensible while the view is still very narrow.
    const int pixels = std::max(200, chartView->width() - 120);
    const int step = LabelStep(increment, last - first, pixels);
    if (dates) {
        // One date label per step, at the first hour of its day.
        for (const QString& label : axisDates->categoriesLabels()) axisDates->remove(label);
        axisDates->setStartValue(0);
        // Labels cover all hours even when only a week is in view, while the step comes from the
        // visible span. With a step of 24 they sit at hours 1, 25, 49 and so on.
        for (int hour = 1; hour <= kHours; hour += step) axisDates->append(Q(graphs::HourDateLabel(hour)), hour);
        UseBottomAxis(axisDates);
    } else {
        axisHours->setTickInterval(step);
        UseBottomAxis(axisHours);
    }
}

// Call after the lines are shown and the bottom axis is chosen.
void TForm1::SetRanges(double xMin, double xMax) {
    fullX_ = {xMin, xMax};
    bottom_->setRange(xMin, xMax);
    FitLeftAxis();
}

void TForm1::btnHourlyproClick(bool weekly) {
    state_.WeeklyView = weekly;
    ClearAllSeries();
    // A negative index, meaning no option is chosen, counts as the first option.
    const graphs::HourlyGraph graph = graphs::AnnualGraph(state_, std::max(0, rgAnnualOpt->itemIndex()));
    Chart1->setTitle(Q(graph.title));
    axisLeft->setTitleText("kW");
    ShowLine(2, graph.blue.title, graph.blue.values);
    if (!graph.red.values.empty()) ShowLine(8, graph.red.title, graph.red.values);
    Chart1->legend()->setAlignment(Qt::AlignBottom);

    const auto [first, last] = weekly ? graphs::WeekWindow(edWeekNum->value()) : std::pair{1, kHours};
    // Dates over the full range advance by whole weeks, otherwise by whole days. For a span of
    // 8759 hours and room for 15 labels, the weekly increment of 168 grows to 672, or one label
    // every four weeks.
    SetBottomTicks(first, last, graph.dateLabels ? (weekly ? kHoursPerDay : graphs::kHoursPerWeek) : kHoursPerDay,
                   graph.dateLabels);
    if (weekly) {
        ShowGraphOptions({rgAnnualOpt, gbWeek});
        // Set after SetBottomTicks, which decides what bottom_ is. Three minor ticks split a
        // 24-hour interval into four parts of 6 hours.
        bottom_->setMinorTickCount(3);
        bottom_->setMinorGridLineVisible(true);
        bottom_->setMinorGridLinePen(QPen(Qt::gray, 1, Qt::DotLine));
        chartView->setZoomAndPan(false, true, false);
    } else {
        ShowGraphOptions({rgAnnualOpt});
        btnUnZoom->show();
        chartView->setZoomAndPan(true, true, true);
    }
    SetRanges(first, last);
}

void TForm1::btnLSproClick(bool normalized) {
    ClearAllSeries();
    Chart1->setTitle(normalized ? "Normalized Indirect Measure Savings Profiles<br>by Day Type Definitions"
                                : "Indirect Measure Savings Profiles<br>by Day Type Definitions");
    axisLeft->setTitleText(normalized ? "Fraction of Daily Total Savings" : "Average kW Savings");
    for (const auto& profile : graphs::DayTypeProfiles(state_, normalized))
        ShowLine(profile.dayType, profile.line.title, profile.line.values);
    Chart1->legend()->setAlignment(Qt::AlignRight);
    SetBottomTicks(1, kHoursPerDay, 1, false);
    SetRanges(1, kHoursPerDay);
}

void TForm1::btnMonthlyProClick() {
    ClearAllSeries();
    ShowGraphOptions({rgDataOpt, rgDTopts, rgImpactOpt});
    Chart1->setTitle("Monthly Average Impacts");
    axisLeft->setTitleText("kW Savings");
    const auto months = graphs::MonthlyAverages(state_, rgDataOpt->itemIndex() == 1, rgDTopts->itemIndex(),
                                                rgImpactOpt->itemIndex());
    // Month index 0 goes to Series1, so each month keeps its own colour whatever options are
    // chosen.
    for (int m = 0; m < graphs::kMonths; ++m) ShowLine(m + 1, months[m].title, months[m].values);
    Chart1->legend()->setAlignment(Qt::AlignRight);
    SetBottomTicks(1, kHoursPerDay, 1, false);
    SetRanges(1, kHoursPerDay);
}

void TForm1::btnUnZoomClick() {
    Chart1->zoomReset();
    // zoomReset does not undo scrolling done without a zoom, so both ranges are also set outright
    // from the stored values.
    bottom_->setRange(fullX_.first, fullX_.second);
    axisLeft->setRange(fullY_.first, fullY_.second);
}

}  // namespace curvato
