#pragma once
// The thread a store connection's statements run on. The embedded server
// looks up the calling thread's stack bounds for every statement, and for a
// process's main thread that means reading /proc/self/maps each time; on a
// thread of its own the look-up is cheap. Callers block for the answer, and
// an exception thrown there is rethrown to them as it was thrown.
#include <mysql++.h>

#include <atomic>
#include <functional>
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
            Call([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
        } else {
            std::optional<Answer> answer;
            Call([&] {
                try {
                    answer.emplace(work());
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure) std::rethrow_exception(failure);
            return std::move(*answer);
        }
    }

private:
    // Hands the job to the thread and waits until it has run.
    void Call(const std::function<void()>& job);
    void Loop();
    // Waits while the turn is a or b, looking again for some microseconds
    // before sleeping; returns the turn that ended the wait.
    int WaitWhile(int a, int b);
    // Gives the turn, waking a sleeper.
    void Hand(int turn);

    // Whose turn it is: the thread waits for a job or the stop, the caller
    // for the job's end. A statement takes microseconds, so both look again
    // for a while before they sleep.
    enum Turn : int { kIdle, kPosted, kDone, kStop };
    std::mutex m_callers;  // a store serves one thread at a time; more wait
    const std::function<void()>* m_job = nullptr;
    std::atomic<int> m_turn{kIdle};
    std::atomic<int> m_sleepers{0};
    std::thread m_thread;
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
