/*
 * Checks the registries that let a component take over the name of an equal one registered
 * earlier. FindOrAdd returns 0 and leaves the name alone when it adds an entry; on a match it
 * returns non-zero and overwrites the name with the registered one. A parameterized suite runs
 * pairs of registrations through fresh registries, with small helpers supplying the arguments. The
 * fixture tests after it cover aliases, the contents of an entry, the choice between several
 * matches, input that cannot match and the separation of conversions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "wizard-converter/core/ConversionContext.h"

namespace {

using Day = std::array<float, 24>;

Day Flat(float v) {
    Day d;
    d.fill(v);
    return d;
}

// Ten day schedule names, in step with the count of 10 that the week cases pass. The holiday case
// changes the last one, index 9.
const std::vector<std::string> kWeek = {"D1", "D1", "D1", "D1", "D1", "D2", "D3", "D3", "D1", "D2"};

// Registers a first component, offers a second and checks what the registry
// answers and which name the second one ends up with.
struct Case {
    const char* what;
    // The name goes in by reference because FindOrAdd rewrites it on a match; the function hands
    // back FindOrAdd's result.
    std::function<int(ComponentRegistries&, std::string&)> first;
    std::function<int(ComponentRegistries&, std::string&)> second;
    bool equal;
};

class RegistryCases : public ::testing::TestWithParam<Case> {};

TEST_P(RegistryCases, SecondTakesFirstNameOnlyWhenEqual) {
    const Case& c = GetParam();
    ComponentRegistries r;
    std::string a = "First", b = "Second";
    // The registries are empty at this point, so the first component has nothing to match and must
    // be added under its own name.
    EXPECT_EQ(c.first(r, a), 0);
    EXPECT_EQ(a, "First");
    EXPECT_EQ(c.second(r, b) != 0, c.equal);
    // Checks the outcome a second time through the name: a match that was reported without
    // renaming the component would fail here.
    EXPECT_EQ(b, c.equal ? "First" : "Second");
}

// The two integers are keys passed ahead of the values. The case of other keys shows that 0, 1 and
// 1, 1 stay apart even when all 24 values agree.
int Day0(ComponentRegistries& r, std::string& n, const Day& d, int a = 0, int b = 0) {
    return r.daySchedules.FindOrAdd(n, a, b, d);
}

// A negative hour moves all 24 values by delta, any other hour just the one at that index.
// Nudged(0.5f, 0.0001f, 13) is 0.5 everywhere except for about 0.5001 at index 13.
Day Nudged(float base, float delta, int hour = -1) {
    Day d = Flat(base);
    for (int h = 0; h < 24; ++h)
        if (hour < 0 || h == hour) d[h] += delta;
    return d;
}

// The three lists run in parallel, one element per period: W1, W2 with months 6, 12 and days 30,
// 31 means W1 up to 30 June, then W2 up to 31 December. The period count is taken from weeks, so
// months and days need the same length.
int Ann(ComponentRegistries& r, std::string& n, std::vector<std::string> weeks, std::vector<int> months,
        std::vector<int> days, const std::string& type = "FRACTION") {
    return r.annualSchedules.FindOrAdd(n, 1, 2, type, weeks, months, days, static_cast<int>(weeks.size()));
}

int Cons(ComponentRegistries& r, std::string& n, std::vector<std::string> keys, std::vector<float> values,
         int kind = -3, std::vector<float> tolerances = {}) {
    // Without tolerances of its own, a case gets 0.001 for each keyword. The case that passes 0.01
    // compares 0.35 with 0.3625, which are 0.0125 apart and therefore different.
    if (tolerances.empty()) tolerances.assign(keys.size(), 0.001f);
    return r.constructions.FindOrAdd(n, kind, "LAYERS", "Layers A", keys, values, tolerances);
}

// Both counts come from the list sizes, so a count that disagrees with its list cannot be
// expressed here; FewerNamesThanTheCountNeverMatch calls FindOrAdd directly for that.
int Layers(ComponentRegistries& r, std::string& n, std::vector<std::string> materials, float number,
           std::vector<float> values) {
    return r.layerSets.FindOrAdd(n, materials, static_cast<int>(materials.size()), number, values,
                                 static_cast<int>(values.size()));
}

// Each case pins down one rule of equality, and neighbouring cases fence in a limit from both
// sides: day values 0.00005 apart are one schedule, while about 0.0001 in a single hour makes two.
INSTANTIATE_TEST_SUITE_P(
    Equality, RegistryCases,
    ::testing::Values(
        Case{"day values 0.00005 apart everywhere", [](auto& r, auto& n) { return Day0(r, n, Flat(0.5f)); },
             [](auto& r, auto& n) { return Day0(r, n, Nudged(0.5f, 0.00005f)); }, true},
        Case{"day value 0.0001 apart in one hour", [](auto& r, auto& n) { return Day0(r, n, Flat(0.5f)); },
             [](auto& r, auto& n) { return Day0(r, n, Nudged(0.5f, 0.0001f, 13)); }, false},
        Case{"day schedules of other keys", [](auto& r, auto& n) { return Day0(r, n, Flat(0.5f), 0, 1); },
             [](auto& r, auto& n) { return Day0(r, n, Flat(0.5f), 1, 1); }, false},
        // The TYPE of a day schedule is no argument: two of other TYPEs but equal
        // values are one.
        Case{"day schedules of other TYPE", [](auto& r, auto& n) { return Day0(r, n, Flat(1)); },
             [](auto& r, auto& n) { return Day0(r, n, Flat(1)); }, true},
        Case{"week schedules with equal names",
             [](auto& r, auto& n) { return r.weekSchedules.FindOrAdd(n, 0, 0, "FRACTION", kWeek, 10); },
             [](auto& r, auto& n) { return r.weekSchedules.FindOrAdd(n, 0, 0, "FRACTION", kWeek, 10); }, true},
        Case{"week schedules of other TYPE",
             [](auto& r, auto& n) { return r.weekSchedules.FindOrAdd(n, 0, 0, "FRACTION", kWeek, 10); },
             [](auto& r, auto& n) { return r.weekSchedules.FindOrAdd(n, 0, 0, "ON/OFF", kWeek, 10); }, false},
        Case{"week schedules differing in the holiday name",
             [](auto& r, auto& n) { return r.weekSchedules.FindOrAdd(n, 0, 0, "FRACTION", kWeek, 10); },
             [](auto& r, auto& n) {
                 // Nine of the ten names stay equal, so a single differing name is enough to keep
                 // two weeks apart.
                 auto w = kWeek;
                 w[9] = "d2";  // exact, case-sensitive
                 return r.weekSchedules.FindOrAdd(n, 0, 0, "FRACTION", w, 10);
             },
             false},
        Case{"annual schedules with equal periods",
             [](auto& r, auto& n) {
                 return Ann(r, n, {"W1", "W2"}, {6, 12}, {30, 31});
             },
             [](auto& r, auto& n) {
                 return Ann(r, n, {"W1", "W2"}, {6, 12}, {30, 31});
             },
             true},
        // Comparing only the new schedule's periods would name a schedule with
        // other content: the period counts must agree too.
        Case{"annual schedule of one period after one of two",
             [](auto& r, auto& n) {
                 return Ann(r, n, {"W1", "W2"}, {6, 12}, {30, 31});
             },
             [](auto& r, auto& n) { return Ann(r, n, {"W1"}, {6}, {30}); }, false},
        Case{"annual schedules with another end day",
             [](auto& r, auto& n) {
                 return Ann(r, n, {"W1", "W2"}, {6, 12}, {30, 31});
             },
             [](auto& r, auto& n) {
                 // Week names and months agree with the first schedule; ending the first period on
                 // 29 instead of 30 June is enough for a new entry.
                 return Ann(r, n, {"W1", "W2"}, {6, 12}, {29, 31});
             },
             false},
        Case{"resistances 0.00005 apart", [](auto& r, auto& n) { return r.resistiveMaterials.FindOrAdd(n, 0.5f); },
             [](auto& r, auto& n) { return r.resistiveMaterials.FindOrAdd(n, 0.50005f); }, true},
        Case{"resistances 0.0001 apart", [](auto& r, auto& n) { return r.resistiveMaterials.FindOrAdd(n, 0.5f); },
             [](auto& r, auto& n) { return r.resistiveMaterials.FindOrAdd(n, 0.5001f); }, false},
        Case{"layer sets numbered -1 without values",
             [](auto& r, auto& n) {
                 return Layers(r, n, {"M1", "M2"}, -1, {});
             },
             [](auto& r, auto& n) {
                 return Layers(r, n, {"M1", "M2"}, -1, {});
             },
             true},
        Case{"layer sets numbered 0 and -1",
             [](auto& r, auto& n) {
                 return Layers(r, n, {"M1", "M2"}, 0, {});
             },
             [](auto& r, auto& n) {
                 // The numbers are 1 apart, far more than the 0.0005 accepted further down, yet
                 // the sets are one: without values, 0 and -1 count as the same.
                 return Layers(r, n, {"M1", "M2"}, -1, {});
             },
             true},
        Case{"layer sets with materials in other order",
             [](auto& r, auto& n) {
                 return Layers(r, n, {"M1", "M2"}, -1, {});
             },
             [](auto& r, auto& n) {
                 // The same two materials swapped. Position counts for layers, unlike for the
                 // keywords of a construction.
                 return Layers(r, n, {"M2", "M1"}, -1, {});
             },
             false},
        Case{"layer sets with values 0.0005 apart",
             [](auto& r, auto& n) { return Layers(r, n, {"M1"}, 0.5f, {0.25f}); },
             [](auto& r, auto& n) { return Layers(r, n, {"M1"}, 0.5005f, {0.2505f}); }, true},
        Case{"layer sets with one more value", [](auto& r, auto& n) { return Layers(r, n, {"M1"}, 0.5f, {0.25f}); },
             [](auto& r, auto& n) {
                 // The first value agrees, so it is the count of 2 against 1 that keeps the sets
                 // apart.
                 return Layers(r, n, {"M1"}, 0.5f, {0.25f, 0.25f});
             },
             false},
        Case{"constructions with keywords in other order",
             [](auto& r, auto& n) {
                 return Cons(r, n, {"ABSORPTANCE", "ROUGHNESS", "U-VALUE"}, {0.7f, 3, 0.35f});
             },
             [](auto& r, auto& n) {
                 // Values are compared by keyword and not by position: 0.3504 is held against the
                 // first construction's U-VALUE of 0.35, and the difference of 0.0004 is within
                 // the default 0.001.
                 return Cons(r, n, {"U-VALUE", "ABSORPTANCE", "ROUGHNESS"}, {0.3504f, 0.7f, 3});
             },
             true},
        Case{"construction with an extra keyword", [](auto& r, auto& n) { return Cons(r, n, {"ABSORPTANCE"}, {0.7f}); },
             [](auto& r, auto& n) {
                 // ABSORPTANCE agrees, but ROUGHNESS has no partner in the first construction.
                 return Cons(r, n, {"ABSORPTANCE", "ROUGHNESS"}, {0.7f, 3});
             },
             false},
        Case{"constructions of another kind", [](auto& r, auto& n) { return Cons(r, n, {"ABSORPTANCE"}, {0.7f}, -3); },
             [](auto& r, auto& n) { return Cons(r, n, {"ABSORPTANCE"}, {0.7f}, -4); }, false},
        Case{"construction value outside its tolerance",
             [](auto& r, auto& n) { return Cons(r, n, {"U-VALUE"}, {0.35f}, -3, {0.01f}); },
             [](auto& r, auto& n) { return Cons(r, n, {"U-VALUE"}, {0.3625f}, -3, {0.01f}); }, false},
        Case{"glass types of the same kind",
             [](auto& r, auto& n) {
                 return r.glassTypes.FindOrAdd(n, 1, "SHADING-COEF", "", std::vector<std::string>{"SC"},
                                               std::vector<float>{0.5f}, std::vector<float>{0.001f});
             },
             [](auto& r, auto& n) {
                 return r.glassTypes.FindOrAdd(n, 1, "SHADING-COEF", "", std::vector<std::string>{"SC"},
                                               std::vector<float>{0.5f}, std::vector<float>{0.001f});
             },
             true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest allows only letters, digits and underscores in a case name, so "resistances
        // 0.0001 apart" becomes resistances_0_0001_apart. The names must also be unique: two
        // descriptions that differ only in punctuation would collide.
        std::string s;
        // std::isalnum is undefined for negative arguments, which a plain char may hold, hence the
        // cast.
        for (const char* p = info.param.what; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

// One conversion's registries.
class Registries : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no entry carries over from one test
    // to the next.
    ComponentRegistries r;
};

TEST_F(Registries, AliasOfAnEqualAnnualScheduleLooksUpToTheRegisteredName) {
    std::string first = "Office Yr", second = "Retail Yr", third = "Retail Yr2";
    Ann(r, first, {"W1"}, {12}, {31});
    ASSERT_NE(Ann(r, second, {"W1"}, {12}, {31}), 0);
    ASSERT_NE(Ann(r, third, {"W1"}, {12}, {31}), 0);
    // By now second and third have been overwritten with Office Yr. The names they came in with
    // live on only in the entry's alias list, in order of arrival.
    EXPECT_EQ(r.annualSchedules.Entries()[0]->m_aliasNames, (std::vector<std::string>{"Retail Yr", "Retail Yr2"}));

    std::string name = "Retail Yr2";
    EXPECT_TRUE(r.annualSchedules.LookUpAlias(name));
    EXPECT_EQ(name, "Office Yr");
    name = "Office Yr";  // registered, but nobody's alias
    EXPECT_FALSE(r.annualSchedules.LookUpAlias(name));
    name = "Never Seen";
    EXPECT_FALSE(r.annualSchedules.LookUpAlias(name));
    // A lookup that finds nothing must leave the caller's name unchanged.
    EXPECT_EQ(name, "Never Seen");
}

TEST_F(Registries, AnnualEntryKeepsItsPeriodsAndMarksTheRest) {
    std::string name = "Yr";
    Ann(r, name, {"W1", "W2"}, {6, 12}, {30, 31});
    const auto& e = *r.annualSchedules.Entries().at(0);
    EXPECT_EQ(e.m_iNumPeriods, 2);
    EXPECT_EQ(e.m_strWeekSchedNames[1], "W2");
    EXPECT_EQ(e.m_iEndDays[1], 31);
    // The two periods fill slots 0 and 1. Slots after them carry an empty name and -1 for month
    // and day, and index 30 checks that the marking reaches well past the periods in use.
    EXPECT_EQ(e.m_strWeekSchedNames[2], "");
    EXPECT_EQ(e.m_iEndMonths[30], -1);
    EXPECT_EQ(e.m_iEndDays[30], -1);
}

TEST_F(Registries, FirstRegisteredWinsWhenSeveralAreWithinTolerance) {
    // 0.50000 and 0.50008 are different; 0.50004 is within the tolerance of
    // both and takes the first one's name.
    std::string a = "A", b = "B", c = "C";
    EXPECT_EQ(r.resistiveMaterials.FindOrAdd(a, 0.5f), 0);
    EXPECT_EQ(r.resistiveMaterials.FindOrAdd(b, 0.50012f), 0);
    // 0.50012 was too far from 0.5 to match and became an entry of its own. 0.50006 lies about
    // 0.00006 from both, so the order of registration decides.
    EXPECT_NE(r.resistiveMaterials.FindOrAdd(c, 0.50006f), 0);
    EXPECT_EQ(c, "A");

    std::string d = "D", e = "E", f = "F";
    EXPECT_EQ(Day0(r, d, Flat(0.3f)), 0);
    EXPECT_EQ(Day0(r, e, Nudged(0.3f, 0.00012f, 5)), 0);
    // The same for day schedules: hour 5 is about 0.00006 away from both D and E, and the other 23
    // hours are equal.
    EXPECT_NE(Day0(r, f, Nudged(0.3f, 0.00006f, 5)), 0);
    EXPECT_EQ(f, "D");
}

TEST_F(Registries, NotANumberNeverMatches) {
    std::string a = "A", b = "B";
    Day d = Flat(0.5f);
    d[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Day0(r, a, d), 0);
    // The very same array is offered again. Comparisons with NaN are false, so the day is not
    // within tolerance even of itself, and a second entry is added.
    EXPECT_EQ(Day0(r, b, d), 0);
    EXPECT_EQ(r.daySchedules.Entries().size(), 2u);
}

TEST_F(Registries, FewerNamesThanTheCountNeverMatch) {
    std::string a = "A", b = "B";
    const std::vector<std::string> two = {"M1", "M2"};
    // The count says 3 while the list holds 2. Such a set matches nothing, not even an identical
    // one, so both calls add an entry.
    EXPECT_EQ(r.layerSets.FindOrAdd(a, two, 3, -1, {}, 0), 0);
    EXPECT_EQ(r.layerSets.FindOrAdd(b, two, 3, -1, {}, 0), 0);
}

TEST_F(Registries, TheNextConversionFindsNothingOfThisOne) {
    std::string n = "Yr", m = "Yr2", day = "Day";
    Ann(r, n, {"W1"}, {12}, {31});
    Ann(r, m, {"W1"}, {12}, {31});
    Day0(r, day, Flat(1));
    // The fixture's registries now hold entries and an alias. A new context must start without
    // them, which fails if a registry keeps its state for the whole process.
    ConversionContext next;
    EXPECT_TRUE(next.registries.annualSchedules.Entries().empty());
    EXPECT_TRUE(next.registries.daySchedules.Entries().empty());
    std::string alias = "Yr2";
    EXPECT_FALSE(next.registries.annualSchedules.LookUpAlias(alias));
    std::string again = "Day Again";
    // Equal in values to the day registered above; if the two conversions shared entries, this one
    // would be renamed to Day.
    EXPECT_EQ(Day0(next.registries, again, Flat(1)), 0);
    EXPECT_EQ(again, "Day Again");
}

}  // namespace
