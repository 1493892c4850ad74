#pragma once
#include <QWidget>
#include <array>
#include <string>
#include <utility>

#include "loadshape/core/ProcessorState.h"

class QCategoryAxis;
class QChart;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QValueAxis;
class ChartView;
class RadioGroup;

namespace plat {
class Choosers;
}

namespace curvato {

// The processor's one form: a view over ProcessorState. The inputs of a run
// live in state.inputs; every control that edits one writes it there at
// once, and the form shows the state again after each operation of the
// core. Controls carry the processor's names.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    enum Pages { kInputPage = 0, kDayDefPage = 1, kGraphicsPage = 2 };

    // Prepares the form for the interactive mode over a started state;
    // iniPath is the settings file that "Save Current Configuration" writes;
    // the "..." buttons ask choosers for files and folders.
    TForm1(ProcessorState& state, std::string iniPath, plat::Choosers& choosers, QWidget* parent = nullptr);
    ~TForm1() override;

    // The information text, shown at start when some values but not the
    // eleven of a run were given.
    void ShowStartInformation();

    ProcessorState& state() { return state_; }

    // Handlers, by the processor's names.
    void btnInfoClick();
    void sbDayDefClick(int page);
    void btnProcessClick();
    void btnSaveINIClick();
    void btnGuessClick();
    void btnReadRepDefClick();
    void btnReadDayDefsClick();
    void btnSaveLSIClick();
    void LSIgridClick();
    void btnSetClick();
    void btnClearClick();
    void rgEUoptClick();
    void cbDayRemainderClick();
    void rgWtOptsClick();
    void btnHourlyproClick(bool weekly);
    void btnLSproClick(bool normalized);
    void btnMonthlyProClick();
    void btnUnZoomClick();
    void ClearAllSeries();

    // Top bar.
    QPushButton* btnInfo;
    QPushButton* sbInputs;
    QPushButton* sbDayDef;
    QPushButton* sbGraphics;
    QStackedWidget* pages;

    // "Input Files/Config".
    RadioGroup* rgCalcType;
    RadioGroup* rgResultOptions;
    QCheckBox* cbDirectEU;
    QLineEdit* edDayDef2;
    QLineEdit* edHrlyRep;
    QPushButton* btnRepConfigFile;
    QLineEdit* edDataRootDir;
    QLineEdit* edBaseHourly;
    QPushButton* btnBaseFile;
    QLineEdit* edMeasHourly;
    QPushButton* btnMeasFile;
    QLineEdit* edImpactID;
    QPushButton* btnGuess;
    QLineEdit* edLoadShapeID;
    QLineEdit* edReferenceFN;
    QLineEdit* edScaleBasis;
    QLineEdit *ledAnnualkWh, *ledAnnualInter, *ledAnnualEUkWh;
    QLineEdit *ledSummerkWh, *ledSummerInter, *ledSummerEUkWh;
    QLineEdit *ledT05RawDem, *ledT05EUDem, *ledT08RawDem, *ledT08ProcDem, *ledT08EUDem;
    QLineEdit *ledSumRawDem, *ledSumProcDem, *ledSumEUDem;
    QLineEdit* edDemCompLogFN;
    QCheckBox* cbLogDemandComparison;
    QLineEdit* edLogFN;

    // "Day Type Definition".
    QGroupBox* gbDayTypeEditor;
    RadioGroup* rgWkDayWkEnd;
    RadioGroup* rgEUopt;
    QCheckBox* cbDayRemainder;
    QGroupBox* gbRank;
    QSpinBox* seRankFrom;
    QSpinBox* seRankTo;
    QSpinBox* seRankMin;
    QCheckBox* cbEURemainder;
    RadioGroup* rgRankType;
    QDateEdit* dtpStart;
    QDateEdit* dtpStop;
    QPushButton* btnSet;
    QPushButton* btnClear;
    QTableWidget* LSIgrid;
    QTableWidget* WtGrid;
    RadioGroup* rgWtOpts;
    QCheckBox *cbPreInDir, *cbPostInDir, *cbFinalImp;
    QGroupBox* gbDemandPeriod;
    QLineEdit* edDemFrom;
    QLineEdit* edDemTo;
    QCheckBox* cbMonAveDirMult;
    QCheckBox* cbFilterInDirLS;
    QLineEdit* edInDirRatio;
    QCheckBox* cbFilterInDirDaily;
    QCheckBox* cbSumImpactsbyDayType;
    QCheckBox* cbWeightHeatWave;
    QLabel* lblTotAssigned;
    QLabel* lblWarning2;
    QLineEdit* edDayDef;
    QPushButton* btnDayDefFile;
    QPushButton* btnSaveLSI;

    // "Graphics".
    QChart* Chart1;
    ChartView* chartView;
    std::array<QLineSeries*, 12> Series;  // Series1 .. Series12
    QValueAxis* axisLeft;
    QValueAxis* axisHours;     // bottom axis by number
    QCategoryAxis* axisDates;  // bottom axis labelled with dates
    QPushButton* btnLSpro;
    QPushButton* btnNormLSpro;
    QPushButton* btnHourlypro;
    QPushButton* btnMonthlyPro;
    QPushButton* btnWeeklyPro;
    QPushButton* btnUnZoom;
    QPushButton* btnClearSeries;
    RadioGroup* rgAnnualOpt;
    RadioGroup* rgDataOpt;
    RadioGroup* rgDTopts;
    RadioGroup* rgImpactOpt;
    QGroupBox* gbWeek;
    QSpinBox* edWeekNum;

    // Bottom bar.
    QPushButton* btnProcess;
    QLabel* lblNotReady;
    QPushButton* btnSaveINI;
    QPushButton* btnExit;

    // The bottom axis the current graph uses (axisHours or axisDates).
    QValueAxis* BottomAxis() const { return bottom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildTopBar();
    QWidget* BuildInputPage();
    QWidget* BuildDayDefPage();
    QWidget* BuildGraphicsPage();
    QWidget* BuildBottomBar();
    void PrepareForm();
    void Bind(QLineEdit* edit, std::string& field);
    void Bind(QCheckBox* box, bool& field);

    // State to controls.
    void ShowState();
    void ShowDayTypeTable();
    // "Process Hourly Data" from CheckInputsReady, with the graph buttons.
    void Refresh();
    // "Process Hourly Data" enabled as the state says, and what it waits for.
    void ShowProcessReadiness();
    // A message answered with Abort asked the program to end.
    void EndIfRequested();

    int SelectedRow() const;
    void ChooseHourlyFile(QLineEdit* edit, std::string& field);
    void ChooseDefinitionFile(bool dayTypes);
    void ChooseDataRoot();

    void UseBottomAxis(QValueAxis* axis);
    void SetBottomTicks(double first, double last, int increment, bool dates);
    void ShowLine(int seriesNumber, const std::string& title, const std::vector<double>& values);
    void FitLeftAxis();
    void SetRanges(double xMin, double xMax);
    void ShowGraphOptions(std::initializer_list<QWidget*> shown);

    ProcessorState& state_;
    std::string iniPath_;
    plat::Choosers& choosers_;
    QValueAxis* bottom_ = nullptr;
    // The ranges of the current graph, which "Un-Zoom" returns to.
    std::pair<double, double> fullX_{0, 1}, fullY_{0, 1};
    bool selectingRow_ = false;
};

}  // namespace curvato
