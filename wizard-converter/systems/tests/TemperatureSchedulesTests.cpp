/*
 * Writes schedules that hold one temperature or one reset rule all year, each as a chain of day,
 * week and annual schedule, and checks the text. Most of the care goes to names: day and week
 * names are derived from the annual one, must fit a length limit together with their suffixes, and
 * must stay distinct within one conversion. The annual name is passed in and out, so callers can
 * refer to what was written.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/systems/TemperatureSchedules.h"

namespace {

class ConstantSchedules : public ::testing::Test, protected ScheduleOutput {};

TEST_F(ConstantSchedules, ResetAndTemperatureChains) {
    // These are variables, not literals, because the writers may hand back a changed name; one
    // that fits and is free returns as it was.
    std::string reset = "Cold Deck Reset Sch", temperature = "Zone Flow Temp";
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteResetTempSchedule(f, nullptr, reset, 55, 65, 60, 80);
        WriteTemperatureSchedule(f, nullptr, temperature, 55.04f);
    });
    EXPECT_EQ(bytes, Golden("constant.vexl"));
    EXPECT_EQ(reset, "Cold Deck Reset Sch");
}

TEST_F(ConstantSchedules, NamesAreCutForTheSuffixesToCome) {
    struct Case {
        std::string annual, suffix, day;
    };
    // The whole name may have 32 characters. With suffix "-X", "-D" and "-X" take 4, so 28 of the
    // 31 letters stay. A suffix of 31 is itself cut to 30, which with "-D" fills the limit.
    const Case cases[] = {
        {std::string(31, 'a'), "", std::string(30, 'a') + "-D"},
        {"Loop Reset", "", "Loop Reset-D"},
        {std::string(31, 'a'), "-X", std::string(28, 'a') + "-D-X"},
        // Suffixes of more than 30 characters leave nothing of the name.
        {"Loop Reset", std::string(31, 's'), "-D" + std::string(30, 's')},
    };
    for (const Case& c : cases) {
        CNamePrefixSuffix affixes;
        affixes.m_strSuffix = c.suffix;
        std::string annual = c.annual;
        const std::string bytes = Write([&](CVexlOutputFile& f) { WriteTemperatureSchedule(f, &affixes, annual, 70); });
        // The day schedule is written first, so the text up to the first closing quote is its
        // name; the + 1 keeps that quote.
        EXPECT_EQ(bytes.substr(0, bytes.find("\" = ") + 1), "\"" + c.day + "\"") << c.annual << "/" << c.suffix;
    }
}

// Two systems' reset schedules whose names are alike in their first 30
// characters: the second chain's day and week schedules are numbered, each
// week names its own day and each year its own week, and the caller gets the
// annual name written.
TEST_F(ConstantSchedules, ChainsAlikeInTheirFirstThirtyCharactersKeepTheirOwnNames) {
    const std::string base = "Sys1 (PVAVS) (G.S1) Core Deck ";  // 30 characters
    std::string first = base + "1", second = base + "2";
    // Both chains go through one Write, so they meet in the same set of names. Each annual name
    // has 31 characters and fits uncut, but adding "-D" makes 33, and the cut to 30 removes the
    // digit that told them apart.
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteResetTempSchedule(f, nullptr, first, 55, 65, 60, 80);
        WriteResetTempSchedule(f, nullptr, second, 55, 60, 60, 80);
    });
    EXPECT_EQ(first, base + "1");
    EXPECT_EQ(second, base + "2");
    // The blank at the end of the stem is dropped before the number. Day and week share one stem,
    // so once the day has taken ~2 the week moves on to ~3.
    const std::string day2 = "Sys1 (PVAVS) (G.S1) Core Deck~2", week2 = "Sys1 (PVAVS) (G.S1) Core Deck~3";
    for (const std::string& part :
         {"\"" + base + "-D\" = DAY-SCHEDULE-QZ", "\"" + base + "-W\" = WEEK-SCHEDULE-QZ",
          "\"" + day2 + "\" = DAY-SCHEDULE-QZ", "\"" + week2 + "\" = WEEK-SCHEDULE-QZ",
          "   DAY-SCHEDULES    = ( \"" + day2 + "\" )", "   WEEK-SCHEDULES   = ( \"" + week2 + "\" )"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    EXPECT_EQ(messages.find("Warning:  Simvra DAY-SCHEDULE-QZ component name '" + base +
                            "-D' is given to another component; written as '" + day2 + "'."),
              messages.find("Warning:"))
        << messages;
}

TEST_F(ConstantSchedules, ATemperatureThatIsNoNumberWritesNothing) {
    std::string name = "Flow Temp";
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        // The value is refused before any part of the chain is written, so no day schedule is left
        // without its week, and the message names the schedule.
        WriteTemperatureSchedule(f, nullptr, name, std::numeric_limits<float>::quiet_NaN());
    });
    EXPECT_EQ(bytes, "");
    EXPECT_NE(messages.find("'Flow Temp'"), std::string::npos);
}

}  // namespace
