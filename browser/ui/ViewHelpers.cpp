// Page switching, screen tips, the wait window and the table-load message.
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "browser/ui/Form1.h"
#include "platform/Messages.h"

using namespace mirvane;

// The tips are found by position. PageControl1Change picks index ranges (2 to 4, 5 to 7, and 8
// alone), and entry 0 is what ShowTips falls back to on a page without a range. Inserting or
// reordering entries here means changing those numbers as well.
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

// Works on the range FirstTip to LastTip, both ends included, which PageControl1Change sets
// beforehand, and starts at its first tip. For 2 to 4 the panel reads "3 Screen Tips". LastTip 0
// stands for a page without tips: the count panel is cleared and entry 0 becomes the tool tip.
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
    // An index beyond the list leaves the previous tool tip in place.
    if (CurrentTip < static_cast<int>(ScreenTips.size()))
        StatusBar1->setToolTip(QString::fromStdString(ScreenTips[static_cast<size_t>(CurrentTip)]));
}

// Advances when the mouse leaves, so the next visit shows another tip. The range wraps around: 2,
// 3, 4, then 2 again.
void TForm1::StatusBar1MouseLeave() {
    CurrentTip = CurrentTip < LastTip ? CurrentTip + 1 : FirstTip;
    if (CurrentTip < static_cast<int>(ScreenTips.size()))
        StatusBar1->setToolTip(QString::fromStdString(ScreenTips[static_cast<size_t>(CurrentTip)]));
}

// Only one wait window exists at a time. While it is up, a further call returns false and its text
// is neither shown nor recorded.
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
    // The screen's centre minus the window's own centre gives the top-left corner to move to.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        WaitWindow->move(screen->geometry().center() - WaitWindow->rect().center());
    WaitWindow->show();
    // Painted at once, because the caller may go on working without returning to the event loop.
    // User input is left out of the event run below so that a click cannot start another handler
    // in the middle of this one.
    WaitWindow->repaint();
    WaitShownAt = std::chrono::steady_clock::now();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WaitHistory.push_back(text);
    return true;
}

void TForm1::UpdateWaitMessage(const std::string& text, bool runEvents) {
    if (!WaitWindow) return;
    // Texts that follow each other without the event loop (a group's
    // measures) are painted at most ten times a second: a paint costs more
    // than a measure's rows.
    const auto now = std::chrono::steady_clock::now();
    // With runEvents the text is painted whatever the interval. Without it, after a paint at 0 ms,
    // a text at 40 ms is passed over and one at 120 ms is painted.
    if (runEvents || now - WaitShownAt >= std::chrono::milliseconds(100)) {
        WaitShownAt = now;
        WaitLabel->setText(QString::fromStdString(text));
        WaitLabel->repaint();
        if (runEvents) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Recorded even when the text was not painted.
    WaitHistory.push_back(text);
}

bool TForm1::HideWaitMessage() {
    if (!WaitWindow) return false;
    // Deleting the window also deletes the label, its child, so both pointers are cleared. The
    // null WaitWindow is what lets ShowWaitMessage open the next one.
    delete WaitWindow;
    WaitWindow = nullptr;
    WaitLabel = nullptr;
    return true;
}

void TForm1::ShowTableLoadError(const std::string& message, const std::string& code, const std::string& detail) {
    AfxMessageBox(
        "There was a problem loading the table.\rThe database connection may have "
        "timed-out.\rDouble-click on the status bar to log in or try loading the table "
        "again.\r\reMessage: " +
        message + ";\rerror code: " + code + "\reDetail: " + detail);
}

void TForm1::PageControl1Change() {
    repaint();
    const QString page = PageControl1->currentWidget()->objectName();
    // A page that sets no range keeps 0, which ShowTips takes as having no tips.
    FirstTip = LastTip = 0;
    try {
        if (page == "TabMeasures") {
            FirstTip = 2;
            LastTip = 4;
            if (!MeasuresPage->PgQ_MeasDefn.Active()) {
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
            // The iterator visits items at every depth, so this counts the whole tree and not just
            // its top level.
            for (QTreeWidgetItemIterator it(TechPage->TechTree2); *it; ++it) ++nodes;
            if (nodes < 5) {
                // The technology groups and types come from the classification page.
                QSignalBlocker quiet(PageControl1);
                // With both page controls silenced, the detour through the classification page
                // does not start their change handlers. PageControl3Change is called by hand once
                // the tab and the check box are set, and the technology page is back in front
                // before the tree is grown.
                QSignalBlocker quietClass(ClassPage->PageControl3);
                PageControl1->setCurrentWidget(TabClass);
                ClassPage->PageControl3->setCurrentWidget(ClassPage->TabTechType);
                ClassPage->chkShowAllClass->setChecked(true);
                PageControl3Change();
                PageControl1->setCurrentWidget(TabTech);
                FirstTip = 5;
                LastTip = 7;
                ReGrowTree();
            }
            if (!TechsLoaded()) {
                TechPage->edTechTypeIndex->setText("19");
                btnLoadTechsClick();
            }
        }
    } catch (const PgError& e) {
        // Closed before the modal message so that the wait window does not stay up beside it;
        // nothing happens when none is open.
        HideWaitMessage();
        ShowTableLoadError(e.Message(), e.Code(), e.Detail());
    }
    ShowTips();
}
