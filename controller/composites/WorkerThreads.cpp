/*
 * Runs two background jobs for the property sheet and passes one store connection between the GUI
 * thread and the normalizing-units worker. The GUI side fills a record, clears an old kill and
 * signals start last; the thread procedure wakes, tests kill, does one run and answers with an
 * event and a posted message. HandConnectionToWorker has to be called before
 * StartGenNormalizingUnitsThread, which does not close the connection itself. A failed or stopped
 * run ends its thread, so the next start needs a new one.
 */
#include "controller/composites/WorkerThreads.h"

#include <chrono>

#include "controller/composites/ImpactFieldWalk.h"
#include "controller/identifiers/StringConstants.h"
#include "controller/results/Global.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingRun.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "log-ini/TimeStampedLog.h"

// Reconnects on the calling thread, walks the table and closes again. The answer is true only when
// the walk is complete and the closing step succeeds; on false GenNormalizingUnitsThreadProc ends
// its thread.
bool CNrmlzUnitsWorker::GenNormalizingUnitValuesFromImpFldNoGUI(CFile* log, GenNrmlzUnitsInfo* info,
                                                                std::string table) {
    CWeightImpacts& weighter = *info->m_pWeighter;
    ErrorAction = weighter.m_iLogLevel;
    const std::time_t start = weighter.Now();
    if (!weighter.m_pGlobal || !weighter.m_pGlobal->m_store) {
        LogAbove(ErrorAction, 1, log,
                 "GenNormalizingUnitValuesFromImpFieldNoGUI Failed to get m_pGlobal pointer to database, FATAL ERROR "
                 "\r\n");
        return false;
    }
    if (!impact_field_units::ReconnectOnThisThread(weighter, log, ErrorAction)) return false;
    LogAbove(ErrorAction, 1, log,
             plat::Format("GenNormalizingUnitValuesFromImpFldNoGUI Starting Time = %s  \r\n",
                          impact_field_units::ProgressText(table, 0.0).c_str()));

    impact_field_units::WalkOptions options;
    options.logLevel = ErrorAction;
    plat::Event* kill = info->m_hEventKillGenNU;
    // The kill event is auto-reset, so the poll that sees it also uses it up. The thread loop then
    // ends on the false result, not on its own kill test.
    options.stop = [kill] { return kill->Wait(0); };
    // A stopped or failed walk skips CloseAfterWalk, so TakeConnectionBack closes a connection it
    // still finds open.
    if (impact_field_units::RunWalk(weighter, log, table, start, options) != impact_field_units::WalkEnd::Complete)
        return false;

    const std::time_t now = weighter.Now();
    LogAbove(ErrorAction, 1, log,
             plat::Format(
                 "GenNormalizingUnitValuesFromImpFldNoGUI FinishingTime = %s  \r\n",
                 impact_field_units::ProgressText(table, weighting_run::ElapsedMinutes(now, start), "\r\n").c_str()));
    return impact_field_units::CloseAfterWalk(weighter, log, ErrorAction);
}

unsigned GenNormalizingUnitsThreadProc(void* param) {
    auto* info = static_cast<GenNrmlzUnitsInfo*>(param);
    // Taken after each start signal: the sheet sets the record before it signals.
    CNotifyWnd* notify = info->m_hwndNotifyDone;
    bool result = false;
    for (;;) {
        result = false;
        if (!info->m_hEventStartGenNU->Wait(-1)) {
            AfxMessageBox(
                "Inside WaitForSingleObject(pGenNrmlzUnitsInfo->m_hEventStartGenNU, INFINITE)!= WAIT_OBJECT_0) IS "
                "TRUE ");
            break;
        }
        info->m_hEventStartGenNU->Wait(40);  // a second start signal close behind gives no second run
        notify = info->m_hwndNotifyDone;
        // Kill is tested only after a start signal, which is why KillGenNormalizingUnitsThread
        // sets both events. A worker that ends here posts just WM_GEN_NU_KILLED.
        if (info->m_hEventKillGenNU->Wait(0)) break;
        info->m_hEventGenNUDone->Reset();
        {
            CNrmlzUnitsWorker worker;
            result = worker.GenNormalizingUnitValuesFromImpFldNoGUI(&info->m_pWeighter->m_errorLogFile, info,
                                                                    DatabaseNames::AnnualSim);
        }
        // Done is set and posted for a failed or stopped run too, because the GUI thread takes its
        // connection back on that message. On false WM_GEN_NU_KILLED follows at once.
        info->m_hEventGenNUDone->Set();
        notify->PostMessage(WM_GEN_NU_DONE, 0, 0);
        if (!result) break;
    }
    info->m_hEventGenNUKilled->Set();
    notify->PostMessage(WM_GEN_NU_KILLED, 0, 0);
    return 0;
}

bool RecalcSum(int first, int second, int* sum, RecalcWorkerInfo* record, int speed, CNotifyWnd* progressWnd) {
    bool restart = true;
    while (restart) {
        restart = false;
        for (int step = 1; step < 20; ++step) {
            if (record->m_hEventKillRecalc->Wait(0)) {
                if (progressWnd) progressWnd->PostMessage(WM_RECALC_PROGRESS, 0, 0);
                return false;
            }
            // The continue skips this step's progress and sleep, not the rest of the pass. A
            // signal seen at step 7 takes the new numbers, lets steps 8 to 19 run, posts 100 and
            // then begins again at step 1, so progress falls back to 5.
            if (record->m_hEventStartRecalc->Wait(0)) {
                first = record->m_nInt1;
                second = record->m_nInt2;
                restart = true;
                continue;
            }
            if (progressWnd && record) record->m_hwndNotifyDone->PostMessage(WM_RECALC_PROGRESS, step * 5, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(speed * 50));
        }
        if (progressWnd) progressWnd->PostMessage(WM_RECALC_PROGRESS, 100, 0);
    }
    *sum = first + second;
    return true;
}

unsigned RecalcThreadProc(void* param) {
    auto* info = static_cast<RecalcWorkerInfo*>(param);
    for (;;) {
        if (!info->m_hEventStartRecalc->Wait(-1)) break;
        if (info->m_hEventKillRecalc->Wait(0)) break;
        info->m_hEventRecalcDone->Reset();
        const bool result = RecalcSum(info->m_nInt1, info->m_nInt2, &info->m_nSum, info, info->m_nSpeed,
                                      info->m_hwndNotifyProgress);
        // Done is set after a stopped run as well, but WM_RECALC_DONE is not posted then, so
        // OnRecalcDone does not copy a sum that this run never wrote.
        info->m_hEventRecalcDone->Set();
        if (!result) break;
        info->m_hwndNotifyDone->PostMessage(WM_RECALC_DONE, 0, 0);
    }
    info->m_hEventRecalcKilled->Set();
    return 0;
}

// The records point at events inside this same object, so it must stay at its address and outlive
// both threads.
CSheetWorkers::CSheetWorkers() {
    m_recalcWorkerInfo.m_hEventStartRecalc = &m_hEventStartRecalc;
    m_recalcWorkerInfo.m_hEventRecalcDone = &m_hEventRecalcDone;
    m_recalcWorkerInfo.m_hEventKillRecalc = &m_hEventKillRecalc;
    m_recalcWorkerInfo.m_hEventRecalcKilled = &m_hEventRecalcKilled;
    m_genNrmlzUnitsInfo.m_hEventStartGenNU = &m_hEventStartGenNU;
    m_genNrmlzUnitsInfo.m_hEventGenNUDone = &m_hEventGenNUDone;
    m_genNrmlzUnitsInfo.m_hEventKillGenNU = &m_hEventKillGenNU;
    m_genNrmlzUnitsInfo.m_hEventGenNUKilled = &m_hEventGenNUKilled;
}

// Destroying a std::thread that is still joinable calls std::terminate, so both are joined before
// the members go. An ending worker still posts messages, so the sheet must be alive here.
CSheetWorkers::~CSheetWorkers() {
    if (m_pRecalcWorkerThread) StopRecalcThread();
    if (m_pGenNUWorkerThread) {
        KillGenNormalizingUnitsThread();
        m_pGenNUWorkerThread->join();
    }
}

void CSheetWorkers::HandConnectionToWorker(CGlobal* global) {
    if (!global || !global->m_store) return;
    DataStore& store = *global->m_store;
    try {
        store.CloseMySQLConnection();
    } catch (const std::exception& e) {
        AfxMessageBox(std::string("General Exception Error in MySQLDataStore.CloseMySQLConnection() : ") + e.what());
    }
    if (store.isConnected())
        AfxMessageBox("Failed To Close mysql database before starting GenNormalizingUnits worker thread ");
    try {
        store.SetBoolConnectionOption("opt_reconnect", false);
    } catch (const std::exception& e) {
        AfxMessageBox(std::string("General Exception Error in MySQLDataStore.SetBoolConnectionOption(opt_reconnect,"
                                  "false) : ") +
                      e.what());
    }
}

void CSheetWorkers::StartGenNormalizingUnitsThread(CWeightImpacts& weighter, CNotifyWnd* sheet) {
    m_genNrmlzUnitsInfo.m_hwndNotifyDone = sheet;
    m_genNrmlzUnitsInfo.m_hwndNotifyProgress = sheet;
    m_genNrmlzUnitsInfo.m_nSpeed = m_nRecalcSpeed;
    m_genNrmlzUnitsInfo.m_pWeighter = &weighter;
    if (!m_pGenNUWorkerThread)
        m_pGenNUWorkerThread = std::make_unique<std::thread>(GenNormalizingUnitsThreadProc, &m_genNrmlzUnitsInfo);
    m_bWorkerHoldsConnection = true;
    m_hEventGenNUDone.Set();
    // Start must come after this reset. A kill sent to a worker that was already ending on a
    // failed run stays signalled; left in place, it would make the next worker wake, find it and
    // end without an update.
    m_hEventKillGenNU.Reset();
    m_hEventGenNUKilled.Reset();
    m_hEventStartGenNU.Set();
}

void CSheetWorkers::KillGenNormalizingUnitsThread() {
    m_hEventKillGenNU.Set();
    // Wakes a worker that waits for a start without a timeout. Kill is set first so that the woken
    // worker finds it.
    m_hEventStartGenNU.Set();
}

void CSheetWorkers::TakeConnectionBack(CGlobal* global) {
    if (!global || !global->m_store) return;
    DataStore& store = *global->m_store;
    try {
        if (store.isConnected()) store.CloseMySQLConnection();
    } catch (const std::exception& e) {
        AfxMessageBox(e.what());
    }
    try {
        // The option is set before the open below, since MySQL connection options apply when a
        // connection is made.
        store.SetBoolConnectionOption("opt_reconnect", true);
    } catch (const std::exception& e) {
        AfxMessageBox(
            std::string("General Exception Error in MySQLDataStore.SetBoolConnectionOption(opt_reconnect,true) : ") +
            e.what());
    }
    try {
        store.OpenMySQLConnection();
    } catch (const std::exception& e) {
        AfxMessageBox(std::string("General Exception Error in MySQLDataStore.OpenMySQLConnection() : ") + e.what());
    }
    try {
        store.SelectDBase(store.GetDBaseName());
    } catch (const std::exception& e) {
        AfxMessageBox(std::string("General Exception Error in MySQLDataStore.SelectDBase() : ") + e.what());
    }
}

void CSheetWorkers::OnGenNormalizingUnitsDone(CGlobal* global) {
    m_bWorkerHoldsConnection = false;
    TakeConnectionBack(global);
}

void CSheetWorkers::OnGenNormalizingUnitsKilled(CGlobal* global) {
    if (m_pGenNUWorkerThread) {
        // The join comes before the connection is taken back, so that the worker is no longer
        // using the store. It must also precede the reset, which would otherwise destroy a
        // joinable thread.
        m_pGenNUWorkerThread->join();  // it has posted its last message and is returning
        m_pGenNUWorkerThread.reset();
    }
    if (m_bWorkerHoldsConnection) OnGenNormalizingUnitsDone(global);
}

void CSheetWorkers::StartRecalcThread(CNotifyWnd* sheet) {
    if (!m_pRecalcWorkerThread)
        m_pRecalcWorkerThread = std::make_unique<std::thread>(RecalcThreadProc, &m_recalcWorkerInfo);
    // During a run the start signal makes RecalcSum pick up these two numbers, but the speed was
    // passed by value and changes only with the next run.
    m_recalcWorkerInfo.m_nInt1 = m_nInt1;
    m_recalcWorkerInfo.m_nInt2 = m_nInt2;
    m_recalcWorkerInfo.m_hwndNotifyDone = sheet;
    m_recalcWorkerInfo.m_hwndNotifyProgress = sheet;
    m_recalcWorkerInfo.m_nSpeed = m_nRecalcSpeed;
    m_hEventRecalcDone.Set();
    m_hEventKillRecalc.Reset();
    m_hEventRecalcKilled.Reset();
    m_hEventStartRecalc.Set();
}

void CSheetWorkers::StopRecalcThread() {
    m_bRecalcInProgress = false;
    if (!m_pRecalcWorkerThread) return;  // nothing would ever set the killed event
    m_hEventKillRecalc.Set();
    m_hEventStartRecalc.Set();
    // Blocks the caller until the worker comes to its next kill test, about one step's sleep at
    // most: 20 * 50 = 1000 ms at the default speed.
    m_hEventRecalcKilled.Wait(-1);
    m_pRecalcWorkerThread->join();
    m_pRecalcWorkerThread.reset();
}

void CSheetWorkers::OnRecalcDone() {
    m_nSum = m_recalcWorkerInfo.m_nSum;
    m_bRecalcInProgress = false;
    m_bRecalcNeeded = false;
}

std::string CSheetWorkers::RecalcProgressText() const {
    return plat::Format("Recalc Progress Percent done = %i%c", m_nRecalcPercent, '%');
}
