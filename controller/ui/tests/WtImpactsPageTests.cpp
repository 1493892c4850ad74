/*
 * Drives the weighting page of the main window by clicking its real buttons, then checks control
 * states, status texts, logged messages and the rows left in the database. Options are set before
 * the window opens, because opening writes them into the workspace; seeding comes after, since it
 * goes through the store and the selection held by the open window's controller. The first fixture
 * covers settings, the file chooser and the background worker, which shares one store connection
 * with the page. Two fixtures built on it seed small measures with hand-computable weights and
 * compare the weighted averages, the ids created and the errors reported.
 */
#include <QProgressBar>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controller/results/Global.h"
#include "controller/ui/Controls.h"
#include "controller/ui/WtImpactsPage.h"
#include "store/DataStore.h"
#include "controller/ui/tests/UiTestSupport.h"

namespace {

using ui_test::WindowFixture;

// Shared base of the page tests. Its SQL helpers run on the application's own store connection, so
// tests must not use them while the worker is using that connection.
class WtImpactsPageTest : public WindowFixture {
protected:
    // The base SetUp fills in the common options first; tests and derived fixtures add theirs on
    // top, and none of it takes effect until the window is opened.
    void SetUp() override {
        WindowFixture::SetUp();
        options.storeTemplateDir = STORE_TEMPLATE_DIR;
    }
    // Opens the window; messages of the other pages are dropped.
    void OpenQuietly() {
        Open();
        testing_support::Messages().Clear();
    }
    // Makes the page the current tab as a side effect. Tests call it on its own for that, because
    // isVisible is false for every control on a tab that is not showing.
    CWtImpactsPage& Page() {
        Sheet().setCurrentWidget(Sheet().m_wtImpactsPage);
        return *Sheet().m_wtImpactsPage;
    }
    // Follows the controller's m_pGlobal without a check, so it is only for tests that set
    // connectToDatabase before opening the window.
    DataStore& Store() { return *Controller().m_pGlobal->m_store; }
    void Exec(const std::string& sql) { Store().executeSQLStatement(sql); }
    // Returns the value as text, so numbers are compared in the form the database gives them, such
    // as "3.000000". The text stays empty when the statement delivers no value.
    std::string Scalar(const std::string& sql) {
        std::string value;
        Store().executeSQLStatement(sql, &value);
        return value;
    }
    // What the page shows: captions of its visible buttons, boxes and
    // groups, and the ids of its other visible controls.
    std::set<std::string> Visible() {
        // A set drops order and duplicates, so two visible controls with the same caption count as
        // one entry.
        std::set<std::string> shown;
        for (QWidget* w : Page().findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Check boxes are buttons too and so appear by caption. Labels, edits and bars fall
            // through to the object name, which is the control id as text; unnamed helper widgets
            // are left out.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                shown.insert(b->text().toStdString());
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                shown.insert(g->title().toStdString());
            else if (!w->objectName().isEmpty())
                shown.insert(w->objectName().toStdString());
        }
        return shown;
    }
    // Every control of the whole window that reaches the store and is enabled.
    std::vector<std::string> EnabledStoreControls() {
        // Searches from the dialog and not from the page, so store controls on tabs that are not
        // showing are covered as well. The names are returned, so a failed comparison tells which
        // controls were left enabled.
        std::vector<std::string> found;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (kes_ui::ReachesStore(w) && w->isEnabled()) found.push_back(w->objectName().toStdString());
        return found;
    }
    // Technology T with one annual_sim row per base case; each start fills unit1val.
    void SeedUnits() {
        // Tests may seed more than once, so old rows go first. This also empties annual_wtd, and a
        // test that needs a row there must insert it after this call.
        for (const char* table : {"technologies", "annual_sim", "annual_wtd"})
            Exec(std::string("delete from ") + table);
        // The technology refers to its input columns by name, impact001 and impact002, and the
        // annual row below ties back to it through techid 'T' and techindex 7. Changing one of the
        // two inserts means changing the other.
        Exec(
            "insert into technologies (id, techid, ImpFld1A, ImpFld1B, UnitCalcType1CA, ImpCst1CA) values (7, 'T', "
            "'impact001', 'impact002', 'Calc1-CA', '4')");
        // unit1val is left out on purpose: a value found there later can only come from the
        // operation under test.
        Exec(
            "insert into annual_sim (ImpactID, techid, techindex, basecase, impact001, impact002) values ('T-CA', "
            "'T', 7, 'Customer Average', 2, 6)");
    }
    // Events keep running during the wait, which lets the page receive the worker's notifications.
    // It gives up after 60 seconds and returns false, so callers wrap it in an assertion.
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }
    // Presses Cancel on the first cancel dialog that the next operation shows.
    static void CancelTheNextWeighting() {
        // Call this before the click. The zero timer fires the next time events are processed,
        // which is inside the weighting while its cancel dialog is up. It fires once: if no such
        // dialog is visible at that moment nothing is cancelled, and a later weighting in the same
        // click runs on undisturbed.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* cancel = qobject_cast<CCancelDlg*>(w); cancel && cancel->isVisible()) cancel->reject();
        });
    }
};

}  // namespace

TEST_F(WtImpactsPageTest, ExpertAndDatabaseSettingsDecideWhatIsShownAndEnabled) {
    // Replaces the "TRUE" that the base fixture sets. connectToDatabase is not set either, so the
    // weighter has no global object and the buttons checked below are disabled.
    options.ini[{"preferences", "ExpertInterface"}] = "FALSE";
    OpenQuietly();
    EXPECT_EQ(Visible(),
              (std::set<std::string>{"Create Existing Vintage Tresk2008 Impact and Loadshape Records",
                                     "Create All IOU-Weighted And Existing Vintages", "1003", "1004", "1002"}));
    for (int id : {1015, 1019, 1020, 1018, 1033}) EXPECT_FALSE(Control(Page(), id)->isEnabled()) << id;
    EXPECT_EQ(Sheet().m_weighter.m_pGlobal, nullptr);
    EXPECT_EQ(Control<QLabel>(Page(), 1003)->text(), "Not Started");
    EXPECT_TRUE(testing_support::Messages().Texts().empty());

    // Texts kept exactly, double blanks included.
    EXPECT_EQ(Control<QCheckBox>(Page(), 1008)->text(),
              "Only Update Outdated Existing Vintage IOU-Specific  Weighted ImpactIDs");
    EXPECT_EQ(Control<QCheckBox>(Page(), 1009)->text(),
              "Only Update Outdated Existing Vintage  IOU+CZ-Specific Weighted ImpactIDs");

    // The territory boxes select utilities of the weighter's own vocabulary.
    CNameField& utility = Sheet().m_weighter.m_RunID.m_cUtility;
    // Guards the fixed indexes used below; the vocabulary must hold at least the four utilities
    // that have a box.
    ASSERT_GE(utility.m_abSelected.size(), 4u);
    for (QCheckBox* box : {Page().m_pge, Page().m_sce, Page().m_sdge, Page().m_scg}) EXPECT_TRUE(box->isChecked());
    // Clearing one box must clear entry 2 alone. Entry 1 is checked as a neighbour, to catch an
    // index that is off by one.
    Page().m_sdge->click();
    EXPECT_FALSE(utility.m_abSelected[2]);
    EXPECT_TRUE(utility.m_abSelected[1]);
    Page().m_sdge->click();
    EXPECT_TRUE(utility.m_abSelected[2]);
}

TEST_F(WtImpactsPageTest, TheCompositeFileComesFromTheChooserAndCancelKeepsIt) {
    Open();
    Page();
    choosers.Choose("/data/composite.csv");
    Control<QAbstractButton>(Page(), 1022)->click();
    EXPECT_EQ(Page().m_compositeFile->text(), "/data/composite.csv");
    EXPECT_EQ(Sheet().m_strCompositeMeasureFile, "/data/composite.csv");
    choosers.Cancel();
    Control<QAbstractButton>(Page(), 1022)->click();
    EXPECT_EQ(Page().m_compositeFile->text(), "/data/composite.csv");
    EXPECT_EQ(Sheet().m_strCompositeMeasureFile, "/data/composite.csv");
    // The cancelled request is counted too. Its start folder is the file chosen before, which
    // shows that the chooser opens at the current choice.
    ASSERT_EQ(choosers.Requests().size(), 2u);
    EXPECT_EQ(choosers.Requests()[1].request.filter, "All Files(*.*) (*.*);;CSV Files(*.csv) (*.csv)");
    EXPECT_EQ(choosers.Requests()[1].request.folder, "/data/composite.csv");

    // A definition of type 4 does nothing.
    const std::string file = dir / "type4.csv";
    testing_support::WriteFile(file, "Format Version,4\n");
    // The path is put straight into the edit, past the chooser, so the sheet's copy can only
    // change if button 1010 reads the edit when it is clicked.
    Page().m_compositeFile->setText(QString::fromStdString(file));
    Control<QAbstractButton>(Page(), 1010)->click();
    EXPECT_EQ(Sheet().m_strCompositeMeasureFile, file);
    EXPECT_TRUE(Control(Page(), 1010)->isEnabled());
}

TEST_F(WtImpactsPageTest, TheWorkerHoldsTheConnectionAndNoStoreControlRunsMeanwhile) {
    options.connectToDatabase = true;
    OpenQuietly();
    ASSERT_NE(Controller().m_pGlobal, nullptr);
    Page();
    // The weighter holds the same pointer as the controller, not a copy, so both work on one
    // connection. That is why store controls must be held while the worker runs.
    ASSERT_EQ(Sheet().m_weighter.m_pGlobal, Controller().m_pGlobal);
    qt_testing::Screenshot(dialog.get(), "weight-impacts-page");
    SeedUnits();
    // Checks the marking itself first. EnabledStoreControls sees only marked controls, so an
    // unmarked one would slip through the check made during the run.
    for (int id : {1015, 1019, 1020, 1018, 1033, 1017, 1023, 1010, 1037})
        EXPECT_TRUE(kes_ui::ReachesStore(Control(Page(), id))) << id;
    for (int id : {1046, 1001, 1042}) EXPECT_TRUE(kes_ui::ReachesStore(Control(*Sheet().m_simOpsPage, id))) << id;
    // Shows the other tab once and returns, so both pages have been on display before the worker
    // starts.
    SimOps();
    Page();

    Page().m_startWorker->click();
    EXPECT_FALSE(Page().m_startWorker->isEnabled());
    EXPECT_TRUE(Page().m_killWorker->isVisible());
    EXPECT_EQ(EnabledStoreControls(), std::vector<std::string>{});
    // The start button coming back is the sign that the page has its connection again. Only then
    // may Scalar read through it.
    ASSERT_TRUE(WaitFor([&] { return Page().m_startWorker->isEnabled(); }));
    EXPECT_TRUE(Store().isConnected());
    EXPECT_EQ(Scalar("select unit1val from annual_sim"), "3.000000");
    // The array-mode weightings wait for the worker's end; the rest is back.
    EXPECT_TRUE(Control(*Sheet().m_simOpsPage, 1046)->isEnabled());
    EXPECT_TRUE(Control(Page(), 1018)->isEnabled());
    // The worker has finished its job but its thread is still alive, and this button stays
    // disabled until that thread ends.
    EXPECT_FALSE(Page().m_createAll->isEnabled());

    // A second start: the same thread works again.
    Exec("update annual_sim set unit1val = NULL");
    Page().m_startWorker->click();
    ASSERT_TRUE(WaitFor([&] { return Page().m_startWorker->isEnabled(); }));
    EXPECT_EQ(Scalar("select unit1val from annual_sim"), "3.000000");

    // Kill while idle: the termination dialog until the worker has ended.
    Page().m_killWorker->click();
    EXPECT_FALSE(Page().m_killWorker->isVisible());
    ASSERT_TRUE(Page().m_terminateDlg.isVisible());
    EXPECT_EQ(Page().m_terminateDlg.windowTitle(), "Background Processing Termination Iniitiated");
    qt_testing::Screenshot(&Page().m_terminateDlg, "termination-dialog");
    // The thread can be seen as ended before the page has handled the news, so one more round of
    // events runs before the dialog and buttons are checked.
    ASSERT_TRUE(WaitFor([&] { return !Sheet().m_workers.IsGenNUWorkerRunning(); }));
    QTest::qWait(0);
    EXPECT_FALSE(Page().m_terminateDlg.isVisible());
    EXPECT_TRUE(Page().m_createAll->isEnabled());
    EXPECT_TRUE(Store().isConnected());
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());

    // The recalc worker reports through the sheet's messages.
    Sheet().m_workers.m_nRecalcSpeed = 0;
    Sheet().StartRecalcThread();
    ASSERT_TRUE(WaitFor([&] { return Sheet().m_workers.m_nSum == 15; }));
    EXPECT_EQ(Page().m_status2->text(), "Recalc Progress Percent done = 100%");
    Sheet().StopRecalcThread();
}

TEST_F(WtImpactsPageTest, AKillDuringAnUpdateGivesTheConnectionBackBeforeTheWorkerEnds) {
    options.connectToDatabase = true;
    OpenQuietly();
    Page();
    SeedUnits();
    // A second connection holds technologies, so the update waits until the kill is given.
    std::unique_ptr<DataStore> other(DataStoreFactory().createMySQLppDataStore("tresk2008.ini", "tresk2008"));
    ASSERT_TRUE(other && other->isConnected());
    // LOCK TABLES belongs to the session that issues it, hence the second connection: a WRITE lock
    // there makes statements on technologies from the application's connection wait.
    other->executeSQLStatement("LOCK TABLES technologies WRITE");
    Page().m_startWorker->click();
    // Wait(0) only polls. The event being unset means that a job is under way, so the kill below
    // meets a busy worker and not an idle one.
    ASSERT_TRUE(WaitFor([&] { return !Sheet().m_workers.m_hEventGenNUDone.Wait(0); }));
    Page().m_killWorker->click();
    // Must come after the kill. Released earlier, the update could finish first and fill unit1val,
    // and the last checks would fail.
    other->executeSQLStatement("UNLOCK TABLES");
    ASSERT_TRUE(WaitFor([&] { return Page().m_startWorker->isEnabled(); }));
    EXPECT_FALSE(Page().m_killWorker->isVisible());
    EXPECT_TRUE(Store().isConnected());
    ASSERT_TRUE(WaitFor([&] { return !Sheet().m_workers.IsGenNUWorkerRunning(); }));
    EXPECT_FALSE(Page().m_terminateDlg.isVisible());
    // IFNULL turns a missing value into the text 'NULL', which tells an untouched column apart
    // from an empty result. The killed update must have left nothing behind.
    EXPECT_EQ(Scalar("select IFNULL(unit1val, 'NULL') from annual_sim"), "NULL");
    EXPECT_TRUE(Page().m_createAll->isEnabled());
    EXPECT_TRUE(Control(Page(), 1018)->isEnabled());
}

TEST_F(WtImpactsPageTest, NormalizingUnitsButtonsFillBothAnnualTables) {
    options.connectToDatabase = true;
    OpenQuietly();
    Page();
    // Both buttons must give the same result. Seeding inside the loop clears the first button's
    // values, so the second cannot pass on them.
    for (int id : {1033, 1018}) {
        SeedUnits();
        Exec(
            "insert into annual_wtd (ImpactID, techid, techindex, basecase, impact001, impact002) values ('W', 'T', "
            "7, 'Customer Average', 2, 6)");
        Control<QAbstractButton>(Page(), id)->click();
        EXPECT_EQ(Scalar("select unit1val from annual_sim"), "3.000000") << id;
        EXPECT_EQ(Scalar("select unit1val from annual_wtd"), "3.000000") << id;
        EXPECT_TRUE(Page().isEnabled());
    }
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());
}

TEST_F(WtImpactsPageTest, ExitWaitsForARunningWorker) {
    options.connectToDatabase = true;
    Open();
    Page();
    SeedUnits();
    // There is no wait between start and exit, so the worker may still be busy. Even when its job
    // is done the thread lives on, and accept has to end it in either case.
    Page().m_startWorker->click();
    dialog->accept();  // returns only when the worker has ended
    EXPECT_FALSE(Sheet().m_workers.IsGenNUWorkerRunning());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(Store().isConnected());
    EXPECT_FALSE(Sheet().StoreControlsHeld());
}

namespace {

const char kOfficeTech[] = "T08-NE-InLt-CFL";
const std::vector<std::string> kOfficeVintages = {"75", "85", "96", "03", "07"};

// OfficeID("05", "75") gives "OfS-w05-v75-bCAv-eMsr-mNE-InLt-CFL". Weighted results use the same
// pattern, with a utility such as PGE in the zone place or a code such as Ex or PGx in the vintage
// place. The tail is kOfficeTech without its "T08-", so the two must change together.
std::string OfficeID(const std::string& zone, const std::string& vintage) {
    return "OfS-w" + zone + "-v" + vintage + "-bCAv-eMsr-mNE-InLt-CFL";
}

// An office measure in zone 05 with five vintages: inputs 10, 20, .. 50 with
// a one-hot shape in hours 1 to 5, and weights of every mode.
class CreateAllTest : public WtImpactsPageTest {
protected:
    // Replaces the workspace's non-residential measures with this single one, so its technology
    // and vintages are known to the window when it opens.
    void SetUp() override {
        WtImpactsPageTest::SetUp();
        options.connectToDatabase = true;
        sample_workspace::Measure m = sample_workspace::SampleNonResidentialMeasure();
        m.techID = kOfficeTech;
        m.vintages = kOfficeVintages;
        options.nonResidential = {m};
    }
    // Call it only with the window open. It empties every table it fills and annual_wtd and
    // hourly_wtd as well, so it can be repeated within a test to get back to the starting state.
    void Seed() {
        for (const char* table : {"annual_sim", "annual_wtd", "hourly_sim", "hourly_wtd", "weightsbyczvintage"})
            Exec(std::string("delete from ") + table);
        CGlobal& global = *Controller().m_pGlobal;
        for (size_t i = 0; i < kOfficeVintages.size(); ++i) {
            const std::string id = OfficeID("05", kOfficeVintages[i]);
            Exec(
                "insert into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, "
                "datasource, impact001) values ('" +
                id + "','" + id + "','" + id + "','Office - Small','" + kOfficeTech + "','2009-01-01 00:00:00','1'," +
                std::to_string(10 * (i + 1)) + ")");
            // The shape carries the same id as the annual row, which names it in both loadshape
            // columns. Index i is zero-based, so vintage "75" has its single 1.0 in the first of
            // the year's 8760 hours.
            CLoadshapeData shape;
            shape.sImpactID = shape.structInputData.sImpactID = id;
            shape.structInputData.dHourlyData.assign(8760, 0.0);
            shape.structInputData.dHourlyData[i] = 1.0;
            ASSERT_TRUE(
                global.LoadLoadShapeTableRecordByCompressingStruct("test", &shape, nullptr, "hourly_sim", 0, true));
        }
        // Each list runs in the order of kOfficeVintages. With inputs 10 to 50, "vintage" gives
        // (4*10 + 2*20 + 1*30 + 1*40) / 8 = 18.75, and PGE gives (10 + 20 + 2*50) / 4 = 32.5. The
        // modes that weight a single vintage return its input unchanged: SCE 10, SDGE 20, SCG 30.
        const std::map<std::string, std::vector<int>> weights = {{"vintage", {4, 2, 1, 1, 0}},
                                                                 {"PGE", {1, 1, 0, 0, 2}},
                                                                 {"SCE", {1, 0, 0, 0, 0}},
                                                                 {"SDGE", {0, 1, 0, 0, 0}},
                                                                 {"SCG", {0, 0, 1, 0, 0}}};
        for (const auto& [mode, w] : weights)
            for (size_t i = 0; i < w.size(); ++i)
                Exec("insert into weightsbyczvintage values ('" + mode + "','CZ05','" + kOfficeVintages[i] +
                     "','OfS'," + std::to_string(w[i]) + ")");
        // The selection repeats the building type, zone, vintages and cases that OfficeID writes
        // into the ids; the two have to agree.
        sample_workspace::Selection s;
        s.buildingTypes = {"OfS"};
        s.zones = {"05"};
        s.vintages = kOfficeVintages;
        s.hvacs = {"PVAV"};
        s.tstats = {""};
        s.cases = {"CAv", "Msr"};
        sample_workspace::Select(Controller().m_RunID, s);
        sample_workspace::SelectOnly(Controller().m_RunID.m_cTechID, {kOfficeTech});
    }
    std::vector<std::string> Ids() {
        std::vector<std::vector<std::string>> rows;
        // Sorting in the query gives a fixed order to compare with. The zone ids come before the
        // utility ids, because "w05" sorts before "wPGE".
        Store().executeSQLStatement("select ImpactID from annual_wtd order by ImpactID", rows);
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row.at(0));
        return ids;
    }
    double Weighted(const std::string& id) {
        const std::string value = Scalar("select impact001 from annual_wtd where ImpactID = '" + id + "'");
        // A missing row becomes -1, which no seeded average can equal. The comparison then fails
        // plainly, where std::stod would throw on an empty text.
        return value.empty() ? -1 : std::stod(value);
    }
};

}  // namespace

TEST_F(CreateAllTest, ZonesThenTerritoriesAndNeitherFailureIsReported) {
    OpenQuietly();
    Page();
    Seed();
    Page().m_createAll->click();
    // The end shows what both weightings did, and the bar is full.
    EXPECT_EQ(Page().m_progressBar->value(), 100);
    EXPECT_TRUE(Page().m_status1->text().startsWith("Climate Zone Weighting:")) << Page().m_status1->text().toStdString();
    EXPECT_TRUE(Page().m_status1->text().contains("IOU Territory Weighting: Completed"))
        << Page().m_status1->text().toStdString();
    qt_testing::Screenshot(&Page(), "create-all-done");
    EXPECT_NEAR(Weighted(OfficeID("05", "Ex")), 18.75, 1e-6);
    EXPECT_NEAR(Weighted(OfficeID("05", "PGx")), 32.5, 1e-6);
    EXPECT_NEAR(Weighted(OfficeID("05", "SGx")), 30, 1e-6);
    // Only zone 05 has data, so the PGE territory average equals the zone's PGx value, 32.5.
    EXPECT_NEAR(Weighted(OfficeID("PGE", "Ex")), 32.5, 1e-6);
    std::vector<std::string> expected;
    // Five zone results first, then four territory results, in the sort order of Ids. The
    // cancelled run below relies on this split at position 5.
    for (const char* v : {"Ex", "PGx", "SCx", "SDx", "SGx"}) expected.push_back(OfficeID("05", v));
    for (const char* t : {"PGE", "SCE", "SCG", "SDGE"}) expected.push_back(OfficeID(t, "Ex"));
    EXPECT_EQ(Ids(), expected);
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());

    // A cancelled climate-zone weighting is a failure: the territories are still weighted, and nothing is shown.
    Exec("delete from annual_wtd");
    // The timer catches the first dialog, that of the climate-zone weighting. The territory
    // weighting that follows is not cancelled.
    CancelTheNextWeighting();
    Page().m_createAll->click();
    // Skipping the first five entries leaves the four territory ids: a failed zone step must add
    // no rows and must not stop the step after it.
    EXPECT_EQ(Ids(), std::vector<std::string>(expected.begin() + 5, expected.end()));
    EXPECT_LT(Page().m_progressBar->value(), 100);
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());
    EXPECT_TRUE(Page().m_createAll->isEnabled());

    // The same cancel on the climate-zone button alone is reported.
    CancelTheNextWeighting();
    Page().m_arrayModeCZ->click();
    EXPECT_EQ(testing_support::Messages().Texts(), std::vector<std::string>{"AddCZModeArrayWeightsToDbase Had Errors"});
}

// Without weights nothing is weighted, and the page says why, not only
// "Loaded OK = 0".
TEST_F(CreateAllTest, AWeightingThatFindsNoWeightsSaysSo) {
    OpenQuietly();
    Page();
    Seed();
    // Comes after Seed, which would put the weights back. The measure's inputs and shapes stay, so
    // the weights are the only thing lacking.
    Exec("delete from weightsbyczvintage");
    Page().m_arrayModeCZ->click();
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(Page().m_status1->text().endsWith("No weights found in weightsbyczvintage: nothing was weighted"))
        << Page().m_status1->text().toStdString();
    const auto texts = testing_support::Messages().Texts();
    // back() on an empty vector is undefined, so the test stops here if nothing was reported.
    ASSERT_FALSE(texts.empty());
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the message is left open.
    EXPECT_EQ(texts.back().rfind("The weighting found no weights: the table weightsbyczvintage holds none of the ", 0),
              0u)
        << texts.back();

    // With its weights back, nothing of it is said.
    Seed();
    testing_support::Messages().Clear();
    Page().m_arrayModeCZ->click();
    EXPECT_FALSE(Ids().empty());
    EXPECT_FALSE(Page().m_status1->text().contains("No weights found"));
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());
}

namespace {

const char kMobileTech[] = "T08-RE-Appl-MH";
const std::vector<std::string> kMobileVintages = {"72", "85", "00", "06"};

// MobileID("05", "72") gives "DMO-w05-v72-hAC-tWt-bCAv-eMsr-mRE-Appl-MH". Unlike the office ids it
// also carries an h and a t part. Its tail is kMobileTech without "T08-".
std::string MobileID(const std::string& zone, const std::string& vintage) {
    return "DMO-w" + zone + "-v" + vintage + "-hAC-tWt-bCAv-eMsr-mRE-Appl-MH";
}

// A mobile-home measure in zone 05 with four vintages: inputs 8, 16, 32, 64
// with a one-hot shape in hours 1 to 4, weighted 1, 1, 2, 0 in every mode.
class TestNewWeightingTest : public WtImpactsPageTest {
protected:
    void SetUp() override {
        WtImpactsPageTest::SetUp();
        options.connectToDatabase = true;
        options.residential = {sample_workspace::MobileHomeMeasure(kMobileTech)};
    }
    // Needs the open window, like the office version. It clears annual_sim too, which matters here
    // because this weighting writes its results into the same table as its inputs.
    void Seed() {
        for (const char* table : {"annual_sim", "annual_wtd", "hourly_sim", "hourly_wtd", "weightsbyczvintage"})
            Exec(std::string("delete from ") + table);
        for (size_t k = 0; k < kMobileVintages.size(); ++k) {
            const std::string id = MobileID("05", kMobileVintages[k]);
            // 8 << k doubles the input for each vintage: 8, 16, 32, 64.
            Exec(
                "insert into annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, BaseTechDesc, "
                "impact001) values ('" +
                id + "','" + id + "','" + id + "','Residential - Double-Wide Mobile','" + kMobileTech + "','d'," +
                std::to_string(8 << k) + ")");
            CLoadshapeData shape;
            shape.sImpactID = shape.structInputData.sImpactID = id;
            shape.structInputData.dHourlyData.assign(8760, 0.0);
            shape.structInputData.dHourlyData[k] = 1.0;
            ASSERT_TRUE(Controller().m_pGlobal->LoadLoadShapeTableRecordByCompressingStruct("test", &shape, nullptr,
                                                                                            "hourly_sim", 0, true));
        }
        // Gives (1*8 + 1*16 + 2*32 + 0*64) / 4 = 22. The last vintage has weight 0, so an
        // unweighted average, which would be 30, cannot pass.
        const int weights[] = {1, 1, 2, 0};
        for (const char* mode : {"vintage", "PGE", "SCE", "SDGE", "SCG"})
            for (size_t k = 0; k < kMobileVintages.size(); ++k)
                Exec(std::string("insert into weightsbyczvintage values ('") + mode + "','CZ05','" +
                     kMobileVintages[k] + "','DMO-HC'," + std::to_string(weights[k]) + ")");
        sample_workspace::Select(Controller().m_RunID, sample_workspace::MobileHomeSelection({"05"}));
        sample_workspace::SelectOnly(Controller().m_RunID.m_cTechID, {kMobileTech});
    }
    // Joins the value and the Vint label, as in "22.000000|Existing", so one comparison covers
    // both. Rounding in the query fixes the number of decimals. It reads annual_sim, not
    // annual_wtd.
    std::string Weighted(const std::string& id) {
        return Scalar("select concat(round(impact001, 6), '|', Vint) from annual_sim where ImpactID = '" + id + "'");
    }
};

}  // namespace

TEST_F(TestNewWeightingTest, EveryModeIsWeightedIntoAnnualSimAndACancelIsReported) {
    OpenQuietly();
    Page();
    Seed();
    Control<QPushButton>(Page(), 1017)->click();
    qt_testing::Screenshot(&Page(), "wt-impacts-test-new-weighting");
    // All modes share the same weights and hence the value 22, so only the id code and the label
    // show that each mode wrote its own row.
    const std::vector<std::pair<std::string, std::string>> modes = {{"Ex", "Existing"},
                                                                    {"PGx", "PGE Existing"},
                                                                    {"SCx", "SCE Existing"},
                                                                    {"SDx", "SDGE Existing"},
                                                                    {"SGx", "SCG Existing"}};
    for (const auto& [code, label] : modes) EXPECT_EQ(Weighted(MobileID("05", code)), "22.000000|" + label) << code;
    EXPECT_TRUE(testing_support::Messages().Texts().empty())
        << testing::PrintToString(testing_support::Messages().Texts());
    EXPECT_TRUE(Control<QPushButton>(Page(), 1017)->isEnabled());

    CancelTheNextWeighting();
    Control<QPushButton>(Page(), 1017)->click();
    // The comparison is with the whole log, which was empty before the cancel, so exactly one
    // message may appear.
    EXPECT_EQ(testing_support::Messages().Texts(), std::vector<std::string>{"CreateAllCZ_IOUWtd Had Errors"});
}
