/*
 * Checks how exterior loads become hourly profiles over the year and how those are written as
 * schedules. A calendar gives each date a day type, and ComputeMonthlyPeaks uses it to turn
 * monthly energy into monthly peaks. LoadProfile divides the year into periods, by season, by
 * month or by both, and blends each further load into the values already held, weighted by peak.
 * Periods point to weeks, and the values are stored by week. SetUp loads a common building, and
 * tests that need other dates or shapes load their own text over it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/model/tests/SystemsTest.h"
#include "wizard-converter/systems/ProfileSchedules.h"

namespace {

// Day types count from Monday as 0; the holiday follows Sunday at 7, as the sums in the monthly
// energy test show.
constexpr int kMonday = 0, kTuesday = 1, kWednesday = 2, kThursday = 3, kFriday = 4, kSunday = 6;

// Looks at all 12 x 31 cells, including those for dates that do not exist, such as 30 February.
int CountDayType(const AnalysisYearCalendar& calendar, int dayType) {
    int n = 0;
    for (const auto& month : calendar.m_iDayType)
        for (int type : month) n += type == dayType;
    return n;
}

// Season dates are month times 100 plus day, so 310 is 10 March.
const char* TwoSeasons(int start, int end) {
    // Static, so that the returned pointer outlives the call. The next call overwrites the text,
    // so load it before asking for another.
    static std::string text;
    text =
        "OBJECT MainWiz \"Two\"\n  NumSeasons = 2\n  AnalysisYear = 2026\n  NumDatePeriods[0] = 1\n"
        "  SecSeasStartMoDa = " +
        std::to_string(start) + "\n  SecSeasEndMoDa = " + std::to_string(end) + "\n";
    return text.c_str();
}

class ExteriorProfiles : public ::testing::Test, protected ScheduleOutput {
protected:
    void SetUp() override { LoadBuilding("exterior.nvk"); }
    void TearDown() override { NorvikStandIn_Clear(); }
    // Profiles are 30 KB each.
    std::unique_ptr<CWizExteriorEnduseHourlyProfile> profile = std::make_unique<CWizExteriorEnduseHourlyProfile>();
};

// Month and day indexes are zero-based: [11][30] is 31 December. A common year ends on the weekday
// it began with, so 2026 runs from Thursday to Thursday, though its first day shows as a holiday.
TEST_F(ExteriorProfiles, CalendarOfTheAnalysisYearWithItsHolidays) {
    AnalysisYearCalendar calendar;
    ASSERT_EQ(BuildAnalysisYearCalendar(calendar), 1);
    // 1 January 2026 is a Thursday, here a holiday.
    EXPECT_EQ(calendar.m_iDayType[0][0], kHolidayDayType);
    EXPECT_EQ(calendar.m_iDayType[0][1], kFriday);
    EXPECT_EQ(calendar.m_iDayType[0][4], kMonday);
    EXPECT_EQ(calendar.m_iDayType[11][30], kThursday);
    EXPECT_EQ(CountDayType(calendar, kHolidayDayType), 1);

    // More elements than holidays are safe; Easter outside the years the
    // table knows marks nothing.
    auto blank = [](int year) {
        // The cells start as Monday and not as holidays, so each holiday counted later was set by
        // MarkHolidays.
        AnalysisYearCalendar c;
        c.m_iYear = year;
        for (auto& month : c.m_iDayType) std::fill(std::begin(month), std::end(month), 0);
        return c;
    };
    const std::vector<int> all(24, 1);
    std::vector<int> onlyEaster(24, 0);
    // Element 6 is the Easter flag. With just this one set, 2026 gets 5 April and 2035 gets no
    // mark at all.
    onlyEaster[6] = 1;
    AnalysisYearCalendar every = blank(2026), easter = blank(2026), late = blank(2035);
    MarkHolidays(every, all.data(), 24);
    MarkHolidays(easter, onlyEaster.data(), 24);
    MarkHolidays(late, onlyEaster.data(), 24);
    EXPECT_EQ(every.m_iDayType[0][0], kHolidayDayType);
    EXPECT_GT(CountDayType(every, kHolidayDayType), 10);
    EXPECT_EQ(easter.m_iDayType[3][4], kHolidayDayType);  // 5 April 2026
    EXPECT_EQ(CountDayType(late, kHolidayDayType), 0);

    // The days of a leap year carry its own weekdays from March on, as of a
    // common year before.
    for (const auto& [year, february1, march1, december31] :
         {std::tuple{2028, kTuesday, kWednesday, kSunday}, std::tuple{2027, kMonday, kMonday, kFriday}}) {
        LoadBuildingText("OBJECT MainWiz \"Year\"\n  AnalysisYear = " + std::to_string(year) + "\n");
        AnalysisYearCalendar calendar;
        ASSERT_EQ(BuildAnalysisYearCalendar(calendar), 1);
        EXPECT_EQ(calendar.m_iDayType[1][0], february1) << year;
        EXPECT_EQ(calendar.m_iDayType[2][0], march1) << year;
        EXPECT_EQ(calendar.m_iDayType[11][30], december31) << year;
    }

    // The year 1899 is refused with 0, and all 372 cells are left at -1 instead of holding half a
    // calendar.
    LoadBuildingText("OBJECT MainWiz \"Old\"\n  AnalysisYear = 1899\n");
    AnalysisYearCalendar none;
    EXPECT_EQ(BuildAnalysisYearCalendar(none), 0);
    EXPECT_EQ(CountDayType(none, -1), 12 * 31);
}

TEST_F(ExteriorProfiles, MonthlyEnergyGivesFactorsRelativeToTheLargestMonth) {
    // Every day a Monday but 1 January, a holiday; one season, then two.
    AnalysisYearCalendar calendar;
    for (auto& month : calendar.m_iDayType) std::fill(std::begin(month), std::end(month), kMonday);
    calendar.m_iDayType[0][0] = kHolidayDayType;
    // Daily sums per season, indexed by day type: a Monday adds 10 in the first season and 20 in
    // the second, a holiday 2 in both.
    float sums[2][kCalendarDayTypes] = {{10, 0, 0, 0, 0, 0, 0, 2}, {20, 0, 0, 0, 0, 0, 0, 2}};
    float energy[12] = {302, 560, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90};
    const int endMonth[] = {12}, endDay[] = {31}, season[] = {0};
    float peaks[12], largest = 0;
    // A month's peak is its energy divided by the sum of its days' shapes, so January is 302 / 302
    // = 1 and February 560 / 280 = 2. Peaks are not scaled; the largest is returned beside them.
    ComputeMonthlyPeaks({energy, &calendar, sums, 1, endMonth, endDay, season, 1}, peaks, largest);
    // January: 30 x 10 + 2; February: 28 x 10; December: 31 x 10.
    EXPECT_FLOAT_EQ(peaks[0], 1.0f);
    EXPECT_FLOAT_EQ(peaks[1], 2.0f);
    EXPECT_FLOAT_EQ(peaks[11], 90.0f / 310.0f);
    // A month without energy gets a peak of zero.
    EXPECT_EQ(peaks[2], 0.0f);
    EXPECT_FLOAT_EQ(largest, 2.0f);

    // The second season from 16 January: 2 + 14 x 10 + 16 x 20.
    const int twoEndMonth[] = {1, 12}, twoEndDay[] = {15, 31}, twoSeason[] = {0, 1};
    energy[0] = 462;
    ComputeMonthlyPeaks({energy, &calendar, sums, 2, twoEndMonth, twoEndDay, twoSeason, 2}, peaks, largest);
    EXPECT_FLOAT_EQ(peaks[0], 1.0f);
    // February now lies in the second season, 28 x 20 = 560, so the same energy gives half the
    // earlier peak.
    EXPECT_FLOAT_EQ(peaks[1], 560.0f / 560.0f);
}

TEST_F(ExteriorProfiles, MonthlyShapesAndPeaksAndASecondLoadAtHalfThePeak) {
    MakeActive("ShellWiz", "Depot");
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // The peak argument is 0 because the monthly peaks supply it; the largest of them, 10, becomes
    // the accumulated peak.
    ASSERT_EQ(profile->LoadProfile(1, "Remote Refrig", 0.0f, ids.ShellWiz_RFUseByMonth, 1.0f, 0,
                                   ids.ShellWiz_RFPeakByMonth),
              1);
    ASSERT_EQ(profile->m_iMode, kExteriorMonthly);
    ASSERT_EQ(profile->m_iNumPeriods, 12);
    // End months count from 1, unlike the zero-based m_iMonth, so the second period ends on 2/28.
    EXPECT_EQ(profile->m_iEndMonth[1], 2);
    EXPECT_EQ(profile->m_iEndDay[1], 28);
    EXPECT_EQ(profile->m_iWeek[6], 6);
    EXPECT_FLOAT_EQ(profile->m_fAccumulatedPeak, 10.0f);
    // January: "Night" at half the largest peak; July: "Flat" at the largest.
    EXPECT_FLOAT_EQ(profile->m_fValues[0][kMonday][0], 0.5f);
    EXPECT_FLOAT_EQ(profile->m_fValues[0][7][0], 0.5f);
    EXPECT_FLOAT_EQ(profile->m_fValues[0][kMonday][10], 0.0f);
    EXPECT_FLOAT_EQ(profile->m_fValues[6][kMonday][10], 0.5f);

    // Peaks half as large: one third of the mix.
    ASSERT_EQ(profile->LoadProfile(1, "Remote Refrig", 0.0f, ids.ShellWiz_DHWGasUseByMonth, 1.0f, 0,
                                   ids.ShellWiz_DHWElecUseByMonth),
              1);
    // The second load peaks at 5, which makes 15 in all and weights of 10/15 and 5/15. At midnight
    // in January that gives 2/3 x 0.5 + 1/3 x 0.25, about 0.417.
    EXPECT_FLOAT_EQ(profile->m_fAccumulatedPeak, 15.0f);
    EXPECT_NEAR(profile->m_fValues[0][kMonday][0], 2.0f / 3 * 0.5f + 1.0f / 3 * 0.25f, 1e-6);
    EXPECT_NEAR(profile->m_fValues[0][kMonday][10], 1.0f / 3 * 0.25f, 1e-6);
    // Both loads are at 0.5 in this hour, and since the weights add up to 1 the mix stays at 0.5.
    EXPECT_NEAR(profile->m_fValues[6][kMonday][10], 0.5f, 1e-6);

    const std::string bytes = Write([&](CVexlOutputFile& f) { WriteSchedule(f, *profile, nullptr); });
    const std::string names = Names(bytes);
    // Cutting at the second week's first name leaves the parts of week 1. Its days are all alike,
    // so one day schedule serves them, and it must precede the week that refers to it.
    EXPECT_EQ(names.substr(0, names.find("Remote Refrig W2")), "Remote Refrig W1 All\nRemote Refrig Wk1\n");
    EXPECT_NE(names.find("Remote Refrig Wk12\nRemote Refrig Sch\n"), std::string::npos);
    EXPECT_NE(bytes.find("   MONTH            = ( 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 )"), std::string::npos);
}

TEST_F(ExteriorProfiles, WithoutAPeakNothingChanges) {
    MakeActive("ShellWiz", "Depot");
    // No peak is given, neither directly nor by month. The call returns 0 and leaves mode and name
    // as they were, so writing the profile gives no output.
    EXPECT_EQ(profile->LoadProfile(0, "Ext Lighting", 0.0f, WizardDatabaseIDs.ShellWiz_ELShape, 1.0f, 0, 0), 0);
    EXPECT_EQ(profile->m_iMode, kExteriorNotBuilt);
    EXPECT_EQ(profile->m_strName, "");
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteSchedule(f, *profile, nullptr); }), "");
}

TEST_F(ExteriorProfiles, OneSeasonWithoutMonthlyDataIsOnePeriodAndOneWeek) {
    MakeActive("ShellWiz", "Depot");
    ASSERT_EQ(profile->LoadProfile(0, "Ext Lighting", 2.0f, WizardDatabaseIDs.ShellWiz_ELShape, 1.0f, 0, 0), 1);
    EXPECT_EQ(profile->m_iMode, kExteriorSeasonal);
    ASSERT_EQ(profile->m_iNumPeriods, 1);
    // A seasonal period belongs to no single month, hence -1.
    EXPECT_EQ(profile->m_iMonth[0], -1);
    const std::string bytes = Write([&](CVexlOutputFile& f) { WriteSchedule(f, *profile, nullptr); });
    // With a single week the names carry no number, unlike the W1 and Wk1 of the monthly profile.
    EXPECT_EQ(Names(bytes), "Ext Lighting All\nExt Lighting Wk\nExt Lighting Sch\n");
    EXPECT_EQ(messages, "");
    // A year cut short for want of periods is written and reported once.
    profile->m_bPeriodsCut = true;
    EXPECT_EQ(Write([&](CVexlOutputFile& f) { WriteSchedule(f, *profile, nullptr); }), bytes);
    EXPECT_NE(messages.find("Warning:  Schedule 'Ext Lighting Sch' needs more date periods than a schedule holds; "
                            "its last period was extended to 12/31."),
              std::string::npos);
    // The first and the last match are the same, so there is exactly one warning.
    EXPECT_EQ(messages.find("Warning"), messages.rfind("Warning"));

    // Monthly peaks vary by month even with seasonal shapes, and a profile
    // that varies by month keeps doing so.
    auto refrigeration = std::make_unique<CWizExteriorEnduseHourlyProfile>();
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // A seasonal shape with monthly peaks needs periods by month and by season, which is the
    // combined mode.
    ASSERT_EQ(refrigeration->LoadProfile(0, "Remote Refrig", 0.0f, ids.ShellWiz_RFShape, 1.0f, 0,
                                         ids.ShellWiz_RFPeakByMonth),
              1);
    EXPECT_EQ(refrigeration->m_iMode, kExteriorBoth);
    EXPECT_EQ(refrigeration->m_iNumPeriods, 12);
    // This load has no monthly data, yet falling back to seasons would lose the monthly
    // differences already held. The peaks still add up, 10 + 3 = 13.
    ASSERT_EQ(refrigeration->LoadProfile(0, "Remote Refrig", 3.0f, ids.ShellWiz_RFShape, 1.0f, 0, 0), 1);
    EXPECT_EQ(refrigeration->m_iMode, kExteriorBoth);
    EXPECT_FLOAT_EQ(refrigeration->m_fAccumulatedPeak, 13.0f);
}

TEST_F(ExteriorProfiles, SeasonalShapesArePercentages) {
    // The shapes below fill 24 hours per day, so the test makes sense only if the database keeps
    // that many elements.
    if (!DatabaseHoldsElements("ShapeWiz", "FinalMon", 24) || !DatabaseHoldsElements("ShapeWiz", "FinalHDD", 24))
        GTEST_SKIP() << "the database holds one element of the day shapes";
    std::string text =
        "OBJECT MainWiz \"M\"\n  NumSeasons = 1\nOBJECT ShellWiz \"S\"\n  ELShape = 1\n"
        "OBJECT ShapeWiz \"Lights\"\n";
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Hol", "HDD", "CDD"}) {
        text += std::string("  Final") + day + "[0] =";
        // Six hours at 100 and the rest at 50, so hour 0 must read 1.0 and hour 12 must read 0.5.
        // The peak of 2 does not enter the values.
        for (int h = 0; h < 24; ++h) text += h < 6 ? " 100" : " 50";
        text += "\n";
    }
    LoadBuildingText(text);
    MakeActive("ShellWiz", "S");
    ASSERT_EQ(profile->LoadProfile(0, "Ext Lighting", 2.0f, WizardDatabaseIDs.ShellWiz_ELShape, 1.0f, 0, 0), 1);
    EXPECT_FLOAT_EQ(profile->m_fValues[0][kMonday][0], 1.0f);
    EXPECT_FLOAT_EQ(profile->m_fValues[0][9][12], 0.5f);
}

TEST_F(ExteriorProfiles, SeasonsCutAtMonthEndsShareAWeekPerMonthAndSeason) {
    // The second season runs from 10 to 20 March, so the periods end on 3/9, 3/20 and 12/31. The
    // first and third are the same season and share week 0.
    LoadBuildingText(TwoSeasons(310, 320));
    profile->BuildPeriods(kExteriorSeasonal);
    ASSERT_EQ(profile->m_iNumPeriods, 3);
    EXPECT_EQ(profile->m_iWeek[1], 1);
    EXPECT_EQ(profile->m_iWeek[2], 0);

    // Seasonal values carried into the months by season.
    for (int d = 0; d < kDayTypes; ++d) profile->m_fValues[1][d][0] = 7.0f;
    profile->BuildPeriods(kExteriorBoth);
    // 1/31, 2/28, 3/9, 3/20 (second season), 3/31, 4/30 .. 12/31.
    ASSERT_EQ(profile->m_iNumPeriods, 14);
    EXPECT_EQ(profile->m_iEndMonth[3], 3);
    EXPECT_EQ(profile->m_iEndDay[3], 20);
    EXPECT_EQ(profile->m_iSeason[3], 1);
    EXPECT_EQ(profile->m_iWeek[2], 2);
    EXPECT_EQ(profile->m_iWeek[3], 3);
    // The rest of March returns to week 2, so April is period 5 but week 4. From here on a
    // period's position and its week differ.
    EXPECT_EQ(profile->m_iWeek[4], 2);
    EXPECT_EQ(profile->m_iWeek[5], 4);
    EXPECT_EQ(profile->m_iMonth[13], 11);
    // The 7 reaches the part of March in the second season and must not spill into the days before
    // it.
    EXPECT_EQ(profile->m_fValues[3][kMonday][0], 7.0f);
    EXPECT_EQ(profile->m_fValues[2][kMonday][0], 0.0f);

    // Monthly values carried by month: blocks, not period positions.
    auto monthly = std::make_unique<CWizExteriorEnduseHourlyProfile>();
    monthly->BuildPeriods(kExteriorMonthly);
    // Each month gets its own number, 1 to 12, so a value that lands in the wrong month shows at
    // once.
    for (int m = 0; m < 12; ++m) monthly->m_fValues[m][kMonday][0] = static_cast<float>(m + 1);
    monthly->BuildPeriods(kExteriorBoth);
    // Values are reached through m_iWeek, not by period. Period 3 is the second season's part of
    // March, which also takes March's value, 3.
    EXPECT_EQ(monthly->m_fValues[monthly->m_iWeek[3]][kMonday][0], 3.0f);
    EXPECT_EQ(monthly->m_fValues[monthly->m_iWeek[13]][kMonday][0], 12.0f);
}

}  // namespace
