#include "store/StatementThread.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "store/StoreSql.h"

namespace halvern {

StatementThread::StatementThread() : m_thread([this] { Loop(); }) {}

namespace {

// The turn's int, for the kernel's wait on an address.
int* Address(std::atomic<int>& turn) { return reinterpret_cast<int*>(&turn); }

}  // namespace

int StatementThread::WaitWhile(int a, int b) {
    for (int look = 0; look < 2000; ++look) {
        const int now = m_turn.load();
        if (now != a && now != b) return now;
        __builtin_ia32_pause();
    }
    for (;;) {
        m_sleepers.fetch_add(1);
        const int now = m_turn.load();
        if (now == a || now == b) syscall(SYS_futex, Address(m_turn), FUTEX_WAIT_PRIVATE, now, nullptr, nullptr, 0);
        m_sleepers.fetch_sub(1);
        if (now != a && now != b) return now;
    }
}

void StatementThread::Hand(int turn) {
    m_turn.store(turn);
    if (m_sleepers.load() > 0) syscall(SYS_futex, Address(m_turn), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

StatementThread::~StatementThread() {
    Hand(kStop);
    m_thread.join();
}

void StatementThread::Call(const std::function<void()>& job) {
    m_job = &job;
    Hand(kPosted);
    WaitWhile(kPosted, kPosted);
    m_job = nullptr;
    Hand(kIdle);
}

void StatementThread::Loop() {
    for (;;) {
        if (WaitWhile(kIdle, kDone) == kStop) return;
        (*m_job)();  // catches what it throws
        Hand(kDone);
    }
}

StoreConnection::~StoreConnection() {
    m_statements.Run([this] {
        if (!connected()) return;
        EnsureThreadReady();
        disconnect();
    });
}

}  // namespace halvern
