/*
 * Builds the main window and keeps its widgets in step with the shared ProcessorState. Bound line
 * edits and check boxes write their field in state_.inputs at once and call Refresh, which decides
 * again whether processing can run. Core functions work on the state, and ShowState then copies it
 * back to the widgets. The day type editor works differently: LSIgridClick loads it from the
 * selected table row, and its values reach the state when Set is pressed. The pages and bars must
 * exist before PrepareForm fills them.
 */
#include "loadshape/form/Form1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "loadshape/core/DefinitionFiles.h"
#include "loadshape/core/Frame.h"
#include "loadshape/core/Messages.h"
#include "loadshape/core/RunFiles.h"
#include "loadshape/form/FormRules.h"
#include "loadshape/form/RadioGroup.h"
#include "loadshape-contract/ProcessorArguments.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "platform/qt/Choosers.h"

namespace curvato {
namespace {

constexpr int kClientWidth = 812;
constexpr int kClientHeight = 764;
// The grid's positions are the core's (row and column 0 stay hidden).
using namespace day_grid;
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Leaves an unchanged box alone, because setText moves the cursor to the end and drops the
// selection and undo history. setText does not emit textEdited, so a box filled from the state
// does not write back through Bind.
void SetText(QLineEdit* edit, const std::string& text) {
    if (edit->text() != Q(text)) edit->setText(Q(text));
}

// Cells drawn with their text centred and clipped to the cell; in the day
// type table row 1 and column 1 are bold and the selected row sky blue.
class GridDelegate : public QStyledItemDelegate {
public:
    // The table is also the delegate's parent, so Qt frees the delegate with it and table_ stays
    // valid for as long as painting can happen.
    GridDelegate(QTableWidget* table, bool dayTypeTable)
        : QStyledItemDelegate(table), table_(table), dayTypeTable_(dayTypeTable) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect cell = option.rect;
        QColor background = table_->palette().color(QPalette::Base);
        QFont font = option.font;
        if (dayTypeTable_) {
            const int row = index.row();
            // The row limits keep the highlight off the heading row even when that is the current
            // row. Other cells take the window colour of the table's parent, so the table blends
            // into the page, while the weight grid keeps the plain Base colour.
            background = row == table_->currentRow() && row >= kFirstDayTypeRow && row <= kLastDayTypeRow
                             ? kSkyBlue
                             : table_->parentWidget()->palette().color(QPalette::Window);
            font.setBold(row == 1 || index.column() == 1);
        }
        painter->save();
        painter->fillRect(cell, background);
        painter->setClipRect(cell);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QString text = index.data().toString();
        const QFontMetrics metrics(font);
        // Half the free width goes to the left: in a 74 pixel cell a 50 pixel text starts at 12. A
        // text of 90 pixels starts at -8, and the clip rectangle cuts both ends alike.
        const int left = (cell.width() - metrics.horizontalAdvance(text)) / 2;
        const int top = (cell.height() - metrics.height()) / 2;
        // drawText at a point takes the baseline, not the top of the text, so the ascent is added.
        painter->drawText(cell.left() + left, cell.top() + top + metrics.ascent(), text);
        painter->restore();
    }

private:
    QTableWidget* table_;
    bool dayTypeTable_;
};

// Returned without a parent; the layout it is added to hands it to a widget, which then owns it.
// EllipsisButton works the same way.
QLineEdit* ReadOnlyBox() {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QPushButton* EllipsisButton() {
    auto* button = new QPushButton("...");
    button->setFixedWidth(28);
    return button;
}

// A date cell in the short date format ("m/d/yyyy"); an invalid date when
// the cell holds no date.
QDate DateOfCell(const std::string& cell) {
    // Month/day/year is tried first and year-month-day second, so "7/4/1991" and "1991-07-04" both
    // give 4 July 1991. Text in neither form leaves the date invalid, and the caller must test for
    // that.
    QDate date = QDate::fromString(Q(plat::Trim(cell)), "M/d/yyyy");
    if (!date.isValid()) date = QDate::fromString(Q(plat::Trim(cell)), "yyyy-MM-dd");
    return date;
}

// Writes the first form DateOfCell reads, without leading zeros: 4 July 1991 becomes "7/4/1991".
// The two must change together, or dates written by Set would not load back into the editor.
std::string ShortDate(const QDate& date) { return plat::Format("%d/%d/%d", date.month(), date.day(), date.year()); }

}  // namespace

TForm1::TForm1(ProcessorState& state, std::string iniPath, plat::Choosers& choosers, QWidget* parent)
    : QWidget(parent), state_(state), iniPath_(std::move(iniPath)), choosers_(choosers) {
    setObjectName("Form1");
    setWindowTitle(kProgramTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(BuildTopBar());
    pages = new QStackedWidget;
    // The order of these three calls fixes the page numbers 0, 1 and 2. The button ids in
    // BuildTopBar and the button array in sbDayDefClick count in the same order, so a page added
    // or moved here must be moved there too.
    pages->addWidget(BuildInputPage());
    pages->addWidget(BuildDayDefPage());
    pages->addWidget(BuildGraphicsPage());
    layout->addWidget(pages, 1);
    layout->addWidget(BuildBottomBar());
    // Comes last because it fills and enables widgets on all pages and both bars; before the
    // builders have run those pointers are not set.
    PrepareForm();
}

// The body runs before QWidget destroys the child widgets, so both axes still exist when they are
// compared. bottom_ must keep naming the axis that is in the chart, or the wrong one is deleted
// here.
TForm1::~TForm1() {
    // The bottom axis that is not in the chart belongs to the form.
    for (QValueAxis* axis : {axisHours, static_cast<QValueAxis*>(axisDates)})
        if (axis != bottom_) delete axis;
}

QWidget* TForm1::BuildTopBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    auto* heading = new QLabel("2008 Tresk Ruvi Zezov Azeredavu");
    QFont font = heading->font();
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    heading->setFont(font);
    titles->addWidget(heading);
    titles->addWidget(new QLabel("January 2010 release"));
    layout->addLayout(titles);
    layout->addStretch(1);
    btnInfo = new QPushButton("info");
    layout->addWidget(btnInfo);
    layout->addSpacing(12);
    // A button group is exclusive by default, so checking one page button unchecks the others. The
    // ids given below are page numbers, and idClicked passes them straight to sbDayDefClick.
    auto* group = new QButtonGroup(bar);
    int page = 0;
    // The list holds the addresses of the members, so the loop creates each button and stores it
    // in its member in one step. page serves as caption index and as button id.
    for (QPushButton** button : {&sbInputs, &sbDayDef, &sbGraphics}) {
        static const char* const kCaptions[] = {"Input Files/Config", "Day Type Definition", "Graphics"};
        *button = new QPushButton(kCaptions[page]);
        (*button)->setCheckable(true);
        group->addButton(*button, page);
        layout->addWidget(*button);
        ++page;
    }
    // idClicked is emitted for user clicks, not for setChecked, so sbDayDefClick can check a
    // button itself without being called again.
    connect(group, &QButtonGroup::idClicked, this, &TForm1::sbDayDefClick);
    connect(btnInfo, &QPushButton::clicked, this, &TForm1::btnInfoClick);
    return bar;
}

// Ties a line edit to a string of the state. The lambda keeps a reference to the field, so the
// field must outlive the connection and must not be moved. textEdited fires when the user edits,
// not on setText; code that changes the box itself has to set the field and call Refresh on its
// own, as btnGuessClick does.
void TForm1::Bind(QLineEdit* edit, std::string& field) {
    connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString& text) {
        field = S(text);
        Refresh();
    });
}

void TForm1::Bind(QCheckBox* box, bool& field) {
    // clicked, unlike toggled, is not emitted by setChecked, so ShowState can set the box without
    // writing the field again.
    connect(box, &QCheckBox::clicked, this, [this, &field](bool on) {
        field = on;
        Refresh();
    });
}

QWidget* TForm1::BuildInputPage() {
    FormInputs& in = state_.inputs;
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    auto* left = new QVBoxLayout;
    // The position of a caption is the value kept in CalcType: Smooth is 0, Scale 1, Copy 2,
    // DirectMult 3 and None 4. Reordering the captions would change what a choice means to the
    // code that reads it.
    rgCalcType = new RadioGroup("Load Shape Processing Type ", {"Smooth", "Scale", "Copy", "DirectMult", "None"});
    // The position is stored here as well, and btnSaveINIClick writes it to the settings file as a
    // number, so a new order would change the meaning of files already saved.
    rgResultOptions = new RadioGroup("Results File ", {"CSV only", "Copy CSV to ZIP", "Move CSV to ZIP"});
    cbDirectEU = new QCheckBox("Process EU Results");
    left->addWidget(rgCalcType);
    left->addWidget(rgResultOptions);
    left->addWidget(cbDirectEU);
    left->addStretch(1);
    layout->addLayout(left, 0, 0);

    auto* files = new QGroupBox(" Hourly Data file info ");
    auto* grid = new QGridLayout(files);
    int row = 0;
    // edit is a reference to the member pointer, so the lambda creates the box and sets the
    // member. row is captured by reference and grows with each call; the order of the calls below
    // is therefore the order on screen.
    auto addRow = [&](const char* label, QLineEdit*& edit, QPushButton* button = nullptr) {
        edit = new QLineEdit;
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(edit, row, 1);
        if (button) grid->addWidget(button, row, 2);
        ++row;
    };
    // This box repeats the field that edDayDef edits on the day type page. It has no Bind of its
    // own and is read-only, and ShowState fills both from state_.inputs.edDayDef.
    addRow("Day Type Definition File", edDayDef2);
    edDayDef2->setReadOnly(true);
    addRow("Hourly Report Definition File", edHrlyRep, btnRepConfigFile = EllipsisButton());
    addRow("Data Files Root Directory", edDataRootDir);
    edDataRootDir->setToolTip("Double-click to select a directory");
    addRow("Base Hourly Data File", edBaseHourly, btnBaseFile = EllipsisButton());
    addRow("Measure Hourly Data File", edMeasHourly, btnMeasFile = EllipsisButton());
    addRow("Impact ID", edImpactID, btnGuess = new QPushButton("guess"));
    addRow("LoadShape ID", edLoadShapeID);
    addRow("Reference Impact ID", edReferenceFN);
    addRow("Scale Basis", edScaleBasis);
    layout->addWidget(files, 0, 1);

    auto* summary = new QGroupBox("Summary Results ");
    auto* sums = new QGridLayout(summary);
    // Rows: annual kWh, summer kWh, and the three demands; columns: whole
    // building, interactive or processed, end use.
    struct Box {
        // column counts pairs of label and box, not grid columns, and edit points to the member
        // that the loop below sets.
        int row, column;
        const char* label;
        QLineEdit** edit;
    };
    const Box boxes[] = {
        {0, 0, "Annual kWh Savings", &ledAnnualkWh},
        {0, 1, "Interactive", &ledAnnualInter},
        {0, 2, "End-Use", &ledAnnualEUkWh},
        {1, 0, "Summer kWh Savings", &ledSummerkWh},
        {1, 1, "Interactive", &ledSummerInter},
        {1, 2, "End-Use", &ledSummerEUkWh},
        {2, 0, "T05 Demand Savings (kW)", &ledT05RawDem},
        {2, 2, "End-Use", &ledT05EUDem},
        {3, 0, "T08 Demand Savings (kW)", &ledT08RawDem},
        {3, 1, "Processed", &ledT08ProcDem},
        {3, 2, "End-Use", &ledT08EUDem},
        {4, 0, "Summer Demand Savings (kW)", &ledSumRawDem},
        {4, 1, "Processed", &ledSumProcDem},
        {4, 2, "End-Use", &ledSumEUDem},
    };
    for (const auto& box : boxes) {
        *box.edit = ReadOnlyBox();
        // Each pair takes two grid columns: column 0 uses 0 and 1, column 1 uses 2 and 3, column 2
        // uses 4 and 5. The T05 row has no middle pair, so its grid columns 2 and 3 stay empty.
        sums->addWidget(new QLabel(box.label), box.row, box.column * 2, Qt::AlignRight);
        sums->addWidget(*box.edit, box.row, box.column * 2 + 1);
    }
    layout->addWidget(summary, 1, 0, 1, 2);

    auto* logs = new QGridLayout;
    edDemCompLogFN = new QLineEdit;
    cbLogDemandComparison = new QCheckBox("Log Demand Comparison");
    edLogFN = new QLineEdit;
    logs->addWidget(new QLabel("Demand Comparison Log File"), 0, 0);
    logs->addWidget(edDemCompLogFN, 0, 1);
    logs->addWidget(cbLogDemandComparison, 0, 2);
    logs->addWidget(new QLabel("Processing Log File"), 1, 0);
    logs->addWidget(edLogFN, 1, 1);
    layout->addLayout(logs, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    // The choice is held twice, in CalcType for the processing state and in inputs for the form,
    // and both must be set together. Refresh follows because the load shape profile buttons depend
    // on CalcType.
    connect(rgCalcType, &RadioGroup::itemClicked, this, [this](int item) {
        state_.CalcType = static_cast<std::uint8_t>(item);
        state_.inputs.rgCalcType = item;
        Refresh();
    });
    connect(rgResultOptions, &RadioGroup::itemClicked, this,
            [this](int item) { state_.inputs.rgResultOptions = item; });
    // Written to two places like the calculation type, which is why this box does not use Bind,
    // whose lambda sets one field.
    connect(cbDirectEU, &QCheckBox::clicked, this, [this](bool on) {
        state_.inputs.cbDirectEU = on;
        state_.DirectEU = on;
    });
    Bind(edHrlyRep, in.edHrlyRep);
    Bind(edDataRootDir, in.edDataRootDir);
    Bind(edBaseHourly, in.edBaseHourly);
    Bind(edMeasHourly, in.edMeasHourly);
    Bind(edImpactID, in.edImpactID);
    Bind(edLoadShapeID, in.edLoadShapeID);
    Bind(edReferenceFN, in.edReferenceFN);
    Bind(edScaleBasis, in.edScaleBasis);
    Bind(edDemCompLogFN, in.edDemCompLogFN);
    Bind(edLogFN, in.edLogFN);
    Bind(cbLogDemandComparison, in.cbLogDemandComparison);
    // A double-click in one of these boxes goes to eventFilter. There edDataRootDir and edDayDef
    // have branches of their own and the rest read the report definition, so a further box
    // installed here would do that too unless it gets a branch.
    for (QLineEdit* edit : {edHrlyRep, edReferenceFN, edScaleBasis, edDataRootDir}) edit->installEventFilter(this);
    connect(btnRepConfigFile, &QPushButton::clicked, this, [this] { ChooseDefinitionFile(false); });
    connect(btnBaseFile, &QPushButton::clicked, this,
            [this] { ChooseHourlyFile(edBaseHourly, state_.inputs.edBaseHourly); });
    connect(btnMeasFile, &QPushButton::clicked, this,
            [this] { ChooseHourlyFile(edMeasHourly, state_.inputs.edMeasHourly); });
    connect(btnGuess, &QPushButton::clicked, this, &TForm1::btnGuessClick);
    return page;
}

QWidget* TForm1::BuildDayDefPage() {
    FormInputs& in = state_.inputs;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    LSIgrid = new QTableWidget(kRows, kColumns);
    LSIgrid->setObjectName("LSIgrid");
    LSIgrid->horizontalHeader()->hide();
    LSIgrid->verticalHeader()->hide();
    LSIgrid->verticalHeader()->setDefaultSectionSize(20);
    LSIgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With selection off the table still has a current cell that clicks and arrow keys move.
    // GridDelegate paints its highlight from that current row.
    LSIgrid->setSelectionMode(QAbstractItemView::NoSelection);
    LSIgrid->setItemDelegate(new GridDelegate(LSIgrid, true));
    // Each cell gets its item now, because ShowDayTypeTable calls item(r, c)->setText without
    // testing for null.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) LSIgrid->setItem(r, c, new QTableWidgetItem);
    LSIgrid->setRowHidden(0, true);
    LSIgrid->setColumnHidden(0, true);
    LSIgrid->setColumnWidth(1, 100);
    for (int c = kDaysColumn; c < kColumns; ++c) LSIgrid->setColumnWidth(c, 74);
    // Height for 12 rows of the 20 pixel section size set above, plus 4 pixels: 244 in all. A
    // change to the section size has to be repeated here.
    LSIgrid->setFixedHeight(12 * 20 + 4);
    layout->addWidget(LSIgrid);

    auto* warnings = new QHBoxLayout;
    lblTotAssigned = new QLabel("Warning: not all days are assigned to a day type!");
    lblWarning2 = new QLabel;
    for (QLabel* label : {lblTotAssigned, lblWarning2}) {
        label->setStyleSheet("color: red");
        warnings->addWidget(label);
    }
    warnings->addStretch(1);
    layout->addLayout(warnings);

    auto* middle = new QHBoxLayout;
    gbDayTypeEditor = new QGroupBox("Day Type 1 Definition ");
    auto* editor = new QGridLayout(gbDayTypeEditor);
    // The table stores other words than these captions: btnSetClick turns the position into
    // "Weekday", "Weekend" or "All Days", and LSIgridClick compares with those words.
    // "Weekend/Hol" is thus stored as "Weekend".
    rgWkDayWkEnd = new RadioGroup("Weekday/end", {"Weekday", "Weekend/Hol", "All Days"}, 3);
    rgWkDayWkEnd->setItemIndex(0);
    editor->addWidget(rgWkDayWkEnd, 0, 0, 1, 2);
    // These captions last until PrepareForm calls ShowState, which replaces them with EndUse1Label
    // and EndUse2Label. Position 0 goes with the first label and position 1 with the second.
    rgEUopt = new RadioGroup("End-Use Criteria ", {"Cooling", "Heating"}, 2);
    cbDayRemainder = new QCheckBox("Remainder");
    editor->addWidget(rgEUopt, 1, 0);
    editor->addWidget(cbDayRemainder, 1, 1);
    gbRank = new QGroupBox("% of Top-Ranked Days");
    auto* rank = new QGridLayout(gbRank);
    // Creates a spin box with its label to the left, in grid columns column and column + 1. The
    // range is set before the value because QSpinBox cuts a value to its current range, which ends
    // at 99 until setRange is called.
    auto spin = [&](const char* label, int low, int high, int value, int row, int column) {
        auto* box = new QSpinBox;
        box->setRange(low, high);
        box->setValue(value);
        rank->addWidget(new QLabel(label), row, column, Qt::AlignRight);
        rank->addWidget(box, row, column + 1);
        return box;
    };
    // The limits are in the units stored in the table: percent from 0 to 100 for From and To, and
    // 1 to 365 for the minimum number of days. The starting values 0, 30 and 30 are those
    // resetRank in LSIgridClick restores.
    seRankFrom = spin("From:", 0, 100, 0, 0, 0);
    seRankTo = spin("To:", 0, 100, 30, 0, 2);
    seRankMin = spin("Minimum Days", 1, 365, 30, 1, 0);
    cbEURemainder = new QCheckBox("Remainder");
    rank->addWidget(cbEURemainder, 1, 2, 1, 2);
    editor->addWidget(gbRank, 2, 0, 1, 2);
    rgRankType = new RadioGroup("Rank Type", {"Total Energy", "Peak Demand"});
    editor->addWidget(rgRankType, 3, 0);
    auto* dates = new QGroupBox("Start && Stop Dates ");
    auto* datesLayout = new QVBoxLayout(dates);
    for (QDateEdit** picker : {&dtpStart, &dtpStop}) {
        *picker = new QDateEdit;
        (*picker)->setDisplayFormat("d MMMM");
        (*picker)->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        datesLayout->addWidget(*picker);
    }
    // The display format shows day and month, but the date keeps its year and btnSetClick writes
    // it: untouched pickers give "1/1/1991" and "12/31/1991". Loading a row with another year
    // changes the year the picker carries.
    dtpStart->setDate(QDate(1991, 1, 1));
    dtpStop->setDate(QDate(1991, 12, 31));
    editor->addWidget(dates, 3, 1);
    auto* editorButtons = new QHBoxLayout;
    btnSet = new QPushButton("Set");
    btnClear = new QPushButton("Clear");
    editorButtons->addStretch(1);
    editorButtons->addWidget(btnSet);
    editorButtons->addWidget(btnClear);
    editor->addLayout(editorButtons, 4, 0, 1, 2);
    middle->addWidget(gbDayTypeEditor, 1);

    auto* rightSide = new QWidget;
    rightSide->setFixedWidth(360);
    auto* right = new QVBoxLayout(rightSide);
    right->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the headings and row 1 the five weights, whose columns 0 to 4 are also the
    // indexes of inputs.WtGrid.
    WtGrid = new QTableWidget(2, 5);
    WtGrid->setObjectName("WtGrid");
    WtGrid->horizontalHeader()->hide();
    WtGrid->verticalHeader()->hide();
    WtGrid->verticalHeader()->setDefaultSectionSize(16);
    WtGrid->setItemDelegate(new GridDelegate(WtGrid, false));
    static const char* const kWeightHeadings[] = {"Hr-2", "Hr-1", "Hour", "Hr+1", "Hr+2"};
    for (int c = 0; c < 5; ++c) {
        auto* heading = new QTableWidgetItem(kWeightHeadings[c]);
        // Leaving out the editable flag stops the user from typing over a heading, while the
        // weight cells keep the default flags and can be edited.
        heading->setFlags(Qt::ItemIsEnabled);
        WtGrid->setItem(0, c, heading);
        WtGrid->setItem(1, c, new QTableWidgetItem);
        WtGrid->setColumnWidth(c, 48);
    }
    // Five columns of 48 and two rows of 16 pixels plus 4 give 244 by 36, so the whole grid fits
    // and the scroll bars can be turned off. Changing a column width or the row height means
    // changing this too.
    WtGrid->setFixedSize(5 * 48 + 4, 2 * 16 + 4);
    WtGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WtGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right->addWidget(WtGrid);
    // rgWtOptsClick passes the position of the chosen caption to WeightPreset, so the order here
    // must agree with the presets there.
    rgWtOpts = new RadioGroup("Running Average weight options ",
                              {"None", "3-hr, 0.5", "3-hr, 1/3", "5-hr, 0.5", "5-hr, 0.4"}, 3);
    rgWtOpts->setItemIndex(1);
    right->addWidget(rgWtOpts);
    right->addWidget(new QLabel("Use Weights:"));
    // Two to a row: the three captions side by side are wider than the page.
    auto* useWeights = new QGridLayout;
    cbPreInDir = new QCheckBox("pre InDir LS hourly");
    cbPostInDir = new QCheckBox("InDir Load Shape");
    cbFinalImp = new QCheckBox("final hrly Impacts");
    useWeights->addWidget(cbPreInDir, 0, 0);
    useWeights->addWidget(cbPostInDir, 0, 1);
    useWeights->addWidget(cbFinalImp, 1, 0);
    right->addLayout(useWeights);
    gbDemandPeriod = new QGroupBox("Demand Period ");
    auto* demand = new QHBoxLayout(gbDemandPeriod);
    edDemFrom = new QLineEdit;
    edDemTo = new QLineEdit;
    edDemFrom->setFixedWidth(50);
    edDemTo->setFixedWidth(50);
    demand->addWidget(new QLabel("From hour"));
    demand->addWidget(edDemFrom);
    demand->addWidget(new QLabel("To hour"));
    demand->addWidget(edDemTo);
    demand->addStretch(1);
    right->addWidget(gbDemandPeriod);
    cbMonAveDirMult = new QCheckBox("Use Monthly Average Direct Multipier");
    right->addWidget(cbMonAveDirMult);
    auto* filter = new QHBoxLayout;
    cbFilterInDirLS = new QCheckBox("Filter LS Indirect Impact Ratios > ");
    edInDirRatio = new QLineEdit;
    edInDirRatio->setFixedWidth(60);
    filter->addWidget(cbFilterInDirLS);
    filter->addWidget(edInDirRatio);
    filter->addStretch(1);
    right->addLayout(filter);
    cbFilterInDirDaily = new QCheckBox("Filter Daily Total as well");
    cbSumImpactsbyDayType = new QCheckBox("Sum Impacts by Day Type");
    cbWeightHeatWave = new QCheckBox("Apply Weights to Heat Wave Indir LS");
    for (QCheckBox* box : {cbFilterInDirDaily, cbSumImpactsbyDayType, cbWeightHeatWave}) right->addWidget(box);
    right->addStretch(1);
    middle->addWidget(rightSide);
    layout->addLayout(middle, 1);

    auto* file = new QHBoxLayout;
    edDayDef = new QLineEdit;
    btnDayDefFile = EllipsisButton();
    btnSaveLSI = new QPushButton("Save Day Type Definition");
    file->addWidget(new QLabel("Day Type Definition File"));
    file->addWidget(edDayDef, 1);
    file->addWidget(btnDayDefFile);
    file->addWidget(btnSaveLSI);
    layout->addLayout(file);

    // currentCellChanged follows the arrow keys as well as the mouse, but it is also emitted when
    // code calls setCurrentCell. selectingRow_ marks those calls, so moving the cell from
    // LSIgridClick does not start LSIgridClick again.
    connect(LSIgrid, &QTableWidget::currentCellChanged, this, [this] {
        if (!selectingRow_) LSIgridClick();
    });
    // itemChanged is emitted for text set by code as well as by the user; that is why the places
    // that fill this grid hold a QSignalBlocker. The row test lets weights through and ignores the
    // headings.
    connect(WtGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->row() == 1) state_.inputs.WtGrid[static_cast<size_t>(item->column())] = S(item->text());
    });
    connect(btnSet, &QPushButton::clicked, this, &TForm1::btnSetClick);
    connect(btnClear, &QPushButton::clicked, this, &TForm1::btnClearClick);
    // This click and the next one change the look of the editor, not the table row; the row keeps
    // its old values until btnSetClick.
    connect(rgEUopt, &RadioGroup::itemClicked, this, &TForm1::rgEUoptClick);
    connect(cbDayRemainder, &QCheckBox::clicked, this, &TForm1::cbDayRemainderClick);
    connect(rgWtOpts, &RadioGroup::itemClicked, this, &TForm1::rgWtOptsClick);
    connect(btnSaveLSI, &QPushButton::clicked, this, &TForm1::btnSaveLSIClick);
    connect(btnDayDefFile, &QPushButton::clicked, this, [this] { ChooseDefinitionFile(true); });
    Bind(edDemFrom, in.edDemFrom);
    Bind(edDemTo, in.edDemTo);
    Bind(edInDirRatio, in.edInDirRatio);
    Bind(edDayDef, in.edDayDef);
    Bind(cbPreInDir, in.cbPreInDir);
    Bind(cbPostInDir, in.cbPostInDir);
    Bind(cbFinalImp, in.cbFinalImp);
    Bind(cbMonAveDirMult, in.cbMonAveDirMult);
    Bind(cbFilterInDirLS, in.cbFilterInDirLS);
    Bind(cbFilterInDirDaily, in.cbFilterInDirDaily);
    Bind(cbSumImpactsbyDayType, in.cbSumImpactsbyDayType);
    Bind(cbWeightHeatWave, in.cbWeightHeatWave);
    // A double-click here reads the day type file named in the box, through eventFilter.
    edDayDef->installEventFilter(this);
    return page;
}

QWidget* TForm1::BuildBottomBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    btnProcess = new QPushButton("Process Hourly Data");
    btnSaveINI = new QPushButton("Save Current Configuration to Ini File");
    btnExit = new QPushButton("Exit");
    // Says what keeps "Process Hourly Data" disabled.
    lblNotReady = new QLabel;
    lblNotReady->setObjectName("lblNotReady");
    lblNotReady->setWordWrap(true);
    lblNotReady->setStyleSheet("color: #a00000");
    layout->addWidget(btnProcess);
    layout->addWidget(btnSaveINI);
    // The stretch gives this label the width the buttons leave over. With word wrap on, a long
    // list of missing inputs runs onto more lines instead of asking for a wider window.
    layout->addWidget(lblNotReady, 1);
    layout->addWidget(btnExit);
    connect(btnProcess, &QPushButton::clicked, this, &TForm1::btnProcessClick);
    connect(btnSaveINI, &QPushButton::clicked, this, &TForm1::btnSaveINIClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    return bar;
}

// Brings a newly built form to its starting state. The order matters: the day type table is
// prepared before ShowState copies it into the grid, and the editor is loaded after the first row
// has been selected.
void TForm1::PrepareForm() {
    PrepareDayTypeTable(state_.inputs);
    state_.WeeklyView = false;
    state_.results.lblTotAssignedVisible = false;
    Chart1->setTitle(QString());
    ShowState();
    // ShowState displays the processEnabled flag as it finds it; Refresh then works it out from
    // the inputs and shows it again.
    Refresh();
    sbDayDefClick(kInputPage);
    // The guard keeps setCurrentCell from loading the editor through the signal. The direct call
    // below loads it once, and does so even if the cell was current already and no signal came.
    selectingRow_ = true;
    LSIgrid->setCurrentCell(kFirstDayTypeRow, kNameColumn);
    selectingRow_ = false;
    LSIgridClick();
    // Starts in the weight under the "Hour" heading, the middle of the five.
    WtGrid->setCurrentCell(1, 2);
}

void TForm1::ShowStartInformation() {
    // Silent when there were no positional arguments or exactly kValueCount of them; other counts
    // bring up the information text.
    if (state_.PositionalCount >= 1 && state_.PositionalCount != lsc::kValueCount) btnInfoClick();
}

void TForm1::btnInfoClick() { AfxMessageBox(InformationText(), MB_OK | MB_ICONINFORMATION); }

// Sees events of the line edits that installed this filter. Events other than a double-click go on
// to the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return QWidget::eventFilter(watched, event);
    if (watched == edDataRootDir)
        ChooseDataRoot();
    else if (watched == edDayDef)
        btnReadDayDefsClick();
    else
        btnReadRepDefClick();
    // Returning true ends the event here, so the line edit does not also select the word under the
    // pointer.
    return true;
}

// Copies the state to the widgets in one direction: nothing is read from a widget here. Call it
// after a core function has changed inputs or results, since those functions know nothing of the
// form. It does not reload the day type editor, for which LSIgridClick must be called, and it does
// not work out readiness, which Refresh does.
void TForm1::ShowState() {
    const FormInputs& in = state_.inputs;
    const FormResults& r = state_.results;
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {edDayDef2, &in.edDayDef},
        {edHrlyRep, &in.edHrlyRep},
        {edDataRootDir, &in.edDataRootDir},
        {edBaseHourly, &in.edBaseHourly},
        {edMeasHourly, &in.edMeasHourly},
        {edImpactID, &in.edImpactID},
        {edLoadShapeID, &in.edLoadShapeID},
        {edReferenceFN, &in.edReferenceFN},
        {edScaleBasis, &in.edScaleBasis},
        {edDemCompLogFN, &in.edDemCompLogFN},
        {edLogFN, &in.edLogFN},
        {edInDirRatio, &in.edInDirRatio},
        {edDemFrom, &in.edDemFrom},
        {edDemTo, &in.edDemTo},
        {edDayDef, &in.edDayDef},
        {ledAnnualkWh, &r.ledAnnualkWh},
        {ledAnnualInter, &r.ledAnnualInter},
        {ledAnnualEUkWh, &r.ledAnnualEUkWh},
        {ledSummerkWh, &r.ledSummerkWh},
        {ledSummerInter, &r.ledSummerInter},
        {ledSummerEUkWh, &r.ledSummerEUkWh},
        {ledT05RawDem, &r.ledT05RawDem},
        {ledT05EUDem, &r.ledT05EUDem},
        {ledT08RawDem, &r.ledT08RawDem},
        {ledT08ProcDem, &r.ledT08ProcDem},
        {ledT08EUDem, &r.ledT08EUDem},
        {ledSumRawDem, &r.ledSumRawDem},
        {ledSumProcDem, &r.ledSumProcDem},
        {ledSumEUDem, &r.ledSumEUDem},
    };
    // Going through SetText keeps the cursor in boxes whose text did not change.
    for (const auto& [edit, text] : texts) SetText(edit, *text);
    const std::pair<QCheckBox*, bool> boxes[] = {
        {cbDirectEU, in.cbDirectEU},
        {cbLogDemandComparison, in.cbLogDemandComparison},
        {cbPreInDir, in.cbPreInDir},
        {cbPostInDir, in.cbPostInDir},
        {cbFinalImp, in.cbFinalImp},
        {cbMonAveDirMult, in.cbMonAveDirMult},
        {cbFilterInDirLS, in.cbFilterInDirLS},
        {cbFilterInDirDaily, in.cbFilterInDirDaily},
        {cbSumImpactsbyDayType, in.cbSumImpactsbyDayType},
        {cbWeightHeatWave, in.cbWeightHeatWave},
    };
    for (const auto& [box, on] : boxes) box->setChecked(on);
    rgCalcType->setItemIndex(in.rgCalcType);
    rgResultOptions->setItemIndex(in.rgResultOptions);
    rgEUopt->setItemCaptions({Q(state_.EndUse1Label), Q(state_.EndUse2Label)});

    {
        // Without the blocker each setText would run the itemChanged handler as if the user had
        // typed the weight. The braces end the blocking before the rest of the form is updated.
        const QSignalBlocker blocker(WtGrid);
        for (int c = 0; c < 5; ++c) WtGrid->item(1, c)->setText(Q(in.WtGrid[static_cast<size_t>(c)]));
    }
    ShowDayTypeTable();

    lblWarning2->setText(Q(r.lblWarning2Text));
    lblWarning2->setVisible(r.lblWarning2Visible);
    lblTotAssigned->setVisible(r.lblTotAssignedVisible);
    ShowProcessReadiness();
    sbGraphics->setEnabled(r.graphicsEnabled);
}

// Shows the stored flag without working it out, so btnSetClick and btnClearClick can set the flag
// and display it. Refresh is the place where CheckInputsReady decides.
void TForm1::ShowProcessReadiness() {
    btnProcess->setEnabled(state_.results.processEnabled);
    QString why;
    if (!state_.results.processEnabled) {
        QStringList missing;
        // The names are joined with "; ", so two missing inputs read "Process Hourly Data needs:
        // A; B". If processing is off but nothing is listed as missing, the text stays empty and
        // the label and tooltip are cleared.
        for (const std::string& input : MissingInputs(state_)) missing << Q(input);
        if (!missing.isEmpty()) why = "Process Hourly Data needs: " + missing.join("; ");
    }
    lblNotReady->setText(why);
    btnProcess->setToolTip(why);
}

// Copies the table from index 1 on, as row and column 0 are hidden, and then looks for a day type
// ranked by "Demand". One such row is enough to show the demand period box; with none it is
// hidden.
void TForm1::ShowDayTypeTable() {
    const FormInputs& in = state_.inputs;
    bool demand = false;
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c < kColumns; ++c)
            LSIgrid->item(r, c)->setText(Q(in.LSIgrid[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    for (int r = kFirstDayTypeRow; r <= kLastDayTypeRow; ++r)
        demand = demand || in.LSIgrid[static_cast<size_t>(r)][kRankTypeColumn] == "Demand";
    gbDemandPeriod->setVisible(demand);
    LSIgrid->viewport()->update();
}

// Call this after a change to the inputs or to CalcType. It recomputes the readiness flag from the
// whole state, which replaces a value that Set or Clear had put there.
void TForm1::Refresh() {
    state_.results.processEnabled = CheckInputsReady(state_);
    ShowProcessReadiness();
    // The two load shape profile buttons work for the standard and the direct multiplier
    // calculation; the hourly, monthly and weekly ones do not depend on the type.
    const bool profiles = state_.CalcType == kCalcStandard || state_.CalcType == kCalcDirMult;
    btnLSpro->setEnabled(profiles);
    btnNormLSpro->setEnabled(profiles);
    for (QPushButton* button : {btnHourlypro, btnMonthlyPro, btnWeeklyPro}) button->setEnabled(true);
}

// Handlers call this as their last step, after the widgets have been updated, so the window does
// not close halfway through one.
void TForm1::EndIfRequested() {
    // Abort in a message asked the program to end once this handler is over.
    if (state_.EndRequested) close();
}

// Switches pages for the page buttons and for code alike. page must be 0, 1 or 2, because it also
// indexes the button array.
void TForm1::sbDayDefClick(int page) {
    pages->setCurrentIndex(page);
    QPushButton* const buttons[] = {sbInputs, sbDayDef, sbGraphics};
    // After a click the button is checked already; this line serves the calls from PrepareForm and
    // btnProcessClick, where no button was pressed.
    buttons[page]->setChecked(true);
    if (page == kGraphicsPage) {
        // The other pages use setFixedSize, which sets minimum and maximum together, so both have
        // to be reset before the graphics page can be resized. Going back to another page returns
        // the window to 812 by 764.
        setMinimumSize(400, 300);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // An empty title means that no graph has been drawn since the start or the last processing
        // run. A title that is set leaves the current graph as it is when the user comes back to
        // the page.
        if (Chart1->title().isEmpty()) btnHourlyproClick(false);
    } else {
        setFixedSize(kClientWidth, kClientHeight);
    }
}

// Runs the calculation, then shows its results. ShowState comes before the page switch so that the
// graphics button is enabled according to the new results. Without an hourly shape the form stays
// on the page it was on.
void TForm1::btnProcessClick() {
    ProcessHourlyData(state_);
    ShowState();
    if (state_.WriteHourlyShape) {
        // The graphs show the new results when the page comes up.
        Chart1->setTitle(QString());
        sbDayDefClick(kGraphicsPage);
    }
    EndIfRequested();
}

// Stores these four settings and no others from the form. Values are taken from the state, which
// Bind and the radio handler keep current.
void TForm1::btnSaveINIClick() {
    const FormInputs& in = state_.inputs;
    const std::tuple<const char*, const char*, std::string> values[] = {
        {"paths", "LogFile", in.edLogFN},
        {"zip file", "option", std::to_string(in.rgResultOptions)},
        {"demand compare", "LogDemandComp", in.cbLogDemandComparison ? "1" : "0"},
        {"demand compare", "DemandCompLogFile", in.edDemCompLogFN},
    };
    for (const auto& [section, key, value] : values) {
        // The first failed write logs one message and ends the loop, so a bad path does not repeat
        // it for each key. Keys written before the failure stay in the file.
        if (plat::WriteProfileString(iniPath_, section, key, value)) continue;
        WriteLogMessage(state_, "Error writing the settings file: " + iniPath_, false);
        break;
    }
    EndIfRequested();
}

void TForm1::btnGuessClick() {
    const auto id = GuessImpactID(state_.inputs.edBaseHourly, state_.inputs.edMeasHourly);
    // With no guess the field keeps what the user typed.
    if (!id) return;
    state_.inputs.edImpactID = *id;
    SetText(edImpactID, *id);
    Refresh();
}

// The file name is taken from the state, so the state has to be set before this is called, as
// ChooseDefinitionFile does. ShowState and Refresh follow because reading can change the inputs
// the form shows.
void TForm1::btnReadRepDefClick() {
    ReadReportDefinition(state_, state_.inputs.edHrlyRep);
    ShowState();
    Refresh();
    EndIfRequested();
}

void TForm1::btnReadDayDefsClick() {
    ReadDayTypeDefinition(state_, state_.inputs.edDayDef);
    ShowState();
    // The table has new contents but the current cell has not moved, so no signal comes; without
    // this call the editor would still show the old values of the row.
    LSIgridClick();
    EndIfRequested();
}

void TForm1::btnSaveLSIClick() {
    WriteDayTypeDefinition(state_, state_.inputs.edDayDef);
    EndIfRequested();
}

// edit and field must be the pair joined by Bind. When the chooser is cancelled or returns an
// empty name, both stay as they were.
void TForm1::ChooseHourlyFile(QLineEdit* edit, std::string& field) {
    const std::string root = state_.inputs.edDataRootDir;
    plat::ChooserRequest request;
    // The chooser opens in the folder part of the data root, or in the program folder when the
    // root has none.
    request.folder = FolderPart(root);
    if (request.folder.empty()) request.folder = state_.ProgramFolder;
    request.filter = "Hourly Data files (*.DAT *.CSV *.dat *.csv)";
    const auto chosen = choosers_.OpenFile(this, request);
    if (!chosen || chosen->empty()) return;
    // The root is passed along with the chosen path, and the box shows the stored form of the path
    // rather than the one the chooser returned.
    field = StoredHourlyPath(*chosen, root);
    SetText(edit, field);
    Refresh();
}

void TForm1::ChooseDefinitionFile(bool dayTypes) {
    const CurvatoSettings& s = state_.settings;
    const std::string subFolder = dayTypes ? s.DayDefDir : s.ReportDefDir;
    plat::ChooserRequest request;
    // A folder that HasFolderPart accepts and that begins with "/" is used as it stands. Others
    // are placed under the program folder: "defs" with the program in "/srv/app" gives
    // "/srv/app/defs".
    request.folder = HasFolderPart(subFolder) && subFolder.front() == '/' ? subFolder
                                                                          : state_.ProgramFolder + "/" + subFolder;
    request.filter = dayTypes ? "Day Type Definition files (*.DAT *.TXT *.dat *.txt)"
                              : "Hourly Report files (*.DAT *.TXT *.dat *.txt)";
    const auto chosen = choosers_.OpenFile(this, request);
    if (chosen && !chosen->empty()) {
        if (dayTypes) {
            state_.inputs.edDayDef = *chosen;
            btnReadDayDefsClick();
        } else {
            state_.inputs.edHrlyRep = *chosen;
            btnReadRepDefClick();
        }
    }
    // Needed after a day type file, because btnReadDayDefsClick does not call Refresh itself. It
    // also runs after a cancelled choice, where it just repeats the check.
    Refresh();
}

void TForm1::ChooseDataRoot() {
    plat::ChooserRequest request;
    request.caption = "Select a directory";
    request.folder = state_.ProgramFolder;
    const auto chosen = choosers_.Folder(this, request);
    if (!chosen || chosen->empty()) return;
    // The separator is added to the chosen folder, so "/data/run" is stored as "/data/run/".
    state_.inputs.edDataRootDir = *chosen + "/";
    SetText(edDataRootDir, state_.inputs.edDataRootDir);
    Refresh();
}

// currentRow is -1 when no cell is current and can also be the heading row. Clamping turns both
// into the first day type row, so the result can be used as an index into the state's table.
int TForm1::SelectedRow() const { return std::clamp(LSIgrid->currentRow(), kFirstDayTypeRow, kLastDayTypeRow); }

// Loads the editor controls from the selected row; it does not change the table. Three kinds of
// row are told apart: "Remainder" as end use, "Remainder" in the From column, and a row with its
// own rank range.
void TForm1::LSIgridClick() {
    const int row = SelectedRow();
    // Moves the current cell off a heading row or out of the unset state, to at least column 1
    // because column 0 is hidden. The guard stops the signal of this move from calling the method
    // again.
    if (LSIgrid->currentRow() != row) {
        selectingRow_ = true;
        LSIgrid->setCurrentCell(row, std::max(LSIgrid->currentColumn(), 1));
        selectingRow_ = false;
    }
    LSIgrid->viewport()->update();
    const auto& cells = state_.inputs.LSIgrid[static_cast<size_t>(row)];
    gbDayTypeEditor->setTitle(Q(cells[kNameColumn] + " Definition "));
    // Text other than "Weekday" or "Weekend", an empty cell included, selects "All Days".
    rgWkDayWkEnd->setItemIndex(cells[kDaysColumn] == "Weekday" ? 0 : cells[kDaysColumn] == "Weekend" ? 1 : 2);

    // For remainder rows, which have no range of their own: puts the spin boxes back to 0, 30 and
    // 30 and leaves no rank type chosen, so values of the row shown before do not linger.
    auto resetRank = [this] {
        seRankFrom->setValue(0);
        seRankTo->setValue(30);
        seRankMin->setValue(30);
        rgRankType->setItemIndex(-1);
    };
    if (cells[kEndUseColumn] == "Remainder") {
        cbDayRemainder->setChecked(true);
        rgEUopt->setItemIndex(-1);
        cbEURemainder->setChecked(false);
        resetRank();
    } else {
        cbDayRemainder->setChecked(false);
        // An end use that is not the second label selects the first, so an empty row starts there.
        // The choice must be set before rgEUoptClick, which reads it for the title of the rank
        // box.
        rgEUopt->setItemIndex(cells[kEndUseColumn] == state_.EndUse2Label ? 1 : 0);
        rgEUoptClick();
        if (cells[kFromColumn] == "Remainder") {
            cbEURemainder->setChecked(true);
            resetRank();
        } else {
            cbEURemainder->setChecked(false);
            const std::pair<QSpinBox*, const std::string*> spins[] = {{seRankFrom, &cells[kFromColumn]},
                                                                      {seRankTo, &cells[kToColumn]},
                                                                      {seRankMin, &cells[kMinColumn]}};
            for (const auto& [box, cell] : spins) {
                bool ok = false;
                // A cell that is not a whole number leaves its spin box as it was. A number
                // outside the box's range is cut by QSpinBox: "150" in the To column shows as 100.
                const int value = Q(plat::Trim(*cell)).toInt(&ok);
                if (ok) box->setValue(value);
            }
            rgRankType->setItemIndex(cells[kRankTypeColumn] == "Demand" ? 1 : 0);
        }
    }
    // setChecked above does not emit clicked, so the end-use group has to be enabled or disabled
    // by this call.
    cbDayRemainderClick();
    const std::pair<QDateEdit*, const std::string*> pickers[] = {{dtpStart, &cells[kStartColumn]},
                                                                 {dtpStop, &cells[kStopColumn]}};
    for (const auto& [picker, cell] : pickers) {
        // Empty or unreadable dates leave the picker on the date it had, so a cleared row shows
        // the dates of the row loaded before it.
        const QDate date = DateOfCell(*cell);
        if (date.isValid()) picker->setDate(date);
    }
}

// Writes the editor into the selected row, with the words and the empty cells that LSIgridClick
// looks for when it loads the row again.
void TForm1::btnSetClick() {
    auto& cells = state_.inputs.LSIgrid[static_cast<size_t>(SelectedRow())];
    static const char* const kDays[] = {"Weekday", "Weekend", "All Days"};
    // The clamp covers an index of -1, meaning no choice, which then counts as "Weekday".
    cells[kDaysColumn] = kDays[std::clamp(rgWkDayWkEnd->itemIndex(), 0, 2)];
    if (cbDayRemainder->isChecked()) {
        cells[kEndUseColumn] = "Remainder";
        // A remainder has no range of its own, so From, To and Min are emptied; numbers left from
        // earlier would otherwise stay visible in the table.
        cells[kFromColumn] = cells[kToColumn] = cells[kMinColumn] = "";
    } else {
        cells[kEndUseColumn] = rgEUopt->itemIndex() == 1 ? state_.EndUse2Label : state_.EndUse1Label;
        const std::string rankType = rgRankType->itemIndex() == 1 ? "Demand" : "Energy";
        if (cbEURemainder->isChecked()) {
            cells[kFromColumn] = "Remainder";
            cells[kToColumn] = cells[kMinColumn] = "";
        } else {
            // Numbers are stored as plain text: the starting values give "0", "30" and "30", which
            // toInt in LSIgridClick reads back.
            cells[kFromColumn] = std::to_string(seRankFrom->value());
            cells[kToColumn] = std::to_string(seRankTo->value());
            cells[kMinColumn] = std::to_string(seRankMin->value());
        }
        cells[kRankTypeColumn] = rankType;
    }
    cells[kStartColumn] = ShortDate(dtpStart->date());
    cells[kStopColumn] = ShortDate(dtpStop->date());
    // The table on screen is a copy, so it has to be filled again; this also shows or hides the
    // demand period box for the new rank type.
    ShowDayTypeTable();
    // The flag is set here directly; the next Refresh decides it again from the inputs.
    state_.results.processEnabled = true;
    ShowProcessReadiness();
}

void TForm1::btnClearClick() {
    auto& cells = state_.inputs.LSIgrid[static_cast<size_t>(SelectedRow())];
    // Starts at column 2 so that the name in column 1 stays. The editor controls are not reset, so
    // pressing Set afterwards writes their values into the row again.
    for (int c = 2; c < kColumns; ++c) cells[static_cast<size_t>(c)].clear();
    ShowDayTypeTable();
    state_.results.processEnabled = true;
    ShowProcessReadiness();
}

void TForm1::rgEUoptClick() {
    const int item = rgEUopt->itemIndex();
    // No choice means the row is a remainder; the title then keeps its last end use.
    if (item < 0) return;
    gbRank->setTitle(Q("% of Top-Ranked Days with " + (item == 1 ? state_.EndUse2Label : state_.EndUse1Label)));
}

void TForm1::cbDayRemainderClick() { rgEUopt->setEnabled(!cbDayRemainder->isChecked()); }

void TForm1::rgWtOptsClick() {
    // A preset replaces all five weights, including any typed by hand. The state is set first and
    // the grid is then filled from it.
    state_.inputs.WtGrid = WeightPreset(rgWtOpts->itemIndex());
    {
        // Keeps the refill from passing through the itemChanged handler, which is meant for
        // weights typed by the user.
        const QSignalBlocker blocker(WtGrid);
        for (int c = 0; c < 5; ++c) WtGrid->item(1, c)->setText(Q(state_.inputs.WtGrid[static_cast<size_t>(c)]));
    }
    Refresh();
}

}  // namespace curvato
