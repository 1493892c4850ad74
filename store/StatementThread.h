#pragma once
// The thread a store connection's statements run on. The embedded server
// looks up the calling thread's stack bounds for every statement, and for a
// process's main thread that means reading /proc/self/maps each time; on a
// thread of its own the look-up is cheap. Callers block for the answer, and
// an exception thrown there is rethrown to them as it was thrown.
#include <mysql++.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "store/StoreSql.h"

namespace halvern {

class StatementThread {
public:
    StatementThread();
    // Lets the thread end and waits for it; the thread's database library
    // state goes with it.
    ~StatementThread();
    StatementThread(const StatementThread&) = delete;
    StatementThread& operator=(const StatementThread&) = delete;

    // Runs work on the thread and returns its result; from the thread itself
    // it runs at once.
    template <typename Work>
    std::invoke_result_t<Work&> Run(Work&& work) {
        using Answer = std::invoke_result_t<Work&>;
        if (std::this_thread::get_id() == m_thread.get_id()) return work();
        std::lock_guard<std::mutex> oneCaller(m_callers);
        std::exception_ptr failure;
        if constexpr (std::is_void_v<Answer>) {
            auto job = [&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            };
            Call(job);
            if (failure) std::rethrow_exception(failure);
        } else {
            std::optional<Answer> answer;
            auto job = [&] {
                try {
                    answer.emplace(work());
                } catch (...) {
                    failure = std::current_exception();
                }
            };
            Call(job);
            if (failure) std::rethrow_exception(failure);
            return std::move(*answer);
        }
    }

private:
    // Hands the job to the thread and waits until it has run.
    template <typename Job>
    void Call(Job& job) {
        Post([](void* posted) { (*static_cast<Job*>(posted))(); }, &job);
    }
    void Post(void (*run)(void*), void* job);
    void Loop();

    // One side's turn: the number of the last job it posted (the caller) or
    // finished (the thread), and whether it sleeps waiting for the other's.
    struct Turn {
        std::atomic<unsigned> number{0};
        std::atomic<bool> sleeping{false};
    };
    // Waits until the other side's number is no longer the one seen and
    // returns it; mine says when this side sleeps.
    static unsigned WaitPast(const Turn& other, unsigned seen, Turn& mine);
    // Sets this side's number and wakes the other side if it sleeps.
    static void Give(Turn& mine, unsigned number, const Turn& other);

    std::mutex m_callers;  // a store serves one thread at a time; more wait
    std::thread m_thread;
    // Each side writes only its own cache line, so a hand-over moves one
    // line each way. The caller's: its turn and the job it posts.
    alignas(64) Turn m_posted;
    void (*m_run)(void*) = nullptr;
    void* m_job = nullptr;
    bool m_stop = false;
    // The thread's.
    alignas(64) Turn m_finished;
};

// A store's connection: a library connection with its statement thread.
class StoreConnection : public mysqlpp::Connection {
public:
    StoreConnection() : mysqlpp::Connection(true) {}
    // Closes on the statement thread, where the connection was used.
    ~StoreConnection() override;

    StatementThread m_statements;
};

// Runs work on the connection's statement thread when it is a store's
// connection, else here; either thread is made ready for the library first.
template <typename Work>
std::invoke_result_t<Work&> OnConnectionThread(mysqlpp::Connection& conn, Work&& work) {
    auto ready = [&]() -> std::invoke_result_t<Work&> {
        EnsureThreadReady();
        return work();
    };
    if (auto* store = dynamic_cast<StoreConnection*>(&conn)) return store->m_statements.Run(ready);
    return ready();
}

}  // namespace halvern
