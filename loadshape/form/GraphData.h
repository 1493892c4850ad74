#pragma once
#include <array>
#include <string>
#include <vector>

#include "loadshape/core/ProcessorState.h"

// What each graph of the form plots, from the processor's state; the chart
// code only draws these.
namespace curvato::graphs {

constexpr int kHoursPerWeek = 168;
constexpr int kMonths = 12;

// One line: a title and its values at x = 1, 2, ...
struct Line {
    std::string title;
    std::vector<double> values;
};

// The full-year and weekly graph by the item of "Annual Options": the chart
// title, the blue line (Series2) and, for items 0 to 2, the red one (Series8).
struct HourlyGraph {
    std::string title;
    Line blue;
    Line red;                 // empty values: not drawn
    bool dateLabels = false;  // item 0 labels each hour with its date
};
HourlyGraph AnnualGraph(const ProcessorState& state, int annualOption);

// "MM/DD" of an hour of 1991.
std::string HourDateLabel(int hour);

// First and last hour of week n (1..53).
std::pair<int, int> WeekWindow(int week);

// "Day Type  Options" items and "Impact Options" items.
enum DayKinds { kWeekdays = 0, kWeekends = 1, kAllDays = 2 };
enum ImpactKinds { kDirectImpact = 0, kIndirectImpact = 1, kTotalImpact = 2 };

// Whether a day code of the report counts for a day kind: weekdays 1..5,
// weekends and holidays 6..8, all days every code.
bool DayCodeIn(int code, int dayKind);

// Per month, the 24 hourly values averaged over the month's days of the kind
// (0 for a month without such a day); raw or smoothed whole-building savings.
std::array<Line, kMonths> MonthlyAverages(const ProcessorState& state, bool smoothed, int dayKind, int impactKind);

// Per day type n (1..10) whose "Days" cell is not empty: "Day Type n" with its
// 24 hourly values of the (normalized) indirect profile.
struct ProfileLine {
    int dayType;
    Line line;
};
std::vector<ProfileLine> DayTypeProfiles(const ProcessorState& state, bool normalized);

}  // namespace curvato::graphs
