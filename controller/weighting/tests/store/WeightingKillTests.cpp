/*
 * Two kinds of weighting are each driven through a helper program, started as a child process in
 * the modes seed, weight and check over a private copy of the store template. One undisturbed
 * weighting is timed first, and its length bounds the random delays after which four more are
 * killed. After each kill a check run must exit with 0 and print the expected counts. The children
 * share the data folder, the program folder and the marker path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"

// A weighting in a process of its own, killed at fixed-seed moments while it
// writes: no weighted record is ever left without the shape it names, nor a
// weighted shape without its record, and the next run completes the rest.
TEST(WeightingKilled, LeavesNoRecordWithoutItsShapeAndTheNextRunCompletesIt) {
    for (const std::string kind : {"array", "onepass"}) {
        SCOPED_TRACE(kind);
        testing_support::TempDir userData("weighting-kill"), program("weighting-kill-program");
        std::filesystem::copy(STORE_TEMPLATE_DIR, userData / "Tresk_v3_0", std::filesystem::copy_options::recursive);
        const std::string marker = program / "weighting", output = program / "child.txt";
        testing_support::ChildOptions child;
        child.environment = {{"XDG_DATA_HOME", userData.Path()}};
        child.outputFile = output;
        auto argv = [&](const char* mode) {
            return std::vector<std::string>{WEIGHTING_CHILD_PROGRAM, mode, program.Path(), kind, marker};
        };
        ASSERT_EQ(testing_support::Child(argv("seed"), child).Wait().exitCode, 0) << testing_support::ReadFile(output);
        ASSERT_EQ(testing_support::Child(argv("weight"), child).Wait().exitCode, 0)
            << testing_support::ReadFile(output);
        const std::string weighted = testing_support::ReadFile(output);
        ASSERT_EQ(weighted.rfind("WEIGHTED ", 0), 0u) << weighted;
        // "WEIGHTED " is nine characters long, so the milliseconds start at index 9.
        const long weighMs = std::stol(weighted.substr(9));

        std::mt19937 random(39);
        std::uniform_int_distribution<long> moment(0, weighMs);
        int killed = 0;
        for (int i = 0; i < 4; ++i) {
            const auto delay = std::chrono::milliseconds(moment(random));
            SCOPED_TRACE("killed " + std::to_string(delay.count()) + " ms into the weighting");
            // A marker left by the previous run would satisfy WaitForPath at once, and the delay
            // would no longer count from this child's own marker.
            std::filesystem::remove(marker);
            testing_support::Child weigh(argv("weight"), child);
            ASSERT_TRUE(weigh.WaitForPath(marker, std::chrono::minutes(1))) << testing_support::ReadFile(output);
            killed += weigh.KillAfter(delay).killed;
            ASSERT_EQ(testing_support::Child(argv("check"), child).Wait().exitCode, 0)
                << testing_support::ReadFile(output);
            // 16 climate zones in five modes.
            EXPECT_EQ(testing_support::ReadFile(output), "HALF 0 ORPHAN 0\nRECORDS 80\n");
        }
        // A child may finish before its moment comes, so a single miss is accepted, but without
        // one real kill the loop would have tested no interruption.
        EXPECT_GT(killed, 0);
    }
}
