/*
 * Answers the time from a replaceable process-wide clock, held in an atomic pointer where null
 * stands for the system clock.
 */
#include "platform/Clock.h"

#include <atomic>

#include "platform/StringUtil.h"

namespace plat {

namespace {
const SystemClock kSystemClock;
std::atomic<const Clock*> g_clock{nullptr};
}  // namespace

std::tm Clock::LocalNow() const {
    std::time_t when = Now();
    std::tm parts{};
    localtime_r(&when, &parts);
    return parts;
}

std::time_t SystemClock::Now() const { return std::time(nullptr); }

// Only the pointer is kept, so the clock must outlive its installation.
void SetClock(const Clock* clock) { g_clock.store(clock); }

const Clock& GetClock() {
    const Clock* clock = g_clock.load();
    return clock ? *clock : kSystemClock;
}

// Nested scopes must end in reverse order to restore correctly.
ScopedClock::ScopedClock(const Clock* clock) : previous_(g_clock.load()) { SetClock(clock); }
ScopedClock::~ScopedClock() { SetClock(previous_); }

std::string FormatLocalNow(const char* fmt) {
    return FormatTime(fmt, GetClock().Now(), true);
}

}  // namespace plat
