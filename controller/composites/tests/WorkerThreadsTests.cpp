#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "controller/composites/WorkerThreads.h"
#include "controller/weighting/tests/store/WeightingStoreSupport.h"
#include "store/DataStore.h"

using testing_support::Messages;

namespace {

// The sheet's window as a queue: the worker posts from its thread, the test
// takes each message on its own thread as the GUI thread would.
class QueuedSheet : public CNotifyWnd {
public:
    struct Posted {
        unsigned message;
        int wParam;
        int thread;  // the poster's thread, numbered from 1 in order of first post
        std::thread::id id;
    };
    void PostMessage(unsigned message, int wParam, int) override {
        if (onPost) onPost(message, wParam);  // on the worker's thread
        std::lock_guard<std::mutex> lock(mutex_);
        static int threads = 0;
        thread_local int serial = ++threads;  // under the lock
        posted_.push_back({message, wParam, serial, std::this_thread::get_id()});
        cv_.notify_all();
    }
    // The next message; a generous limit keeps a broken worker from hanging the run.
    Posted Next() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::seconds(60), [this] { return !posted_.empty(); })) {
            ADD_FAILURE() << "no message from the worker";
            return {0, 0, 0, {}};
        }
        Posted p = posted_.front();
        posted_.pop_front();
        return p;
    }
    bool Empty() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posted_.empty();
    }
    std::function<void(unsigned, int)> onPost;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Posted> posted_;
};

// TechID T with one annual_sim row per base case (impact001 2, impact002 6)
// and calculation types that give every base case a unit-1 value.
class NormalizingUnitsWorker : public WeightingStoreTest {
protected:
    void SetUp() override {
        WeightingStoreTest::SetUp();
        Exec("delete from technologies");
        Exec(
            "insert into technologies (id, techid, ImpFld1A, ImpFld1B, UnitCalcType1CA, ImpCst1CA, UnitCalcType1CD5, "
            "ImpCst1CD5, UnitCalcType1CD8, ImpCst1CD8, UnitCalcType1MA, ImpCst1MA) values (7, 'T', 'impact001', "
            "'impact002', 'Calc1-CA', '4', 'Calc2-CA', '4', 'Calc3-CS', '9', 'Calc3-MA', '7')");
        for (const char* baseCase : {"Customer Average", "2005 Code/Standard", "2008 Code/Standard",
                                     "2005 and 2008 Code/Standard", "Market Average"})
            Exec(std::string("insert into annual_sim (ImpactID, techid, techindex, basecase, impact001, impact002) "
                             "values ('T-") +
                 baseCase + "', 'T', 7, '" + baseCase + "', 2, 6)");
        Exec(
            "insert into annual_wtd (ImpactID, techid, techindex, basecase, impact001, impact002) values ('W', 'T', "
            "7, 'Customer Average', 2, 6)");
        global = &results_store_test::Global();
        logStart = WorkerLog().size();
        Messages().Clear();
    }
    void TearDown() override {
        workers.reset();  // joins a worker a failed test left behind
        DataStore& store = results_store_test::Store();
        if (!store.isConnected()) {
            store.OpenMySQLConnection();
            store.SelectDBase(store.GetDBaseName());
        }
    }
    std::string Unit1(const std::string& baseCase) {
        return Scalar("select IFNULL(unit1val, 'NULL') from annual_sim where basecase = '" + baseCase + "'");
    }
    std::string WorkerLog() {
        weighter->m_errorLogFile.Flush();
        return testing_support::ReadFile(weighter->m_errorLogFile.GetFilePath()).substr(logStart);
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // "Strt Wrkr Thrd": the GUI thread hands its connection over and signals.
    void Start() {
        CSheetWorkers::HandConnectionToWorker(global);
        workers->StartGenNormalizingUnitsThread(*weighter, &sheet);
    }
    // Takes the next message, which must be the given one, and runs its handler.
    QueuedSheet::Posted Handle(unsigned expected) {
        QueuedSheet::Posted p = sheet.Next();
        EXPECT_EQ(p.message, expected);
        if (p.message == WM_GEN_NU_DONE) workers->OnGenNormalizingUnitsDone(global);
        if (p.message == WM_GEN_NU_KILLED) workers->OnGenNormalizingUnitsKilled(global);
        return p;
    }

    CGlobal* global = nullptr;
    size_t logStart = 0;
    QueuedSheet sheet;
    std::unique_ptr<CSheetWorkers> workers = std::make_unique<CSheetWorkers>();
};

}  // namespace

TEST_F(NormalizingUnitsWorker, EachStartIsOneUpdateOnTheWorkersThreadAndTheConnectionComesBack) {
    Start();
    EXPECT_FALSE(results_store_test::Store().isConnected());  // handed over
    const auto first = Handle(WM_GEN_NU_DONE);
    EXPECT_NE(first.id, std::this_thread::get_id());
    EXPECT_TRUE(results_store_test::Store().isConnected());  // back on this thread
    EXPECT_FALSE(workers->WorkerHoldsConnection());
    EXPECT_EQ(Unit1("Customer Average"), "3.000000");  // 2 * 6 / 4
    EXPECT_EQ(Unit1("2005 Code/Standard"), "0.500000");
    EXPECT_EQ(Unit1("2008 Code/Standard"), "9.000000");  // its own code constant
    EXPECT_EQ(Unit1("Market Average"), "7.000000");
    // Only annual_sim, and no base-case descriptions.
    EXPECT_EQ(Scalar("select IFNULL(unit1val, 'NULL') from annual_wtd"), "NULL");
    EXPECT_TRUE(workers->IsGenNUWorkerRunning());

    // The same thread runs the next start.
    Exec("update annual_sim set unit1val = NULL");
    Start();
    const auto second = Handle(WM_GEN_NU_DONE);
    EXPECT_EQ(second.thread, first.thread);
    EXPECT_EQ(Unit1("Customer Average"), "3.000000");
    EXPECT_TRUE(sheet.Empty());

    const std::string log = WorkerLog();
    EXPECT_EQ(Count(log,
                    "GenNormalizingUnitValuesFromImpFldNoGUI Starting Time = Adding Normalizing Units To mysql "
                    "database table = annual_sim\nElapsed Time =     0.00 mins, \n"),
              2u);
    EXPECT_EQ(Count(log,
                    "GenNormalizingUnitValuesFromImpFldNoGUI FinishingTime = Adding Normalizing Units To mysql "
                    "database table = annual_sim\r\nElapsed Time = "),
              2u);
    EXPECT_EQ(log.find("Last CALCTYPE-3 query"), std::string::npos);  // no per-pair lines
    EXPECT_TRUE(Messages().Texts().empty()) << testing::PrintToString(Messages().Texts());
}

TEST_F(NormalizingUnitsWorker, KillWhileIdleEndsTheThreadAndTheNextStartMakesANewOne) {
    Start();
    const auto first = Handle(WM_GEN_NU_DONE);
    workers->KillGenNormalizingUnitsThread();
    Handle(WM_GEN_NU_KILLED);
    EXPECT_TRUE(workers->m_hEventGenNUKilled.Wait(0));
    EXPECT_FALSE(workers->IsGenNUWorkerRunning());
    EXPECT_TRUE(results_store_test::Store().isConnected());
    EXPECT_TRUE(sheet.Empty());  // no update for the kill

    Start();
    const auto next = Handle(WM_GEN_NU_DONE);
    EXPECT_NE(next.thread, first.thread);
    EXPECT_TRUE(workers->IsGenNUWorkerRunning());
}

TEST_F(NormalizingUnitsWorker, KillDuringAnUpdateStopsItAtTheNextStopPoint) {
    // A second connection holds technologies, so the worker's first query
    // waits inside its update until the kill has been given.
    std::unique_ptr<DataStore> other(DataStoreFactory().createMySQLppDataStore("tresk2008.ini", "tresk2008"));
    ASSERT_TRUE(other && other->isConnected());
    other->executeSQLStatement("LOCK TABLES technologies WRITE");
    Start();
    while (workers->m_hEventGenNUDone.Wait(0)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    workers->KillGenNormalizingUnitsThread();
    other->executeSQLStatement("UNLOCK TABLES");

    const QueuedSheet::Posted done = sheet.Next();
    ASSERT_EQ(done.message, WM_GEN_NU_DONE);
    // The stopped run leaves the connection open; the handler closes and reopens it here.
    EXPECT_TRUE(results_store_test::Store().isConnected());
    workers->OnGenNormalizingUnitsDone(global);
    Handle(WM_GEN_NU_KILLED);
    EXPECT_FALSE(workers->IsGenNUWorkerRunning());
    EXPECT_EQ(Unit1("Customer Average"), "NULL");
    const std::string log = WorkerLog();
    EXPECT_NE(log.find("GenNormalizingUnitValuesFromImpFldNoGUI Starting Time"), std::string::npos);
    EXPECT_EQ(log.find("FinishingTime"), std::string::npos);
}

TEST_F(NormalizingUnitsWorker, AFailedUpdatePostsDoneThenKilledWithoutAKill) {
    weighter->m_mapCaseToCustBaseDesc.erase("MAv");
    Start();
    Handle(WM_GEN_NU_DONE);
    EXPECT_TRUE(results_store_test::Store().isConnected());
    Handle(WM_GEN_NU_KILLED);
    EXPECT_FALSE(workers->IsGenNUWorkerRunning());
    EXPECT_NE(WorkerLog().find(
                  "GenNormalizingUnitValuesFromImpFld Failed to Find BaseCase String for impacts table for "
                  "Case =  MAv  \r\n"),
              std::string::npos);

    // Without a store the run fails before its walk, the same way.
    weighter->m_pGlobal = nullptr;
    workers->StartGenNormalizingUnitsThread(*weighter, &sheet);
    Handle(WM_GEN_NU_DONE);
    Handle(WM_GEN_NU_KILLED);
    EXPECT_NE(WorkerLog().find("GenNormalizingUnitValuesFromImpFieldNoGUI Failed to get m_pGlobal pointer to database, "
                               "FATAL ERROR \r\n"),
              std::string::npos);
}

namespace {

// The recalc worker fast (speed 0), its messages handled on this thread.
class RecalcWorker : public ::testing::Test {
protected:
    void SetUp() override { workers.m_nRecalcSpeed = 0; }
    // Handles messages up to a finished sum (or a progress of 0, which ends
    // a stopped one); the progress percentages seen on the way.
    std::vector<int> HandleSum() {
        std::vector<int> progress;
        for (;;) {
            const QueuedSheet::Posted p = sheet.Next();
            if (p.message == WM_RECALC_DONE) workers.OnRecalcDone();
            if (p.message != WM_RECALC_PROGRESS) return progress;
            workers.OnRecalcProgress(p.wParam);
            progress.push_back(p.wParam);
            if (p.wParam == 0) return progress;
        }
    }
    QueuedSheet sheet;
    CSheetWorkers workers;
};

std::vector<int> Steps(int from, int to) {
    std::vector<int> v;
    for (int step = from; step <= to; ++step) v.push_back(step * 5);
    return v;
}

}  // namespace

TEST_F(RecalcWorker, AddsWithProgressReusesItsThreadAndStops) {
    workers.m_bRecalcInProgress = true;
    workers.StartRecalcThread(&sheet);
    std::vector<int> expected = Steps(1, 19);
    expected.push_back(100);
    EXPECT_EQ(HandleSum(), expected);
    EXPECT_EQ(workers.m_nSum, 15);
    EXPECT_FALSE(workers.m_bRecalcInProgress);
    EXPECT_EQ(workers.RecalcProgressText(), "Recalc Progress Percent done = 100%");

    workers.m_nInt1 = 40;
    workers.m_nInt2 = 2;
    workers.StartRecalcThread(&sheet);
    HandleSum();
    EXPECT_EQ(workers.m_nSum, 42);

    workers.StopRecalcThread();
    EXPECT_EQ(workers.m_pRecalcWorkerThread, nullptr);
    EXPECT_TRUE(sheet.Empty());
    workers.StopRecalcThread();  // nothing to stop: returns
}

TEST_F(RecalcWorker, ANewStartRestartsTheSumAndAKillStopsIt) {
    // A start signal in the middle of a sum takes the new numbers and runs the steps again.
    sheet.onPost = [this, once = true](unsigned message, int percent) mutable {
        if (message == WM_RECALC_PROGRESS && percent == 25 && once) {
            once = false;
            workers.m_recalcWorkerInfo.m_nInt1 = 100;
            workers.m_hEventStartRecalc.Set();
        }
    };
    workers.StartRecalcThread(&sheet);
    std::vector<int> expected = Steps(1, 5);
    const std::vector<int> rest = Steps(7, 19);  // step 6 only took the restart
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.push_back(100);
    for (int percent : Steps(1, 19)) expected.push_back(percent);
    expected.push_back(100);
    EXPECT_EQ(HandleSum(), expected);
    EXPECT_EQ(workers.m_nSum, 105);

    // A kill in the middle ends the sum with progress 0 and the thread with it.
    sheet.onPost = [this](unsigned message, int percent) {
        if (message == WM_RECALC_PROGRESS && percent == 50) workers.m_hEventKillRecalc.Set();
    };
    workers.StartRecalcThread(&sheet);
    std::vector<int> killed = Steps(1, 10);
    killed.push_back(0);
    EXPECT_EQ(HandleSum(), killed);
    workers.StopRecalcThread();      // the worker has ended: returns at once
    EXPECT_EQ(workers.m_nSum, 105);  // the stopped sum stores nothing
    EXPECT_TRUE(sheet.Empty());
}
