/*
 * Builds a waitable flag from a mutex and a condition variable.
 */
#include "platform/Event.h"

#include <chrono>

namespace plat {

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

void Event::Set() {
    {
        // The lock ends before the notification, so a woken waiter need not block on it.
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    if (manual_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool Event::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto ready = [this] { return set_; };
    bool ok;
    if (timeoutMs < 0) {
        cv_.wait(lock, ready);
        ok = true;
    } else {
        ok = cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    // Cleared under the same lock, so one Set() releases one waiter.
    if (ok && !manual_) set_ = false;
    return ok;
}

}  // namespace plat
