/*
 * Checks the text that the schedule writers produce for seasonal hourly profiles: which day, week
 * and year schedules appear, how they are named, and when nothing is written. A test fills
 * profiles and a season calendar with the helpers below, hands a writer call to Write, and
 * compares the returned bytes, or only the component headers or names in them, with the expected
 * text. Schedules written earlier stay in the registries of the conversion context, so within a
 * test the order of the calls decides which one is written and which only refers to it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/systems/ProfileSchedules.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"

namespace {

using Day = float[kHoursPerDay];

void FillDay(Day& day, float value) { std::fill(day, day + kHoursPerDay, value); }
// Occupied (hours 8-17) and unoccupied values.
void FillOpenDay(Day& day, float occupied, float unoccupied) {
    for (int h = 0; h < kHoursPerDay; ++h) day[h] = h >= 8 && h <= 17 ? occupied : unoccupied;
}

// Each entry is end month, end day and season index, in calendar order. A period starts where the
// one before it ends, so the last entry has to be 12/31 to cover the year. Season indexes count
// from 0, while the written names count from 1: index 2 appears as "S3". The season count is
// passed separately because a season may have no period.
void SetPeriods(CWizHourlyProfileSeasons& seasons, int numSeasons, std::initializer_list<std::array<int, 3>> periods) {
    seasons.m_iNumSeasons = numSeasons;
    seasons.m_iNumPeriods = 0;
    for (const auto& p : periods) {
        seasons.m_iEndMonth[seasons.m_iNumPeriods] = p[0];
        seasons.m_iEndDay[seasons.m_iNumPeriods] = p[1];
        seasons.m_iSeason[seasons.m_iNumPeriods++] = p[2];
    }
}

// Day and week schedules take their names from m_strName, the year schedule from
// m_strScheduleName; "Occ A" thus gives "Occ A S1 Wk" but "Occ A Sch".
std::unique_ptr<CSeasonalHourlyProfiles> Profile(const char* name) {
    auto profile = std::make_unique<CSeasonalHourlyProfiles>();
    profile->m_strName = name;
    profile->m_strScheduleName = std::string(name) + " Sch";
    return profile;
}

// Each TEST_F body is a member of a derived class, so protected inheritance is enough for it to
// use the members of ScheduleOutput.
class ProfileWriters : public ::testing::Test, protected ScheduleOutput {};

TEST_F(ProfileWriters, OneSeasonAllEqualIsOneDayOneWeekOneYear) {
    auto profile = Profile("Bldg Occup");
    for (auto& day : profile->m_fValues[0]) {
        FillOpenDay(day, 0.9f, 0.05f);
        // Hour 8 gets a value with more digits than the others, and hour 17 falls back to the
        // unoccupied value, so the day has runs of unequal length: 0.05 up to hour 7, one hour of
        // 0.33333, 0.9 for hours 9 to 16, then 0.05 again.
        day[8] = 0.33333f;
        day[17] = 0.05f;
    }
    CWizHourlyProfileSeasons seasons;
    SetPeriods(seasons, 1, {{12, 31, 0}});
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteSchedule(*profile, seasons, nullptr, "FRACTION", f); });
    EXPECT_EQ(bytes, Golden("one-season.vexl"));
    EXPECT_EQ(messages, "");
}

TEST_F(ProfileWriters, TwoSeasonsAndAnAddedSeasonGroupTheirDays) {
    auto profile = Profile("Clg");
    auto& s1 = profile->m_fValues[0];
    for (int d = 0; d < kDayTypes; ++d) FillOpenDay(s1[d], 75, 85);
    // Day types 0 to 4 are Monday to Friday, 5 and 6 Saturday and Sunday, 7 the holiday, 8 and 9
    // the two design days. Here the weekend and holiday are flat at 85 while the design days keep
    // the open-day shape.
    for (int d = 5; d <= 7; ++d) FillDay(s1[d], 85);
    auto& s2 = profile->m_fValues[1];
    for (int d = 0; d < 5; ++d) FillOpenDay(s2[d], 75, 85);
    FillDay(s2[5], 85), FillDay(s2[6], 85), FillDay(s2[7], 80), FillDay(s2[8], 78), FillDay(s2[9], 78);
    for (auto& day : profile->m_fValues[2]) FillDay(day, 80);
    CWizHourlyProfileSeasons seasons;
    SetPeriods(seasons, 2, {{4, 30, 0}, {5, 31, 2}, {9, 30, 1}, {12, 31, 0}});
    // The added season is counted apart from m_iNumSeasons: its values sit at index 2, after the
    // two regular seasons, and the period ending 5/31 refers to it by that index.
    seasons.m_iNumAddedSeasons = 1;
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteSchedule(*profile, seasons, nullptr, "TEMPERATURE", f); });
    EXPECT_EQ(bytes, Golden("thermostat.vexl"));
}

TEST_F(ProfileWriters, DuplicatesNameTheFirstAndAnExtraPeriodIsWrittenAnew) {
    CWizHourlyProfileSeasons one, two;
    SetPeriods(one, 2, {{5, 31, 0}, {9, 30, 1}, {12, 31, 0}});
    SetPeriods(two, 2, {{5, 31, 0}, {9, 30, 1}, {11, 30, 0}, {12, 31, 1}});
    auto first = Profile("Occ A"), second = Profile("Occ B"), third = Profile("Occ C");
    for (auto* p : {first.get(), second.get(), third.get()}) {
        // All three profiles carry the same keys and the same values, so they differ only in name
        // and, for the third, in the calendar it is written with.
        p->m_iDuplicateCheck = 1, p->m_iSetType = 0, p->m_iIndex = 0;
        for (auto& day : p->m_fValues[0]) FillOpenDay(day, 1.0f, 0.1f);
        for (auto& day : p->m_fValues[1]) FillOpenDay(day, 0.8f, 0.0f);
    }
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteSchedule(*first, one, nullptr, "FRACTION", f);
        WriteSchedule(*second, one, nullptr, "FRACTION", f);
        WriteSchedule(*third, two, nullptr, "FRACTION", f);
    });
    // The second writes nothing; the third reuses the days and weeks but not
    // the year, which has one period more.
    EXPECT_EQ(Headers(bytes),
              "\"Occ A S1 All\" = DAY-SCHEDULE-QZ\n"
              "\"Occ A S1 Wk\" = WEEK-SCHEDULE-QZ\n"
              "\"Occ A S2 All\" = DAY-SCHEDULE-QZ\n"
              "\"Occ A S2 Wk\" = WEEK-SCHEDULE-QZ\n"
              "\"Occ A Sch\" = SCHEDULE-QZ\n"
              "\"Occ C Sch\" = SCHEDULE-QZ\n");
    EXPECT_NE(bytes.find("( \"Occ A S1 Wk\", \"Occ A S2 Wk\", \"Occ A S1 Wk\",\r\n" + std::string(23, ' ') +
                         " \"Occ A S2 Wk\" )"),
              std::string::npos);
    // LookUpAlias replaces its argument: the name of the schedule that was not written goes in,
    // and the name of the equal one that was written comes out.
    std::string alias = "Occ B Sch";
    EXPECT_TRUE(context.registries.annualSchedules.LookUpAlias(alias));
    EXPECT_EQ(alias, "Occ A Sch");
}

TEST_F(ProfileWriters, DayGroupsFollowWhichDayTypesAreEqual) {
    struct Case {
        const char* name;
        std::function<void(float (&)[kDayTypes][kHoursPerDay])> shape;
        std::string headers;
    };
    // Groups are formed by kind of day, not by value alone. In the first case weekdays and weekend
    // are equal, yet WD and WEH are both written because the design days differ. In the second the
    // holiday leaves the weekend group, giving WE and Hol, and unequal design days split into HDD
    // and CDD. In the third a different Tuesday splits all five weekdays, though the other four
    // are equal.
    const Case cases[] = {
        {"P", [](auto& v) { FillDay(v[8], 2), FillDay(v[9], 2); }, "P WD\nP WEH\nP DD\nP Wk\n"},
        {"P", [](auto& v) { FillDay(v[7], 3), FillDay(v[8], 2), FillDay(v[9], 4); },
         "P WD\nP WE\nP Hol\nP HDD\nP CDD\nP Wk\n"},
        {"P", [](auto& v) { FillDay(v[1], 5), FillDay(v[6], 6); },
         "P Mon\nP Tue\nP Wed\nP Thu\nP Fri\nP Sat\nP Sun\nP Hol\nP DD\nP Wk\n"},
    };
    for (const Case& c : cases) {
        ConversionContext conversion;  // each case a conversion of its own
        auto profile = Profile(c.name);
        c.shape(profile->m_fValues[0]);
        CWizHourlyProfileSeasons seasons;
        SetPeriods(seasons, 1, {{12, 31, 0}});
        std::string bytes = Write(conversion, [&](CVexlOutputFile& f) {
            WriteSchedule(*profile, seasons, nullptr, "FRACTION", f);
        });
        EXPECT_EQ(Names(bytes), c.headers + "P Sch\n");
    }
}

TEST_F(ProfileWriters, ASeasonNoPeriodUsesWritesNothing) {
    auto profile = Profile("Ext");
    CWizHourlyProfileSeasons seasons;
    // Three seasons are declared but the periods name only indexes 0 and 2, so no S2 schedule may
    // appear and the third keeps its number.
    SetPeriods(seasons, 3, {{6, 30, 0}, {12, 31, 2}});
    seasons.m_bPeriodsCut = true;
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteSchedule(*profile, seasons, nullptr, "FRACTION", f); });
    EXPECT_EQ(Headers(bytes),
              "\"Ext S1 All\" = DAY-SCHEDULE-QZ\n\"Ext S1 Wk\" = WEEK-SCHEDULE-QZ\n"
              "\"Ext S3 All\" = DAY-SCHEDULE-QZ\n\"Ext S3 Wk\" = WEEK-SCHEDULE-QZ\n\"Ext Sch\" = SCHEDULE-QZ\n");
    // A season list cut short at 19 periods is reported with the schedule.
    EXPECT_NE(messages.find("Schedule 'Ext Sch' needs more date periods"), std::string::npos);
}

TEST_F(ProfileWriters, ValuesThatAreNoNumberWriteNothingAndAreReported) {
    auto profile = Profile("Bad");
    // One bad hour in one day type is enough to drop the whole schedule; the empty output below
    // shows that no day schedule is written before the bad value is noticed.
    profile->m_fValues[0][3][5] = std::numeric_limits<float>::infinity();
    CWizHourlyProfileSeasons seasons;
    SetPeriods(seasons, 1, {{12, 31, 0}});
    const std::string bytes = Write(
        [&](CVexlOutputFile& f) { WriteSchedule(*profile, seasons, nullptr, "FRACTION", f); });
    EXPECT_EQ(bytes, "");
    EXPECT_NE(messages.find("ERROR:  Schedule 'Bad Sch' holds a value that is not a number and was not written."),
              std::string::npos);
}

TEST_F(ProfileWriters, SetsWriteEachLoadedProfileOnceWithItsType) {
    CWizHourlyProfiles set;
    set.m_iSetType = kSystemOperationProfiles;
    SetPeriods(set.m_Seasons, 1, {{12, 31, 0}});
    const char* names[] = {"Fan", "Pump", "", "MinOA"};
    // The slot of a profile in its set decides its TYPE, so the names here are only labels. Slot 2
    // has no name and stands for a profile that was not loaded.
    for (int p = 0; p < 4; ++p) {
        set.m_Profiles[p].m_strName = names[p];
        if (*names[p]) set.m_Profiles[p].m_strScheduleName = std::string(names[p]) + " Sch";
        FillDay(set.m_Profiles[p].m_fValues[0][0], static_cast<float>(p));
    }
    std::string bytes = Write([&](CVexlOutputFile& f) {
        WriteSchedules(set, f, nullptr);
        WriteSchedules(set, f, nullptr);
    });
    EXPECT_EQ(set.m_iWritten[0] + set.m_iWritten[1] + set.m_iWritten[3], 3);
    EXPECT_EQ(set.m_iWritten[2], 0);
    // The line end after ON/OFF in the "Pump" text matters: without it, ON/OFF/FLAG would match
    // too.
    for (const char* expected : {"\"Fan Sch\" = SCHEDULE-QZ\r\n   TYPE             = ON/OFF/FLAG",
                                 "\"Pump Sch\" = SCHEDULE-QZ\r\n   TYPE             = ON/OFF\r\n",
                                 "\"MinOA Sch\" = SCHEDULE-QZ\r\n   TYPE             = FRAC/DESIGN"})
        EXPECT_NE(bytes.find(expected), std::string::npos) << expected;
    // Equal first and last positions mean one occurrence, so the second WriteSchedules call added
    // nothing. The loop above has already shown that the name is present; two failed searches
    // would also compare equal.
    EXPECT_EQ(bytes.find("Fan Sch"), bytes.rfind("Fan Sch"));

    // Remote refrigeration of the exterior set is written elsewhere.
    CWizHourlyProfiles exterior;
    exterior.m_iSetType = kExteriorEnduseProfiles;
    SetPeriods(exterior.m_Seasons, 1, {{12, 31, 0}});
    exterior.m_Profiles[0].m_strName = "ExtLt", exterior.m_Profiles[0].m_strScheduleName = "ExtLt Sch";
    // Refrig is named just like ExtLt, so it is its slot in the exterior set that keeps it out,
    // not a missing name.
    exterior.m_Profiles[1].m_strName = "Refrig", exterior.m_Profiles[1].m_strScheduleName = "Refrig Sch";
    bytes = Write([&](CVexlOutputFile& f) { WriteSchedules(exterior, f, nullptr); });
    EXPECT_NE(bytes.find("ExtLt Sch"), std::string::npos);
    EXPECT_EQ(bytes.find("Refrig"), std::string::npos);
    EXPECT_EQ(exterior.m_iWritten[1], 0);
}

TEST_F(ProfileWriters, CombinedProfileIsNamedAfterTheZoneGroupAndKeyedAsItsFirstSource) {
    auto cooking = Profile("Cook"), misc = Profile("Misc");
    cooking->m_iDuplicateCheck = 1, cooking->m_iSetType = 1, cooking->m_iIndex = 0;
    FillDay(cooking->m_fValues[0][0], 0.5f);
    FillDay(misc->m_fValues[0][0], 1.0f);
    // Each hour is the weighted sum of the sources: 0.4 * 0.5 + 0.6 * 1.0 = 0.8, the value
    // expected below. The source list ends at its null pointer.
    const float weights[] = {0.4f, 0.6f};
    const CSeasonalHourlyProfiles* sources[] = {cooking.get(), misc.get(), nullptr};
    CWizHourlyProfileSeasons seasons;
    SetPeriods(seasons, 1, {{12, 31, 0}});
    CNamePrefixSuffix affixes;
    affixes.m_strPrefix = "B1 ";
    std::string scheduleName;
    int result = 0;
    const std::string bytes = Write([&](CVexlOutputFile& f) {
        result = WriteCombinedProfileSchedule(&affixes, "Kitchen", "MscCook Gas", scheduleName, seasons, weights,
                                              sources, f);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(scheduleName, "B1 Kitchen MscCook Gas Sch");
    EXPECT_NE(bytes.find("\"B1 Kitchen MscCook Gas Mon\" = DAY-SCHEDULE-QZ\r\n   TYPE             = FRACTION\r\n"
                         "   VALUES           = ( 0.8,"),
              std::string::npos);
    // Registered under the first source's keys.
    ASSERT_FALSE(context.registries.daySchedules.Entries().empty());
    EXPECT_EQ(context.registries.daySchedules.Entries()[0]->m_iKeyA, 1);

    const CSeasonalHourlyProfiles* none[] = {nullptr};
    const std::string nothing = Write([&](CVexlOutputFile& f) {
        // With no source before the null the writer returns 0 and clears scheduleName, which still
        // holds the name from the call above.
        result = WriteCombinedProfileSchedule(nullptr, "", "X", scheduleName, seasons, weights, none, f);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(scheduleName, "");
    EXPECT_EQ(nothing, "");
}

}  // namespace
