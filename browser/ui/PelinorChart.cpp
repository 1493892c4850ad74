/*
 * Plots the impact rows of one measure as scatter points in ten series: five IOU codes for
 * existing buildings, then the same five for new ones. User actions lead to ConfigureChart, whose
 * two flags say how much to redo: a reload rebuilds the choice lists from the rows, an update
 * keeps them and renews captions and points, and a series change renews only points and axes.
 * FollowOption first adapts vintage and HVAC type to the option shown, then FillPointSeries places
 * the accepted rows by their index in Categories. The constructor draws nothing, so a reload has
 * to come before the first update.
 */
#include "browser/ui/PelinorChart.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using mirvane::Dataset;

namespace {

// The low byte is red, so 0xFF0000 is pure blue, and 42495 (0x00A5FF) gives red 255, green 165,
// blue 0.
QColor FromBgr(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Same order as cbIOU and both halves of Series, so one index (s % 5) picks code, check box and
// colour; reorder all of them or none.
const char* const kIouCodes[5] = {"All", "PGE", "SCE", "SDG", "SCG"};

// A missing column and a null value both come back as an empty string, so callers can compare
// without checks but cannot tell the two apart.
std::string Field(const Dataset& d, const Dataset::Row& row, const char* name) {
    const int f = d.FieldIndex(name);
    return f >= 0 && row[static_cast<size_t>(f)] ? *row[static_cast<size_t>(f)] : "";
}

}  // namespace

TTriangleShape::TTriangleShape(QWidget* parent) : QWidget(parent) {}

// The base sits two pixels above the bottom edge so that the 2-pixel pen is not cut off there.
void TTriangleShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    const QPoint points[3] = {{0, height() - 2}, {width() / 2, 0}, {width(), height() - 2}};
    p.drawPolygon(points, 3);
}

// The pointers are kept, not what they point to, so the rows and both strings must outlive this
// window. ConfigureChart reads them anew, which lets an open chart follow a changed measure.
TfrmPelinorChart::TfrmPelinorChart(const Dataset* impacts, const std::string* measureId, const std::string* measureDesc,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), impacts_(impacts), measureId_(measureId), measureDesc_(measureDesc) {
    setObjectName("frmPelinorChart");
    setWindowTitle("Pelinor-Chart");
    setMinimumSize(880, 560);
    resize(1000, 820);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    chtLabel = new QLabel(this);
    btnLoadChart = new QPushButton("Re-Load Data", this);
    btnLoadChart->setToolTip("If Building types or Climate Zones may have changed");
    btnUpdate = new QPushButton("Quick Update", this);
    btnUpdate->setToolTip("If Building types & Climate Zones did NOT change");
    top->addWidget(chtLabel, 1);
    top->addWidget(btnLoadChart);
    top->addWidget(btnUpdate);
    layout->addLayout(top);
    connect(btnLoadChart, &QPushButton::clicked, this, [this] { btnLoadChartClick(); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });

    auto* middle = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    auto* seriesBox = new QGroupBox("Chart Series", this);
    auto* sl = new QVBoxLayout(seriesBox);
    auto* iouBox = new QGroupBox(" IOU ", seriesBox);
    auto* il = new QVBoxLayout(iouBox);
    const char* iouLabels[5] = {"All", "PG&&E", "SCE", "SDG&&E", "SCG"};  // "&&" shows one "&"
    const QColor labelColours[5] = {Qt::black, Qt::blue, QColor(0x80, 0, 0), QColor(0, 0x80, 0), FromBgr(42495)};
    for (int i = 0; i < 5; ++i) {
        cbIOU[i] = new QCheckBox(iouLabels[i], iouBox);
        cbIOU[i]->setChecked(true);
        QPalette pal = cbIOU[i]->palette();
        pal.setColor(QPalette::WindowText, labelColours[i]);
        cbIOU[i]->setPalette(pal);
        il->addWidget(cbIOU[i]);
        // clicked is not sent by setChecked, so code can set these boxes without starting a
        // redraw.
        connect(cbIOU[i], &QCheckBox::clicked, this, [this] { SeriesUpdate(); });
    }
    sl->addWidget(iouBox);
    auto* vintBox = new QGroupBox(" Bldg Vintage", seriesBox);
    // This box has no layout. Its children sit at fixed positions, the triangle ending at y 78,
    // and without the minimum height the outer layout could squeeze them out of view.
    vintBox->setMinimumHeight(90);
    cbExisting = new QCheckBox("Existing", vintBox);
    cbExisting->setChecked(true);
    cbExisting->setToolTip("Existing Vintage series are Square");
    cbExisting->move(8, 24);
    cbNew = new QCheckBox("New", vintBox);
    cbNew->move(8, 60);
    triangle = new TTriangleShape(vintBox);
    triangle->setGeometry(76, 60, 18, 18);
    triangle->setToolTip("New Vintage series are Triangular");
    connect(cbExisting, &QCheckBox::clicked, this, [this] { SeriesUpdate(); });
    connect(cbNew, &QCheckBox::clicked, this, [this] { SeriesUpdate(); });
    sl->addWidget(vintBox);
    sl->addWidget(new QLabel("Existing Vintage:", seriesBox));
    cbExistVint = new QComboBox(seriesBox);
    cbExistVint->setPlaceholderText("no options");
    sl->addWidget(cbExistVint);
    sl->addWidget(new QLabel("HVAC Type:", seriesBox));
    cbHVAC = new QComboBox(seriesBox);
    cbHVAC->setPlaceholderText("no options");
    sl->addWidget(cbHVAC);
    side->addWidget(seriesBox);

    auto* options = new QGroupBox("Options", this);
    auto* ol = new QVBoxLayout(options);
    // Makes one box of exclusive buttons. The items carry the addresses of the member pointers, so
    // the new buttons land in the members. The first item gets the tick, so the list must not be
    // empty.
    auto radios = [&](const char* title, std::initializer_list<std::pair<const char*, QRadioButton**>> items) {
        auto* box = new QGroupBox(title, options);
        auto* bl = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (auto& [text, slot] : items) {
            *slot = new QRadioButton(text, box);
            group->addButton(*slot);
            bl->addWidget(*slot);
            connect(*slot, &QRadioButton::clicked, this, [this] { btnUpdateClick(); });
        }
        (*items.begin()->second)->setChecked(true);
        ol->addWidget(box);
    };
    radios(" UES Value ", {{"kWh", &rbKWh}, {"kW demand", &rbKW}, {"therm", &rbTherm}});
    radios(" Baseline", {{"Pre-Existing", &rbPreExisting}, {"Code/Std", &rbCodeStd}});
    radios(" Savings  Type ", {{"Whole-Bldg", &rbWholeBldg}, {"End-Use", &rbEndUse}});
    cbFixY = new QCheckBox(" Fix the Y-Axis", options);
    cbFixY->setToolTip("Fix the Y-axis scale to min & max values encountered");
    cbYZero = new QCheckBox(" Y-axis Zero", options);
    ol->addWidget(cbFixY);
    ol->addWidget(cbYZero);
    connect(cbFixY, &QCheckBox::clicked, this, [this] { btnUpdateClick(); });
    connect(cbYZero, &QCheckBox::clicked, this, [this] { btnUpdateClick(); });
    ol->addWidget(new QLabel("Scale results by:", options));
    cbScale = new QComboBox(options);
    // FillPointSeries knows the factors by these exact texts and takes any other text as 1, so a
    // new entry needs a case there too.
    cbScale->addItems({"0.001", "1", "1000"});
    cbScale->setCurrentIndex(1);
    ol->addWidget(cbScale);
    // A reload rather than an update: with a fixed Y-axis an update would start from the range of
    // the old scale.
    connect(cbScale, &QComboBox::activated, this, [this] { btnLoadChartClick(); });
    side->addWidget(options);
    middle->addLayout(side);

    // The view takes ownership of the chart, and the chart of its axes and series, so none of them
    // is deleted by hand.
    Chart = new QChart;
    Chart->legend()->hide();
    DBChart1 = new QChartView(Chart, this);
    AxisX = new QCategoryAxis;
    AxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    AxisY = new QValueAxis;
    QFont bold = AxisY->titleFont();
    bold.setBold(true);
    AxisY->setTitleFont(bold);
    Chart->addAxis(AxisX, Qt::AlignBottom);
    Chart->addAxis(AxisY, Qt::AlignLeft);
    const unsigned colours[5] = {0x000000, 0xFF0000, 5898421, 7188064, 6066673};
    // Series 0 to 4 are the existing-vintage squares, 5 to 9 the new-vintage triangles in the same
    // colours, partly transparent so that points beneath show through.
    for (int i = 0; i < 10; ++i) {
        Series[i] = new QScatterSeries;
        Series[i]->setMarkerSize(10);
        Series[i]->setMarkerShape(i < 5 ? QScatterSeries::MarkerShapeRectangle : QScatterSeries::MarkerShapeTriangle);
        QColor c = FromBgr(colours[i % 5]);
        if (i >= 5) c.setAlphaF(0.67);
        Series[i]->setColor(c);
        Series[i]->setBorderColor(c);
        // The series must be in the chart before attachAxis can bind it to the chart's axes.
        Chart->addSeries(Series[i]);
        Series[i]->attachAxis(AxisX);
        Series[i]->attachAxis(AxisY);
    }
    middle->addWidget(DBChart1, 1);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    auto* xBox = new QGroupBox(" X-axis", this);
    auto* xl = new QHBoxLayout(xBox);
    rbXLocation = new QRadioButton("Location", xBox);
    rbXBldgType = new QRadioButton("Bldg Type", xBox);
    rbXLocation->setChecked(true);
    xl->addWidget(rbXLocation);
    xl->addWidget(rbXBldgType);
    connect(rbXLocation, &QRadioButton::clicked, this, [this] { btnLoadChartClick(); });
    connect(rbXBldgType, &QRadioButton::clicked, this, [this] { btnLoadChartClick(); });
    bottom->addWidget(xBox);
    cbXOptions = new QComboBox(this);
    // activated is sent for a user's choice only, so ConfigureChart can refill this list without
    // coming back here.
    connect(cbXOptions, &QComboBox::activated, this, [this] {
        FollowOption();
        btnUpdateClick();
    });
    bottom->addWidget(cbXOptions);
    auto* strip = new QWidget(this);
    strip->setToolTip("cycle through Building Types");
    auto* stl = new QHBoxLayout(strip);
    lblPrev = new QLabel("prev", strip);
    imgChartLeft = new QPushButton("Previous", strip);
    lblCycle = new QLabel(strip);
    imgChartRight = new QPushButton("Next", strip);
    lblNext = new QLabel("next", strip);
    for (QWidget* w :
         {static_cast<QWidget*>(lblPrev), static_cast<QWidget*>(imgChartLeft), static_cast<QWidget*>(lblCycle),
          static_cast<QWidget*>(imgChartRight), static_cast<QWidget*>(lblNext)})
        stl->addWidget(w);
    connect(imgChartLeft, &QPushButton::clicked, this, [this] { imgChartLeftClick(); });
    connect(imgChartRight, &QPushButton::clicked, this, [this] { imgChartRightClick(); });
    bottom->addWidget(strip, 1);
    layout->addLayout(bottom);
}

// Steps back with wrap-around: of 3 options, index 0 leads to 2, and so does -1 (none chosen).
// setCurrentIndex does not send activated, so the redraw is started here.
void TfrmPelinorChart::imgChartLeftClick() {
    const int n = cbXOptions->count();
    if (n == 0) return;
    const int i = cbXOptions->currentIndex();
    cbXOptions->setCurrentIndex(i <= 0 ? n - 1 : i - 1);
    FollowOption();
    ConfigureChart(false, true);
}

// Steps forward with wrap-around: of 3 options, index 2 or -1 leads to 0. FollowOption goes before
// ConfigureChart, which reads the vintage and HVAC boxes it may change.
void TfrmPelinorChart::imgChartRightClick() {
    const int n = cbXOptions->count();
    if (n == 0) return;
    const int i = cbXOptions->currentIndex();
    cbXOptions->setCurrentIndex(i < 0 || i >= n - 1 ? 0 : i + 1);
    FollowOption();
    ConfigureChart(false, true);
}

// A single pass returns at the first row that fits the choices shown and meanwhile keeps the
// option's first existing-vintage row as the fallback. If the option has new-vintage rows only,
// the choices stay.
void TfrmPelinorChart::FollowOption() {
    const std::string optionName = rbXBldgType->isChecked() ? "BldgLoc" : "BldgType";
    const std::string option = cbXOptions->currentText().toStdString();
    // With fewer than two HVAC types there is nothing to choose, so the type is not compared.
    // ConfigureChart applies the same test; if the two differed, an option could pass here and
    // still show no points.
    const bool hvacMatters = cbHVAC->count() > 1;
    const Dataset::Row* first = nullptr;
    for (int i = 0; i < impacts_->AllRowCount(); ++i) {
        const Dataset::Row& row = impacts_->AllRow(i);
        const std::string vint = Field(*impacts_, row, "BldgVint");
        if (Field(*impacts_, row, optionName.c_str()) != option || vint == "New") continue;
        if (vint == cbExistVint->currentText().toStdString() &&
            (!hvacMatters || Field(*impacts_, row, "BldgHVAC") == cbHVAC->currentText().toStdString()))
            return;  // the choices shown have points of this option
        if (!first) first = &row;
    }
    if (!first) return;
    cbExistVint->setCurrentText(QString::fromStdString(Field(*impacts_, *first, "BldgVint")));
    // A "NULL" type is not in the list, so it yields -1 and the HVAC choice stays as it is.
    const int hvac = cbHVAC->findText(QString::fromStdString(Field(*impacts_, *first, "BldgHVAC")));
    if (hvac >= 0) cbHVAC->setCurrentIndex(hvac);
}

// Joins the three radio groups into a column name: Code/Std, End-Use and therm give "AStdEUtherm",
// the starting choices "ACustWBkWh".
QString TfrmPelinorChart::YField() const {
    return QString("A") + (rbPreExisting->isChecked() ? "Cust" : "Std") + (rbWholeBldg->isChecked() ? "WB" : "EU") +
           (rbKWh->isChecked()  ? "kWh"
            : rbKW->isChecked() ? "kW"
                                : "therm");
}

void TfrmPelinorChart::FillPointSeries(QScatterSeries* series, const QString& xField, const QString& yField,
                                       const std::function<bool(const Dataset::Row&)>& accepts) {
    series->clear();
    const double scale = cbScale->currentText() == "0.001" ? 0.001 : cbScale->currentText() == "1000" ? 1000 : 1;
    const std::string x = xField.toStdString(), y = yField.toStdString();
    for (int i = 0; i < impacts_->AllRowCount(); ++i) {
        const Dataset::Row& row = impacts_->AllRow(i);
        if (!accepts(row)) continue;
        const QString label = QString::fromStdString(Field(*impacts_, row, x.c_str()));
        bool ok = false;
        // A value that is empty or not a number is plotted at 0, not left out.
        const double value = QString::fromStdString(Field(*impacts_, row, y.c_str())).toDouble(&ok);
        // A label that appeared since the last reload is not in Categories and gets x = -1, left
        // of the axis start at -0.5. That is why changed building types or locations call for a
        // reload.
        series->append(Categories.indexOf(label), (ok ? value : 0.0) * scale);
    }
}

// The upper part settles lists and captions, the lower part reads the choices back from the
// controls to filter the rows, so the order matters. UpdateOnly counts in both: below, it lets a
// fixed Y-axis keep its range.
void TfrmPelinorChart::ConfigureChart(bool SeriesOnly, bool UpdateOnly) {
    const bool byType = rbXBldgType->isChecked();
    const QString xField = byType ? "BldgType" : "BldgLoc";
    const QString optionField = byType ? "BldgLoc" : "BldgType";
    // An empty or closed list clears the chart like any reload.
    if (!SeriesOnly) {
        if (UpdateOnly) {
            lblCycle->setText(cbXOptions->currentText());
        } else {
            // Everything is emptied first because the loop only adds values not yet present;
            // entries of the previous rows would otherwise remain.
            cbExistVint->clear();
            cbHVAC->clear();
            BldgTypes.clear();
            Locations.clear();
            Categories.clear();
            cbXOptions->clear();
            cbNew->setChecked(false);
            cbNew->setEnabled(false);
            QStringList options;
            for (int i = 0; i < impacts_->AllRowCount(); ++i) {
                const Dataset::Row& row = impacts_->AllRow(i);
                auto value = [&](const char* f) { return QString::fromStdString(Field(*impacts_, row, f)); };
                const QString option = value(optionField.toStdString().c_str());
                if (!options.contains(option)) options << option;
                if (!BldgTypes.contains(value("BldgType"))) BldgTypes << value("BldgType");
                if (!Locations.contains(value("BldgLoc"))) Locations << value("BldgLoc");
                // "New" has its own check box, enabled once such a row turns up but left unticked.
                // Other vintages become entries of the list.
                const QString vint = value("BldgVint");
                if (vint == "New")
                    cbNew->setEnabled(true);
                else if (cbExistVint->findText(vint) < 0)
                    cbExistVint->addItem(vint);
                const QString hvac = value("BldgHVAC");
                // "NULL" is compared as text and kept out, so it does not count towards there
                // being a choice of HVAC types.
                if (hvac != "NULL" && cbHVAC->findText(hvac) < 0) cbHVAC->addItem(hvac);
            }
            BldgTypes.sort();
            Locations.sort();
            // Copied after sorting, since the position in this list is both the x of a point and
            // the place of its label.
            Categories = byType ? BldgTypes : Locations;
            options.sort();
            cbXOptions->addItems(options);
            // With building types on the X-axis the options are locations, and "IOU" is preferred
            // when present. Otherwise the first option in sort order is taken, or -1 when there
            // are none.
            const int iou = byType ? cbXOptions->findText("IOU") : -1;
            cbXOptions->setCurrentIndex(iou >= 0 ? iou : (options.isEmpty() ? -1 : 0));
            cbExistVint->setEnabled(cbExistVint->count() > 0);
            cbExistVint->setCurrentIndex(cbExistVint->count() > 0 ? 0 : -1);
            cbHVAC->setCurrentIndex(cbHVAC->count() > 0 ? 0 : -1);
            // Needs the filled lists and the chosen option: the first vintage listed may have no
            // row for that option.
            FollowOption();
            // The caption names the option shown, as every later update does.
            lblCycle->setText(cbXOptions->currentText());
        }
        const int n = cbXOptions->count(), i = cbXOptions->currentIndex();
        // Same wrap-around as the buttons, so the captions name where they lead: at index 2 of 3,
        // next is item 0 and previous is item 1.
        lblNext->setText(n ? cbXOptions->itemText(i + 1 >= n ? 0 : i + 1) : "next");
        lblPrev->setText(n ? cbXOptions->itemText(i <= 0 ? n - 1 : i - 1) : "prev");
        QString title = rbKWh->isChecked()  ? "kWh Energy impact"
                        : rbKW->isChecked() ? "kW Demand impact"
                                            : "therm Energy impact";
        if (cbScale->currentText() != "1") title += " X " + cbScale->currentText();
        AxisY->setTitleText(title);
        chtLabel->setText(QString::fromStdString("Energy Impacts for Measure: " + *measureId_));
        Chart->setTitle(QString::fromStdString(*measureDesc_));
    }
    // The chart's own conditions on the rows.
    const std::string option = cbXOptions->currentText().toStdString();
    const std::string optionName = optionField.toStdString();
    const std::string existing = cbExistVint->currentText().toStdString();
    const bool hvacMatters = cbHVAC->count() > 1;
    const std::string hvac = cbHVAC->currentText().toStdString();
    // The tests shared by all ten series; the IOU test is added for each series below.
    auto condition = [=, this](const Dataset::Row& row, bool isNew) {
        if (Field(*impacts_, row, optionName.c_str()) != option) return false;
        if (Field(*impacts_, row, "BldgVint") != (isNew ? std::string("New") : existing)) return false;
        return !hvacMatters || Field(*impacts_, row, "BldgHVAC") == hvac;
    };
    const QString yField = YField();
    const bool fixed = cbFixY->isChecked();
    // With a fixed axis the search starts from the range on show, so points can only widen it: 10
    // to 20 with points at 8 and 15 becomes 8 to 20. dataLo and dataHi follow the points alone.
    double lo = fixed ? AxisY->min() : 1000, hi = fixed ? AxisY->max() : -1000;
    if (cbYZero->isChecked() && lo > 0) lo = 0;
    double dataLo = INFINITY, dataHi = -INFINITY;
    static const char* const titles[10] = {"All: Existing", "PGE:Existing", "SCE:Existing", "SDG:Existing",
                                           "SCG:Existing",  "All:New",      "PGE:New",      "SCE:New",
                                           "SDG:New",       "SCG:New"};
    for (int s = 0; s < 10; ++s) {
        const bool isNew = s >= 5;
        const int iou = s % 5;
        // An unticked series is emptied and skipped, so its points have no say in the Y range.
        if (!(isNew ? cbNew : cbExisting)->isChecked() || !cbIOU[iou]->isChecked()) {
            Series[s]->clear();
            continue;
        }
        Series[s]->setName(titles[s]);
        const std::string code = kIouCodes[iou];
        FillPointSeries(Series[s], xField, yField, [=, this](const Dataset::Row& row) {
            const std::string rowIou = Field(*impacts_, row, "IOU");
            // The "All" series also takes rows marked "Any"; the other codes must match exactly.
            const bool iouOk = code == "All" ? (rowIou == "All" || rowIou == "Any") : rowIou == code;
            return iouOk && condition(row, isNew);
        });
        for (const QPointF& p : Series[s]->points()) {
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
            dataLo = std::min(dataLo, p.y());
            dataHi = std::max(dataHi, p.y());
        }
    }
    // The loop runs over a returned copy, so removing labels on the way is fine. They have to go
    // first because the axis does not take the same label twice.
    for (const QString& label : AxisX->categoriesLabels()) AxisX->remove(label);
    AxisX->setStartValue(-0.5);
    // append takes the upper end of a category, so category i spans i - 0.5 to i + 0.5 with its
    // points in the middle: index 2 covers 1.5 to 2.5.
    for (int i = 0; i < Categories.size(); ++i) AxisX->append(Categories[i], i + 0.5);
    AxisX->setRange(-0.5, std::max<qsizetype>(Categories.size(), 1) - 0.5);
    if (!fixed || !UpdateOnly) {
        // Still infinite means that no series has a point, so there is no range to derive.
        if (std::isinf(dataLo)) {
            AxisY->setRange(0, 1);
        } else {
            // Adds 5% of the spread at each end: 0 to 10 becomes -0.5 to 10.5. Equal values have
            // no spread, so 10% of the value is used (40 gives 36 to 44), and 1e-9 keeps the range
            // open when all are 0.
            const double pad = dataHi > dataLo ? (dataHi - dataLo) * 0.05 : std::max(std::fabs(dataHi) * 0.1, 1e-9);
            AxisY->setRange(dataLo - pad, dataHi + pad);
        }
    } else {
        AxisY->setRange(lo, hi);
    }
}
