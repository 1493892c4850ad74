/*
 * Drives the dialogs and the main window as a user would and checks what they show and return. The
 * first tests build one dialog each; the MainWindowTest cases call Open with a selection text and
 * then work on the fixture's dialog and its pages. A modal dialog blocks the test until it closes,
 * so the actions for it are queued beforehand with OnNextModal or a timer. Controls are found by
 * object name, which is their numeric id.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <filesystem>

#include "controller/ui/BrowseForFolder.h"
#include "controller/ui/CancelDlg.h"
#include "controller/ui/DialogCancelDelOp.h"
#include "controller/ui/MyToolTipCtrl.h"
#include "controller/ui/tests/UiTestSupport.h"

namespace ui_test {
namespace {

using testing_support::Messages;
using testing_support::TempDir;

// Runs the same checks on both templates, which differ in caption, button text and window flags:
// 230 stays on top of other windows and 229 doesn't.
TEST(CancelDlg, EachCancelRaisesTheFlagAndLeavesTheWindowUp) {
    qt_testing::Application();
    struct Case {
        int templateId;
        const char* caption;
        const char* button;
    } const cases[] = {{230, "Cancel Processing Dialog", "Cancel Processing"},
                       {229, "Cancel ImpactID Weighting In Database", "Cancel"}};
    for (const auto& c : cases) {
        CCancelDlg dlg;
        dlg.Create(c.templateId);
        EXPECT_EQ(dlg.windowTitle(), c.caption);
        auto* cancel = dlg.findChild<QPushButton*>("2");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), c.button);
        EXPECT_EQ(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.templateId == 230);
        if (c.templateId == 229) {
            // The dialog itself is already on screen at this point, so this shows that the button
            // is hidden on its own account.
            EXPECT_FALSE(dlg.findChild<QPushButton*>("1")->isVisible());
        }
        qt_testing::Screenshot(&dlg, "cancel-dialog-" + std::to_string(c.templateId));

        // The starting point: without a cancel the poll gives 0, so the 1 below must come from the
        // action.
        EXPECT_EQ(dlg.PumpAndCheckCancel(), 0);
        // The button, Escape and the close box all cancel; the window stays.
        const std::function<void()> actions[] = {[&] { cancel->click(); },
                                                 [&] { QTest::keyClick(&dlg, Qt::Key_Escape); }, [&] { dlg.close(); }};
        // The three actions share one dialog. The flag is reset after each and polled once more,
        // so that none can pass on a cancel left over from the one before.
        for (const auto& act : actions) {
            act();
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.PumpAndCheckCancel(), 1);
            dlg.ResetCancel();
            EXPECT_EQ(dlg.PumpAndCheckCancel(), 0);
        }
    }
}

TEST(CancelDlg, APollRunsWhatIsPending) {
    qt_testing::Application();
    CCancelDlg dlg;
    dlg.Create(230);
    bool ran = false;
    // A timer of zero fires only when events are processed. It can't run before the poll, so the
    // flag shows that the poll itself handled it.
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(dlg.PumpAndCheckCancel(), 0);
    EXPECT_TRUE(ran);
    // A click waiting in the queue cancels at this poll.
    QMetaObject::invokeMethod(dlg.findChild<QPushButton*>("2"), "click", Qt::QueuedConnection);
    // The click was only posted, so this single poll has to deliver it first and read the flag
    // afterwards.
    EXPECT_EQ(dlg.PumpAndCheckCancel(), 1);
}

TEST(DialogCancelDelOp, ShowsTheCountAndTheWholeListFile) {
    qt_testing::Application();
    TempDir dir;
    std::string big;
    // Grows past 3,000,000 characters, so a reader or a text control that cuts long input would
    // fail the comparison below.
    for (int i = 0; big.size() < 3'000'000; ++i) big += "SFM-w03-v75-hAC-tWt-bCAv-eMsr-" + std::to_string(i) + "\n";
    testing_support::WriteFile(dir / "ids.txt", big);
    struct Case {
        int count;
        std::string file;
        std::string shown;
    } const cases[] = {{0, dir / "ids.txt", big}, {3, dir / "missing.txt", ""}};
    // The count and the file are independent: the first case shows a count of 0 beside a full
    // list, the second a count of 3 beside an empty one. A missing file gives one message and the
    // dialog remains usable.
    for (const auto& c : cases) {
        Messages().Clear();
        CDialogCancelDelOp dlg(nullptr);
        dlg.m_nImpactCount = c.count;
        dlg.m_strListFile = c.file;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_message->text().toStdString(),
                  "Delete selected command found " + std::to_string(c.count) +
                      " impacts (and loadshapes) in Tresk2008 database which will be deleted if OK is selected, "
                      "else select CANCEL to cancel deletions");
        EXPECT_EQ(dlg.m_richEdit->toPlainText().toStdString(), c.shown);
        EXPECT_EQ(Messages().Texts(),
                  c.shown.empty() ? std::vector<std::string>{"Could not open file"} : std::vector<std::string>{});
        // The user may still confirm.
        qt_testing::OnNextModal<CDialogCancelDelOp>(
            [](CDialogCancelDelOp* d) { d->findChild<QPushButton*>("1")->click(); });
        // The same dialog object is run twice, first ended by OK and then by Escape, so the second
        // result must not be left over from the first.
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        qt_testing::OnNextModal<CDialogCancelDelOp>([](CDialogCancelDelOp* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    }
}

TEST(BrowseForFolder, KeepsTheChoiceOnlyWhenOneIsMade) {
    plat::ScriptedChoosers choosers;
    CSBDestination browser(&choosers, nullptr, "Pick");
    browser.SetInitialSelection("/start");
    choosers.Choose("/chosen");
    // The scripted answers are used in order: the first browse gets the folder, the second gets
    // the cancel.
    choosers.Cancel();
    EXPECT_TRUE(browser.BrowseForFolder());
    EXPECT_EQ(browser.GetChosenFolder(), "/chosen");
    EXPECT_FALSE(browser.BrowseForFolder());
    EXPECT_EQ(browser.GetChosenFolder(), "/chosen");
    // The cancelled browse counts as a request too, so both calls did reach the chooser.
    ASSERT_EQ(choosers.Requests().size(), 2u);
    EXPECT_EQ(choosers.Requests()[0].request.caption, "Pick");
    EXPECT_EQ(choosers.Requests()[0].request.folder, "/start");
}

// The browser's own window: it opens on the starting folder with that path
// in its status line, follows a click, clears the line for an item without
// a path, and keeps what OK chose; Cancel keeps the earlier choice.
TEST(BrowseForFolder, TheWindowShowsTheSelectedPathAndKeepsWhatOKChose) {
    qt_testing::Application();
    TempDir root("browse");
    for (const char* name : {"a", "b"}) std::filesystem::create_directories(root / name);
    const std::string a = root.Path() + "/a", b = root.Path() + "/b";
    // With no chooser given, the browser opens its own window, which is what the handler below
    // waits for.
    CSBDestination browser(nullptr, nullptr, "Select Simulation Output Root Directory Location");
    browser.SetBrowseFlags(kBrowseFileSystemOnly | kBrowseStatusText);
    browser.SetRootFolder(root.Path());
    browser.SetInitialSelection(a);

    std::string atStart, afterClick, withoutPath, title;
    bool openWhileShown = false;
    // This runs while BrowseForFolder is still waiting. It copies the texts out because the window
    // has closed by the time they are compared.
    qt_testing::OnNextModal<CFolderBrowserDlg>([&](CFolderBrowserDlg* d) {
        openWhileShown = browser.IsOpen();
        atStart = d->m_status->text().toStdString();
        title = d->m_title->text().toStdString();
        // Must have no lasting effect while the window is open: the title read after closing is
        // still the one given at construction.
        browser.SetTitleText("changed while open");
        auto* model = qobject_cast<QFileSystemModel*>(d->m_tree->model());
        const QModelIndex item = model->index(QString::fromStdString(b));
        // The file system model loads folders in the background, so the row may not be laid out
        // yet. Clicking the centre of an empty rectangle would miss it, hence the wait of up to 5
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->m_tree->visualRect(item).isEmpty(); }, 5000));
        QTest::mouseClick(d->m_tree->viewport(), Qt::LeftButton, {}, d->m_tree->visualRect(item).center());
        afterClick = d->m_status->text().toStdString();
        // An invalid index stands for an item without a path and must empty the status line.
        d->m_tree->setCurrentIndex(QModelIndex());
        withoutPath = d->m_status->text().toStdString();
        // Selected again because OK with no item would make the browse return false.
        d->m_tree->setCurrentIndex(item);
        qt_testing::Screenshot(d, "folder-browser");
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(browser.BrowseForFolder());
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_EQ(atStart, a);
    EXPECT_EQ(afterClick, b);
    EXPECT_EQ(withoutPath, "");
    EXPECT_EQ(title, "Select Simulation Output Root Directory Location");
    EXPECT_EQ(browser.GetTitleText(), "Select Simulation Output Root Directory Location");
    EXPECT_EQ(browser.GetChosenFolder(), b);

    // OK on no item and Cancel both return false and keep the choice.
    for (const bool ok : {true, false}) {
        qt_testing::OnNextModal<CFolderBrowserDlg>([ok](CFolderBrowserDlg* d) {
            d->m_tree->setCurrentIndex(QModelIndex());
            d->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_FALSE(browser.BrowseForFolder()) << ok;
        EXPECT_EQ(browser.GetChosenFolder(), b);
    }
}

TEST(MyToolTipCtrl, LongTipsWrapAtTheMaximumWidthAfterTheDelay) {
    qt_testing::Application();
    QWidget host;
    QLabel shortOne("a", &host), longOne("b", &host);
    CMyToolTipCtrl tips;
    tips.SetMaxTipWidth(500);
    tips.SetDelayTime(1000);
    EXPECT_EQ(tips.GetDelayTime(), 1000);
    tips.AddToolForWindow(&shortOne, "Short <tip>");
    // The long tip has both a line far wider than the limit and a CR LF pair, which must come out
    // as one HTML break.
    tips.AddToolForWindow(&longOne, std::string(200, 'w') + "\r\nsecond line");
    // A short tip carries no width at all, so it isn't stretched to the maximum.
    EXPECT_FALSE(tips.TipHtml(&shortOne).contains("width"));
    // Tips are shown as HTML, so angle brackets in the text must be escaped to appear as typed.
    EXPECT_TRUE(tips.TipHtml(&shortOne).contains("Short &lt;tip&gt;"));
    EXPECT_TRUE(tips.TipHtml(&longOne).contains("width=\"500\""));
    EXPECT_TRUE(tips.TipHtml(&longOne).contains("<br>second line"));
    // A widget that was never given a tip yields empty text.
    EXPECT_EQ(tips.TipHtml(&host), "");
}

class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, CaptionPagesAndAboutBox) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    EXPECT_EQ(dialog->windowTitle(), "Kestrun    v2.00.10");
    EXPECT_EQ(Sheet().windowTitle(), "Kes Control");
    ASSERT_EQ(Sheet().count(), 3);
    EXPECT_EQ(Sheet().tabText(0), "Selections");
    EXPECT_EQ(Sheet().tabText(1), "Simulation Operations");
    EXPECT_EQ(Sheet().tabText(2), "Weight Impacts");
    EXPECT_EQ(dialog->findChild<QPushButton*>("1")->text(), "Exit Kes Control");
    EXPECT_FALSE(dialog->findChild<QPushButton*>("2")->isVisible());
    qt_testing::Screenshot(dialog.get(), "main-window");

    ASSERT_NE(dialog->m_aboutAction, nullptr);
    EXPECT_EQ(dialog->m_aboutAction->text(), "&About Kestrun...");
    QStringList seen;
    // The texts are gathered while the box is open; trigger returns only after the handler has
    // closed it.
    qt_testing::OnNextModal<CAboutDlg>([&](CAboutDlg* about) {
        seen << about->windowTitle();
        for (QLabel* label : about->findChildren<QLabel*>()) seen << label->text();
        qt_testing::Screenshot(about, "about-box");
        about->findChild<QPushButton*>("1")->click();
    });
    dialog->m_aboutAction->trigger();
    EXPECT_TRUE(seen.contains("About Kestrun"));
    EXPECT_TRUE(seen.contains("Kestrun Version 2.00.10"));

    // The Weight Impacts flags start cleared; the Simulation Operations
    // flags at their start values.
    EXPECT_FALSE(Sheet().m_bOnlyOutdatedIOU || Sheet().m_bOnlyOutdatedIOUCZ || Sheet().m_bOnlyOutdatedCAWide);
    EXPECT_TRUE(Sheet().m_bInteractiveLoadShapes && Sheet().m_bSimulateCompleteRuns &&
                Sheet().m_bDeleteExistingBatchFile);
    EXPECT_FALSE(Sheet().m_bLoadDatabaseInWholeProcess || Sheet().m_bReweightAllExisting);
    EXPECT_TRUE(Sheet().m_strCompositeMeasureFile.empty());
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxEndTheProgramEscapeDoesNot) {
    // Each entry must end the dialog's loop. The middle one first presses Escape in two places and
    // checks that the window is still there, then closes it so that the test can go on.
    const std::function<void(CKestrunDlg*)> ends[] = {
        [](CKestrunDlg* d) { d->findChild<QPushButton*>("1")->click(); },
        [](CKestrunDlg* d) {
            // Escape, on the window and on a page's list, leaves it open.
            QTest::keyClick(d, Qt::Key_Escape);
            QTest::keyClick(d->m_propSheet.m_selectionsPage->findChild<QListWidget*>("1002"), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(d->isVisible());
            qt_testing::Screenshot(d, "main-window-after-escape");
            d->close();
        },
        [](CKestrunDlg* d) { d->close(); },
    };
    for (const auto& end : ends) {
        Open(
            "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
            "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
        CKestrunDlg* d = dialog.get();
        // Posted before exec so that it runs inside the dialog's loop. If the action failed to end
        // the dialog, exec would not return.
        QTimer::singleShot(0, d, [d, end] { end(d); });
        dialog->exec();
        EXPECT_FALSE(dialog->isVisible());
        // Destroys this window before the next round opens its own.
        dialog.reset();
    }
}

TEST_F(MainWindowTest, ACloseRequestDuringARunCancelsItInsteadOfClosing) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    int polls = 0;
    bool enabledInside = true, visibleInside = false;
    // Runs inside the click on 1042 and plays the part of a run's poll loop, with the cancel
    // dialog created through the same window interface.
    runner.during = [&](CAnalysisController&, const RunMeasureAnalysisArgs& a) {
        auto cancel = a.window->CreateCancelDialog(230);
        a.window->EnableWindow(true);  // the poll loop's enable changes nothing while it runs
        enabledInside = dialog->isEnabled();
        // Posted and not called directly, so the close request arrives during a poll, as a user's
        // click would.
        QTimer::singleShot(0, dialog.get(), [&] { dialog->close(); });
        while (!cancel->PumpAndCheckCancel() && polls < 1000) ++polls;
        visibleInside = dialog->isVisible();
    };
    Click(SimOps(), 1042);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(visibleInside);
    // The loop gives up at 1000 polls, so a smaller number means that the close request was seen
    // as a cancel.
    EXPECT_LT(polls, 1000);
    EXPECT_TRUE(dialog->isVisible());
    // The disabling lasts only as long as the run.
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(MainWindowTest, TheWholeWindowFitsA1280By720Screen) {
    Open(
        "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=12\nVintageSel1=75\nHVACSel1=AC\n"
        "TstatSel1=1\nSchedSel1=1\nCaseSel1=Msr\nTechIDSel1=T08\n");
    const QRect screen(0, 0, 1280, 720);
    for (int page = 0; page < Sheet().count(); ++page) {
        Sheet().setCurrentIndex(page);
        QApplication::processEvents();
        // Takes the larger of the layout's need and the set minimum in each direction: 900x650 and
        // 800x700 would give 900x700.
        const QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
        EXPECT_LE(least.width(), screen.width()) << page;
        EXPECT_LE(least.height(), screen.height()) << page;
    }
    dialog->resize(screen.size());
    for (int page = 0; page < Sheet().count(); ++page) {
        Sheet().setCurrentIndex(page);
        QApplication::processEvents();
        // Qt doesn't shrink a window below its minimum, so the size would differ if switching to
        // this page needed more room.
        EXPECT_EQ(dialog->size(), screen.size());
        qt_testing::Screenshot(dialog.get(), "main-window-1280x720-page-" + std::to_string(page));
        // Every control shown lies inside the window, and none is squeezed
        // below its smallest size.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            // Controls on the pages not in front count as invisible and are checked when their own
            // page is shown.
            if (!w->isVisible() || w->isWindow()) continue;
            // A widget's own position is relative to its parent, so it is mapped to the dialog
            // before the comparison.
            const QRect at(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), screen.size()).contains(at))
                << page << " " << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
        EXPECT_TRUE(dialog->findChild<QPushButton*>("1")->isVisible());
    }

    // The run table's columns show their headings whole and widen for a
    // longer text.
    auto* table = SimOps().findChild<QTableWidget*>("1053");
    ASSERT_NE(table, nullptr);
    for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c)) << c;
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance("RunningTotal"));
    const std::string longDir(120, 'd');
    SimOps().RunList().SetItemText(0, 1, "/runs/" + longDir);
    // The text written also has a leading folder, so the width of the 120 letters alone is a lower
    // bound for the widened column.
    EXPECT_GE(table->columnWidth(1), table->fontMetrics().horizontalAdvance(QString::fromStdString(longDir)));
}

}  // namespace
}  // namespace ui_test
