/*
 * Loads the per-area shapes of a shell and mixes them into one hourly schedule per category for
 * each zone group, writing a schedule only when no equal one can be reused. LoadProfiles must run
 * first, since it fills the slot profiles and the loaded flags that WriteActivityAreaSchedules
 * reads. For each category the writer collects weights by slot, looks for a known mix with the
 * same weights, then for an earlier zone group with the same values, and only then names and
 * writes a new schedule. Two hash indexes over coarse cells narrow both searches, and an exact
 * tolerance test decides.
 */
#include "wizard-converter/systems/ActAreaSchedules.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/systems/ProfileSchedules.h"

namespace {

using Ids = WizardDatabaseIDRecord;

// The columns hold pointers to members, not ids, so the ids are looked up in WizardDatabaseIDs
// when a row is used and the table doesn't depend on when they were loaded.
struct CategoryRow {
    const char* name;
    // Added to the id of ShellWiz_ModelEnduse to reach one element of that property.
    int modelEnduse;  // -1: always modelled
    int Ids::*modelInputs;
    int perAreaValue;  // the model-input value that means per-area shapes
    int Ids::*shape;
};

// Rows that share a model-input property are told apart by their value: ILt applies when it is 7
// and IL1 to IL4 when it is 8, so they never load together. The row order is the category index
// used by the flags, tables and indexes, and row 0 is the one weighted by occupants.
const CategoryRow kCategories[kActAreaCategories] = {
    {"Occ", 7, &Ids::ShellWiz_OccModelInputs, 7, &Ids::ShellWiz_AAOccShape},
    {"ILt", 0, &Ids::ShellWiz_ILtModelInputs, 7, &Ids::ShellWiz_AAILShape},
    {"Msc", 5, &Ids::ShellWiz_MscModelInputs, 7, &Ids::ShellWiz_AAMiscShape},
    {"Ckg", 3, &Ids::ShellWiz_CkgModelInputs, 7, &Ids::ShellWiz_AACEShape},
    {"Prc", 10, &Ids::ShellWiz_PrcModelInputs, 7, &Ids::ShellWiz_AAPrcShape},
    {"Inf", -1, &Ids::ShellWiz_InfilSchedOption, 7, &Ids::ShellWiz_AAInfShape},
    {"IL1", 0, &Ids::ShellWiz_ILtModelInputs, 8, &Ids::ShellWiz_AAIL1Shape},
    {"IL2", 0, &Ids::ShellWiz_ILtModelInputs, 8, &Ids::ShellWiz_AAIL2Shape},
    {"IL3", 0, &Ids::ShellWiz_ILtModelInputs, 8, &Ids::ShellWiz_AAIL3Shape},
    {"IL4", 0, &Ids::ShellWiz_ILtModelInputs, 8, &Ids::ShellWiz_AAIL4Shape},
    {"Off", 2, &Ids::ShellWiz_OffModelInputs, 7, &Ids::ShellWiz_AAOEShape},
    {"Mtr", 9, &Ids::ShellWiz_MtrModelInputs, 7, &Ids::ShellWiz_AAMtrShape},
    {"SCR", 11, &Ids::ShellWiz_SCRModelInputs, 7, &Ids::ShellWiz_AASCRShape},
    {"WH1", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW1Shape},
    {"WH2", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW2Shape},
    {"WH3", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW3Shape},
    {"WH4", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW4Shape},
    {"WH5", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW5Shape},
    {"WH6", 6, &Ids::ShellWiz_DHWModelInputs, 8, &Ids::ShellWiz_AADHW6Shape},
};

// In day-type order: element d supplies day d of a profile.
int Ids::*const kFinalProperties[kDayTypes] = {
    &Ids::ShapeWiz_FinalMon, &Ids::ShapeWiz_FinalTue, &Ids::ShapeWiz_FinalWed, &Ids::ShapeWiz_FinalThu,
    &Ids::ShapeWiz_FinalFri, &Ids::ShapeWiz_FinalSat, &Ids::ShapeWiz_FinalSun, &Ids::ShapeWiz_FinalHol,
    &Ids::ShapeWiz_FinalHDD, &Ids::ShapeWiz_FinalCDD,
};

// Season k of slot s is element s + 10 k of a shape property.
constexpr int kSeasonElementStride = 10;
// A share at or below this counts as none, both when weights are collected and when profiles are
// mixed.
constexpr float kWeightUsed = 0.00001f;
constexpr float kTolerance = 0.001f;
constexpr int kProfileValues = kProfileSeasons * kDayTypes * kHoursPerDay;

// Coarse keys: two cells, each at least twice the tolerance wide, so that two
// mixes within the tolerance lie in cells at most one apart.
using Cells = std::pair<long long, long long>;
// A value that is not finite goes to cell 0, because converting it to an integer would be
// undefined.
long long Cell(double v, double width) {
    return std::isfinite(v) ? static_cast<long long>(std::floor(v / width)) : 0LL;
}
// Different cell pairs may share a key. That costs only extra comparisons, since each candidate is
// still checked with WithinTolerance.
long long Key(const Cells& cells, int d0, int d1) { return (cells.first + d0) * 1000003LL + (cells.second + d1); }
// Weights: two sums of w[s] x a factor from 1 to 8; each moves by less than
// 0.036.
constexpr double kWeightCell = 0.04;
// Half in slot 0 and half in slot 1 give a = 0.5 + 1.0 = 1.5 and b = 0.5 + 3.0 = 3.5, so cells 37
// and 87.
Cells WeightCells(const float (&w)[kActAreaSlots]) {
    double a = 0.0, b = 0.0;
    for (int s = 0; s < kActAreaSlots; ++s) {
        a += static_cast<double>(w[s]) * (s + 1);
        // The factors are 1 to 8 again in another order (1, 6, 3, 8, 5, 2, 7, 4), so mixes with
        // the same first sum usually differ in the second.
        b += static_cast<double>(w[s]) * ((5 * s) % kActAreaSlots + 1);
    }
    return {Cell(a, kWeightCell), Cell(b, kWeightCell)};
}
// Twice kTolerance: 0.5019 and 0.5021 fall in cells 250 and 251, which the search of neighbouring
// cells still joins.
constexpr double kValueCell = 0.002;

// The negated test makes a NaN on either side count as a difference.
bool WithinTolerance(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(a[i] - b[i]) < kTolerance)) return false;
    return true;
}

}  // namespace

CWizSeasonalActAreaHourlyProfile::CWizSeasonalActAreaHourlyProfile()
    : m_SlotProfiles(std::make_unique<CSeasonalHourlyProfiles[]>(kActAreaCategories * kActAreaSlots)) {
    // -1 marks the positions as not chosen yet; ValueCells chooses them at first use.
    for (auto& positions : m_iValueKeyPositions) positions[0] = positions[1] = -1;
}

// Gives the cells of a profile at two fixed positions of its value array. The positions are chosen
// once per category and then kept, because keys already in m_ValueIndex can be compared only with
// keys taken at the same positions.
std::pair<long long, long long> CWizSeasonalActAreaHourlyProfile::ValueCells(int category,
                                                                             const CSeasonalHourlyProfiles& profile) {
    int* positions = m_iValueKeyPositions[category];
    if (positions[0] < 0) {
        // The two values where the slot shapes differ most spread the mixes
        // best; the choice only speeds the search up.
        float spread[2] = {-1.0f, -1.0f};
        // Any spread, even 0, beats the starting -1, so a category with all shapes alike ends up
        // with positions 0 and 1.
        positions[0] = 0, positions[1] = 1;
        for (int i = 0; i < kProfileValues; ++i) {
            float low = 0.0f, high = 0.0f;
            for (int s = 0; s < kActAreaSlots; ++s) {
                const float v = (&SlotProfile(category, s).m_fValues[0][0][0])[i];
                low = s == 0 ? v : std::min(low, v), high = s == 0 ? v : std::max(high, v);
            }
            const float d = high - low;
            // A new largest spread pushes the former one down to second place, so the two
            // positions stay distinct.
            if (d > spread[0]) {
                spread[1] = spread[0], positions[1] = positions[0];
                spread[0] = d, positions[0] = i;
            } else if (d > spread[1]) {
                spread[1] = d, positions[1] = i;
            }
        }
    }
    const float* v = &profile.m_fValues[0][0][0];
    return {Cell(v[positions[0]], kValueCell), Cell(v[positions[1]], kValueCell)};
}

// Refuses a null assignments pointer before changing anything. The pointer is kept in
// m_pAssignments, so the assignments must outlive its use there. Categories that aren't modelled,
// or whose inputs aren't per area, keep empty names and a zero flag, which the writer takes as
// nothing to do.
int CWizSeasonalActAreaHourlyProfile::LoadProfiles(const CNamePrefixSuffix* affixes,
                                                   const CQzWizActAreaAssignments* assignments,
                                                   const CWizHourlyProfileSeasons* seasons) {
    if (!assignments) return 0;
    const Ids& ids = WizardDatabaseIDs;
    // The seasons are loaded only while there are none, so a later call keeps those already there.
    if (m_Seasons.m_iNumSeasons <= 0) m_Seasons.Load(seasons);
    m_pAssignments = assignments;
    // This shell's shapes replace the last shell's.
    for (int i = 0; i < kActAreaCategories * kActAreaSlots; ++i) m_SlotProfiles[i] = CSeasonalHourlyProfiles();
    std::fill(std::begin(m_iLoaded), std::end(m_iLoaded), 0);

    const int numSeasons = std::clamp(m_Seasons.m_iNumSeasons, 0, kProfileSeasons);
    const int shapeObjects = Nvx_GetNumObjects(ids.ShapeWiz, 0, 0);
    for (int c = 0; c < kActAreaCategories; ++c) {
        const CategoryRow& row = kCategories[c];
        int value = 0;
        if (row.modelEnduse >= 0 && (!ReadWizardInt(ids.ShellWiz_ModelEnduse + row.modelEnduse, value) || value <= 0))
            continue;
        if (!ReadWizardInt(ids.*row.modelInputs, value) || value != row.perAreaValue) continue;
        for (const auto& area : assignments->m_ActAreas) {
            const int s = area->m_iSlot;
            if (s < 0 || s >= kActAreaSlots) continue;
            CSeasonalHourlyProfiles& profile = SlotProfile(c, s);
            profile.m_strName = plat::Format("%s-%d", row.name, s + 1);
            // The name is set before any shape is read, so an assigned slot without a usable shape
            // still takes part in a mix, with zeros.
            profile.m_strScheduleName = profile.m_strName + " Sch";
            ApplyComponentNamePrefixSuffix(profile.m_strScheduleName, affixes, 1, 1);
            for (int k = 0; k < numSeasons; ++k) {
                float number = 0.0f;
                // Element s + 10 k: slot 2 in season 1 is element 12. A 0 means that no shape is
                // chosen.
                if (!ReadWizardFloat(ids.*row.shape + s + kSeasonElementStride * k, number) || number == 0.0f) continue;
                // Set before the range check, so a category whose shape numbers are all out of
                // range still counts as loaded.
                m_iLoaded[c] = 1;
                // Shape numbers count from 1 and object indexes from 0, so 3 reads object 2.
                // Written this way the test also refuses NaN before the cast.
                if (!(number >= 1.0f && number <= static_cast<float>(shapeObjects))) continue;
                const int object = static_cast<int>(number) - 1;
                for (int d = 0; d < kDayTypes; ++d) {
                    float day[kHoursPerDay];
                    if (!Nvx_SetDataFloatArray(ids.*kFinalProperties[d], day, kHoursPerDay, 0, 1, object, 0, 0))
                        continue;
                    // The shapes hold percentages and the profiles fractions: 75 becomes 0.75. A
                    // day that can't be read keeps its zeros.
                    for (int h = 0; h < kHoursPerDay; ++h) profile.m_fValues[k][d][h] = day[h] / 100.0f;
                }
            }
        }
    }
    return 1;
}

// Returns the lowest position whose weights are all within the tolerance, or -1. It visits the
// cell of the weights and its eight neighbours, as n / 3 - 1 and n % 3 - 1 each run from -1 to 1.
int CWizSeasonalActAreaHourlyProfile::FindCombination(int category, const float (&weights)[kActAreaSlots]) const {
    const auto& table = m_Combinations[category];
    const auto& index = m_WeightIndex[category];
    const Cells cells = WeightCells(weights);
    int found = -1;
    for (int n = 0; n < 9; ++n) {
        auto bucket = index.find(Key(cells, n / 3 - 1, n % 3 - 1));
        if (bucket == index.end()) continue;
        for (int position : bucket->second) {
            // Positions are appended in rising order, so nothing further in this bucket can beat
            // the match already found.
            if (found >= 0 && position > found) break;
            if (WithinTolerance(table[position].weights, weights, kActAreaSlots)) {
                found = position;
                break;
            }
        }
    }
    return found;
}

// Finds the first zone group, by shell and then by group, that has the same hourly values and
// already has a schedule name. The profile of zoneGroup must be filled before the call. Returns
// null when there is none.
const CQzWizAASpace* CWizSeasonalActAreaHourlyProfile::FindEqualEarlierZoneGroup(
    int category, const CQzWizAASpace& zoneGroup, const std::vector<const CQzWizActAreaAssignments*>& shells,
    int shellIndex, int zoneGroupIndex) {
    const CSeasonalHourlyProfiles& profile = zoneGroup.m_CategoryProfiles[category];
    const WrittenZoneGroup* best = nullptr;
    const CQzWizAASpace* bestRecord = nullptr;
    // Strictly before in (shell, group) order: group 5 of shell 0 comes before group 0 of shell 1.
    // An entry for the zone group itself is therefore passed over.
    auto earlier = [](const WrittenZoneGroup& a, int shell, int group) {
        return std::tie(a.shell, a.zoneGroup) < std::tie(shell, group);
    };
    const Cells cells = ValueCells(category, profile);
    for (int n = 0; n < 9; ++n) {
        auto bucket = m_ValueIndex[category].find(Key(cells, n / 3 - 1, n % 3 - 1));
        if (bucket == m_ValueIndex[category].end()) continue;
        for (const WrittenZoneGroup& entry : bucket->second) {
            if (!earlier(entry, shellIndex, zoneGroupIndex)) continue;
            // Buckets are visited in cell order, not in zone group order, so only an entry earlier
            // than the best so far is worth comparing.
            if (best && !earlier(entry, best->shell, best->zoneGroup)) continue;
            // The records themselves say whether they still qualify.
            if (entry.shell < 0 || entry.shell >= static_cast<int>(shells.size()) || !shells[entry.shell]) continue;
            const CQzWizActAreaAssignments& shell = *shells[entry.shell];
            if (entry.zoneGroup >= shell.m_iNumZoneGroups || !shell.m_pAASpaces) continue;
            const CQzWizAASpace& other = shell.m_pAASpaces[entry.zoneGroup];
            if (!(other.m_fArea > 0.0f) || other.m_strCategoryScheduleNames[category].empty()) continue;
            if (WithinTolerance(&other.m_CategoryProfiles[category].m_fValues[0][0][0], &profile.m_fValues[0][0][0],
                                kProfileValues)) {
                best = &entry;
                bestRecord = &other;
            }
        }
    }
    return bestRecord;
}

// Needs the slot profiles of the current shell. The mix is stored in the zone group even when an
// existing schedule is reused, because later zone groups are compared with those values.
void CWizSeasonalActAreaHourlyProfile::WriteActivityAreaSchedules(
    CQzWizAASpace& zoneGroup, const std::vector<const CQzWizActAreaAssignments*>& shells, int shellIndex,
    int zoneGroupIndex, CVexlOutputFile& file, const CNamePrefixSuffix* affixes) {
    const int areas = static_cast<int>(zoneGroup.m_ActAreas.size());
    for (int c = 0; c < kWrittenActAreaCategories; ++c) {
        if (!m_iLoaded[c]) continue;
        // Indexed by slot, not by position in the zone group, so the order of the areas doesn't
        // affect the match.
        float weights[kActAreaSlots] = {};
        std::string lastName;
        for (int i = 0; i < areas; ++i) {
            float areaShare = 0.0f, occupantShare = 0.0f;
            const CQzWizActArea* area = zoneGroup.GetActArea(i, areaShare, occupantShare);
            if (!area || area->m_iSlot < 0 || area->m_iSlot >= kActAreaSlots) continue;
            // Category 0 is weighted by occupants, the others by floor area.
            const float w = c == 0 ? occupantShare : areaShare;
            const CSeasonalHourlyProfiles& slotProfile = SlotProfile(c, area->m_iSlot);
            if (slotProfile.m_strScheduleName.empty() || !(w > kWeightUsed)) continue;
            weights[area->m_iSlot] = w;
            lastName = slotProfile.m_strName;
        }

        std::vector<Combination>& table = m_Combinations[c];
        std::string scheduleName;
        const int found = FindCombination(c, weights);
        if (found >= 0) scheduleName = table[found].scheduleName;

        CSeasonalHourlyProfiles& mixed = zoneGroup.m_CategoryProfiles[c];
        float* target = &mixed.m_fValues[0][0][0];
        // The mix is summed up in place, so values from an earlier run must go first.
        std::fill(target, target + kProfileValues, 0.0f);
        for (int s = 0; s < kActAreaSlots; ++s) {
            if (!(weights[s] > kWeightUsed)) continue;
            const float* source = &SlotProfile(c, s).m_fValues[0][0][0];
            // With weights 0.6 and 0.4 on hourly values 1.0 and 0.5, the mix is 0.6 + 0.2 = 0.8.
            for (int v = 0; v < kProfileValues; ++v) target[v] += weights[s] * source[v];
        }

        // Different weights can still give the same hours, for instance when two slots have the
        // same shape, so the values are compared next.
        if (scheduleName.empty()) {
            if (const CQzWizAASpace* equal = FindEqualEarlierZoneGroup(c, zoneGroup, shells, shellIndex,
                                                                       zoneGroupIndex))
                scheduleName = equal->m_strCategoryScheduleNames[c];
        }
        if (scheduleName.empty()) {
            // The table grows: a full one would hand a second mix an existing name.
            const int position = static_cast<int>(table.size());
            // A single area takes the name of its slot, such as Occ-3. A mix is numbered by its
            // place in the table, which single areas also fill, so the first mix after one such
            // entry is Occ-C2.
            const std::string name = areas == 1 && !lastName.empty()
                                         ? lastName
                                         : plat::Format("%s-C%d", kCategories[c].name, position + 1);
            scheduleName = name + " Sch";
            // The affixes go on before the name is stored, so a reused name is the one that was
            // written.
            ApplyComponentNamePrefixSuffix(scheduleName, affixes, 1, 1);
            Combination combination{{}, name, scheduleName};
            std::copy(std::begin(weights), std::end(weights), combination.weights);
            table.push_back(std::move(combination));
            // Must be the position taken before push_back, and appended last, as FindCombination
            // relies on rising positions.
            m_WeightIndex[c][Key(WeightCells(weights), 0, 0)].push_back(position);
            mixed.m_strName = name;
            mixed.m_strScheduleName = scheduleName;
            WriteSchedule(mixed, m_Seasons, affixes, "FRACTION", file);
        }
        zoneGroup.m_strCategoryScheduleNames[c] = scheduleName;
        // Indexed after the name is set and for reused schedules too, so a later zone group can
        // find the earliest equal one.
        m_ValueIndex[c][Key(ValueCells(c, mixed), 0, 0)].push_back({shellIndex, zoneGroupIndex});
    }
}
