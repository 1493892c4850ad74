#pragma once
#include <ctime>
#include <string>

// The one clock seam: code that stamps names, texts or records asks the
// process clock for the time; tests install a fixed one (and run with TZ=UTC).

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, seconds since 1970 (UTC).
    virtual std::time_t Now() const = 0;
    // Now() broken down in the process's time zone (TZ).
    std::tm LocalNow() const;
};

// The system's time.
class SystemClock : public Clock {
public:
    std::time_t Now() const override;
};

// Always the same instant.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::time_t when) : when_(when) {}
    std::time_t Now() const override { return when_; }

private:
    std::time_t when_;
};

// The process-wide clock; nullptr restores the system clock.
void SetClock(const Clock* clock);
const Clock& GetClock();

// Installs a clock for a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(const Clock* clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

// The clock's local time now, formatted with strftime in the C locale.
std::string FormatLocalNow(const char* fmt);

}  // namespace plat
