#pragma once
#include <memory>
#include <string>
#include <thread>

#include "platform/Event.h"
#include "platform/File.h"

class CWeightImpacts;
class CGlobal;

// The property sheet's two worker threads. Each is driven by four events
// (start and kill auto-reset, done manual-reset and initially set, killed
// auto-reset) and answers with messages posted to the sheet, which runs their
// handlers on its GUI thread. The normalizing-units worker fills unit1val and
// unit2val of annual_sim once per start signal and borrows the store
// connection for it; the recalc worker adds two numbers slowly.

constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_RECALC_PROGRESS = WM_USER + 1;  // wParam: percent
constexpr unsigned WM_RECALC_DONE = WM_USER + 2;
constexpr unsigned WM_RECALC_PROGRESS_2 = WM_USER + 4;
constexpr unsigned WM_GEN_NU_DONE = WM_USER + 5;    // one update finished, successful or not
constexpr unsigned WM_GEN_NU_KILLED = WM_USER + 7;  // the worker has ended

// The window a worker posts to. Called on the worker's thread; the sheet
// queues the message to its GUI thread and returns at once.
class CNotifyWnd {
public:
    virtual ~CNotifyWnd() = default;
    virtual void PostMessage(unsigned message, int wParam, int lParam) = 0;
};

// The normalizing-units worker's record, owned by the sheet.
struct GenNrmlzUnitsInfo {
    CWeightImpacts* m_pWeighter = nullptr;
    CNotifyWnd* m_hwndNotifyDone = nullptr;  // receives WM_GEN_NU_DONE and WM_GEN_NU_KILLED
    plat::Event* m_hEventStartGenNU = nullptr;
    plat::Event* m_hEventGenNUDone = nullptr;
    plat::Event* m_hEventKillGenNU = nullptr;
    plat::Event* m_hEventGenNUKilled = nullptr;
    int m_nSpeed = 0;                            // not read by the worker
    CNotifyWnd* m_hwndNotifyProgress = nullptr;  // not read by the worker
};

// The recalc worker's record.
struct RecalcWorkerInfo {
    int m_nInt1 = 0;
    int m_nInt2 = 0;
    int m_nSum = 0;
    CNotifyWnd* m_hwndNotifyDone = nullptr;
    plat::Event* m_hEventStartRecalc = nullptr;
    plat::Event* m_hEventRecalcDone = nullptr;
    plat::Event* m_hEventKillRecalc = nullptr;
    plat::Event* m_hEventRecalcKilled = nullptr;
    int m_nSpeed = 0;  // each step sleeps this times 50 ms
    CNotifyWnd* m_hwndNotifyProgress = nullptr;
};

// One run of the normalizing-units worker: the weighter's update of the
// annual table without windows, walk included, reconnecting the store on the
// worker's thread. Stops at once (false, connection left open) when the kill
// event is signalled at one of the walk's stop points.
class CNrmlzUnitsWorker {
public:
    bool GenNormalizingUnitValuesFromImpFldNoGUI(CFile* log, GenNrmlzUnitsInfo* info, std::string table);
    int ErrorAction = 0;  // the weighter's level, taken at the start of each run
};

// Thread procedures; param is the worker's record. Both return 0.
unsigned GenNormalizingUnitsThreadProc(void* param);
unsigned RecalcThreadProc(void* param);

// Adds first and second in 19 slow steps with progress; a new start signal
// takes the record's numbers anew and restarts after the last step. False
// when the kill event stops it.
bool RecalcSum(int first, int second, int* sum, RecalcWorkerInfo* record, int speed, CNotifyWnd* progressWnd);

// What the sheet keeps of its workers, and the store connection's hand-over
// around them: the GUI thread closes the connection before the worker starts
// and takes it back when the worker's update is done.
class CSheetWorkers {
public:
    CSheetWorkers();
    // Stops and waits for a worker that still runs, so that nothing it uses
    // goes away under it.
    ~CSheetWorkers();
    CSheetWorkers(const CSheetWorkers&) = delete;
    CSheetWorkers& operator=(const CSheetWorkers&) = delete;

    // --- The normalizing-units worker

    // The GUI thread gives up its connection: close (a failure is a message
    // box), a box when it is still connected, "opt_reconnect" off. Nothing
    // without a store.
    static void HandConnectionToWorker(CGlobal* global);
    // Starts the worker thread when there is none, points the record at the
    // weighter and the sheet, and signals one update.
    void StartGenNormalizingUnitsThread(CWeightImpacts& weighter, CNotifyWnd* sheet);
    // Asks the worker to end; returns at once. An update under way finishes
    // first.
    void KillGenNormalizingUnitsThread();
    // WM_GEN_NU_DONE: the GUI thread takes the connection back (close when
    // connected, "opt_reconnect" on, open, select; failures are message boxes
    // and the next step follows).
    void OnGenNormalizingUnitsDone(CGlobal* global);
    // WM_GEN_NU_KILLED: forgets the ended thread. A connection that was handed
    // over and never came back (a start signal the ending worker did not take)
    // is taken back here.
    void OnGenNormalizingUnitsKilled(CGlobal* global);
    bool IsGenNUWorkerRunning() const { return m_pGenNUWorkerThread != nullptr; }
    // True from a start until the connection is taken back.
    bool WorkerHoldsConnection() const { return m_bWorkerHoldsConnection; }

    // --- The recalc worker

    void StartRecalcThread(CNotifyWnd* sheet);
    // Sets kill and start and waits until the worker has ended.
    void StopRecalcThread();
    void OnRecalcProgress(int percent) { m_nRecalcPercent = percent; }
    void OnRecalcDone();
    // "Recalc Progress Percent done = <percent>%"
    std::string RecalcProgressText() const;

    int m_nInt1 = 10;
    int m_nInt2 = 5;
    int m_nSum = 0;
    bool m_bRecalcInProgress = false;
    bool m_bRecalcNeeded = false;
    int m_nRecalcSpeed = 20;
    std::unique_ptr<std::thread> m_pRecalcWorkerThread;
    RecalcWorkerInfo m_recalcWorkerInfo;
    plat::Event m_hEventStartRecalc{false, false};
    plat::Event m_hEventRecalcDone{true, true};
    plat::Event m_hEventKillRecalc{false, false};
    plat::Event m_hEventRecalcKilled{false, false};
    int m_nRecalcPercent = 0;

    std::unique_ptr<std::thread> m_pGenNUWorkerThread;
    GenNrmlzUnitsInfo m_genNrmlzUnitsInfo;
    plat::Event m_hEventStartGenNU{false, false};
    plat::Event m_hEventGenNUDone{true, true};
    plat::Event m_hEventKillGenNU{false, false};
    plat::Event m_hEventGenNUKilled{false, false};

private:
    static void TakeConnectionBack(CGlobal* global);
    bool m_bWorkerHoldsConnection = false;
};
