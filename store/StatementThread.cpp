#include "store/StatementThread.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "store/StoreSql.h"

namespace halvern {

namespace {

// The kernel waits on the number's address.
unsigned* Address(const std::atomic<unsigned>& number) {
    return const_cast<unsigned*>(reinterpret_cast<const unsigned*>(&number));
}

using Clock = std::chrono::steady_clock;

// How long a side looks again before it sleeps. A statement and its
// hand-over take a few us; a sleep and its wake-up 10 to 25 us on a virtual
// machine (the wake-up of an idle CPU goes through the hypervisor); and on a
// loaded machine the other side is often held up for tens of us (an
// interrupt, another program's turn). So a side first only looks, then lets
// the other threads of its CPU go first (the other side may be one of them),
// and only then sleeps. Counted in time: a pause takes from about 10 to 140
// cycles depending on the processor.
constexpr auto kLookOnly = std::chrono::microseconds(20);
constexpr auto kLookAtMost = std::chrono::microseconds(100);

}  // namespace

StatementThread::StatementThread() { m_thread = std::thread([this] { Loop(); }); }

unsigned StatementThread::WaitPast(const Turn& other, unsigned seen, Turn& mine) {
    unsigned now = other.number.load(std::memory_order_acquire);
    if (now != seen) return now;
    const Clock::time_point start = Clock::now();
    for (unsigned look = 1;; ++look) {
        now = other.number.load(std::memory_order_acquire);
        if (now != seen) return now;
        __builtin_ia32_pause();
        if (look % 64 != 0) continue;
        const auto waited = Clock::now() - start;
        if (waited > kLookAtMost) break;
        if (waited > kLookOnly) sched_yield();
    }
    for (;;) {
        mine.sleeping.store(true);
        now = other.number.load();
        if (now == seen) syscall(SYS_futex, Address(other.number), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
        mine.sleeping.store(false, std::memory_order_relaxed);
        now = other.number.load(std::memory_order_acquire);
        if (now != seen) return now;
    }
}

void StatementThread::Give(Turn& mine, unsigned number, const Turn& other) {
    mine.number.store(number);
    if (other.sleeping.load()) syscall(SYS_futex, Address(mine.number), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

StatementThread::~StatementThread() {
    m_stop = true;
    Give(m_posted, m_posted.number.load(std::memory_order_relaxed) + 1, m_finished);
    m_thread.join();
}

void StatementThread::Post(void (*run)(void*), void* job) {
    m_run = run;
    m_job = job;
    const unsigned number = m_posted.number.load(std::memory_order_relaxed) + 1;
    Give(m_posted, number, m_finished);
    unsigned finished = m_finished.number.load(std::memory_order_acquire);
    while (finished != number) finished = WaitPast(m_finished, finished, m_posted);
}

void StatementThread::Loop() {
    unsigned seen = 0;
    for (;;) {
        seen = WaitPast(m_posted, seen, m_finished);
        if (m_stop) return;
        m_run(m_job);  // catches what it throws
        Give(m_finished, seen, m_posted);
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
