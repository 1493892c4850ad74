#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/core/Dataset.h"
#include "browser/ui/DataGrid.h"
#include "browser/ui/PageHost.h"
#include "browser/ui/PelinorChart.h"

// The " Energy Impacts " page: the impact list of the measure shown with its
// column filters, the detail panels of the current impact, the download
// options and the chart window. What fills the list is the window's: it
// reads the measure the measures page shows.
class TImpactsPage : public QWidget {
    Q_OBJECT
public:
    TImpactsPage(TPageHost& host, QWidget* parent);

    // While a group download runs the main window is not redrawn, so only the
    // last text of each impact-view control could ever be seen: they are held
    // here and shown once at its end.
    struct ImpactGroupRun {
        std::vector<std::pair<QLineEdit*, QString>> edits;
        std::optional<QString> perNorm;
        std::optional<std::vector<std::string>> sql;
        // The last page switches: to the impacts page, then back to the measures.
        bool impactsShown = false, measuresShown = false;
        void Hold(QLineEdit* edit, const QString& text);
    };
    ImpactGroupRun* HeldRun = nullptr;  // set while a group download runs
    void SetEnText(const char* edit, const QString& text);
    // Empties the list, the detail panel and the graph; the header stays.
    void ClearImpactView();
    // Nothing loaded, as at start-up: the header too.
    void CloseQueries();
    bool ImpactsLoaded() const { return PgQ_EnImp.Active(); }

    void PgQ_EnImpAfterScroll();
    void dbG_EnImpTitleClick(int column);
    void ImpactFilterChange();
    void ResetImpactFilters();
    void panEnFiltDblClick();
    void spdEnMoreClick();
    void spdEnLessClick();
    void ArrangeEnImpPanels();
    // The impact chart window (at most one).
    bool ChartOpen() const { return Chart != nullptr; }
    void RaiseChart();
    void spdGraphClick();
    QLineEdit* EnDefn(const std::string& name) const { return enDefn_.at(name); }

    mirvane::Dataset PgQ_EnImp;  // the energy impacts of a measure
    QPointer<TfrmPelinorChart> Chart;
    std::string ChartMeasureDesc, ChartMeasureID;
    TDBGrid* dbG_EnImp = nullptr;
    QWidget* panEnFilt;
    QCheckBox* cbExtendedInfo;
    QCheckBox* cbAppendCsv;
    QComboBox* cbDefIOU;  // the group download's IOU; its choice is the saved default
    QLabel* lblGroupIOU;
    QLabel* lblMeasSelected;
    QPushButton* btnSaveGroupImpacts;
    QPushButton* btnSaveCurrentImpacts;
    QLabel* lblEnCount;
    QLabel* lblPerNorm;
    QCheckBox* chkUpdateOptions;
    QToolButton* imgShowEnOptions;
    QToolButton* imgCloseEnOptions;  // on the options panel
    QLabel* lblCloseEnStrip;         // "close panel"
    QPushButton* btnRemoveImpactFilters;
    QPushButton* spdViewMeasFromEn;
    QPushButton* spdGraph;
    QPushButton* spdEnMore;
    QPushButton* spdEnLess;
    QWidget* enPan[4];
    int nEnPanels = 4;
    bool EnTitlePopup[8] = {false, true, true, true, true, true, true, true};

signals:
    // "Measure Details": the measure of the impacts on the measures page.
    void measureDetailsWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPageHost& host_;
    std::map<std::string, QLineEdit*> enDefn_;
};
