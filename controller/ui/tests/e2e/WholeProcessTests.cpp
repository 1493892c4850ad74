#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "controller/results/Global.h"
#include "controller/ui/CancelDlg.h"
#include "controller/ui/DialogCancelDelOp.h"
#include "controller/ui/WtImpactsPage.h"
#include "controller/ui/tests/UiTestSupport.h"
#include "platform/Paths.h"

// The window over the real controller, the engine stand-in, the real
// load-shape processor and the embedded store of this process's per-user
// folder.
namespace ui_test {
namespace {

// The sample selection; the file reads only the first case key, so the
// measure case is added in the list as a user would.
const char kSampleSelection[] =
    "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=03\nClimateZoneSel2=12\nVintageSel1=75\n"
    "VintageSel2=85\nHVACSel1=AC\nTstatSel1=1\nTstatSel2=2\nTstatSel3=3\nTstatSel4=4\nTstatSel5=5\n"
    "TstatSel6=Wt\nSchedSel1=none\nCaseSel1=CAv\nTechIDSel1=T08-RE\n";

// What the page showed at each poll of a run.
struct Seen {
    std::set<int> progress;
    std::set<std::string> totals, elapsed, runningTotals;
    bool cancelDialogUp = false;
};

class WholeProcessTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        options.curvatoProgram = CURVATO_PROGRAM;
        options.storeTemplateDir = STORE_TEMPLATE_DIR;
        options.connectToDatabase = true;
        runner.passOn = true;
    }
    void OpenWithSample() {
        Open(kSampleSelection);
        ASSERT_NE(Controller().m_pGlobal, nullptr);
        ASSERT_NE(Controller().m_pGlobal->m_store, nullptr);
        Controller().m_iMissingFileWaitMs = 0;
        for (const char* table : {"annual_sim", "hourly_sim"})
            Store().executeSQLStatement(std::string("DELETE FROM ") + table);
        Selections().m_cases->findItems("Msr", Qt::MatchExactly).front()->setSelected(true);
        ASSERT_EQ(Flagged(Controller().m_RunID.m_cCase), (std::vector<std::string>{"CAv", "Msr"}));
    }
    DataStore& Store() { return *Controller().m_pGlobal->m_store; }
    std::string Scalar(const std::string& sql) {
        std::string value;
        Store().executeSQLStatement(sql, &value);
        return value;
    }
    // The controller's log, shown when a run did less than expected.
    static std::string Log() {
        return testing_support::ReadFile(testing_support::UserDataRoot() + "/Tresk_v3_0/QuilletErrorLog.txt");
    }
    int Rows(const std::string& table) { return std::stoi(Scalar("SELECT COUNT(*) FROM " + table)); }
    static CCancelDlg* CancelDialog() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CCancelDlg*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    // Samples the page at every poll of the run the click starts; act runs
    // at each poll too.
    Seen ClickWatching(int button, const std::function<void()>& act = {}) {
        Seen seen;
        CSimOpsPage& page = SimOps();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            seen.progress.insert(page.m_progressBar->value());
            seen.totals.insert(page.m_runTotals->text().toStdString());
            seen.elapsed.insert(page.m_elapsedTime->text().toStdString());
            if (auto* item = page.m_dirList->item(2, 2)) seen.runningTotals.insert(item->text().toStdString());
            seen.cancelDialogUp = seen.cancelDialogUp || CancelDialog();
            if (act) act();
        });
        sampler.start(0);
        Click(page, button);
        return seen;
    }
    // Every stored impact has both its load shapes.
    void ExpectEveryImpactWhole() {
        std::vector<std::vector<std::string>> ids;
        Store().executeSQLStatement("SELECT ImpactID FROM annual_sim", ids);
        for (const auto& row : ids)
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM hourly_sim WHERE loadshapeid IN ('" + row[0] + "', '" + row[0] +
                             "_EU')"),
                      "2")
                << row[0];
        EXPECT_EQ(Rows("hourly_sim"), 2 * static_cast<int>(ids.size()));
    }
};

TEST_F(WholeProcessTest, TheWholeProcessRunsFromItsButtonAndShowsItsProgress) {
    OpenWithSample();
    CSimOpsPage& page = SimOps();
    Click(page, 1049);  // load the database while running the whole process
    const Seen seen = ClickWatching(1042);
    qt_testing::Screenshot(dialog.get(), "whole-process-done");

    EXPECT_EQ(Rows("annual_sim"), 4) << Log();
    EXPECT_EQ(Rows("hourly_sim"), 8);
    ExpectEveryImpactWhole();
    // The page moved while the run went on.
    EXPECT_TRUE(seen.cancelDialogUp);
    EXPECT_GE(seen.progress.size(), 3u);
    EXPECT_GE(seen.totals.size(), 2u);
    EXPECT_GE(seen.elapsed.size(), 2u);
    EXPECT_GE(seen.runningTotals.size(), 2u);
    EXPECT_NE(page.m_dirList->item(0, 1), nullptr);
    // The end shows the counts found again and what the store holds.
    const QString totals = page.m_runTotals->text();
    EXPECT_TRUE(totals.contains("Number Of Runs Missing = 0")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("Impacts In Database (annual_sim) = 4")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("Load Shapes In Database (hourly_sim) = 8")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("Weighted Impacts In Database (annual_wtd) = ")) << totals.toStdString();
    EXPECT_TRUE(page.m_elapsedTime->text().startsWith("Finished")) << page.m_elapsedTime->text().toStdString();
    EXPECT_TRUE(testing_support::Messages().Texts().empty());
    // Done: the window is usable again and the cancel dialog gone.
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(CancelDialog(), nullptr);

    // The workspace's store holds the sample's weights from its first start:
    // the window weights what the run loaded, as the headless job does.
    Sheet().setCurrentWidget(Sheet().m_wtImpactsPage);
    Store().executeSQLStatement("DELETE FROM annual_wtd");
    Sheet().m_wtImpactsPage->m_createAll->click();
    EXPECT_GT(Rows("annual_wtd"), 0) << Sheet().m_wtImpactsPage->m_status1->text().toStdString();
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());
}

TEST_F(WholeProcessTest, CancelStopsALoadAtTheNextPollAndLeavesEveryImpactWhole) {
    OpenWithSample();
    Click(SimOps(), 1042);  // results and load shapes, nothing loaded yet
    ASSERT_EQ(Rows("annual_sim"), 0);

    bool clicked = false;
    ClickWatching(1046, [&] {
        CCancelDlg* cancel = CancelDialog();
        if (clicked || !cancel || Rows("annual_sim") < 1) return;
        qt_testing::Screenshot(cancel, "cancel-during-load");
        cancel->findChild<QPushButton*>("2")->click();
        clicked = true;
    });
    EXPECT_TRUE(clicked);
    const int loaded = Rows("annual_sim");
    EXPECT_GE(loaded, 1);
    EXPECT_LT(loaded, 4);
    ExpectEveryImpactWhole();
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(WholeProcessTest, DeleteListsTheImpactsAndDeletesOnlyOnOK) {
    OpenWithSample();
    Click(SimOps(), 1049);
    Click(SimOps(), 1042);
    ASSERT_EQ(Rows("annual_sim"), 4) << Log();

    for (const bool confirm : {false, true}) {
        QString listed, count;
        qt_testing::OnNextModal<CDialogCancelDelOp>([&](CDialogCancelDelOp* d) {
            listed = d->m_richEdit->toPlainText();
            count = d->m_message->text();
            d->findChild<QPushButton*>(confirm ? "1" : "2")->click();
        });
        Click(SimOps(), 1001);
        EXPECT_TRUE(count.startsWith("Delete selected command found 4 impacts")) << count.toStdString();
        for (const char* zone : {"03", "12"})
            for (const char* vintage : {"75", "85"})
                EXPECT_TRUE(listed.contains(QString("SFM-w%1-v%2-hAC-tWt-bCAv-eMsr-mRE-Appl-EffCW").arg(zone, vintage)))
                    << listed.toStdString();
        EXPECT_EQ(Rows("annual_sim"), confirm ? 0 : 4);
        EXPECT_EQ(Rows("hourly_sim"), confirm ? 0 : 8);
    }
}

// The main window runs modally (as the program runs it); the cancel dialog
// still takes the user's click and Escape, sent through its window as the
// window system sends them.
TEST_F(WholeProcessTest, CancelProcessingTakesInputWhileTheMainWindowRunsModally) {
    OpenWithSample();
    dialog->hide();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    const std::function<void(CCancelDlg*)> cancels[] = {
        [](CCancelDlg* d) {
            auto* button = d->findChild<QPushButton*>("2");
            QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, button->mapTo(d, button->rect().center()));
        },
        [](CCancelDlg* d) { QTest::keyClick(d->windowHandle(), Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
        runner.results.clear();
        bool sent = false;
        ClickWatching(1042, [&] {
            CCancelDlg* up = CancelDialog();
            if (sent || !up) return;
            qt_testing::Screenshot(up, "cancel-processing-over-modal-window");
            cancel(up);
            sent = true;
        });
        ASSERT_TRUE(sent);
        ASSERT_EQ(runner.results.size(), 1u);  // no summary walk after a cancel
        EXPECT_FALSE(runner.results[0]);
        EXPECT_TRUE(SimOps().m_elapsedTime->text().startsWith("Cancelled"))
            << SimOps().m_elapsedTime->text().toStdString();
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(CancelDialog(), nullptr);
    }
    qt_testing::Screenshot(dialog.get(), "whole-process-cancelled");
}

// A run whose steps fail does not end as a plain "Finished": the failure
// counts stay visible and one message names what failed.
TEST_F(WholeProcessTest, AFailingRunShowsItsCountsAndOneMessageWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(CAnalysisController&, const std::string&)> breakIt;
        const char* reason;
    } const cases[] = {
        {"processor-folder-missing",
         [](CAnalysisController& c, const std::string& root) { c.m_strCurvatoRunDir = root + "/no-processor"; },
         "found no Curvato folder"},
        {"output-root-not-creatable",
         [](CAnalysisController& c, const std::string& root) {
             testing_support::WriteFile(root + "/a-file", "");
             c.m_strSimulationOutputRootDir = root + "/a-file/runs";
         },
         "could not be created"},
        // Causes another program's log holds: the message names that log.
        {"engine-runs-fail",
         [](CAnalysisController&, const std::string& root) { std::filesystem::remove_all(root + "/library"); },
         "The cause of the first of them is in the log "},
        {"processor-stops",
         [](CAnalysisController&, const std::string& root) {
             testing_support::WriteFile(root + "/curvato/DayTypeDefs/StdDayTypes.txt", "not a day type table\n");
         },
         "/curvato/Logs/PostProcessing.log ."},
    };
    for (const Case& c : cases) {
        OpenWithSample();
        c.breakIt(Controller(), dir.Path());
        testing_support::Messages().Clear();
        Click(SimOps(), 1042);
        qt_testing::Screenshot(dialog.get(), std::string("whole-process-failed-") + c.name);
        CSimOpsPage& page = SimOps();
        EXPECT_TRUE(page.m_elapsedTime->text().startsWith("Finished With Errors"))
            << c.name << ": " << page.m_elapsedTime->text().toStdString();
        EXPECT_TRUE(page.m_runTotals->text().contains("Number Of Failed Simulation RunIDs = ")) << c.name;
        int reported = 0;
        for (const std::string& text : testing_support::Messages().Texts())
            if (text.find("The run had errors") != std::string::npos) {
                ++reported;
                EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
            }
        EXPECT_EQ(reported, 1) << c.name;
        const std::string& cause = Controller().m_strFirstCauseLog;
        if (std::string(c.reason).find("log") != std::string::npos) {
            // The log named holds the cause.
            EXPECT_FALSE(testing_support::ReadFile(cause).empty()) << c.name << ": " << cause;
        }
        dialog.reset();
    }
}

}  // namespace
}  // namespace ui_test
