#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <string>

#include "browser/core/Dataset.h"

// The symbol of the new-vintage series.
class TTriangleShape : public QWidget {
    Q_OBJECT
public:
    explicit TTriangleShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "Pelinor-Chart": one impact value of the loaded measure as points over
// locations or building types, one series per IOU and vintage. It reads the
// impact rows through a filter of its own and leaves the list's filter alone.
class TfrmPelinorChart : public QWidget {
    Q_OBJECT
public:
    TfrmPelinorChart(const mirvane::Dataset* impacts, const std::string* measureId, const std::string* measureDesc,
                     QWidget* parent = nullptr);

    void ConfigureChart(bool SeriesOnly, bool UpdateOnly);
    void btnLoadChartClick() { ConfigureChart(false, false); }
    void btnUpdateClick() { ConfigureChart(false, true); }
    void SeriesUpdate() { ConfigureChart(true, true); }
    void imgChartLeftClick();
    void imgChartRightClick();
    QString YField() const;
    // When the existing vintage and HVAC type shown have no row of the chosen
    // option, takes those of the option's first existing-vintage row.
    void FollowOption();

    QLabel* chtLabel;
    QPushButton *btnLoadChart, *btnUpdate;
    QCheckBox* cbIOU[5];  // All, PG&E, SCE, SDG&E, SCG
    QCheckBox *cbExisting, *cbNew;
    TTriangleShape* triangle;
    QComboBox *cbExistVint, *cbHVAC;
    QRadioButton *rbKWh, *rbKW, *rbTherm, *rbPreExisting, *rbCodeStd, *rbWholeBldg, *rbEndUse;
    QCheckBox *cbFixY, *cbYZero;
    QComboBox* cbScale;
    QRadioButton *rbXLocation, *rbXBldgType;
    QComboBox* cbXOptions;
    QLabel *lblPrev, *lblNext, *lblCycle;
    QPushButton *imgChartLeft, *imgChartRight;
    QChart* Chart;
    QChartView* DBChart1;
    QScatterSeries* Series[10];
    QCategoryAxis* AxisX;  // the categories at 0, 1, 2, ...
    QValueAxis* AxisY;
    QStringList BldgTypes, Locations, Categories;

private:
    // Points of one series from the rows the predicate accepts.
    void FillPointSeries(QScatterSeries* series, const QString& xField, const QString& yField,
                         const std::function<bool(const mirvane::Dataset::Row&)>& accepts);
    const mirvane::Dataset* impacts_;
    const std::string* measureId_;
    const std::string* measureDesc_;
};
