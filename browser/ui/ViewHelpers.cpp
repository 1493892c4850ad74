// Page switching, screen tips, the wait window, the grid helpers the views
// share and the column filters with their popups.
#include <QApplication>
#include <QCollator>
#include <QCursor>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "browser/ui/Form1.h"
#include "browser/ui/SelectPopups.h"
#include "platform/Messages.h"

using namespace mirvane;

void TForm1::LoadScreenTips() {
    ScreenTips = {"Double Click status bar to Log-In",
                  "Double-click on a row to view associated Measures.|Only works if value in # "
                  "Measures column is greater then 0|1",
                  "Click on the text next to the search box to change the search criteria||1",
                  "Select a single \"Tech Group\" to enable the \"Download Group Impacts\" option||5",
                  "Press this button to see all defined measures||7",
                  "Double-click a tree branch to load the technology definitions||1",
                  "Double-click in the area around the Technology table to show/hide parameters panel",
                  "Drag borders to change the size of the various panels",
                  "Click on the Info buttons for more options||0"};
}

void TForm1::ShowTips() {
    if (LastTip != 0) {
        const int n = LastTip - FirstTip + 1;
        StatusBar1->Panels[4]->setText(LastTip > FirstTip ? QString("%1 Screen Tips").arg(n) : QString("1 Screen Tip"));
    } else {
        FirstTip = 0;
        StatusBar1->Panels[4]->clear();
    }
    CurrentTip = FirstTip;
    if (static_cast<int>(ScreenTips.size()) < LastTip) AfxMessageBox("Tip list is out of synch.");
    if (CurrentTip < static_cast<int>(ScreenTips.size()))
        StatusBar1->setToolTip(QString::fromStdString(ScreenTips[static_cast<size_t>(CurrentTip)]));
}

void TForm1::StatusBar1MouseLeave() {
    CurrentTip = CurrentTip < LastTip ? CurrentTip + 1 : FirstTip;
    if (CurrentTip < static_cast<int>(ScreenTips.size()))
        StatusBar1->setToolTip(QString::fromStdString(ScreenTips[static_cast<size_t>(CurrentTip)]));
}

bool TForm1::ShowWaitMessage(const std::string& text) {
    if (WaitWindow) return false;
    WaitWindow = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint);
    WaitWindow->setObjectName("WaitWindow");
    WaitWindow->setFixedSize(500, 25);
    auto* layout = new QVBoxLayout(WaitWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    WaitLabel = new QLabel(QString::fromStdString(text), WaitWindow);
    WaitLabel->setAlignment(Qt::AlignCenter);
    QFont f;
    f.setPixelSize(16);
    WaitLabel->setFont(f);
    WaitLabel->setStyleSheet("color: red");
    layout->addWidget(WaitLabel);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WaitWindow->move(screen->geometry().center() - WaitWindow->rect().center());
    WaitWindow->show();
    WaitWindow->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WaitHistory.push_back(text);
    return true;
}

void TForm1::UpdateWaitMessage(const std::string& text, bool runEvents) {
    if (!WaitWindow) return;
    WaitLabel->setText(QString::fromStdString(text));
    WaitLabel->repaint();
    if (runEvents) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WaitHistory.push_back(text);
}

bool TForm1::HideWaitMessage() {
    if (!WaitWindow) return false;
    delete WaitWindow;
    WaitWindow = nullptr;
    WaitLabel = nullptr;
    return true;
}

int TForm1::FindGridColumn(const TDBGrid* grid, const std::string& fieldName) {
    const QString name = QString::fromStdString(fieldName);
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (QString::fromStdString(grid->Columns[static_cast<size_t>(c)].FieldName)
                .compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void TForm1::SortStrings(QStringList& list) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void TForm1::FillColumnPickLists(TDBGrid* grid, int first, int last) {
    Dataset* ds = grid->DataSet();
    last = std::min(last, grid->ColumnCount() - 1);
    if (first < 0 || first > last) return;
    ds->DisableControls();
    for (int c = first; c <= last; ++c) {
        GridColumn& col = grid->Columns[static_cast<size_t>(c)];
        col.PickList.clear();
        const int field = ds->FieldIndex(col.FieldName);
        std::unordered_set<QString> seen;
        for (int row = 0; row < ds->RecordCount(); ++row) {
            QString value = QString::fromStdString(ds->Value(row, field));
            if (seen.insert(value.toCaseFolded()).second) col.PickList << value;
        }
        SortStrings(col.PickList);
    }
    ds->EnableControls();
    ds->First();
}

void TForm1::StretchGridColumn(TDBGrid* grid, const QString& caption, int minWidth) {
    int reserved = grid->ColumnCount() + 11;
    for (const auto& col : grid->Columns)
        if (col.Title != caption) reserved += col.Width;
    for (auto& col : grid->Columns)
        if (col.Title == caption) col.Width = std::max(grid->ClientWidth() - reserved, minWidth);
    grid->ApplyWidths();
}

void TForm1::ShowTableLoadError(const std::string& message, const std::string& code, const std::string& detail) {
    AfxMessageBox(
        "There was a problem loading the table.\rThe database connection may have "
        "timed-out.\rDouble-click on the status bar to log in or try loading the table "
        "again.\r\reMessage: " +
        message + ";\rerror code: " + code + "\reDetail: " + detail);
}

namespace {

// Position rule of both popups: left at the cursor, top at the cursor unless
// the form would then end below the work area.
void PlacePopup(QDialog& form, QPoint cursor, int height) {
    form.resize(form.width(), height);
    int top = cursor.y();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        top = std::min(top, screen->availableGeometry().height() - form.height());
    form.move(cursor.x(), top);
}

}  // namespace

bool TForm1::PickColumnValues(TDBGrid* grid, int column) {
    if (column < 0 || column >= grid->ColumnCount()) return false;
    GridColumn& col = grid->Columns[static_cast<size_t>(column)];
    const QPoint cursor = QCursor::pos();
    TSelectBoxForm form(this);
    form.Panel4->setText(QString::fromStdString(col.FieldName));
    form.CheckListBox1->clear();
    if (col.PickList.size() < 2) return false;
    form.CheckBox1->setVisible(col.PickList.size() > 4);
    PlacePopup(form, cursor,
               16 * static_cast<int>(col.PickList.size()) + form.Panel2->height() + form.Panel1->height() + 12);
    form.AddItems(col.PickList);
    if (!env_.popups->Run(form)) return false;
    if (form.SelectChkList.size() >= col.PickList.size()) return false;
    col.PickList = form.SelectChkList;
    grid->SetTitleFiltered(column, true);
    return true;
}

std::optional<QString> TForm1::PickColumnValue(TDBGrid* grid, int column) {
    if (column < 0 || column >= grid->ColumnCount()) return std::nullopt;
    GridColumn& col = grid->Columns[static_cast<size_t>(column)];
    const QPoint cursor = QCursor::pos();
    TSelectListForm form(this);
    form.Panel4->setText(QString::fromStdString(col.FieldName));
    if (col.PickList.size() < 2) return std::nullopt;
    PlacePopup(form, cursor, 16 * static_cast<int>(col.PickList.size()) + form.Panel2->height() + 12);
    form.ListBox1->addItems(col.PickList);
    if (!env_.popups->Run(form) || form.SelectList.isEmpty()) return std::nullopt;
    return form.SelectList.first();
}

std::string TForm1::ApplyColumnFilters(TDBGrid* grid, int first, bool firstValueOnly, int last) {
    std::string text;
    std::vector<FieldFilter> terms;
    bool firstTerm = true;
    last = std::min(last, grid->ColumnCount() - 1);
    for (int c = std::max(first, 0); c <= last; ++c) {
        const GridColumn& col = grid->Columns[static_cast<size_t>(c)];
        if (!col.Filtered) continue;
        const std::string& f = col.FieldName;
        std::string term = " ";
        FieldFilter filter{f, {}};
        int count = 0;
        if (firstValueOnly) {
            const std::string v = col.PickList.isEmpty() ? "" : col.PickList.first().toStdString();
            term += f + " = \"" + v + "\" ";
            if (!col.PickList.isEmpty()) filter.accepted.push_back(v);
            count = 1;
        } else {
            for (const QString& value : col.PickList) {
                const std::string v = value.toStdString();
                if (count > 0) term += "OR ";
                term += f + " = \"" + v + "\" ";
                filter.accepted.push_back(v);
                ++count;
            }
        }
        if (count > 1) term = "(" + term + ")";
        if (!firstTerm) term = " AND " + term;
        firstTerm = false;
        text += term;
        // The rows are narrowed by the values themselves; the text is for the SQL panel only.
        terms.push_back(std::move(filter));
    }
    ShowSql({text});
    grid->DataSet()->SetFilter(std::move(terms));
    grid->DataSet()->SetFiltered(true);
    return text;
}

void TForm1::PageControl1Change() {
    repaint();
    const QString page = PageControl1->currentWidget()->objectName();
    FirstTip = LastTip = 0;
    try {
        if (page == "TabMeasures") {
            FirstTip = 2;
            LastTip = 4;
            if (!PgQ_MeasDefn.Active()) {
                if (!CheckConnection()) return;
                OpenMeasureList();
            }
        } else if (page == "TabImpacts") {
            FirstTip = LastTip = 8;
            if (!ImpactsLoaded()) {
                ShowWaitMessage("Energy Impacts not yet loaded. Choose a Measure first.");
                WaitMs(env_.program.NoticeWaitMs);
                HideWaitMessage();
                PageControl1->setCurrentWidget(TabMeasures);
                return;  // the change handler of the measure page has run
            }
        } else if (page == "TabClass") {
            PageControl3Change();
        } else if (page == "TabTech") {
            FirstTip = 5;
            LastTip = 7;
            int nodes = 0;
            for (QTreeWidgetItemIterator it(TechTree2); *it; ++it) ++nodes;
            if (nodes < 5) {
                // The technology groups and types come from the classification page.
                QSignalBlocker quiet(PageControl1);
                QSignalBlocker quietClass(PageControl3);
                PageControl1->setCurrentWidget(TabClass);
                PageControl3->setCurrentWidget(TabTechType);
                chkShowAllClass->setChecked(true);
                PageControl3Change();
                PageControl1->setCurrentWidget(TabTech);
                FirstTip = 5;
                LastTip = 7;
                ReGrowTree();
            }
            if (!TechsLoaded()) {
                edTechTypeIndex->setText("19");
                btnLoadTechsClick();
            }
        }
    } catch (const PgError& e) {
        HideWaitMessage();
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
    ShowTips();
}
