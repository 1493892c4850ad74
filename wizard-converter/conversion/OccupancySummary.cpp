/*
 * Reduces the activity areas of one space to a printed comment block and judges whether their
 * schedule types belong together. The table set fixes the names and the valid range of schedule
 * types; area is then summed per type, entries of the smaller types are recoded to the dominant
 * one, entries with equal occupancy codes are merged, and the rest is printed. The three lists are
 * parallel, so a step that shortens one shortens all three at the same index. The verdict comes
 * from the sums taken before anything is moved or merged.
 */
#include "wizard-converter/conversion/OccupancySummary.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlWriter.h"

namespace {

// The position in this table is the occupancy code, so the order is data: MapOccTypeToScheduleType
// answers bare numbers such as 24 for "Hotel/Motel Guest Room" and 42 for "Unknown". Inserting or
// removing a line in the middle would shift the later codes and break those numbers.
const char* const kT1Occupancies[] = {
    "- undefined -",
    "All Others",
    "Auditorium",
    "Auto Repair Workshop",
    "Bank/Financial Institution",
    "Bar, Cocktail Lounge and Casino",
    "Barber & Beauty Shop",
    "Classroom",
    "Commercial/Industrial Storage",
    "Commercial/Industrial Work-General High Bay",
    "Commercial/Industrial Work-General Low Bay",
    "Commercial/Industrial Work-Precision",
    "Convention, Conference and Meeting Center",
    "Corridor, Restroom and Support Area",
    "Courtrooms",
    "Dining Area",
    "Dry Cleaning (Coin Operated)",
    "Dry Cleaning (Full Service Commercial)",
    "Electrical/Mechanical Room",
    "Exercising Centers and Gymansium",
    "Exhibit Display Area",
    "Grocery Sales Area",
    "High-Rise Residential",
    "Hotel Function Area",
    "Hotel/Motel Guest Room",
    "Kitchen and Food Preparation",
    "Laundry",
    "Library - Reading Area",
    "Library - Stacks",
    "Lobby - Hotel",
    "Lobby - Main Entry and Assembly",
    "Lobby - Office Reception/Waiting Room",
    "Locker and Dressing Room",
    "Mall, Arcade and Atrium",
    "Medical and Clinical Care",
    "Office",
    "Police Station and Fire Station",
    "Religious Worship",
    "Retail Sales, Wholesale Showroom",
    "Smoking Lounge",
    "Theater (Motion Picture)",
    "Theater (Performance)",
    "Unknown",
};
// Codes 0 to 42 stand in the same order as in the T1 table, with other wording; 43 to 51 exist
// here and not there. The T2 mapping answers 51, "Hotel/Motel Hallways", which the T1 table would
// print as unknown, so codes and table must come from the same set.
const char* const kT2Occupancies[] = {
    "- undefined -",
    "All Others",
    "Auditorium",
    "Auto Repair",
    "Financial Transaction",
    "Bar, Cocktail Lounge and Casino",
    "Beauty Salon",
    "Classrooms, Lecture, Training, Vocational Room",
    "Commercial and Industrial Storage (conditioned or unconditioned)",
    "General Commercial and Industrial Work, High Bay",
    "General Commercial and Industrial Work, Low Bay",
    "General Commercial and Industrial Work, Precision",
    "Convention, Conference, Multipurpose, and Meeting Centers",
    "Corridors, Restrooms, Stairs, and Support Areas",
    "Civic Meeting Place",
    "Dining",
    "Dry Cleaning (Coin Operated)",
    "Dry Cleaning (Full Service Commercial)",
    "Electrical, Mechanical, Telephone Room",
    "Exercise Center, Gymnasium",
    "Exhibit, Museum",
    "Grocery Sales",
    "High-Rise Residential Living Spaces",
    "Hotel Function Area",
    "Hotel/Motel Guest Room",
    "Kitchen, Food Preparation",
    "Laundry",
    "Library, Reading Areas",
    "Library, Stacks",
    "Lobby, Hotel",
    "Lobby, Main Entry",
    "Waiting Area",
    "Locker/Dressing Room",
    "Mall",
    "Medical and Clinical Care",
    "Office (Greater than 250 square feet in floor area)",
    "Police Station and Fire Station",
    "Religious Worship",
    "Retail Merchandise Sales, Wholesale Showroom",
    "Lounge, Recreation",
    "Theater, Motion Picture",
    "Theater, Performance",
    "Unknown",
    "Transportation Function",
    "Housing, Public and Commons Areas: Multi-family",
    "Housing, Public and Common Areas: Dormitory, Senior Housing",
    "Atrium",
    "Commercial and Industrial Storage (refrigerated)",
    "Laboratory, Scientific",
    "Office (250 square feet in floor area or less)",
    "Tenant Lease Space",
    "Hotel/Motel Hallways",
};
// These codes are indexed from 0 like the Title 24 ones, although the schedule types that go with
// them count from 1.
const char* const kAOccupancies[] = {
    "- undefined -",
    "Office - Enclosed",
    "Office - Open Plan",
    "Conference/Meeting/Multipurpose",
    "Classroom/Lecture/Training",
    "Lobby",
    "Audience/Seating Area",
    "Atrium-first three floors",
    "Atrium-each additional floors",
    "Lounge/Recreation",
    "Dining Area",
    "Food Preparation",
    "Laboratory",
    "Restrooms",
    "Dressing/Locker/Fitting Room",
    "Corridor/Transition",
    "Stairs-active",
    "Active Storage",
    "Inactive Storage",
    "Electrical/Mechanical",
    "Workshop",
    "Sales Area",
    "Playing Area - (Gymnasium)",
    "Exercise Area - (Gymnasium)",
    "Audience/Seating Area (gymnasium) - (Gymnasium)",
    "Audience/Seating Area (exercise center) - (Exercise Center)",
    "Playing Area - (Exercise Center)",
    "Exercise Area - (Exercise Center)",
    "Courtroom - (Courthouse)",
    "Confinement Cells - (Courthouse)",
    "Judges Chambers - (Courthouse)",
    "Courtroom - (Police Station)",
    "Confinement Cells - (Police Station)",
    "Judges Chambers - (Police Station)",
    "Dining Area (penitentiary) - (Penitentiary)",
    "Classroom/Lecture/Training (penitentiary) - (Penitentiary)",
    "Audience/Seating Area (penitentary) - (Penitentiary)",
    "Courtroom - (Penitentiary)",
    "Confinement Cells - (Penitentiary)",
    "Judges Chambers - (Penitentiary)",
    "Engine Room - (Fire Station)",
    "Sleeping Quarters - (Police or Fire Station)",
    "Sorting Area - (Post Office)",
    "Exhibit Space - (Convention Center)",
    "Audience/Seating Area (convention center) - (Convention Center)",
    "Card File & Cataloging - (Library)",
    "Stacks - (Library)",
    "Reading Area - (Library)",
    "Lounge/Recreation (hospital) - (Hospital)",
    "Corridor/Transition (hospital) - (Hospital)",
    "Active Storage (hospital) - (Hospital)",
    "Emergency - (Hospital)",
    "Recovery - (Hospital)",
    "Nurse Station - (Hospital)",
    "Exam/Treatment - (Hospital)",
    "Pharmacy - (Hospital)",
    "Patient Room - (Hospital)",
    "Operating Room - (Hospital)",
    "Nursery - (Hospital)",
    "Medical Supply - (Hospital)",
    "Physical Therapy - (Hospital)",
    "Radiology - (Hospital)",
    "Laundry-Washing - (Hospital)",
    "Service/Repair - (Automotive Facility)",
    "Corridor/Transition (manufacturing facility) - (Manufacturing Facility)",
    "Low Bay Manufacturing (<25ft) - (Manufacturing Facility)",
    "High Bay Manufacturing (?25ft) - (Manufacturing Facility)",
    "Detailed Manifacturing - (Manufacturing Facility)",
    "Equipment Room - (Manufacturing Facility)",
    "Control Room - (Manufacturing Facility)",
    "Lobby (hotel) - (Hotel)",
    "Dining Area (hotel) - (Hotel)",
    "Guest Rooms (hotel) - (Hotel)",
    "Lobby (motel) - (Motel)",
    "Dining Area (motel) - (Motel)",
    "Guest Rooms (motel) - (Motel)",
    "Living Quarters (dormitory) - (Dormitory)",
    "Inactive Storage (museum) - (Museum)",
    "General Exhibition - (Museum)",
    "Restoration - (Museum)",
    "Banking Activity Area - (Office)",
    "Audience/Seating Area (religious building) - (Religious Building)",
    "Worship-pulpit, choir - (Religious Building)",
    "Fellowship Hall - (Religious Building)",
    "Mall Concourse - (Retail)",
    "Audience/Seating Area (sports arena) - (Sports Arena)",
    "Ring Sports Area - (Sports Arena)",
    "Court Sports Area - (Sports Arena)",
    "Indoor Plying Field Area - (Sports Arena)",
    "Fine Material Storage - (Warehouse)",
    "Medium/Bulky Material Storage - (Warehouse)",
    "Garage Area - (Parking Garage)",
    "Audience/Seating Area (transportation) - (Transportation)",
    "Airport - Concourse - (Transportation)",
    "Air/Train/Bus - Baggage Area - (Transportation)",
    "Terminal - Ticket Counter - (Transportation)",
    "Lobby (performing arts theatre) - (Performing Arts Theater)",
    "Audience/Seating Area (performing arts theatre) - (Performing Arts Theater)",
    "Lobby (motion picture theatre) - (Motion Picture Theater)",
    "Audience/Seating Area (motion picture theatre) - (Motion Picture Theater)",
    "Dining Area (bar lounge/leisure dining) - (Dining: Bar Lounge/Leisure)",
    "Dining Area (family dining) - (Dining: Family)",
    "Living Spaces (multi-family) - (Multi-Family)",
};

// Schedule-type names, padded to 14 as they are printed.
const char* const kT24ScheduleTypes[] = {"Nonresidential", "Hotel Function", "Hotel Guest Rm", "Residential   ",
                                         "Retail        "};
const char* const kA901ScheduleTypes[] = {"Nonresidential", "Residential   "};  // types 1 and 2
// Fourteen characters with the trailing blank, like the schedule-type names, so that the occupancy
// column keeps its place on a line with an unknown type.
constexpr const char* kUnknownScheduleType = "-- unknown -- ";
constexpr const char* kUnknownOccupancy = "-- unknown --";

// A schedule type is known when it lies from firstType up to, but not including, firstType +
// typeCount, and its name stands at type minus firstType. The spans view the static arrays above
// and own nothing, so the struct can be returned and copied freely.
struct Tables {
    int firstType, typeCount;
    std::span<const char* const> scheduleTypes;
    std::span<const char* const> occupancies;
};

// The 90.1 set leaves the switch and takes the last return, and so would a value outside the enum,
// which means that each path yields usable tables.
Tables TablesOf(OccupancyTableSet set) {
    switch (set) {
        case kOccTablesT1: return {0, 5, kT24ScheduleTypes, kT1Occupancies};
        case kOccTablesT2: return {0, 5, kT24ScheduleTypes, kT2Occupancies};
        case kOccTablesA: break;
    }
    return {1, 2, kA901ScheduleTypes, kAOccupancies};
}

// Checks the range before indexing, because the mapping functions can answer -1 and the wizard's
// codes arrive unchecked. With first 1, type 2 reads names[1] and type 0 becomes index -1, which
// gives the unknown text.
const char* NameOf(std::span<const char* const> names, int index, int first, const char* unknown) {
    const int i = index - first;
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : unknown;
}

constexpr char kHyphenLine[] = "$ ----------------------------------------------------------------";

}  // namespace

// Codes 0 and 13 pass unchanged whatever the types are. Otherwise ownType picks the branch and the
// dominant type the result. An office (35) of type 0 moved to a dominant hotel function type (1)
// fails each test in the first branch and becomes 23, "Hotel Function Area"; a motion picture
// theater (40) becomes 41.
int MapOccTypeToScheduleType(int dominantType, int occupancyCode, int ownType) {
    const int c = occupancyCode, d = dominantType;
    if (c == 0 || c == 13) return c;
    auto oneOf = [c](std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    switch (ownType) {
        case 0:
        case 1:
            if (d == 2) return 24;
            if (d == 3) return 22;
            if (ownType == 0) {
                // These uses (auditorium, bar, convention, dining, exhibit, hotel lobby) keep
                // their code here and also in the move out of type 1 below.
                if (oneOf({2, 5, 12, 15, 20, 29})) return c;
                if (c == 30 || c == 31) return 29;
                if (c == 39) return 5;
                if (c == 40 || c == 41) return 41;
                return 23;
            }
            // A hotel function entry that has no counterpart outside a hotel becomes 42,
            // "Unknown". Code 41 is kept as well, since the branch above turns 40 and 41 into it.
            return oneOf({2, 5, 12, 15, 20, 29, 41}) ? c : 42;
        // From here on the entry's own code no longer matters: the dominant type alone decides,
        // and -1 answers a pair without a code.
        case 2: return d == 0 ? 42 : d == 1 ? 23 : d == 3 ? 22 : -1;
        case 3: return d == 0 ? 42 : d == 1 ? 23 : d == 2 ? 24 : -1;
        default: return -1;
    }
}

// The arguments are in another order than in MapOccTypeToScheduleType: code, own type, dominant
// type. All three are int, so the compiler does not notice a swap.
int MapOccTypeToScheduleType2(int occupancyCode, int ownType, int dominantType) {
    const int c = occupancyCode, d = dominantType;
    if (c == 0) return 0;
    switch (ownType) {
        case 0:
            if (d == 3) return 22;
            if (d == 4) return 38;
            // Corridors (13) become hotel hallways (51) and the main lobby (30) the hotel lobby
            // (29); the branch for type 1 turns the same two pairs back, and its other codes
            // become 42, "Unknown".
            return c == 13 ? 51 : c == 30 ? 29 : 23;
        case 1:
            if (d == 3) return 24;
            if (d == 4) return 38;
            return c == 29 ? 30 : c == 51 ? 13 : 42;
        case 3: return d == 0 ? 42 : d == 1 ? 23 : d == 4 ? 38 : -1;
        default: return -1;
    }
}

// Changes the caller's lists in place, so a caller that still needs the separate entries must pass
// copies. With 900 SqFt of type 0 and 80 of type 1 the ratio is about 0.09 and the answer is 1;
// with 100 SqFt of type 1 it is about 0.11 and the answer is 0. The entries are moved and merged
// in both cases.
int WriteOccupancySummary(CVexlOutputFile& file, std::vector<float>& areas, std::vector<int>& scheduleTypes,
                          std::vector<int>& occupancyCodes, OccupancyTableSet set) {
    const Tables t = TablesOf(set);
    // Lists of unequal length are cut to the shortest one, as the loops below use one index for
    // all three.
    const std::size_t n = std::min({areas.size(), scheduleTypes.size(), occupancyCodes.size()});
    areas.resize(n);
    scheduleTypes.resize(n);
    occupancyCodes.resize(n);

    // Five slots hold the larger of the type counts; a sum stands at type minus firstType. An
    // entry whose type the tables do not know adds to no sum but stays in the lists.
    std::array<double, 5> sums{};
    auto known = [&](int type) { return type >= t.firstType && type < t.firstType + t.typeCount; };
    for (std::size_t i = 0; i < n; ++i)
        if (known(scheduleTypes[i])) sums[static_cast<std::size_t>(scheduleTypes[i] - t.firstType)] += areas[i];
    auto sumOf = [&](int type) { return sums[static_cast<std::size_t>(type - t.firstType)]; };
    // With area in fewer than two types there is nothing to reconcile: the verdict stays 1 and the
    // codes stay as they are.
    int typesWithArea = 0;
    for (int k = 0; k < t.typeCount; ++k) typesWithArea += sums[static_cast<std::size_t>(k)] > 0 ? 1 : 0;

    int verdict = 1;
    if (typesWithArea >= 2) {
        // Ties go to the lower type.
        int dominant = t.firstType + t.typeCount - 1;
        // The search tries the lower types in turn and stops at the first that no other exceeds.
        // If none qualifies, the last type, preset above, is the largest. Sums of 500, 500 and 0
        // make the first type dominant.
        for (int type = t.firstType; type < dominant; ++type) {
            bool largest = sumOf(type) > 0;
            for (int other = t.firstType; other < t.firstType + t.typeCount && largest; ++other)
                largest = sumOf(type) >= sumOf(other);
            if (largest) {
                dominant = type;
                break;
            }
        }
        // The division is sound because at least two sums are above zero here, so the largest one
        // is too.
        for (int type = t.firstType; type < t.firstType + t.typeCount; ++type)
            if (type != dominant && sumOf(type) / sumOf(dominant) > 0.1) verdict = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Entries without area keep their type and code. An entry of an unknown schedule type
            // that has area is moved too, and both mappings answer -1 for it unless its code is
            // one they pass unchanged.
            if (scheduleTypes[i] == dominant || !(areas[i] > 0)) continue;
            switch (set) {
                case kOccTablesT1:
                    occupancyCodes[i] = MapOccTypeToScheduleType(dominant, occupancyCodes[i], scheduleTypes[i]);
                    break;
                case kOccTablesT2:
                    occupancyCodes[i] = MapOccTypeToScheduleType2(occupancyCodes[i], scheduleTypes[i], dominant);
                    break;
                // The 90.1 set has no mapping, so a moved entry takes code 0, "- undefined -".
                case kOccTablesA: occupancyCodes[i] = 0; break;
            }
            scheduleTypes[i] = dominant;
        }
    }

    // Merging looks at the occupancy code alone, and the first entry of a code keeps its place and
    // schedule type. Codes 35, 13, 35 with areas 100, 20, 50 leave 35 with 150 and 13 with 20.
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size();) {
            if (occupancyCodes[j] != occupancyCodes[i]) {
                ++j;
                continue;
            }
            // After the erase the next entry has slid into place j, so j is not advanced;
            // advancing it would skip that entry.
            areas[i] += areas[j];
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
            scheduleTypes.erase(scheduleTypes.begin() + static_cast<std::ptrdiff_t>(j));
            occupancyCodes.erase(occupancyCodes.begin() + static_cast<std::ptrdiff_t>(j));
        }

    double total = 0;
    file.Write(kHyphenLine, 1);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        file.Write(plat::Format("$ OccType Area:%8.1f SqFt  --  Sched Type: %s   Occup Type: %s", areas[i],
                                NameOf(t.scheduleTypes, scheduleTypes[i], t.firstType, kUnknownScheduleType),
                                NameOf(t.occupancies, occupancyCodes[i], 0, kUnknownOccupancy)),
                   1);
        total += areas[i];
    }
    file.Write(kHyphenLine, 1);
    file.Write(plat::Format("$    Area Sum:%9.1f SqFt", total), 1);
    return verdict;
}
