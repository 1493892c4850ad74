/*
 * Checks that a fixed clock feeds both the raw and the formatted time, and that the system clock
 * is back when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"

namespace {

// Local time depends on TZ, so it is UTC during the test. hadZone_ tells an unset variable from an
// empty one when it is put back.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        saved_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved_;
    bool hadZone_ = false;
};

TEST_F(UtcZone, FixedClockStampsAndScopeRestoresTheSystemClock) {
    // 2011-03-03 14:05:09 UTC
    plat::FixedClock fixed(1299161109);
    {
        plat::ScopedClock scope(&fixed);
        EXPECT_EQ(plat::GetClock().Now(), 1299161109);
        EXPECT_EQ(plat::FormatLocalNow("%y%m%d-%H%M%S"), "110303-140509");
        EXPECT_EQ(plat::GetClock().LocalNow().tm_hour, 14);
    }
    // Taken first, so the clock's later reading cannot be smaller.
    std::time_t before = std::time(nullptr);
    std::time_t now = plat::GetClock().Now();
    EXPECT_GE(now, before);
}

}  // namespace
