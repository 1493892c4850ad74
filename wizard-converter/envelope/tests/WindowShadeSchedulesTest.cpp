/*
 * Checks the text written for window shade schedules, the schedule names handed back for each
 * direction and the messages raised on bad input. Most tests build the occupancy profiles and
 * shade inputs in memory and pass them through the fixture's Written helper to
 * WriteWindowShadeSchedulesFrom. The last test goes through WriteWindowShadeSchedules, which takes
 * its inputs from loaded shell values and stores the names in the shell. The month-day helpers are
 * tested on their own, without the fixture.
 */
#include <gtest/gtest.h>

#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/WindowShadeSchedules.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"
#include "wizard-converter/model/HourlyProfiles.h"

namespace {

using testing_support::ReadFile;

// An occupancy profile: weekdays occupied 9 to 16 (value 1 in the first
// profile season, 0.5 in the second), empty otherwise; calendar periods
// ending at the given month-days with their profile seasons.
CWizHourlyProfiles Occupancy(std::vector<std::pair<int, int>> periods, int seasons = 2) {
    // Month-days are coded as month times 100 plus day, so 331 splits into month 3 and day 31. The
    // periods have to come in calendar order, since only their ends are stored.
    CWizHourlyProfiles p;
    p.m_Seasons.m_iNumSeasons = seasons;
    p.m_Seasons.m_iNumPeriods = static_cast<int>(periods.size());
    for (size_t i = 0; i < periods.size(); ++i) {
        p.m_Seasons.m_iEndMonth[i] = periods[i].first / 100;
        p.m_Seasons.m_iEndDay[i] = periods[i].first % 100;
        p.m_Seasons.m_iSeason[i] = periods[i].second;
    }
    // Days 0 to 4 are the weekdays, and hour index 8 is the ninth hour of the day, so the loop
    // fills indexes 8 to 15.
    for (int day = 0; day < 5; ++day)
        for (int hour = 8; hour < 16; ++hour) {
            p.m_Profiles[0].m_fValues[0][day][hour] = 1.0f;
            p.m_Profiles[0].m_fValues[1][day][hour] = 0.5f;
        }
    return p;
}

// Every direction gets the same percentages, 100 in the first shade season and 50 in the second,
// so directions share schedules until a test changes one of them. Season dates are left for the
// test to set.
WindowShadeInputs Inputs(int seasons, int directions) {
    WindowShadeInputs in;
    in.numSeasons = seasons;
    in.numDirections = directions;
    in.visibleTransMultiplier = 0.6f;
    for (int d = 0; d < kFacetDirections; ++d) {
        in.percentOccupied[0][d] = 100;
        in.percentOccupied[1][d] = 50;
    }
    return in;
}

// Calls the writer without a shell and keeps the returned names beside the text. GoogleTest builds
// a new fixture for each test, but names carries over between the cases of a loop inside one test.
class ShadeSchedules : public EnvelopeBuilding {
protected:
    std::string Written(const WindowShadeInputs& in, const CWizHourlyProfiles& profiles) {
        return Write([&](CVexlOutputFile& f) {
            EXPECT_TRUE(WriteWindowShadeSchedulesFrom(in, nullptr, &profiles, 0, f, names));
        });
    }
    std::string names[kFacetDirections];
};

// The five directions have equal inputs, so a single year schedule must serve them all. The loop
// goes over the whole names array, and the empty message text shows that nothing was reported.
TEST_F(ShadeSchedules, OneSeasonEqualDirectionsShareOneYearSchedule) {
    CWizHourlyProfiles profiles = Occupancy({{331, 0}, {930, 1}, {1231, 0}});
    std::string bytes = Written(Inputs(1, 5), profiles);
    EXPECT_EQ(bytes, ReadFile(TEST_SOURCE_DIR "/shades/one-season.vexl"));
    for (const auto& name : names) EXPECT_EQ(name, "WinShade Year 1");
    EXPECT_EQ(messages, "");
}

TEST_F(ShadeSchedules, ShadeSeasonsCutTheYear) {
    // Long lists wrap onto a new line that starts with this many spaces, so the expected text has
    // to include the break.
    const std::string kIndent(23, ' ');
    const std::string kTwoThenOne =
        "( \"WinShade Week 1\", \"WinShade Week 2\",\r\n" + kIndent + " \"WinShade Week 1\" )";
    const struct {
        const char* what;
        int start, end;
        std::vector<std::pair<int, int>> calendar;
        std::string months, days, weeks;
    } cases[] = {
        {"601 to 831", 601, 831, {{1231, 0}}, "( 5, 8, 12 )", "( 31, 31, 31 )",
         kTwoThenOne},
        {"601 to 831 and a calendar period to 630", 601, 831, {{630, 0}, {1231, 0}}, "( 5, 6, 8, 12 )",
         "( 31, 30, 31, 31 )", "( \"WinShade Week 1\", \"WinShade Week 2\",\r\n" + kIndent +
         " \"WinShade Week 2\", \"WinShade Week 1\" )"},
        {"1101 to 301 wraps", 1101, 301, {{1231, 0}}, "( 3, 10, 12 )", "( 1, 31, 31 )", kTwoThenOne},
    };
    // A shade season cuts the year on the day before it starts and on the day it ends: 601 to 831
    // gives periods ending 5/31, 8/31 and 12/31. A calendar period ending 6/30 adds a cut of its
    // own, although both sides then use the same week. In the wrapping case the year opens inside
    // the second shade season, so Week 1 is that season's week there.
    for (const auto& c : cases) {
        WindowShadeInputs in = Inputs(2, 2);
        in.seasonStart[1] = c.start;
        in.seasonEnd[1] = c.end;
        // The second direction differs only in the second season.
        in.percentOccupied[1][1] = 40;
        CWizHourlyProfiles profiles = Occupancy(c.calendar);
        std::string bytes = Written(in, profiles);
        // The line end after the list makes the match exact, so an extra period at the end would
        // fail the test.
        EXPECT_NE(bytes.find("   MONTH            = " + c.months + "\r\n"), std::string::npos) << c.what;
        EXPECT_NE(bytes.find("   DAY              = " + c.days + "\r\n"), std::string::npos) << c.what;
        EXPECT_NE(bytes.find("   WEEK-SCHEDULES   = " + c.weeks), std::string::npos) << c.what;
        EXPECT_EQ(names[0], "WinShade Year 1") << c.what;
        EXPECT_EQ(names[1], "WinShade Year 2") << c.what;
        // Only two directions are in use, so the third name has to stay empty.
        EXPECT_EQ(names[2], "") << c.what;
    }
}

// Overwrites every hour, weekends included, so the profile has no low or high to tell occupied
// hours from empty ones. The shade is then expected to be half closed all day.
TEST_F(ShadeSchedules, FlatProfileClosesHalfway) {
    CWizHourlyProfiles profiles = Occupancy({{1231, 0}}, 1);
    for (auto& season : profiles.m_Profiles[0].m_fValues)
        for (auto& day : season)
            for (float& hour : day) hour = 0.3f;
    std::string bytes = Written(Inputs(1, 1), profiles);
    // x = 0.5: 1 - 0.5 x 0.6 on every occupancy day; HDD 0.4 and CDD 1.
    EXPECT_NE(bytes.find("\"WinShade Day 1\" = DAY-SCHEDULE-QZ\r\n   TYPE             = MULTIPLIER\r\n"
                         "   VALUES           = ( 0.7, &D,"),
              std::string::npos)
        << bytes;
    // 0.4 is 1 - 1 x 0.6, a fully closed shade, while the value 1 looked for below is a fully open
    // one.
    EXPECT_NE(bytes.find("\"WinShade Day 2\" = DAY-SCHEDULE-QZ\r\n   TYPE             = MULTIPLIER\r\n"
                         "   VALUES           = ( 0.4, &D,"),
              std::string::npos);
    EXPECT_NE(bytes.find("VALUES           = ( 1, &D,"), std::string::npos);
}

// February has 28 days here. At the ends of the year the results are not real dates but still sort
// correctly: 100 lies below 101 and 1232 above 1231. A month of 13 gives 0.
TEST(ShadeMonthDays, DayBeforeAndAfter) {
    EXPECT_EQ(DayBeforeMonthDay(301), 228);
    EXPECT_EQ(DayBeforeMonthDay(101), 100);
    EXPECT_EQ(DayBeforeMonthDay(5), 100);
    EXPECT_EQ(DayBeforeMonthDay(1115), 1114);
    EXPECT_EQ(DayAfterMonthDay(2, 28), 301);
    EXPECT_EQ(DayAfterMonthDay(12, 31), 1232);
    EXPECT_EQ(DayAfterMonthDay(6, 30), 701);
    EXPECT_EQ(DayAfterMonthDay(13, 1), 0);
}

TEST_F(ShadeSchedules, ShellValuesDecideWhetherAnythingIsWritten) {
    const std::string base = "OBJECT ShellWiz \"North Wing\"\n  WinShadeType = 1\n  WinShadeSeasErr = 0\n"
                             "  WShdVisTransMult = 0.6\n  WShdOccPctClsd = 100\n";
    CWizHourlyProfiles profiles = Occupancy({{1231, 0}});
    // An unsupported season count or a lack of directions writes nothing and stays silent. Missing
    // or impossible season dates also write nothing but name the season at fault: 1132 would be
    // day 32 of November, so the third season is reported.
    const struct {
        const char* what;
        std::string fixture;
        std::string messages;
    } cases[] = {
        {"four seasons", base + "  WShdNumSeasons = 4\n  NumDirections = 1\n", ""},
        {"no directions", base + "  WShdNumSeasons = 1\n  NumDirections = 0\n", ""},
        {"second season without dates", base + "  WShdNumSeasons = 2\n  NumDirections = 1\n",
         "Messages from conversion of Wizard Inputs to Vexl:\r\n" + std::string(23, ' ') +
             "Error loading window shading season #2 dates for shell component 'North Wing'."},
        {"third season dates not a day", base + "  WShdNumSeasons = 3\n  NumDirections = 1\n  WShdSecSeasStMoDa = 601\n"
         "  WShdSecSeasEnMoDa = 831\n  WShdTerSeasStMoDa = 1101\n  WShdTerSeasEnMoDa = 1132\n",
         "Messages from conversion of Wizard Inputs to Vexl:\r\n" + std::string(23, ' ') +
             "Error loading window shading season #3 dates for shell component 'North Wing'."},
    };
    for (const auto& c : cases) {
        Load(c.fixture);
        messages.clear();
        CVexlShellInfo shell;
        shell.m_sName = "North Wing";
        // Leftovers from an earlier run are planted here, because the call has to clear them even
        // when it writes nothing.
        shell.m_sWinShadeSchByDir[0] = "old";
        shell.m_iWinShadeSchWritten = 1;
        std::string bytes = Write([&](CVexlOutputFile& f) { WriteWindowShadeSchedules(shell, &profiles, 0, f); });
        EXPECT_EQ(bytes, "") << c.what;
        EXPECT_EQ(messages, c.messages) << c.what;
        EXPECT_EQ(shell.m_sWinShadeSchByDir[0], "") << c.what;
        EXPECT_EQ(shell.m_iWinShadeSchWritten, 0) << c.what;
        NorvikStandIn_Clear();
    }

    // The same base values with one season and one direction do produce a schedule, so the cases
    // above fail on their season and direction values alone. A single season needs no dates.
    Load(base + "  WShdNumSeasons = 1\n  NumDirections = 1\n");
    CVexlShellInfo shell;
    shell.m_sName = "North Wing";
    std::string bytes = Write([&](CVexlOutputFile& f) { WriteWindowShadeSchedules(shell, &profiles, 0, f); });
    EXPECT_NE(bytes.find("\"WinShade Year 1\" = SCHEDULE-QZ"), std::string::npos);
    EXPECT_EQ(shell.m_sWinShadeSchByDir[0], "WinShade Year 1");
    EXPECT_EQ(shell.m_iWinShadeSchWritten, 1);
}

}  // namespace
