/*
 * Checks how waits and resets change an event, and that a Set on one thread wakes a wait on
 * another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Event.h"
#include "platform/Process.h"

TEST(Event, AutoAndManualReset) {
    plat::Event autoEv(false, false);
    EXPECT_FALSE(autoEv.Wait(0));
    autoEv.Set();
    EXPECT_TRUE(autoEv.Wait(0));
    EXPECT_FALSE(autoEv.Wait(0)) << "auto-reset clears after one wait";

    // Starts set and stays set through both waits, until Reset.
    plat::Event manual(true, true);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(10));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(10));

    plat::Event cross(false, false);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cross.Set();
    });
    EXPECT_TRUE(cross.Wait(plat::kWaitInfinite));
    t.join();
}
