#pragma once
#include <condition_variable>
#include <mutex>

// A Windows-style event for worker threads.
namespace plat {

class Event {
public:
    // An auto-reset event lets one waiter through per Set() and clears itself.
    explicit Event(bool manualReset = false, bool initiallySet = false);
    void Set();
    void Reset();
    // Waits until set: 0 only polls, a negative time waits without limit.
    // True when the event was set.
    bool Wait(int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool manual_;
    bool set_;
};

}  // namespace plat
