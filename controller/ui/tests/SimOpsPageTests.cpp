/*
 * Clicks the buttons of the simulation operations page by their control numbers and checks what
 * each one asks for. The fixture's runner records the arguments and some state of every run it is
 * given, so most tests look at runner.calls instead of real output; a test that sets passOn lets
 * the run go on to the real work. Options live partly in the sheet and partly in the controller,
 * and a button combines both when it is clicked. Message, folder and delete dialogs are answered
 * by scripted helpers that have to be prepared before the click.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "controller/ui/DialogCancelDelOp.h"
#include "controller/ui/tests/UiTestSupport.h"

namespace ui_test {
namespace {

using testing_support::Messages;

// Other tests rely on details of this text: the empty-selection test takes out its single building
// type, and the batch test adds Msr to its single case CAv.
const char kSelection[] =
    "[selection]\nBuildingTypeSel1=SFM\nClimateZoneSel1=03\nClimateZoneSel2=12\nVintageSel1=75\n"
    "VintageSel2=85\nHVACSel1=AC\nTstatSel1=all\nSchedSel1=none\nCaseSel1=CAv\nTechIDSel1=T08-RE\n";

class SimOpsPageTest : public WindowFixture {
protected:
    void OpenPage() {
        Open(kSelection);
        SimOps();
    }
};

// Each button's run: the step flags (arguments 3 to 12 and 18 to 21 that
// are true) and whether the main window or the page is argument 17. The
// options are set away from their start values first, so that a flag taken
// from the wrong place shows.
TEST_F(SimOpsPageTest, EachButtonRunsTheMainRunWithItsArguments) {
    OpenPage();
    CSimOpsPage& page = SimOps();
    Click(page, 1048);  // simulate missing runs only
    Click(page, 1058);  // reweight all existing
    Click(page, 1013);  // non-interactive load shapes
    Click(page, 1057);  // no folder copies
    // As with a database: its controls are disabled without one.
    Control(page, 1046)->setEnabled(true);
    Control(page, 1049)->setEnabled(true);
    Click(page, 1049);
    // Confirms that the clicks above took effect. The rows below list flags for exactly this set
    // of options, so a missed click would show as a wrong flag somewhere else.
    ASSERT_FALSE(Sheet().m_bSimulateCompleteRuns);
    ASSERT_TRUE(Sheet().m_bReweightAllExisting);
    ASSERT_FALSE(Sheet().m_bInteractiveLoadShapes);
    ASSERT_TRUE(Sheet().m_bLoadDatabaseInWholeProcess);
    ASSERT_FALSE(Controller().m_bCopyOutputDirs);

    // One row is a click with a given search target and the argument numbers expected to be true.
    // Button 1009 appears twice to show the target's effect: 3, 9 and 21 with directories, 9, 18
    // and 21 with the database.
    struct Row {
        int button;
        bool searchDirectories;
        std::set<int> flags;
        bool mainWindow;
    } const rows[] = {
        {1009, true, {3, 9, 21}, false},
        {1009, false, {9, 18, 21}, false},
        {1010, true, {3, 4, 18, 21}, false},
        {1011, true, {3, 4, 8, 18, 21}, false},
        {1026, true, {3, 6, 12, 18, 21}, true},
        {1027, true, {3, 6, 7, 12, 18, 21}, true},
        {1044, true, {9, 10, 18}, false},
        {1040, true, {11, 18, 21}, false},
        {1042, true, {3, 4, 5, 6, 7, 9, 10, 12, 18, 19}, true},
        {1046, true, {18, 19, 21}, false},
    };
    for (const Row& row : rows) {
        // Set directly and again for every row, so a row does not depend on the target the row
        // before it used.
        Controller().m_bSelectFromDirectoryStructure = row.searchDirectories;
        // Cleared so that calls[0] is the run of this row's button.
        runner.calls.clear();
        Click(page, row.button);
        // The whole process looks at the counts again at its end.
        ASSERT_EQ(runner.calls.size(), row.button == 1042 ? 2u : 1u) << row.button;
        if (row.button == 1042) {
            // The second run has the same flags as button 1009 with the directory target, so the
            // closing look at the counts is a folder search.
            EXPECT_EQ(TrueFlags(runner.calls[1].args), (std::set<int>{3, 9, 21}));
        }
        const RunMeasureAnalysisArgs& a = runner.calls[0].args;
        EXPECT_EQ(TrueFlags(a), row.flags) << row.button;
        // Argument 17 is compared by address: it must be the very window object, and the same
        // holds for the text, progress and list objects below.
        EXPECT_EQ(a.window, row.mainWindow ? &Sheet().MainWindowInterface() : &page.PageWindow()) << row.button;
        EXPECT_EQ(a.completedRunsRootDir, Controller().m_strCompletedRunsSearchRootDir);
        EXPECT_EQ(a.log, &Controller().m_LogFile);
        EXPECT_EQ(a.totalText, &page.TotalText());
        EXPECT_EQ(a.elapsedText, &page.ElapsedText());
        EXPECT_EQ(a.progressBar, &page.ProgressBar());
        EXPECT_EQ(a.dirList, &page.RunList());
        // Every run keeps the whole main window disabled while it runs.
        EXPECT_FALSE(runner.calls[0].mainWindowEnabled) << row.button;
        // The recorded state above was taken during the run; this one is read after it and shows
        // that the window was enabled again.
        EXPECT_TRUE(dialog->isEnabled());
    }

    // The option flags at their start values turn the taken flags back on.
    Click(page, 1047);
    Click(page, 1058);
    Click(page, 1012);
    Click(page, 1057);
    runner.calls.clear();
    Click(page, 1042);
    // Against the row for 1042 above, 8, 11 and 21 are now on and 12 is off; 19 stays because 1049
    // was not clicked again. at(0) throws if the click started no run, where an index would read
    // past the end.
    EXPECT_EQ(TrueFlags(runner.calls.at(0).args), (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 21}));
}

TEST_F(SimOpsPageTest, DeleteCountsInTheDatabaseThenDeletesOnlyWhenConfirmed) {
    OpenPage();
    CSimOpsPage& page = SimOps();
    const std::string listFile = Controller().m_strCompleteImpactIDsFile;
    // Plays the part of the counting run: it sets the count and writes the list file that the
    // confirmation dialog then shows. It acts only when checkImpactIDs is set, so the delete run
    // changes neither.
    runner.during = [&](CAnalysisController& c, const RunMeasureAnalysisArgs& a) {
        if (a.checkImpactIDs) {
            c.m_nComplete = 2;
            testing_support::WriteFile(listFile, "ImpactA\r\nImpactB\r\n");
        }
    };
    for (const bool confirm : {false, true}) {
        runner.calls.clear();
        QString shown, count;
        // Has to be registered before the click, because the modal dialog holds up Click until it
        // is closed. The handler copies the texts out, since the dialog is finished by the time
        // the checks run.
        qt_testing::OnNextModal<CDialogCancelDelOp>([&](CDialogCancelDelOp* d) {
            shown = d->m_richEdit->toPlainText();
            count = d->m_message->text();
            qt_testing::Screenshot(d, "delete-confirmation");
            // The buttons are found by object name: "1" confirms and "2" cancels.
            d->findChild<QPushButton*>(confirm ? "1" : "2")->click();
        });
        Click(page, 1001);
        // The file's CR LF line ends arrive as single line feeds in the text box. The text would
        // be empty if the dialog had not appeared.
        EXPECT_EQ(shown, "ImpactA\nImpactB\n");
        EXPECT_TRUE(count.startsWith("Delete selected command found 2 impacts")) << count.toStdString();
        // Cancelling leaves just the counting run; confirming adds a second run, whose flag 20 is
        // in no other run of these tests.
        ASSERT_EQ(runner.calls.size(), confirm ? 2u : 1u);
        EXPECT_EQ(TrueFlags(runner.calls[0].args), (std::set<int>{9, 18, 21}));
        // The count works on the database although the user's target is the directories. The page
        // switches the target for the run, and the last check of the loop shows that it is put
        // back.
        EXPECT_FALSE(runner.calls[0].searchesDirectories);
        if (confirm) {
            EXPECT_EQ(TrueFlags(runner.calls[1].args), (std::set<int>{18, 20, 21}));
        }
        // The search target is the user's again.
        EXPECT_TRUE(Controller().m_bSelectFromDirectoryStructure);
    }
}

TEST_F(SimOpsPageTest, BatchFileIsKeptOnlyWhereTheOptionAllows) {
    OpenPage();
    CSimOpsPage& page = SimOps();
    const std::string batch = Controller().m_BatchFile.m_strBatchFilePath;
    ASSERT_FALSE(batch.empty());
    // With the delete option off, 1010 and 1011 keep an existing batch file, while 1026, 1027 and
    // 1042 remove it regardless.
    struct Case {
        bool deleteOption;
        int button;
        bool kept;
    } const cases[] = {{false, 1010, true},  {false, 1011, true},  {true, 1010, false},
                       {false, 1026, false}, {false, 1027, false}, {false, 1042, false}};
    for (const auto& c : cases) {
        // A click toggles the box, so it is sent only when the state differs from the one the row
        // needs. The box starts checked, so the first row already clicks it.
        if (Control<QCheckBox>(page, 1043)->isChecked() != c.deleteOption) Click(page, 1043);
        EXPECT_EQ(Sheet().m_bDeleteExistingBatchFile, c.deleteOption);
        // Written again for each row, because an earlier row may have removed the file.
        testing_support::WriteFile(batch, "old run lines\r\n");
        Click(page, c.button);
        EXPECT_EQ(std::filesystem::exists(batch), c.kept) << c.button;
    }
}

TEST_F(SimOpsPageTest, CallingTheProcessorWaitsOneMillisecondThenRestoresTheWait) {
    OpenPage();
    // Any value other than 1 would do: it makes the shortened wait and the restored one
    // distinguishable.
    Controller().m_iMissingFileWaitMs = 2000;
    Click(SimOps(), 1044);
    ASSERT_EQ(runner.calls.size(), 1u);
    // The recorded wait is the one in force during the run, the next line reads the one left
    // afterwards.
    EXPECT_EQ(runner.calls[0].missingFileWaitMs, 1);
    EXPECT_EQ(Controller().m_iMissingFileWaitMs, 2000);
}

TEST_F(SimOpsPageTest, SetUpShowsTheRunListTheFoldersAndTheStartOptions) {
    OpenPage();
    CSimOpsPage& page = SimOps();
    auto* list = Control<QTableWidget>(page, 1053);
    // Stops the test before the loop below asks for header items, which are null for a column that
    // does not exist.
    ASSERT_EQ(list->columnCount(), 5);
    const char* const headers[] = {"DataType", "Working Dir", "ApplicableRuns", "MissingRuns", "FailedRuns"};
    const int widths[] = {70, 270, 90, 70, 70};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headers[c]);
        // At least the set width; wider where the heading needs it.
        EXPECT_GE(list->columnWidth(c), widths[c]);
    }
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(2, 0)->text(), "RunningTotal");
    // Row and column count from 0, so with three rows the last valid row is 2. Row 3 is one past
    // the end and is refused with false instead of adding a row.
    EXPECT_EQ(page.RunList().SetItemText(1, 4, "7"), true);
    EXPECT_EQ(list->item(1, 4)->text(), "7");
    EXPECT_FALSE(page.RunList().SetItemText(3, 0, "x"));

    const CAnalysisController& c = Controller();
    EXPECT_EQ(Control<QLabel>(page, 1024)->text().toStdString(),
              " Simulation Output Root Dir =  " + c.m_strSimulationOutputRootDir + " \n");
    EXPECT_EQ(Control<QLabel>(page, 1054)->text().toStdString(),
              " Simulation Output File Copy Destination Root Dir =  " + c.m_strDBaseCopyPath + " \n");
    EXPECT_EQ(Control<QLabel>(page, 1055)->text().toStdString(),
              " Completed Runs Search Root Dir =  " + c.m_strCompletedRunsSearchRootDir + " \n");
    EXPECT_EQ(Control<QLabel>(page, 1056)->text().toStdString(),
              " Source Root Dir For mysql Database Load =  " + c.m_strMysqlSourceRootDir + " \n");

    // 1047 and 1048, like 1012 and 1013, are opposite choices, so one of each pair is in this list
    // and the other in the next.
    for (int id : {1047, 1012, 1043, 1057, 1014}) EXPECT_TRUE(Control<QAbstractButton>(page, id)->isChecked()) << id;
    for (int id : {1048, 1013, 1049, 1050, 1058}) EXPECT_FALSE(Control<QAbstractButton>(page, id)->isChecked()) << id;
    // No database configured: its two controls stay disabled.
    EXPECT_FALSE(Control(page, 1046)->isEnabled());
    EXPECT_FALSE(Control(page, 1049)->isEnabled());
    EXPECT_TRUE(Control(page, 1042)->isEnabled());

    // The options that belong to the controller.
    Click(page, 1050);
    Click(page, 1014);
    // Each box was clicked once from its start state: 1050 went on and 1014 went off, and both
    // changes reach the controller at once, without a run.
    EXPECT_TRUE(Controller().m_bLoadOnlyMode);
    EXPECT_FALSE(Controller().m_bCopyNewerOnly);
    qt_testing::Screenshot(dialog.get(), "simulation-operations-page");
}

TEST_F(SimOpsPageTest, ExpertControlsHideForOthers) {
    // Set before the page is opened, as the window takes the setting at its start.
    options.ini[{"preferences", "ExpertInterface"}] = "FALSE";
    OpenPage();
    CSimOpsPage& page = SimOps();
    for (int id : {1010, 1043, 1011, 1041, 1026, 1027, 1058, 1044, 1050, 1040, 1045, 1046, 1001})
        EXPECT_FALSE(Control(page, id)->isVisible()) << id;
    // These controls must be visible at the same time, otherwise the checks above would also pass
    // on a page that is not shown at all.
    for (int id : {1009, 1042, 1047, 1048, 1049, 1057, 1012, 1013, 1014, 1023})
        EXPECT_TRUE(Control(page, id)->isVisible()) << id;
    qt_testing::Screenshot(dialog.get(), "simulation-operations-page-plain");
}

TEST_F(SimOpsPageTest, BrowsingChangesTheOutputRootOnlyWhenAFolderIsChosen) {
    OpenPage();
    CSimOpsPage& page = SimOps();
    const std::string before = Controller().m_strSimulationOutputRootDir;
    const QString shown = Control<QLabel>(page, 1024)->text();
    choosers.Cancel();
    Click(page, 1023);
    EXPECT_EQ(Controller().m_strSimulationOutputRootDir, before);
    EXPECT_EQ(Control<QLabel>(page, 1024)->text(), shown);
    // One request shows that the folder chooser was really opened and cancelled, and that the
    // unchanged root is not just a button that did nothing.
    ASSERT_EQ(choosers.Requests().size(), 1u);
    EXPECT_EQ(choosers.Requests()[0].kind, plat::ScriptedChoosers::Kind::Folder);
    EXPECT_EQ(choosers.Requests()[0].request.caption, "Select Simulation Output Root Directory Location");
    // The chooser starts in the current output root.
    EXPECT_EQ(choosers.Requests()[0].request.folder, before);

    choosers.Choose(dir / "elsewhere");
    Click(page, 1023);
    EXPECT_EQ(Controller().m_strSimulationOutputRootDir, dir / "elsewhere");
    EXPECT_EQ(Control<QLabel>(page, 1024)->text().toStdString(),
              " Simulation Output Root Dir =  " + (dir / "elsewhere") + " \n");
}

TEST_F(SimOpsPageTest, MultiPCSelectionFilesGoToTheRemoteFolder) {
    OpenPage();
    Click(SimOps(), 1045);
    // The label that showed the copy destination is reused for the report of this action, so its
    // earlier text is gone after the click.
    EXPECT_TRUE(Control<QLabel>(SimOps(), 1054)->text().startsWith(" Inside ptr != null,"));
    EXPECT_TRUE(std::filesystem::exists(Controller().m_strRemoteIniFileDir + "/QltSel1.ini"))
        << Controller().m_strRemoteIniFileDir;
    // Writing the selection files is no run: the runner is not called.
    EXPECT_TRUE(runner.calls.empty());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Every control with help has its tip; controls that explain one choice
// share one text; the tips keep their line breaks and escapes.
TEST_F(SimOpsPageTest, EveryHelpedControlHasItsTip) {
    OpenPage();
    // The page belongs to the key because control numbers repeat between pages: 1009 and 1014
    // exist on both, with different tips. The part is a fragment to look for and not the whole
    // text.
    struct Case {
        QWidget* page;
        std::vector<int> ids;  // one shared text
        const char* part;
    } const cases[] = {
        {&Selections(), {1002}, "building types to simulate in this Listbox,hold Ctrl key"},
        {&Selections(), {1004}, "climate zones"},
        {&Selections(), {1003}, "Building Vintages"},
        {&Selections(), {1005}, "Residential HVAC types"},
        {&Selections(), {1006}, "Residential Thermostat Options"},
        {&Selections(), {1007}, "Schedule Options are not enabled"},
        {&Selections(), {1008}, "2008 Code)\r\n Must Select at least one Base Case"},
        {&Selections(), {1014}, "T09-RB is a residential gas and electric measure(B= Both)  )"},
        {&Selections(), {1009, 1010}, "local hard drive \r\n If the Select mysql database"},
        {&SimOps(), {1009}, "directory\\Tresk\\Processing with Filenames"},
        {&SimOps(), {1042}, "\"Load Mysql Database while running Whole Process \"checkbox is checked \r\n "},
        {&SimOps(), {1047, 1048}, "Simulate Missing RunIDs,ImpactIDs Only"},
        {&SimOps(), {1057}, "SimulationOutputRootDir=... line in Kestrun.ini"},
        {&SimOps(), {1014}, "newer than those in the backup directory"},
        {&SimOps(), {1012, 1013}, "Non Interactive Loadshapes Only"},
        {&SimOps(), {1023, 1024}, "like \"C:\\Tresk-DataFiles\\OfL\\w13\\v75\\\"  \r\nClick"},
    };
    for (const auto& c : cases) {
        // Each page owns its tips, so the tip object is picked by the page the row names.
        CMyToolTipCtrl& tips = c.page == &Selections() ? Selections().m_toolTip : SimOps().m_toolTip;
        EXPECT_EQ(tips.GetMaxTipWidth(), 500);
        EXPECT_EQ(tips.GetDelayTime(), 1000);
        const std::string text = tips.GetText(Control(*c.page, c.ids.front()));
        EXPECT_NE(text.find(c.part), std::string::npos) << c.ids.front() << ": " << text;
        // The fragment was checked on the first control; comparing the others with that whole text
        // is enough to show that they share it.
        for (int id : c.ids) EXPECT_EQ(tips.GetText(Control(*c.page, id)), text) << id;
    }
}

// "Run Kes Batch" hands the batch file the other buttons wrote to the engine.
TEST_F(SimOpsPageTest, RunKesBatchRunsTheBatchFileThroughTheEngine) {
    // Static because a class inside a function cannot use the function's ordinary local variables.
    // It also makes the count common to all engines the creator hands out.
    static int batches = 0;
    struct CountingEngine : CSimvraStandIn {
        EngineResult BatchProcess08MeasureAnalysis(std::int32_t option1, const std::string& batchFile,
                                                   const std::string& prototypesDir, const std::string& engineDir,
                                                   const std::string& engineDir2, const std::string& weatherDir,
                                                   const std::string& ratesDir, const std::string& processingDir,
                                                   const std::string& logFile, const std::string& resultsFile,
                                                   const std::string& hourlyFile, const std::string& engineVersion,
                                                   std::int32_t option2, std::int32_t outputMode,
                                                   std::int32_t* failedRuns) override {
            ++batches;
            return CSimvraStandIn::BatchProcess08MeasureAnalysis(option1, batchFile, prototypesDir, engineDir,
                                                                 engineDir2, weatherDir, ratesDir, processingDir,
                                                                 logFile, resultsFile, hourlyFile, engineVersion,
                                                                 option2, outputMode, failedRuns);
        }
    };
    // Installed before the page opens, so an engine created from then on is a counting one.
    SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(new CountingEngine); });
    OpenPage();
    Selections().m_cases->findItems("Msr", Qt::MatchExactly).front()->setSelected(true);
    // The run has to do its real work here, since 1010 must write the batch file that 1041 reads
    // afterwards.
    runner.passOn = true;
    Click(SimOps(), 1010);
    ASSERT_TRUE(std::filesystem::exists(Controller().m_BatchFile.m_strBatchFilePath));
    // Set back after the first button, so that the check below counts nothing but the batch
    // button's own call.
    batches = 0;
    Click(SimOps(), 1041);
    EXPECT_EQ(batches, 1);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(SimOpsPageTest, AnEmptySelectionIsRefusedAndNoFileIsTouched) {
    OpenPage();
    // With runs passed on, a run that was let through would really change the files, so the
    // content checks below mean something.
    runner.passOn = true;
    // The user takes the one building type out of the selection.
    Sheet().setCurrentWidget(&Selections());
    auto* types = Control<QListWidget>(Selections(), 1002);
    ASSERT_EQ(Selected(types).size(), 1u);
    QListWidgetItem* selected = types->selectedItems().front();
    QTest::mouseClick(types->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      types->visualItemRect(selected).center());
    ASSERT_TRUE(Selected(types).empty());
    // The field behind the list must be empty too, as the refusal concerns the controller's
    // selection and not just what the list shows.
    ASSERT_TRUE(Flagged(Controller().m_RunID.m_cBldgType).empty());

    const CAnalysisController& c = Controller();
    const std::string files[] = {c.m_strCompletedRunIDsFile,  c.m_strMissingRunIDsFile,
                                 c.m_strValidWtdIDsFile,      c.m_strMissingOrOutdatedWeightingIDsFile,
                                 c.m_strCompleteImpactIDsFile, c.m_strMissingImpactIDsFile,
                                 c.m_strMissingWghtgInputFile, c.m_BatchFile.m_strBatchFilePath};
    // Gives every file known content, so a file that is cleared, rewritten or deleted fails the
    // comparison after the click.
    for (const std::string& file : files) testing_support::WriteFile(file, "earlier lines\r\n");
    for (int button : {1009, 1010, 1026, 1042, 1044, 1040, 1001}) {
        Messages().Clear();
        runner.calls.clear();
        Click(SimOps(), button);
        // The refusal comes before the runner is reached, with one message that names the list
        // lacking a selection.
        EXPECT_TRUE(runner.calls.empty()) << button;
        const auto texts = Messages().Texts();
        ASSERT_EQ(texts.size(), 1u) << button;
        EXPECT_NE(texts[0].find("Nothing is selected"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("Building Type"), std::string::npos) << texts[0];
        for (const std::string& file : files)
            EXPECT_EQ(testing_support::ReadFile(file), "earlier lines\r\n") << button << " " << file;
    }
    qt_testing::Screenshot(dialog.get(), "empty-selection-refused");
}

// Settings Kestrun.ini lacks (or gives as another platform's path) are
// named at start, and a run that needs them is refused before anything is
// cleared, made or run.
TEST_F(SimOpsPageTest, ARunWithoutItsFoldersIsRefusedNamingTheSettings) {
    // The two ways a setting can be unusable: an empty value, and a path with a drive letter,
    // which this platform cannot use. The start message names both in one text.
    options.ini[{"paths", "SimulationOutputRootDir"}] = "";
    options.ini[{"files", "BatchFile"}] = "C:\\BatchFile.csv";
    Open(kSelection);
    const std::string ini = testing_support::UserDataRoot() + "/Tresk_v3_0/Kestrun.ini";
    EXPECT_EQ(Messages().Texts(),
              std::vector<std::string>{ini +
                                       " gives no usable value for:\n[paths] SimulationOutputRootDir\n[files] "
                                       "BatchFile\nRuns that need them are refused until it does."});
    runner.passOn = true;
    const std::string list = Controller().m_strMissingRunIDsFile;
    testing_support::WriteFile(list, "earlier lines\r\n");
    // 1009 and 1042 need the output root and 1041 needs the batch file, so each refusal is checked
    // for the setting that its own button lacks.
    for (int button : {1009, 1042, 1041}) {
        Messages().Clear();
        runner.calls.clear();
        Click(SimOps(), button);
        EXPECT_TRUE(runner.calls.empty()) << button;
        const auto texts = Messages().Texts();
        ASSERT_EQ(texts.size(), 1u) << button;
        EXPECT_NE(texts[0].find("needs settings that " + ini + " does not give:"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(button == 1041 ? "[files] BatchFile" : "[paths] SimulationOutputRootDir"),
                  std::string::npos)
            << texts[0];
        // The list of missing runs is normally rewritten by a run; unchanged content shows that
        // the refusal came before any clearing.
        EXPECT_EQ(testing_support::ReadFile(list), "earlier lines\r\n") << button;
    }
    // Here a colon and a backslash are ordinary characters in a file name, so using
    // "C:\\BatchFile.csv" as it stands would create a file of that name. find_first_of looks for
    // either character in everything below the test folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find_first_of(":\\"), std::string::npos) << entry.path();
}

// A run without a cancel dialog (the folder search of 1009) still lets the
// window handle its events at each poll, so it paints and answers.
TEST_F(SimOpsPageTest, ARunWithoutACancelDialogStillHandlesEvents) {
    OpenPage();
    runner.passOn = true;
    // The folder search depends on this target; with the database target 1009 would start a
    // different run.
    ASSERT_TRUE(Controller().m_bSelectFromDirectoryStructure);
    int handledDuringRun = 0;
    // Declared after the counter and so destroyed before it, which ends the connection while the
    // captured variable still exists.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // Ticks can also arrive before or after the run. Only those during it count, because they
        // show that events were handled in between.
        if (!Sheet().IsBusy()) return;
        // The count goes up on every tick, but the picture is taken on the first one only.
        if (handledDuringRun++ == 0) qt_testing::Screenshot(dialog.get(), "folder-search-running");
    });
    // An interval of 0 fires each time the event loop has dealt with its pending events, so even a
    // short run gets a tick if it handles events at all.
    ticks.start(0);
    Click(SimOps(), 1009);
    ASSERT_EQ(runner.calls.size(), 1u);
    // Confirms the premise: without a cancel dialog, the events counted below were not handled by
    // a dialog's own loop.
    EXPECT_FALSE(runner.calls[0].args.showCancelDialog);
    EXPECT_GT(handledDuringRun, 0);
}

}  // namespace
}  // namespace ui_test
