#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/model/ProfileSeasons.h"

class CNamePrefixSuffix;
class CVexlOutputFile;

// In end-use detail mode the shell wizard may give hourly shapes per activity
// area. Each zone group then gets, per end-use category, a schedule mixed
// from the shapes of its activity areas by their shares; a mix already
// written (equal weights, or equal values in an earlier zone group) is used
// again.

// Categories: "Occ", "ILt", "Msc", "Ckg", "Prc", "Inf", "IL1".."IL4", "Off",
// "Mtr", "SCR", "WH1".."WH6".
constexpr int kActAreaCategories = kEnduseCategories;
// The categories written here; the water heating ones are mixed into the
// zone groups' hot water profiles.
constexpr int kWrittenActAreaCategories = 13;

class CWizSeasonalActAreaHourlyProfile {
public:
    CWizSeasonalActAreaHourlyProfile();
    virtual ~CWizSeasonalActAreaHourlyProfile() = default;

    // The per-slot shapes of the shell whose active ShellWiz object is
    // selected. 1; 0 without assignments.
    int LoadProfiles(const CNamePrefixSuffix* affixes, const CQzWizActAreaAssignments* assignments,
                     const CWizHourlyProfileSeasons* seasons);
    // The category schedules of one zone group: zone group zoneGroupIndex of
    // shell shellIndex, shells' assignments in conversion order (the zone
    // groups before it in that order must have been written already).
    void WriteActivityAreaSchedules(CQzWizAASpace& zoneGroup,
                                    const std::vector<const CQzWizActAreaAssignments*>& shells, int shellIndex,
                                    int zoneGroupIndex, CVexlOutputFile& file, const CNamePrefixSuffix* affixes);

    // A weight mix written under a name.
    struct Combination {
        float weights[kActAreaSlots];
        std::string name;
        std::string scheduleName;
    };

    CWizHourlyProfileSeasons m_Seasons;
    int m_iLoaded[kActAreaCategories] = {};
    // Category x slot.
    std::unique_ptr<CSeasonalHourlyProfiles[]> m_SlotProfiles;
    // Per category, in the order written; grows as new mixes come.
    std::vector<Combination> m_Combinations[kActAreaCategories];
    const CQzWizActAreaAssignments* m_pAssignments = nullptr;

    CSeasonalHourlyProfiles& SlotProfile(int category, int slot) {
        return m_SlotProfiles[category * kActAreaSlots + slot];
    }

private:
    // Zone groups that have a category schedule, found by a coarse key of
    // their values, in the order they got it.
    struct WrittenZoneGroup {
        int shell, zoneGroup;
    };
    std::unordered_map<long long, std::vector<WrittenZoneGroup>> m_ValueIndex[kActAreaCategories];
    // The two values of a profile its key is made of: where the category's
    // slot shapes differ most (chosen once, at the first zone group).
    int m_iValueKeyPositions[kActAreaCategories][2];
    // Combinations by a coarse key of their weights: positions in the table.
    std::unordered_map<long long, std::vector<int>> m_WeightIndex[kActAreaCategories];

    int FindCombination(int category, const float (&weights)[kActAreaSlots]) const;
    std::pair<long long, long long> ValueCells(int category, const CSeasonalHourlyProfiles& profile);
    const CQzWizAASpace* FindEqualEarlierZoneGroup(int category, const CQzWizAASpace& zoneGroup,
                                                   const std::vector<const CQzWizActAreaAssignments*>& shells,
                                                   int shellIndex, int zoneGroupIndex);
};
