/*
 * Writes what belongs to the zones of the building shells, in an order the later steps rely on:
 * shell schedules, whole-building profiles, system schedules, include files, default
 * constructions, and last the FLOOR and SPACE commands. The schedule steps leave the names of
 * written schedules in the shell, zone group and system records, and the SPACE commands refer to
 * those names. With end-use detail the schedules are mixed from hourly profiles; without it they
 * are ready schedule objects per zone group. ConversionState carries the output file, the records
 * and the running totals through all of it, while a ShellWriter holds what lasts for one shell.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>

#include "outside/interfaces/Norvik.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "wizard-converter/conversion/ConversionState.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/conversion/OccupancySummary.h"
#include "wizard-converter/conversion/UserInputs.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/CrawlSpaceInfiltration.h"
#include "wizard-converter/envelope/Daylighting.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/envelope/Placement.h"
#include "wizard-converter/envelope/ShellSurfaces.h"
#include "wizard-converter/systems/ActAreaSchedules.h"
#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/systems/ProfileSchedules.h"
#include "wizard-converter/systems/ZoneGroupSchedules.h"
#include "wizard-converter/envelope/WindowShadeSchedules.h"

// Everything that belongs to the zones: per shell the placed doors and
// windows and the schedules of its zone groups, the system schedules, and the
// FLOOR and SPACE commands with the surfaces of each space.

namespace {

// Activity areas in slots 0 to 7 enter the shell's summary; one with another slot number is still
// printed with its space but not summed.
constexpr int kActAreaSummarySlots = 8;
// No record holds a crawl space's height: the usual clearance under a raised
// floor.
constexpr float kCrawlSpaceHeight = 3.0f;

bool DiagramDataExists(const std::string& name) {
    int error = 0;
    return Nvx_GetObjectByName(WizardDatabaseIDs.DiagData, error, name.c_str(), 0, 0) != nullptr;
}

// A schedule is named in a SPACE only when it is written: a zone group whose
// wizard schedule gives no periods has none.
std::string WrittenScheduleName(const CVexlOutputFile& file, const CQzVexlSchedule* schedule) {
    // An empty answer tells the caller to leave the keyword out. Otherwise the name goes through
    // the file's aliases, so that the SPACE refers to the schedule by the name the file knows it
    // under.
    if (!schedule || schedule->m_strName.empty() || schedule->m_strType.empty() || schedule->m_iNumPeriods < 1)
        return {};
    return file.Context().ScheduleAlias(schedule->m_strName);
}

// The system serving a zone group, as the activity-area loading asks.
ZoneGroupSystemLookup SystemLookup(const CQzVexlHVACInfoArray& hvac) {
    // The returned function keeps a reference to the array, so the array must outlive it. The fan
    // schedule is lent as a raw pointer and stays the property of the system record. When no
    // system serves the zone group, the argument is left untouched.
    return [&hvac](int zoneGroupObject, ZoneGroupSystem& system) {
        const CQzVexlHVACInfo* record = hvac.FindByZoneGroup(zoneGroupObject);
        if (!record) return false;
        system.m_iObjectIndex = record->m_iObjectIndex;
        system.m_iSystemNumber = record->m_iSystemIndex;
        system.m_pFanSchedule = record->m_pFanSchedule.get();
        return true;
    };
}

// With end-use detail: the shell's two building profile sets and the
// category schedules of its zone groups, mixed from the activity areas'
// shapes. One holder serves every shell, so that equal mixes are written
// once.
struct EnduseSchedules {
    CWizSeasonalActAreaHourlyProfile holder;
    // Indexed by shell number, with a null entry for a missing shell.
    std::vector<const CQzWizActAreaAssignments*> shells;
};

// One end use of a combined schedule: its weighted activity-area value and
// its profile, the zone group's own when its activity areas give one, else
// the building's.
struct CombinedPart {
    // The profile points into the zone group or into the building's set, so a part must not
    // outlive either.
    float value;
    const CSeasonalHourlyProfiles* profile;
    std::string scheduleName;
};

// A category of -1 means that the end use has no profile per zone group, and the building's is
// taken. The name stays empty when the building profile was not written, so that nothing refers to
// a schedule missing from the file.
CombinedPart PartOf(const CQzWizAASpace& zoneGroup, int code, int category, const CWizHourlyProfiles& building,
                    int buildingProfile) {
    CombinedPart part{zoneGroup.GetWeightedActAreaValue(code, 0.0f), nullptr, {}};
    // Name and profile come from the same source: the zone group's profile counts only when its
    // schedule has a name.
    if (category >= 0 && !zoneGroup.m_strCategoryScheduleNames[category].empty()) {
        part.profile = &zoneGroup.m_CategoryProfiles[category];
        part.scheduleName = zoneGroup.m_strCategoryScheduleNames[category];
    } else {
        part.profile = &building.m_Profiles[buildingProfile];
        if (building.m_iWritten[buildingProfile]) part.scheduleName = building.m_Profiles[buildingProfile].m_strScheduleName;
    }
    return part;
}

// A zone group's gas (slot 0) or electric (slot 1) end uses as one schedule:
// a single end use names its own schedule, several are mixed by their values.
void WriteCombinedSchedule(ConversionState& state, CVexlShellInfo& shell, CQzWizAASpace& zoneGroup, int slot,
                           const std::vector<CombinedPart>& parts, const char* name,
                           const CWizHourlyProfiles& seasonsOf) {
    // A reference to the zone group's own field, cleared first, so that a group without such loads
    // ends with an empty name and its SPACE leaves the keyword out.
    std::string& scheduleName = zoneGroup.m_strCombinedScheduleNames[slot];
    scheduleName.clear();
    int active = 0;
    float sum = 0.0f;
    const CombinedPart* single = nullptr;
    for (const CombinedPart& part : parts)
        if (part.value > 0.0f) {
            ++active;
            sum += part.value;
            // Holds the last active part, which is the right one because it is used only when
            // exactly one is active.
            single = &part;
        }
    if (active == 1) {
        scheduleName = single->scheduleName;
        return;
    }
    // What is left here with fewer than two active parts has none, and the name stays empty.
    if (active < 2 || !(sum > 0.0f)) return;
    std::vector<float> weights;
    std::vector<const CSeasonalHourlyProfiles*> profiles;
    // Inactive parts stay in both lists with weight 0, so weights and profiles keep matching
    // positions. Values of 2, 0 and 6 give weights of 0.25, 0 and 0.75. The profile list ends with
    // a null pointer; the weights have no end mark.
    for (const CombinedPart& part : parts) {
        weights.push_back(part.value > 0.0f ? part.value / sum : 0.0f);
        profiles.push_back(part.profile);
    }
    profiles.push_back(nullptr);
    WriteCombinedProfileSchedule(&shell.m_NameAffix, zoneGroup.m_strName.c_str(), name, scheduleName,
                                 seasonsOf.m_Seasons, weights.data(), profiles.data(), state.file);
}

// Zone-group categories and building profiles of the end uses mixed here.
enum : int { kCatMisc = 2, kCatCook = 3, kCatProcess = 4, kCatOffice = 10, kCatMotors = 11 };
// The kSet1 numbers index the process set and kSet0Office the building set. WriteDetailedLoads
// reads the names saved from these sets by the same positions, as in process[1] for miscellaneous
// equipment, so a change here must be made there too.
enum : int { kSet1Cook = 0, kSet1Misc = 1, kSet1AirComp = 2, kSet1Motors = 3, kSet1Process = 4, kSet0Office = 2 };

// Expects the building and process sets, and the zone group's category schedules, to be written
// already, because PartOf takes names from both.
void WriteCombinedSchedules(ConversionState& state, CVexlShellInfo& shell, CQzWizAASpace& zoneGroup,
                            const CWizHourlyProfiles& building, const CWizHourlyProfiles& process) {
    const CombinedPart misc = PartOf(zoneGroup, 10, kCatMisc, process, kSet1Misc);
    const CombinedPart cook = PartOf(zoneGroup, 12, kCatCook, process, kSet1Cook);
    const CombinedPart proc = PartOf(zoneGroup, 23, kCatProcess, process, kSet1Process);
    // The first end use without a value decides the name, which lists the other two. When more
    // than one is missing the name does not matter, as a single end use is not mixed.
    const char* gasName = !(misc.value > 0.0f)   ? "CookPrc Gas"
                          : !(cook.value > 0.0f) ? "MscPrc Gas"
                          : !(proc.value > 0.0f) ? "MscCook Gas"
                                                 : "MsCkPrc Gas";
    WriteCombinedSchedule(state, shell, zoneGroup, 0, {cook, misc, proc}, gasName, process);

    // Passes -1, so this part comes from the building's profile in each zone group.
    const CombinedPart airComp = PartOf(zoneGroup, 20, -1, process, kSet1AirComp);
    const CombinedPart motors = PartOf(zoneGroup, 21, kCatMotors, process, kSet1Motors);
    // The same category and building profile as the gas process load above; only the weighted
    // value differs, code 22 here and 23 there.
    const CombinedPart procElec = PartOf(zoneGroup, 22, kCatProcess, process, kSet1Process);
    const CombinedPart office = PartOf(zoneGroup, 13, kCatOffice, building, kSet0Office);
    const char* electricName = !(airComp.value > 0.0f)    ? "MtrPrOE Elc"
                               : !(motors.value > 0.0f)   ? "ACmPrOE Elc"
                               : !(procElec.value > 0.0f) ? "ACmMtOE Elc"
                               : !(office.value > 0.0f)   ? "ACmMtPr Elc"
                                                          : "ACMtPOE Elc";
    WriteCombinedSchedule(state, shell, zoneGroup, 1, {motors, airComp, procElec, office}, electricName, process);
}

// The zone group's hot water profiles per water-heating slot, mixed from the
// activity areas' shapes by its own weights: non-residential in the first
// half, residential in the second; the circulation loops read them.
void BuildHotWaterProfiles(CQzWizAASpace& zoneGroup, const CWizSeasonalActAreaHourlyProfile& holder) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    constexpr int kFirstHotWaterCategory = 13;
    // Each half of the zone group's profile array has this many slots; r selects the half.
    constexpr int kSlots = kHotWaterProfiles / 2;
    for (int e = 0; e < kSlots; ++e) {
        const int category = kFirstHotWaterCategory + e;
        if (!holder.m_iLoaded[category]) continue;
        for (int r = 0; r < 2; ++r) {
            const int weightId = r == 0 ? ids.ZnGrpWiz_NRDHWAAProfileWgt : ids.ZnGrpWiz_ResDHWAAProfileWgt;
            float weights[kActAreaSlots] = {};
            float sum = 0.0f;
            for (int j = 0; j < kActAreaSlots; ++j) {
                float w = 0.0f;
                // The weights lie ten elements apart per hot water slot: the third activity area
                // (j = 2) of the second slot (e = 1) is element 12. Weights that are absent or
                // practically zero count as none.
                if (ReadWizardFloat(weightId + 10 * e + j, w, zoneGroup.m_iObjectIndex) && w > 0.0001f) {
                    weights[j] = w;
                    sum += w;
                }
            }
            // Without weights there is nothing to divide by, and the profile of this slot is not
            // built.
            if (!(sum > 0.0001f)) continue;
            std::vector<float> normalized;
            std::vector<const CSeasonalHourlyProfiles*> sources;
            // Only activity areas with a weight are passed on, in both lists alike, so the
            // positions still match. Weights of 3 and 1 become 0.75 and 0.25, and the source list
            // is closed with a null pointer.
            for (int j = 0; j < kActAreaSlots; ++j)
                if (weights[j] > 0.0f) {
                    normalized.push_back(weights[j] / sum);
                    sources.push_back(&holder.m_SlotProfiles[category * kActAreaSlots + j]);
                }
            sources.push_back(nullptr);
            std::string scheduleName;
            // Slot e of the non-residential half is element e, and of the residential half element
            // e + kSlots. The names count from 1, as in "NR DHW1" and "Res DHW1".
            zoneGroup.m_HotWaterProfiles[e + kSlots * r].BuildWeightedProfile(
                zoneGroup.m_strName.c_str(), plat::Format("%s DHW%d", r == 0 ? "NR" : "Res", e + 1).c_str(), scheduleName, normalized.data(),
                sources.data());
        }
    }
}

// The profile sets are local to this call, so what later steps need is copied into the shell
// before it returns: the names of the written profiles and the shade profile.
void WriteShellEnduseSchedules(ConversionState& state, CVexlShellInfo& shell, int shellIndex,
                               EnduseSchedules& enduse) {
    const CNamePrefixSuffix* affixes = &shell.m_NameAffix;
    CWizHourlyProfiles building, process;
    // The calls run from left to right and stop at the first failure, in which case the shell gets
    // no end-use schedules and its saved names are not touched.
    if (!building.LoadProfiles(affixes, 0, "Bldg ") || !process.LoadProfiles(affixes, 1, "Bldg ") ||
        !enduse.holder.LoadProfiles(affixes, &shell.m_ActAreaAssignments, nullptr))
        return;
    // Both sets are written before the zone groups, because PartOf asks them which profiles were
    // written.
    WriteSchedules(building, state.file, affixes);
    WriteSchedules(process, state.file, affixes);
    CQzWizActAreaAssignments& assignments = shell.m_ActAreaAssignments;
    for (int i = 0; i < assignments.m_iNumZoneGroups; ++i)
        if (assignments.m_pAASpaces[i].m_fArea > 0.0f)
        {
            // The category schedules come before the combined ones, which take a zone group's
            // category names when there are any.
            enduse.holder.WriteActivityAreaSchedules(assignments.m_pAASpaces[i], enduse.shells, shellIndex, i,
                                                     state.file, affixes);
            WriteCombinedSchedules(state, shell, assignments.m_pAASpaces[i], building, process);
            BuildHotWaterProfiles(assignments.m_pAASpaces[i], enduse.holder);
        }
    // Only profiles that were written give a name to refer to.
    for (int k = 0; k < 6; ++k)
        shell.m_sEnduseProfileNames1[k] = building.m_iWritten[k] ? building.m_Profiles[k].m_strScheduleName : "";
    for (int k = 0; k < 7; ++k)
        shell.m_sEnduseProfileNames2[k] = process.m_iWritten[k] ? process.m_Profiles[k].m_strScheduleName : "";
    CopyHourlyProfileBlock(shell.m_ShadeProfile, building, 0);
    WriteWindowShadeSchedules(shell, &building, 0, state.file);
}

void ReportOpeningsLeftOut(ConversionState& state, const CVexlShellInfo& shell, long long count, const char* what) {
    if (count > 0)
        state.Report(plat::Format("Warning:  %lld %s of shell '%s' are left out: its walls cannot hold them.", count,
                                  what, shell.m_sName.c_str()));
}

// The shell is made active first because many wizard reads below it pass no object index. Facets,
// doors and windows are settled here, before the schedules and long before the SPACE commands that
// use them. With end-use detail the function then hands over to WriteShellEnduseSchedules;
// otherwise it writes the schedule objects of each zone group that has area.
void WriteShellSchedules(ConversionState& state, CVexlShellInfo& shell, int shellIndex, EnduseSchedules& enduse) {
    shell.MakeActive();
    if (!shell.m_pFacets) {
        state.facetLists.push_back(std::make_unique<CQzWizFacetList>());
        // Built on an empty owner, this shared pointer does not own the list: state.facetLists
        // does, and must live as long as the shell uses the facets.
        shell.m_pFacets = std::shared_ptr<CQzWizFacetList>(std::shared_ptr<void>(), state.facetLists.back().get());
    }
    CreateFacets(&shell.m_Spaces, shell.m_pFacets.get(), state.file.m_nAppendMessages, state.file.m_strMessageText);
    long long doorsLeftOut = 0, windowsLeftOut = 0;
    // Windows are placed after the doors, and only when the door placement succeeds. The counts of
    // openings that found no room start at 0, so a step that did not run reports nothing.
    if (CalculateDoorPlacement(shell.m_pFacets.get(), 0, &doorsLeftOut))
        CalculateWindowPlacement(shell.m_pFacets.get(), 0, &windowsLeftOut);
    ReportOpeningsLeftOut(state, shell, doorsLeftOut, "doors");
    ReportOpeningsLeftOut(state, shell, windowsLeftOut, "windows");

    WriteComponentBanner(state.file, "SCHEDULE (space & zone)", "ShellWiz", shell.m_sName.c_str());
    // Fills the activity-area assignments that the rest of the function and the SPACE commands
    // read, and asks for the system of a zone group through the lookup.
    shell.LoadActivityAreas(SystemLookup(state.hvac), state.enduseDetails);
    if (state.enduseDetails > 0) {
        WriteShellEnduseSchedules(state, shell, shellIndex, enduse);
        return;
    }
    const CQzWizActAreaAssignments& assignments = shell.m_ActAreaAssignments;
    for (int i = 0; i < assignments.m_iNumZoneGroups; ++i) {
        // A zone group without floor area has no space that could name its schedules. The negated
        // comparison skips a NaN area as well.
        if (!(assignments.m_pAASpaces[i].m_fArea > 0.0f) || !shell.m_pZoneGroupSchedules) continue;
        const CQzWizAASpaceSchedules& schedules = shell.m_pZoneGroupSchedules[i];
        for (const CQzVexlSchedule& schedule : schedules.m_ZoneGroupSchedules) WriteSchedule(state.file, schedule);
        WriteZoneGroupSystemSchedules(state.file, schedules);
    }
}

// The whole-building end-use profiles (end-use detail): exterior lighting,
// remote refrigeration and hot water of every shell, written once.
constexpr const char* kExteriorProfileNames[kExteriorProfiles] = {"Ext Lighting", "Remote Refrig", "DHW Elec",
                                                                   "DHW Gas",      "DHW Eqp NRes",  "DHW Eqp Res"};

// Whether some water heater serves non-residential (0) or residential (1)
// hot water with a share not spent on space heating.
struct HotWaterPresence {
    // Index 0 is non-residential and 1 residential.
    bool present[2] = {};
    // Three elements are read, but the hot water shares use elements 1 and 2, for r of 0 and 1.
    float projectOccupancy[3] = {};
};

// Goes through the water heaters of the whole project once, so that the shells do not repeat the
// search. A flag is set by the first heater that qualifies and is not cleared by later ones.
HotWaterPresence FindHotWaterPresence() {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    HotWaterPresence presence;
    for (int e = 0; e < 3; ++e) ReadWizardFloat(ids.MainWiz_DHWEquipOccup + e, presence.projectOccupancy[e]);
    const int heaters = Nvx_GetNumObjects(ids.DHWWiz, 0, 0);
    for (int i = 0; i < heaters; ++i) {
        float source = 0.0f, share = 1.0f;
        // A heater that also heats space starts again with a share of 0, so it counts only when
        // the fraction for other uses is really given; the others keep the full share of 1.
        if (ReadWizardFloat(ids.DHWWiz_NonResDHWSpcHtSrc, source, i) && source > 0.5f) {
            share = 0.0f;
            ReadWizardFloat(ids.DHWWiz_DHWNonSpcHtFrac, share, i);
        }
        // Below half a percent the heater counts as a space heater alone. Written as a negation,
        // the test drops a NaN too.
        if (!(share >= 0.005f)) continue;
        const int usageIds[2] = {ids.DHWWiz_DHWUsage, ids.DHWWiz_ResDHWUsage};
        const int flowIds[2] = {ids.DHWWiz_DHWProcessFlow + 10, ids.DHWWiz_ResDHWProcessFlow + 10};
        for (int r = 0; r < 2; ++r) {
            float usage = 0.0f, flow = 0.0f;
            ReadWizardFloat(usageIds[r], usage, i);
            ReadWizardFloat(flowIds[r], flow, i);
            // Either a usage or a process flow is enough.
            if (usage >= 0.0001f || flow >= 0.0001f) presence.present[r] = true;
        }
    }
    return presence;
}

// The caller passes the same profile array for each shell and writes it after the last one, so a
// whole-building profile can gather loads from several shells.
void LoadShellExteriorProfiles(ConversionState& state, CVexlShellInfo& shell, const HotWaterPresence& presence,
                               CWizExteriorEnduseHourlyProfile (&profiles)[kExteriorProfiles]) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    shell.MakeActive();
    float prevent = 0.0f;
    ReadWizardFloat(ids.ShellWiz_PreventDupComps, prevent);
    auto modelled = [&](int element) {
        float value = 0.0f;
        return ReadWizardFloat(ids.ShellWiz_ModelEnduse + element, value) && value > 0.0f;
    };
    // The settings below are made only when the profile was loaded, so a failed load leaves what
    // an earlier shell set.
    auto load = [&](ExteriorProfileIndex k, int monthlyDayShapes, float peak, int shapeId, float scale,
                    int energyId, int peakId) {
        CWizExteriorEnduseHourlyProfile& profile = profiles[k];
        if (profile.LoadProfile(monthlyDayShapes, kExteriorProfileNames[k], peak, shapeId, scale, energyId, peakId)) {
            profile.m_iDuplicateCheck = prevent > 0.5f ? 1 : 0;
            profile.m_iType = 2;
            profile.m_iIndex = k == kExtLighting ? 0 : 1;
        }
    };
    // The multiplier stands for repeated shells: the lighting load is multiplied by it directly,
    // and the other loads through the area.
    const float multiplier = shell.m_fShellMult;
    const float area = shell.m_fTotalFloorArea * multiplier;
    float lighting = 0.0f;
    if (modelled(1) && ReadWizardFloat(ids.ShellWiz_ELElecLoad, lighting) && lighting > 0.0f) {
        int inputs = 0;
        ReadWizardInt(ids.ShellWiz_ELtModelInputs, inputs);
        // Input kind 6 has day shapes per month; the other kinds share a single shape. An unknown
        // kind is therefore not reported here, unlike for refrigeration and hot water.
        if (inputs == 6)
            load(kExtLighting, 1, lighting * multiplier, ids.ShellWiz_ELDayShapes, 1.0f, 0, 0);
        else
            load(kExtLighting, 0, lighting * multiplier, ids.ShellWiz_ELShape, 1.0f, 0, 0);
    }
    if (modelled(4)) {
        int inputs = 0;
        ReadWizardInt(ids.ShellWiz_RRfModelInputs, inputs);
        // Peaks by month are scaled by the area in thousands, so 50,000 SqFt gives 50, while use
        // by month is scaled by the area itself.
        if (inputs == 4)
            load(kRemoteRefrig, 1, 0.0f, ids.ShellWiz_RFDayShapes, area / 1000.0f, 0, ids.ShellWiz_RFPeakByMonth);
        else if (inputs == 3)
            load(kRemoteRefrig, 0, 0.0f, ids.ShellWiz_RFShape, area, ids.ShellWiz_RFUseByMonth, 0);
        else
            state.Report(plat::Format("Unknown refrigeration modeling setting: %d.", inputs));
    }
    if (modelled(6)) {
        int inputs = 0;
        ReadWizardInt(ids.ShellWiz_DHWModelInputs, inputs);
        if (inputs == 3) {
            // Electric and gas use share one shape but not the scale: the gas figures go with the
            // area in thousands.
            load(kDHWElec, 0, 0.0f, ids.ShellWiz_DHWShape, area, ids.ShellWiz_DHWElecUseByMonth, 0);
            load(kDHWGas, 0, 0.0f, ids.ShellWiz_DHWShape, area / 1000.0f, ids.ShellWiz_DHWGasUseByMonth, 0);
        } else if (inputs == 5) {
            // Hot water equipment: the shell's share of the project's occupancy.
            for (int r = 0; r < 2; ++r) {
                float occupancy = 0.0f;
                const float project = presence.projectOccupancy[r + 1];
                // Half a person of tolerance lets rounded occupancies pass; a shell that claims
                // clearly more than the project is skipped. A shell with 40 of the project's 160
                // people gets a peak of 0.25.
                if (!presence.present[r] || !ReadWizardFloat(ids.ShellWiz_DHWEquipOccup + r + 1, occupancy) ||
                    !(occupancy > 0.0f) || !(occupancy <= project + 0.5f) || !(project > 0.0f))
                    continue;
                load(r == 0 ? kDHWEqpNRes : kDHWEqpRes, 0, occupancy / project, ids.ShellWiz_DHWShape, 1.0f, 0, 0);
            }
        } else if (inputs != 8) {
            state.Report(plat::Format("Unknown DHW modeling setting: %d.", inputs));
        }
    }
}

// Runs after the shells' own schedules. A profile without a load or without a name is skipped and
// its entry in state.exterior is not set; for the others the total and the name are kept for later
// commands. The names take the project's affixes, since a profile can cover several shells.
void WriteExteriorProfiles(ConversionState& state) {
    CWizExteriorEnduseHourlyProfile profiles[kExteriorProfiles];
    const HotWaterPresence presence = FindHotWaterPresence();
    for (int s = 0; s < state.shells.NumShells(); ++s)
        if (CVexlShellInfo* shell = state.shells.GetShell(s))
            LoadShellExteriorProfiles(state, *shell, presence, profiles);
    for (int k = 0; k < kExteriorProfiles; ++k) {
        const CWizExteriorEnduseHourlyProfile& profile = profiles[k];
        if (!(profile.m_fAccumulatedPeak > 0.0f) || profile.m_strScheduleName.empty()) continue;
        WriteSchedule(state.file, profile, state.file.Context().ProjectAffixes());
        state.exterior[k].total = profile.m_fAccumulatedPeak;
        state.exterior[k].scheduleName = profile.m_strScheduleName;
    }
}

// With end-use detail: the system's operation and thermostat profile sets,
// and the infiltration profiles of the zone groups it serves. The record
// keeps the names of the schedules written, which its SYSTEM and ZONE
// commands name.
// Whether a water heater runs its non-residential (0) or residential (1)
// circulation pumps on the time clock of this HVACWiz object.
bool RunsHotWaterPumps(const CQzVexlHVACInfo& record, int residential) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // The two kinds of hot water have parallel sets of properties; choosing the ids here lets one
    // loop serve both.
    const int usageId = residential ? ids.DHWWiz_ResDHWUsage : ids.DHWWiz_DHWUsage;
    const int flowId = (residential ? ids.DHWWiz_ResDHWProcessFlow : ids.DHWWiz_DHWProcessFlow) + 10;
    const int fuelId = residential ? ids.DHWWiz_ResDHWFuel : ids.DHWWiz_DHWFuel;
    const int timeclockId = residential ? ids.DHWWiz_ResDHWPumpTimeclock : ids.DHWWiz_DHWPumpTimeclock;
    const int systemId = residential ? ids.DHWWiz_ResDHWPumpTimeclkSys : ids.DHWWiz_DHWPumpTimeclkSys;
    const int heaters = Nvx_GetNumObjects(ids.DHWWiz, 0, 0);
    for (int i = 0; i < heaters; ++i) {
        float usage = 0.0f, flow = 0.0f, fuel = 0.0f;
        int timeclock = 0;
        ReadWizardFloat(usageId, usage, i);
        ReadWizardFloat(flowId, flow, i);
        // A heater counts when it has a usage or a flow, a fuel, and its pumps set to the time
        // clock. Any read that fails rules it out.
        if (!(usage > 0.001f || flow > 0.001f) || !ReadWizardFloat(fuelId, fuel, i) || !(fuel >= 1.0f) ||
            !ReadWizardInt(timeclockId, timeclock, i) || timeclock != 1)
            continue;
        NvbObject* system = nullptr;
        if (!Nvx_SetDataObject(systemId, system, -1, i, 0, 0) || !system || system->m_lComponentID <= 0) continue;
        // The property holds a reference to a component, which is turned into an object index
        // before it is compared with the record's.
        if (Nvx_GetObjectIndex(system->m_lComponentID, system, 0) == record.m_iObjectIndex) return true;
    }
    return false;
}

// Loads the two profile sets, writes them, and then saves the names. The order matters, as a name
// counts only once its schedule is in the file. The record must be the active one, because the
// reads pass no object index; the caller sees to that.
void WriteSystemProfiles(ConversionState& state, CQzVexlHVACInfo& record) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int system = record.m_iSystemIndex;
    int systemType = 0;
    // The system index selects the property element, as one HVACWiz object can hold more than one
    // system. Without a type from 1 to 32 no profiles are written for it.
    if (!ReadWizardInt(ids.HVACWiz_SystemType + system, systemType) || systemType < 1 || systemType > 32) return;
    // Night ventilation needs both the system's night ventilation and its
    // natural ventilation modelled.
    int nightVent = 0, naturalVent = 0;
    const bool night = ReadWizardInt(ids.HVACWiz_ModelNightVent + system, nightVent) && nightVent != 0;
    const bool natural = ReadWizardInt(ids.HVACWiz_ModelNaturalVent + system, naturalVent) && naturalVent != 0;
    const int nightVentilation = night && natural ? 1 : 0;
    const CNamePrefixSuffix* affixes = &record.m_NameAffix;
    CWizHourlyProfiles operation, thermostats;
    // The pump element belongs to the HVACWiz object: its first system runs
    // the pumps, so that one schedule is written per object.
    const int nonResidentialPumps = system == 0 && RunsHotWaterPumps(record, 0) ? 1 : 0;
    const int residentialPumps = system == 0 && RunsHotWaterPumps(record, 1) ? 1 : 0;
    // A ratio of 0 is valid and a negative one means no night cycle, hence the bound just below
    // zero. The missing case is passed on as exactly -1.
    operation.LoadSystemProfiles(affixes, systemType, system == 1 ? 1 : 0, 1, system + 1, nonResidentialPumps,
                                 residentialPumps, nightVentilation,
                                 record.m_fNightCycleFlowRatio > -0.001f ? record.m_fNightCycleFlowRatio : -1.0f);
    thermostats.LoadThermostatProfiles(affixes, systemType, system, system + 1, record.m_iCreateCoolTempSch,
                                       record.m_iCreateHeatTempSch, nightVentilation);
    // Writes the infiltration schedules of the zone groups this system serves; WriteSpace later
    // asks the record for them by zone group.
    WriteZoneGroupProfiles(state.file, record, &operation, &state.shells);
    WriteSchedules(operation, state.file, affixes);
    WriteSchedules(thermostats, state.file, affixes);
    // Gives an empty name for a profile that was not written, so no command refers to a schedule
    // that is not in the file. In the operation set, position 0 is the fan, 1 the pumps, 2 night
    // ventilation and 3 minimum air; in the thermostat set, 0 is cooling, 1 heating and 2 night
    // ventilation.
    auto written = [](const CWizHourlyProfiles& set, int k) {
        return set.m_iWritten[k] ? set.m_Profiles[k].m_strScheduleName : std::string();
    };
    record.m_strFanSchName = written(operation, 0);
    // Without a fan profile the SYSTEM command names the record's own fan
    // schedule: it is written so that the name is defined.
    if (record.m_strFanSchName.empty() && record.m_pFanSchedule) WriteSchedule(state.file, *record.m_pFanSchedule);
    // The hot water loops name the pump schedule through the record's elements.
    const std::string pump = written(operation, 1);
    if (!pump.empty()) {
        // Both kinds of pumps can run on the same schedule: the name goes into element 0 for the
        // non-residential loop and element 1 for the residential one.
        if (nonResidentialPumps)
            Nvx_SetBDData(ids.HVACWiz_VexlDHWPumpSchName, 3, pump.c_str(), 0, record.m_iObjectIndex, 7, 0, 1, 0);
        if (residentialPumps)
            Nvx_SetBDData(ids.HVACWiz_VexlDHWPumpSchName + 1, 3, pump.c_str(), 0, record.m_iObjectIndex, 7, 0, 1, 0);
    }
    if (nightVentilation) record.m_strNightVentSchName = written(operation, 2);
    if (record.m_fNightCycleFlowRatio > -0.001f) record.m_strMinAirSchName = written(operation, 3);
    record.m_strCoolTempSchName = written(thermostats, 0);
    record.m_strHeatTempSchName = written(thermostats, 1);
    record.m_strNightVentTempSchName = written(thermostats, 2);
}

void WriteSystemSchedules(ConversionState& state) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    for (int h = 0; h < state.hvac.GetSize(); ++h) {
        CQzVexlHVACInfo* record = state.hvac.GetAt(h);
        if (!record) continue;
        record->MakeActive();
        for (int e = 0; e < 2; ++e) {
            int error = 0;
            Nvx_DefaultProperty(ids.HVACWiz_VexlDHWPumpSchName + e, error, -1, 0);
        }
        WriteComponentBanner(state.file, "SCHEDULE (system)", "HVACWiz", record->m_strName.c_str());
        if (state.enduseDetails > 0) {
            WriteSystemProfiles(state, *record);
            continue;
        }
        // Without end-use detail the record already holds finished schedules. The night cycle
        // schedule is written when the ratio is not negative, the same test as in
        // WriteSystemProfiles.
        if (record->m_iHVACSysType > 0 && record->m_pFanSchedule) WriteSchedule(state.file, *record->m_pFanSchedule);
        if (record->m_fNightCycleFlowRatio > -0.001f && record->m_pNightCycleSchedule)
            WriteSchedule(state.file, *record->m_pNightCycleSchedule);
    }
}

// Where one shell's FLOOR and SPACE commands stand.
struct ShellWriter {
    // References to the state and the shell, so a writer lives no longer than the writing of its
    // shell. The area sums and surface counters below start at zero for each shell and run on over
    // its floors.
    ConversionState& state;
    CVexlShellInfo& shell;
    int daylightingZones;
    float actAreaAreas[kActAreaSummarySlots] = {};
    SurfaceCounters counters = {};

    CVexlOutputFile& File() { return state.file; }

    // Reads the shell's position from the active object, so Write makes the shell active first.
    // Zero values for azimuth, position and multiplier are left out. A name that cannot be made is
    // reported, and the command is still written with an empty one.
    void WriteFloor(CVexlShellFloor& floor) {
        const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
        std::string name;
        if (!shell.GetFloorName(name, &floor)) {
            state.Report("Error Setting Floor Name!");
            name.clear();
        }
        VexlCommand command(File(), "FLOOR", name);
        command.Symbol("SHAPE", "POLYGON");
        std::string polygon = "Floor Polygon";
        // The shell's affixes keep the polygon names of several shells apart. WriteSpace builds
        // the same name for a shell with a single space.
        shell.m_NameAffix.ApplyToName(polygon, 1, 1);
        command.Quoted("POLYGON", polygon);
        if (shell.m_fBldgAzimuth != 0.0f) command.Number("AZIMUTH", shell.m_fBldgAzimuth);
        command.Number("FLOOR-HEIGHT", shell.m_fFlrToFlr);
        // A floor-to-floor height of 13 with a plenum of 4 gives a space height of 9.
        command.Number("SPACE-HEIGHT", shell.m_fFlrToFlr - shell.m_fPlenumHeight);
        float x = 0.0f, y = 0.0f, z = 0.0f;
        ReadWizardFloat(ids.ShellWiz_BldgX, x);
        ReadWizardFloat(ids.ShellWiz_BldgY, y);
        ReadWizardFloat(ids.ShellWiz_BldgZ, z);
        // The floor's base elevation is measured from the shell, whose own Z is added here.
        z += floor.m_fBaseElevation;
        if (x != 0.0f) command.Number("X", x);
        if (y != 0.0f) command.Number("Y", y);
        if (z != 0.0f) command.Number("Z", z);
        // One FLOOR stands for a run of equal floors: 3 floors in a shell counted twice give a
        // multiplier of 6.
        const float multiplier = static_cast<float>(floor.m_iNumFloors) * shell.m_fShellMult;
        if (multiplier != 0.0f) command.Number("MULTIPLIER", multiplier);
        if (!shell.m_sDiagLink.empty() && state.engineVersion != 1 &&
            DiagramDataExists(shell.m_sDiagLink))
            command.Quoted("C-DIAGRAM-DATA", shell.m_sDiagLink);
        int buildingType = 0;
        if (state.project.compliance > 0 && ReadWizardInt(ids.ShellWiz_A901BldgType, buildingType))
            command.Number("C-901-BLDG-TYPE", static_cast<float>(buildingType));
    }

    // The comment lines that document the space's activity areas; the areas
    // go into the shell's summary unless the space is a plenum that takes
    // none of its zone's loads (its room already counts that floor area).
    void WriteActAreaComments(const CQzWizAASpace* record, float spaceArea, int floorCount, bool summed) {
        // A space without a zone group record still gets a line, and nothing is summed for it.
        if (!record) {
            File().Write("$ Error retrieving Activity Area info!", 1);
            return;
        }
        float sumShare = 0.0f;
        // The loop has no bound of its own: GetActArea answers null past the last activity area.
        for (int i = 0;; ++i) {
            float areaShare = 0.0f, occupantShare = 0.0f;
            const CQzWizActArea* area = record->GetActArea(i, areaShare, occupantShare);
            if (!area) break;
            // For a space of 2000 SqFt, a share of 0.25 is 500 SqFt; if the activity area's slot
            // measures 5000 SqFt in all, that is 10% of it. A slot without area shows 0% and is
            // not divided by.
            const float sqft = spaceArea * areaShare;
            const float ofActArea = area->m_fSlotArea > 0.0f ? 100.0f * sqft / area->m_fSlotArea : 0.0f;
            File().Write(plat::Format("$ ActArea %d:%7.2f%% of Space,%7.2f%% of ActArea, or%8.1f SqFt",
                                      area->m_iSlot + 1, 100.0f * areaShare, ofActArea, sqft),
                         1);
            sumShare += areaShare;
            // The printed lines describe one space, but the summary covers the building, so the
            // area is multiplied by the floors and the shell multiplier.
            if (summed && area->m_iSlot >= 0 && area->m_iSlot < kActAreaSummarySlots)
                actAreaAreas[area->m_iSlot] += sqft * static_cast<float>(floorCount) * shell.m_fShellMult;
        }
        File().Write("$ ----------------------------------------------------------------", 1);
        File().Write(plat::Format("$ AA Sum   :%7.2f%%                                 %8.1f SqFt", 100.0f * sumShare,
                                  spaceArea * sumShare),
                     1);
    }

    // The activity area making up most of the zone group, with its share when
    // others make up more than a twentieth.
    static std::string ActivityDescription(const CQzWizAASpace& record) {
        const CQzWizActArea* largest = nullptr;
        float largestShare = 0.0f;
        for (int i = 0;; ++i) {
            float areaShare = 0.0f, occupantShare = 0.0f;
            const CQzWizActArea* area = record.GetActArea(i, areaShare, occupantShare);
            if (!area) break;
            // The strict comparison keeps the first of equal shares.
            if (areaShare > largestShare) largest = area, largestShare = areaShare;
        }
        if (!largest || largest->m_strAbbreviation.empty()) return {};
        // At 95% or more the abbreviation stands alone; a share of 0.62 adds "(62%)" to it.
        if (largestShare >= 0.95f) return largest->m_strAbbreviation;
        return plat::Format("%s (%.0f%%)", largest->m_strAbbreviation.c_str(), largestShare * 100.0f);
    }

    // A zone group's own schedule of an end-use category, else the shell's
    // building profile's; empty when neither was written.
    std::string OwnOrShell(const CQzWizAASpace& record, int category, const std::string& shellName) {
        // A category of -1 skips the zone group and takes the shell's name, for end uses without a
        // category of their own.
        std::string name = category >= 0 ? record.m_strCategoryScheduleNames[category] : std::string();
        if (name.empty()) name = shellName;
        return Defined(name);
    }
    // A schedule a SPACE names: through the aliases, and only when written
    // (a profile without seasons is not).
    std::string Defined(const std::string& name) {
        return DefinedName(File(), File().Context().ScheduleAlias(name), "SPACE");
    }

    // Self-contained refrigeration (the fourth equipment entry) may follow
    // the shell's power curve of outdoor temperature.
    void WriteRefrigerationCurve(VexlCommand& command, float refrigeration) {
        const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
        // The curve property is read both ways: a code above 0 with its name.
        std::string curve;
        float rated = 0.0f, code = 0.0f;
        // If any part is missing or out of range, neither keyword is written, so the curve does
        // not appear without its rated temperature.
        if (!(refrigeration > 0.0f) || !ReadWizardFloat(ids.ShellWiz_SCRPwrFTCurve, code) || !(code > 0.0f) ||
            !ReadWizardString(ids.ShellWiz_SCRPwrFTCurve, curve) || curve.empty() ||
            !ReadWizardFloat(ids.ShellWiz_SCRPwrFTRatedTemp, rated) || !(rated > 0.0f) || rated > 100.0f)
            return;
        // Both lists have to reach the fourth entry, so the first three are filled with a marker,
        // "(dflt)" here and -999 below, that leaves them at their default.
        const std::vector<std::string> curves = {"(dflt)", "(dflt)", "(dflt)", curve};
        command.StringList("EQUIP-PWR-FT", curves, 4, 0, "(dflt)");
        const float ratedTemperatures[4] = {-999.0f, -999.0f, -999.0f, rated};
        command.NumberList("EQUIP-RATED-T", ratedTemperatures, 4, 0, 3, -999.0f);
    }

    // The sensible and latent shares of the five equipment entries. Computer
    // servers have no fractions of their own; the last entry mixes its uses
    // by intensity, office equipment giving all its heat to the space as
    // sensible. An entry without load, or with a fraction outside 0 to 1,
    // keeps the simulator's defaults.
    void WriteEquipmentHeatSplit(VexlCommand& command, const CQzWizAASpace& record, const float (&equipment)[5]) {
        // Works out the shares entry by entry and writes both lists together at the end. The
        // entries must stand in the same order as the equipment array that WriteDetailedLoads
        // builds.
        auto value = [&](int code) { return record.GetWeightedActAreaValue(code, 0.0f); };
        auto fractions = [](std::initializer_list<float> list) {
            return std::all_of(list.begin(), list.end(), [](float f) { return f >= 0.0f && f <= 1.0f; });
        };
        constexpr float kListDefault = -1.0e7f;
        float sensible[5], latent[5];
        // Each entry starts as "default" and is replaced only when its own values hold, so one bad
        // fraction does not affect the other entries.
        std::fill(std::begin(sensible), std::end(sensible), kListDefault);
        std::fill(std::begin(latent), std::end(latent), kListDefault);
        bool any = false;
        auto own = [&](int entry, int sensibleCode, int latentCode) {
            // A latent code of -1 means the entry has no latent share: 0 stands in for the range
            // check, and the latent entry keeps its default.
            const float s = value(sensibleCode), l = latentCode >= 0 ? value(latentCode) : 0.0f;
            if (!(equipment[entry] > 0.0f) || !fractions({s, l})) return;
            sensible[entry] = s;
            if (latentCode >= 0) latent[entry] = l;
            any = true;
        };
        own(0, 30, 32);  // miscellaneous
        own(1, 15, 17);  // cooking
        own(3, 34, -1);  // self-contained refrigeration
        const float airSensible = value(35), motorSensible = value(36), processSensible = value(24),
                    processLatent = value(26);
        if (equipment[4] > 0.0f && fractions({airSensible, motorSensible, processSensible, processLatent})) {
            const float process = value(22);
            // Each use counts by its intensity. With 0.2, 0.3 and 0.4 at sensible shares of 0.5,
            // 0.8 and 0.6, and 0.1 of office equipment in full, the sum is 0.1 + 0.24 + 0.24 + 0.1
            // = 0.68 of a total of 1.0. The divisor is above zero by the test before it.
            sensible[4] = (value(20) * airSensible + value(21) * motorSensible + process * processSensible +
                           value(13)) /
                          equipment[4];
            latent[4] = process * processLatent / equipment[4];
            any = true;
        }
        // With no valid entry both lists would hold nothing but defaults, so they are left out.
        if (!any) return;
        command.NumberList("EQUIP-SENSIBLE", sensible, 5, 0, 2, kListDefault);
        command.NumberList("EQUIP-LATENT", latent, 5, 0, 2, kListDefault);
    }

    // Gas, unless the source is process load alone and the shell's process
    // load type names another kind (2 is gas; unknown codes stay gas).
    const char* SourceType(float miscAndCook) const {
        if (shell.m_iPrcBTULoadType == 2 || miscAndCook > 0.001f) return "GAS";
        switch (shell.m_iPrcBTULoadType) {
            case 1:
                return "ELECTRIC";
            case 3:
                return "HOT-WATER";
            case 4:
                return "PROCESS";
            default:
                return "GAS";
        }
    }

    // The loads of a space with end-use detail: each end use with its own
    // intensity and schedule.
    void WriteDetailedLoads(VexlCommand& command, const CQzWizAASpace& record, float area) {
        // Looks up the zone group's intensities by number; the same codes are used in
        // WriteCombinedSchedules, so that a mixed schedule and the load it drives rest on the same
        // values.
        auto value = [&](int code) { return record.GetWeightedActAreaValue(code, 0.0f); };
        // Empty until WriteShellEnduseSchedules has filled them; an empty name makes OwnOrShell
        // answer an empty text.
        const std::string* building = shell.m_sEnduseProfileNames1;
        const std::string* process = shell.m_sEnduseProfileNames2;
        // Named with or without occupants, unlike the simple path's.
        const std::string occupancy = OwnOrShell(record, 0, building[0]);
        if (!occupancy.empty()) command.Quoted("PEOPLE-SCHEDULE", occupancy);

        // Misc, cooking, computer servers, self-contained refrigeration and
        // the other electric uses together.
        const float equipment[5] = {value(9), value(11), value(29), value(28),
                                    value(20) + value(21) + value(22) + value(13)};
        const bool anyEquipment =
            std::any_of(std::begin(equipment), std::end(equipment), [](float v) { return v > 0.0f; });
        if (anyEquipment) command.NumberList("EQUIPMENT-W/AREA", equipment, 5, 0, 3);
        // Only the "other" entry (the electric uses) returns a share of its
        // heat; the others keep the simulator's default.
        if (state.engineVersion == 2 && std::fabs(record.m_fEquipmentToReturn + 99.0f) > 0.01f) {
            constexpr float kListDefault = -1.0e7f;
            const float toReturn[3] = {kListDefault, kListDefault, record.m_fEquipmentToReturn};
            command.NumberList("EQUIP-TO-RETURN", toReturn, 3, 0, 3, kListDefault);
        }
        if (anyEquipment) {
            // Slot 1 is the electric mix; slot 0, used for the source below, is the gas mix.
            const std::string combined = Defined(record.m_strCombinedScheduleNames[1]);
            const std::vector<std::string> equipmentSchedules = {
                OwnOrShell(record, 2, process[1]), OwnOrShell(record, 3, process[0]), OwnOrShell(record, -1, building[5]),
                OwnOrShell(record, 12, building[3]), combined};
            command.StringList("EQUIP-SCHEDULE", equipmentSchedules, 5, 0, "");
            WriteEquipmentHeatSplit(command, record, equipment);
        }
        WriteRefrigerationCurve(command, equipment[3]);

        const float misc = value(10), cook = value(12), processGas = value(23);
        const float gas = misc + cook + processGas;
        if (gas > 0.0f) {
            command.Symbol("SOURCE-TYPE", SourceType(misc + cook));
            // An absolute power and not one per area like the equipment, so the intensity is
            // multiplied by the space's area.
            command.Number("SOURCE-POWER", area * gas);
            if (const std::string schedule = Defined(record.m_strCombinedScheduleNames[0]); !schedule.empty()) {
                command.Quoted("SOURCE-SCHEDULE", schedule);
            }
            // In the order process, cooking, miscellaneous, to match the sum below. With 5, 3 and
            // 2 at shares of 0.5, 0.4 and 0.3 the result is (2.5 + 1.2 + 0.6) / 10 = 0.43. A share
            // outside 0 to 1 leaves the keyword out.
            const float fractions[3] = {value(25), value(16), value(31)};
            if (std::all_of(std::begin(fractions), std::end(fractions), [](float f) { return f >= 0.0f && f <= 1.0f; }))
                command.Number("SOURCE-SENSIBLE",
                               (processGas * fractions[0] + cook * fractions[1] + misc * fractions[2]) / gas);
        }
        if (state.engineVersion != 1) {
            const float electric[3] = {value(20), value(21), value(22)};
            const float gasParts[3] = {misc, cook, processGas};
            command.NumberList("C-SUB-SRC-KW", electric, 3, 0, 4);
            command.NumberList("C-SUB-SRC-BTUH", gasParts, 3, 0, 4);
        }

        float lighting[4], toSpace[4], radiant[4], other[4];
        // The codes lie in blocks of four, one block per quantity: the second lighting entry has
        // its intensity at 40 and its share to the space at 44.
        for (int k = 0; k < 4; ++k) {
            lighting[k] = value(39 + k);
            toSpace[k] = value(43 + k);
            radiant[k] = value(47 + k);
            other[k] = value(51 + k);
        }
        command.NumberList("LIGHTING-W/AREA", lighting, 4, 0, 3);
        command.NumberList("LIGHT-TO-SPACE", toSpace, 4, 0, 3);
        command.NumberList("LIGHT-RAD-FRAC", radiant, 4, 0, 3);
        command.NumberList("OTHER-RAD-FRAC", other, 4, 0, 3);
        std::vector<std::string> lightingSchedules;
        for (int k = 0; k < 4; ++k) lightingSchedules.push_back(OwnOrShell(record, 6 + k, building[1]));
        // When the four entries follow the same schedule a single name is written, and nothing if
        // that name is empty; otherwise the list keeps their positions.
        if (std::all_of(lightingSchedules.begin(), lightingSchedules.end(),
                        [&](const std::string& n) { return n == lightingSchedules[0]; })) {
            if (!lightingSchedules[0].empty()) command.Quoted("LIGHTING-SCHEDUL", lightingSchedules[0]);
        } else {
            command.StringList("LIGHTING-SCHEDUL", lightingSchedules, 4, 0, "");
        }
        command.Number("TASK-LT-W/AREA", value(19));
        const std::string task = OwnOrShell(record, -1, building[4]);
        if (!task.empty()) command.Quoted("TASK-LIGHT-SCH", task);
    }

    void WriteSpaceLoads(VexlCommand& command, const CQzWizAASpace& record, const CQzWizAASpaceSchedules* schedules,
                         float area) {
        const float areaPerPerson = record.GetWeightedActAreaValue(0, 0.0f);
        // Zero area per person means no occupants, and the keywords for people are left out.
        if (areaPerPerson > 0.0f) {
            command.Number("AREA/PERSON", areaPerPerson);
            command.Number("PEOPLE-HG-SENS", record.GetWeightedActAreaValue(5, 0.0f));
            command.Number("PEOPLE-HG-LAT", record.GetWeightedActAreaValue(6, 0.0f));
        }
        // The detailed path writes its own lighting, equipment and schedules and replaces all that
        // follows.
        if (state.enduseDetails > 0) {
            WriteDetailedLoads(command, record, area);
            return;
        }
        auto scheduleName = [&](int kind) {
            return WrittenScheduleName(File(), schedules ? &schedules->m_ZoneGroupSchedules[kind] : nullptr);
        };
        // The zone group's schedules stand in the order people, lighting, equipment. A name is
        // empty when that schedule has no periods or the space has no schedules.
        const std::string people = scheduleName(0), lighting = scheduleName(1), equipment = scheduleName(2);
        if (areaPerPerson > 0.0f && !people.empty()) command.Quoted("PEOPLE-SCHEDULE", people);
        command.Number("LIGHTING-W/AREA", record.GetWeightedActAreaValue(2, 0.0f));
        command.Number("TASK-LT-W/AREA", record.GetWeightedActAreaValue(3, 0.0f));
        command.Number("EQUIPMENT-W/AREA", record.GetWeightedActAreaValue(4, 0.0f));
        if (state.engineVersion == 2 && std::fabs(record.m_fEquipmentToReturn + 99.0f) > 0.01f)
            command.Number("EQUIP-TO-RETURN", record.m_fEquipmentToReturn);
        if (!lighting.empty()) {
            command.Quoted("LIGHTING-SCHEDUL", lighting);
            // Task lighting has no schedule of its own here and follows the general lighting.
            command.Quoted("TASK-LIGHT-SCH", lighting);
        }
        if (!equipment.empty()) command.Quoted("EQUIP-SCHEDULE", equipment);
    }

    // The activity areas of a zone group as the occupancy reviews and the
    // compliance keywords take them: area in the space, schedule type and
    // occupancy code (Title 24's, or with alternate the ASHRAE 90.1 ones).
    struct OccupancyEntries {
        std::vector<float> areas;
        std::vector<int> scheduleTypes, occupancyCodes;
    };
    static OccupancyEntries EntriesOf(const CQzWizAASpace& record, float spaceArea, bool alternate) {
        // Builds new lists on each call. The review merges and recodes its lists in place, and the
        // compliance keywords still need the entries as the wizard gave them.
        OccupancyEntries e;
        for (int i = 0;; ++i) {
            float areaShare = 0.0f, occupantShare = 0.0f;
            const CQzWizActArea* area = record.GetActArea(i, areaShare, occupantShare);
            if (!area) break;
            e.areas.push_back(spaceArea * areaShare);
            e.scheduleTypes.push_back(alternate ? area->m_iAltCodeScheduleType : area->m_iScheduleType);
            e.occupancyCodes.push_back(alternate ? area->m_iAltCodeOccupancyType : area->m_iOccupancyType);
        }
        return e;
    }

    // The space's occupancy review blocks (compliance runs); a space that
    // should be reviewed joins the review text.
    void ReviewOccupancy(const CQzWizAASpace& record, const std::string& name, float spaceArea) {
        auto review = [&](OccupancyTableSet tables, bool alternate, std::string& text, int& count,
                          const char* heading) {
            OccupancyEntries e = EntriesOf(record, spaceArea, alternate);
            // The summary block is written in either case; only a space that does not pass goes on
            // to the review text.
            if (WriteOccupancySummary(File(), e.areas, e.scheduleTypes, e.occupancyCodes, tables)) return;
            // The text and its count live in the state and run on over all shells, so the heading
            // is set once, with the first space.
            if (count++ == 0) text = heading;
            text += "\n   " + name;
        };
        // A negative vintage, which is also the value when none was read, takes the T1 tables and
        // 0 the T2 tables; a positive one gets no Title 24 review.
        if (state.project.codeVintage <= 0)
            review(state.project.codeVintage < 0 ? kOccTablesT1 : kOccTablesT2, false, state.title24Review,
                   state.title24Count,
                   "The following space(s) should be reviewed for appropriate Title 24 occupancy type selections:");
        // Independent of the review above, so one space can get both blocks.
        if (state.project.compliance == 10)
            review(kOccTablesA, true, state.ashraeReview, state.ashraeCount,
                   "The following space(s) should be reviewed for appropriate ASHRAE 90.1 occupancy type "
                   "selections:");
    }

    void WriteComplianceKeywords(VexlCommand& command, const CQzWizAASpace& record, float spaceArea) {
        auto lists = [&](bool alternate, const char* scheduleKeyword, const char* occupancyKeyword) {
            const OccupancyEntries e = EntriesOf(record, spaceArea, alternate);
            if (e.areas.empty()) return;
            const int n = static_cast<int>(e.areas.size());
            // One schedule type is written for the whole space, that of its first entry, whereas
            // the occupancy codes and areas are listed entry by entry.
            command.Number(scheduleKeyword, static_cast<float>(e.scheduleTypes[0]));
            command.IntList(occupancyKeyword, e.occupancyCodes.data(), n);
            command.NumberList("C-SUB-AREA", e.areas.data(), n, 0, 2);
        };
        lists(false, "C-SCHEDULE-TYPE", "C-OCC-TYPE");
        if (state.project.compliance == 10) lists(true, "C-901-SCH-TYPE", "C-901-OCC-TYPE");
        if (record.m_iHeatingSystemClass > 0)
            command.Number("C-HTG-SYS-CLASS", static_cast<float>(record.m_iHeatingSystemClass));
    }

    // Where the space lies on its floor: at the floor polygon's vertex its
    // first vertex lies on, else by its own origin and azimuth.
    void WriteLocation(VexlCommand& command, std::size_t position) {
        const CNvbShiftedPolygon* shifted =
            position < shell.m_ShiftedSpaces.size() ? shell.m_ShiftedSpaces[position].get() : nullptr;
        // With two or more polygons the first is the floor's outline, whose vertices are searched
        // below; a shell with a single polygon has no separate outline.
        const CNvbZonePolygon* footprint = shell.m_Spaces.size() >= 2 ? shell.m_Spaces[0].get() : nullptr;
        // The first polygon, or a space without a shifted one, starts at the floor's first vertex.
        if (!shifted || !footprint || position == 0) {
            command.Symbol("LOCATION", "FLOOR-V1");
            return;
        }
        // The search stops after 120 vertices; a space that starts at a later one is placed by its
        // coordinates instead.
        const std::size_t vertices = std::min<std::size_t>(footprint->m_Segments.size(), 120);
        for (std::size_t k = 0; k < vertices; ++k) {
            const CNvbWallSegment& v = footprint->m_Segments[k];
            // The tolerance of 0.01 absorbs rounding in the placed polygons. A match at index 2
            // gives FLOOR-V3, as the vertices are counted from 1.
            if (std::fabs(v.m_dX1 - shifted->m_dOriginX) < 0.01 && std::fabs(v.m_dY1 - shifted->m_dOriginY) < 0.01) {
                command.Symbol("LOCATION", plat::Format("FLOOR-V%d", static_cast<int>(k) + 1));
                return;
            }
        }
        // No vertex matched, so the space is placed by its own values; zeros are left out.
        if (shifted->m_dAzimuth != 0.0) command.Number("AZIMUTH", static_cast<float>(shifted->m_dAzimuth));
        if (shifted->m_dOriginX != 0.0) command.Number("X", static_cast<float>(shifted->m_dOriginX));
        if (shifted->m_dOriginY != 0.0) command.Number("Y", static_cast<float>(shifted->m_dOriginY));
    }

    // The space's row of the end-use detail file.
    void WriteEnduseRow(const std::string& name, const CQzWizAASpace& record) {
        // Takes the shell's process profiles, not the zone group's own schedules, and writes
        // "none" where no profile was written.
        auto scheduleOf = [&](int profile) {
            const std::string& n = shell.m_sEnduseProfileNames2[profile];
            if (n.empty()) return std::string("none");
            return CleanDelimitedText(File().Context().ScheduleAlias(n), '"');
        };
        auto value = [&](int code) { return static_cast<double>(record.GetWeightedActAreaValue(code, 0.0f)); };
        // The row has four groups of three: electric intensities, gas intensities, and the
        // schedules for each. Process profile 4 closes both schedule groups. The names stand
        // between quotes and are cleaned of them first.
        state.enduseFile->Write(
            plat::Format("SPACE,   \"%s\",   %g, %g, %g,   %g, %g, %g,   \"%s\", \"%s\", \"%s\",   \"%s\", \"%s\", "
                         "\"%s\"",
                         CleanDelimitedText(name, '"').c_str(), value(20), value(21), value(22), value(10),
                         value(12), value(23),
                         scheduleOf(2).c_str(), scheduleOf(3).c_str(), scheduleOf(4).c_str(), scheduleOf(1).c_str(),
                         scheduleOf(0).c_str(), scheduleOf(4).c_str()),
            1);
    }

    CShellSpacePlan& Plan() { return shell.m_SpacePlan; }
    const CShellSpacePlan& Plan() const { return shell.m_SpacePlan; }
    // An ordinary space is written with each floor. A multi-level space is written once, in two
    // parts: its body and the plenum over it.
    enum SpaceKind { kOrdinary, kMultiLevelSpace, kMultiLevelPlenum };

    bool IsAtticFloor(int floorIndex) const {
        // The attic takes the place of the plenum on the last floor of the list.
        return shell.m_iHasAttic && floorIndex == shell.m_Floors.GetSize() - 1;
    }

    // Zone numbers and polygon positions differ, so the plan translates; null means that the zone
    // has no polygon.
    const CNvbZonePolygon* SpaceAt(int z) const {
        const std::size_t position = Plan().PositionOf(z);
        return position < shell.m_Spaces.size() ? shell.m_Spaces[position].get() : nullptr;
    }

    // A zone group no system serves is not written, nor are its plenums.
    bool Unserved(const CVexlShellFloor& floor, const CNvbZonePolygon& space) const {
        // The kind and column are brought into range before the lookup. A space without a zone
        // group record counts as served, so it is written, though without loads.
        const CQzWizAASpace* record = shell.m_ActAreaAssignments.GetAASpace(std::clamp(floor.m_iKind, 0, 4),
                                                                            std::max(space.m_iColumn, 0));
        return record && !state.hvac.FindByZoneGroup(record->m_iObjectIndex);
    }

    // Known before any space is written, as the surfaces of a space may face
    // a neighbour written later.
    void MarkUnwrittenSpaces() {
        std::set<std::string>& unwritten = shell.m_UnwrittenSpaces;
        // The set holds names, which is how a neighbouring surface refers to a space. It starts
        // empty in case the shell was marked before.
        unwritten.clear();
        for (int f = 0; f < shell.m_Floors.GetSize(); ++f) {
            const CVexlShellFloor* floor = shell.m_Floors.GetAt(f);
            if (!floor || floor->m_iNumFloors < 1) continue;
            for (int z = 0; z < shell.m_iZonesPerFloor; ++z) {
                const CNvbZonePolygon* space = SpaceAt(z);
                if (!space || !Unserved(*floor, *space)) continue;
                if (!space->m_bMultiLevel) {
                    const CShellSpacePlan::Space& s = *Plan().At(f, z);
                    // The companions go with their space, as WriteSpace leaves before it writes
                    // any of them.
                    unwritten.insert({s.name, s.plenum, s.supply, s.crawl});
                } else if (f == 0) {
                    // Multi-level spaces are written with floor 0 alone, so they are marked there
                    // alone.
                    const CShellSpacePlan::MultiLevel& ml = Plan().multiLevel[static_cast<std::size_t>(z)];
                    unwritten.insert({ml.name, ml.plenum, ml.crawl});
                }
            }
        }
        // A companion that a space does not have is an empty name in the plan; left in the set, it
        // would match a surface that has no neighbour.
        unwritten.erase(std::string());
    }

    // Writes one space from its comment lines to its companions. The review comments come before
    // the SPACE command, the keywords must be complete before its End, and the surfaces follow,
    // since they belong to the last SPACE written. The crawl space, supply plenum and plenum come
    // after that, each with surfaces of its own. Two passes call this for a multi-level space,
    // once for the body and once for the plenum.
    void WriteSpace(CVexlShellFloor& floor, int floorIndex, int z, SpaceKind spaceKind = kOrdinary) {
        const std::size_t position = Plan().PositionOf(z);
        if (position >= shell.m_Spaces.size() || !shell.m_Spaces[position]) return;
        CNvbZonePolygon& space = *shell.m_Spaces[position];
        // Each pass takes its own sort of space: the ordinary pass skips multi-level spaces, and
        // the multi-level passes skip ordinary ones.
        if ((spaceKind == kOrdinary) == (space.m_bMultiLevel != 0)) return;
        const CShellSpacePlan::MultiLevel* ml =
            spaceKind == kOrdinary ? nullptr : &Plan().multiLevel[static_cast<std::size_t>(z)];
        const CShellSpacePlan::Space* planned = Plan().At(floorIndex, z);
        if (!ml && !planned) return;
        // An empty name in the plan means that this part does not exist, as for a multi-level
        // space without a plenum.
        if (ml && (spaceKind == kMultiLevelSpace ? ml->name : ml->plenum).empty()) return;
        const bool plenumOfML = spaceKind == kMultiLevelPlenum;
        const int kind = std::clamp(floor.m_iKind, 0, 4);
        const CQzWizActAreaAssignments& assignments = shell.m_ActAreaAssignments;
        CQzWizAASpace* record = assignments.GetAASpace(kind, std::max(space.m_iColumn, 0));
        const CQzVexlHVACInfo* system = record ? state.hvac.FindByZoneGroup(record->m_iObjectIndex) : nullptr;
        if (record && !system) return;  // unserved (see Unserved), without a second search
        const CQzWizAASpaceSchedules* schedules = nullptr;
        if (record && shell.m_pZoneGroupSchedules) {
            // The schedules lie in an array parallel to the zone groups, so the record's distance
            // from the first group is the index. The range check covers a record that is not in
            // that array.
            const std::ptrdiff_t at = record - assignments.m_pAASpaces.get();
            if (at >= 0 && at < assignments.m_iNumZoneGroups) schedules = &shell.m_pZoneGroupSchedules[at];
        }

        const std::string name = !ml ? planned->name : plenumOfML ? ml->plenum : ml->name;
        const std::string tag = !ml ? planned->tag : plenumOfML ? ml->plenumTag : ml->tag;
        const int single = shell.m_Spaces.size() == 1 ? 1 : 0;
        const float area = static_cast<float>(space.m_dArea);
        WriteActAreaComments(record, area, floor.m_iNumFloors, !plenumOfML);
        if (record && state.project.compliance > 0) ReviewOccupancy(*record, name, area);
        if (record && !record->m_strPendingSpaceParamName.empty()) {
            // The parameter gets the name of the first space written for the zone group; clearing
            // the pending name keeps later spaces from writing it again.
            WriteStringParameter(File(), record->m_strPendingSpaceParamName.c_str(), name.c_str());
            record->m_strPendingSpaceParamName.clear();
        }

        // The space stands on its supply plenum.
        const std::string supply = ml ? std::string() : planned->supply;
        const float supplyHeight = supply.empty() ? 0.0f : shell.m_fSupplyPlenumHt;
        // The heights of an ordinary space add up to the floor: 14 from floor to floor, less a
        // plenum of 3 and a supply plenum of 1, leaves 10. A multi-level space has its own
        // heights.
        const float height = !ml ? shell.m_fFlrToFlr - shell.m_fPlenumHeight - supplyHeight
                             : plenumOfML ? space.m_fPlenumHeight
                                          : space.m_fSpaceHeight;
        const std::string crawl = plenumOfML ? std::string() : ml ? ml->crawl : planned->crawl;
        VexlCommand command(File(), "SPACE", name);
        command.Symbol("SHAPE", "POLYGON");
        // Numbered by zone, not by polygon position; the companions of the space reuse this
        // polygon.
        std::string polygon = single ? std::string("Floor Polygon") : plat::Format("Space Polygon %d", z + 1);
        shell.m_NameAffix.ApplyToName(polygon, 1, 1);
        command.Quoted("POLYGON", polygon);
        std::string zoneType = record ? record->m_strOccupiedZoneType : std::string();
        // The body of a multi-level space keeps the zone group's type only when it is
        // unconditioned, and its plenum is a plenum whatever the group says.
        if (ml) zoneType = plenumOfML ? "PLENUM" : zoneType == "UNCONDITIONED" ? zoneType : "CONDITIONED";
        if (!zoneType.empty()) command.Symbol("ZONE-TYPE", zoneType);
        // A space without a zone type is counted with the conditioned ones here, although no
        // keyword is written for it.
        RecordLargestSpace(record, !zoneType.empty() ? zoneType : std::string("CONDITIONED"), name, area);
        if (record && std::fabs(record->m_fTemperature + 99.0f) > 0.01f)
            command.Number("TEMPERATURE", record->m_fTemperature);
        if (record && state.engineVersion != 1) {
            const std::string description = ActivityDescription(*record);
            // A description longer than 32 characters is left out and not cut.
            if (!description.empty() && description.size() <= 32) command.Quoted("C-ACTIVITY-DESC", description);
        }
        WriteLocation(command, position);
        if (plenumOfML && space.m_fSpaceHeight != 0.0f) command.Number("Z", space.m_fSpaceHeight);
        // Cannot add a second Z after the one above, as a multi-level space has no supply plenum
        // and its supplyHeight is 0.
        if (supplyHeight > 0.0f) command.Number("Z", supplyHeight);
        command.Number("HEIGHT", height);
        const int topFloor = shell.IsTopFloor(floorIndex);
        const CVexlFacetRecord facets = FacetRecordOf(shell);
        const CNvbShiftedPolygon* shifted = ShiftedPolygon(position);
        // A multi-level space under its own plenum leaves the daylight to it;
        // a space without glass that admits daylight has no daylighting. The
        // top part of a multi-level space is under the roof.
        const bool underRoof = ml ? plenumOfML || space.m_fPlenumHeight <= 0.1f : topFloor != 0;
        const bool daylit = (spaceKind != kMultiLevelSpace || space.m_fPlenumHeight <= 0.1f) &&
                            SpaceHasDaylightingGlazing(&space, &floor, 1, underRoof ? 1 : 0,
                                                       static_cast<int>(position) + 1, facets.m_pFacets,
                                                       &shell.m_Skylights, shell, shifted);
        if (shell.m_iDaylighting && floor.m_iKind >= 2 && daylit)
            WriteDaylighting(command, &floor, topFloor, z, daylightingZones);
        // No record gives a multi-level space its people, lighting and
        // equipment percentages: the space takes the loads, its plenum none.
        if (record && !plenumOfML) WriteSpaceLoads(command, *record, schedules, area);
        if (record && state.enduseFile && !plenumOfML) WriteEnduseRow(name, *record);
        // Copies the three values the infiltration writer asks for; without a system it gets a
        // null pointer in place of this struct.
        SpaceVentilationSystem ventilation;
        if (system) {
            ventilation.m_iVentMethod = system->m_iVentMethod;
            ventilation.m_fZoneFanPwrInput = system->m_fZoneFanPwrInput;
            ventilation.m_fZoneVentAdjFrac = system->m_fZoneVentAdjFrac;
        }
        const int perimeter = shell.IsPerimeterZone(z);
        // With end-use detail the serving system wrote the zone group's
        // perimeter and core infiltration profiles.
        std::string infiltrationSchedule = WrittenScheduleName(File(), schedules ? &schedules->m_InfiltrationSchedule
                                                                                 : nullptr);
        // Replaces the zone group's plain schedule only when the system has one for this group,
        // chosen by perimeter or core, and the name still has to prove defined in the file.
        if (state.enduseDetails > 0 && system && record &&
            system->GetZoneGroupInfilSchName(infiltrationSchedule, record->m_iObjectIndex, perimeter))
            infiltrationSchedule = Defined(infiltrationSchedule);
        const float ventilationPower = WriteSpaceInfiltration(
            {.command = command,
             .shell = shell,
             .floorArea = area,
             .volume = area * height,
             .exteriorWallArea = SumFlaggedChildLengths(&space) * height,
             .perimeter = perimeter,
             .space = &space,
             .zoneGroup = record,
             .system = system ? &ventilation : nullptr,
             .scheduleName = infiltrationSchedule});
        // The zone fans that ventilate residential spaces are metered as vent
        // fans (kW), once per room: a multi-level plenum shares its room's fans.
        if (ventilationPower > 0.0f && !plenumOfML)
            state.ventFanKW +=
                ventilationPower * static_cast<float>(floor.m_iNumFloors) * shell.m_fShellMult / 1000.0f;
        if (record && !plenumOfML) {
            if (state.project.compliance > 0 && state.engineVersion != 1)
                WriteComplianceKeywords(command, *record, area);
            const float floorArea = static_cast<float>(floor.m_iNumFloors) * area;
            // The floor area goes to one side as a whole: a space that is half residential or
            // more, or has residential hot water, counts fully as residential. Plenums are not
            // counted, as they share the room's area.
            if (record->m_iResidentialHotWater || record->GetResidentialShare() >= 0.5f)
                state.residentialArea += floorArea;
            else
                state.otherArea += floorArea;
        }
        // The command is ended by hand, because the surfaces written below must not land among its
        // keywords, and the object itself lives until the function returns.
        command.End();

        // The multi-level body meets its plenum through an air wall; the part
        // that ends the space's column has the roof (or the roof zone) over it.
        const std::string plenumAbove = ml ? (plenumOfML ? std::string() : ml->plenum) : planned->plenum;
        const std::string lowest = crawl.empty() ? Plan().FacedBelow(floorIndex, z) : crawl;
        // The nearest thing below wins: an ordinary space stands on its supply plenum, else on its
        // crawl space, else on what the plan finds on the floor beneath. A multi-level plenum
        // stands on its body, and the body on its crawl space.
        const std::string below = !ml         ? (supply.empty() ? lowest : supply)
                                  : plenumOfML ? ml->name
                                               : crawl;
        // An ordinary space looks first to its own plenum, then to the floor above; on the top
        // floor that leaves nothing, and the roof zone is tried next.
        std::string above = ml ? plenumAbove
                               : !plenumAbove.empty() ? plenumAbove
                               : topFloor             ? std::string()
                                                      : Plan().FacedAbove(floorIndex + 1, z);
        if (above.empty() && (topFloor || ml)) above = RoofZoneOver(space);
        ShellSurfaceParams surfaces = SurfaceParams(tag, name, space, floor, position, height);
        surfaces.spaceKind = plenumOfML ? 1 : 0;
        // 0 is the body of a multi-level space, 1 its plenum and 2 an ordinary space.
        surfaces.multiLevelPart = !ml ? 2 : plenumOfML ? 1 : 0;
        surfaces.partOffset = plenumOfML ? space.m_fSpaceHeight : supplyHeight;
        surfaces.spaceBelow = below;
        surfaces.spaceAbove = above;
        surfaces.topFloor = topFloor;
        // With a supply plenum in between, the space does not touch the crawl space, and the
        // supply plenum's own surfaces carry the flag instead.
        surfaces.crawlSpaceBelow = !crawl.empty() && supply.empty() ? 1 : 0;
        surfaces.facetRecord = &facets;
        WriteShellSurfaces(surfaces);
        if (ml) {
            if (!crawl.empty()) WriteCrawlSpace(crawl, ml->crawlTag, space, position, polygon);
            return;
        }

        if (!supply.empty()) WriteSupplyPlenum(space, floor, floorIndex, z, position, polygon, record, !crawl.empty());
        if (!crawl.empty()) WriteCrawlSpace(crawl, planned->crawlTag, space, position, polygon);
        // The plenum starts where the supply plenum and the space end: in the example of 14 from
        // floor to floor it stands at 1 + 10 = 11 and reaches 14.
        if (!plenumAbove.empty())
            WritePlenumSpace(space, floor, floorIndex, z, position, polygon, record, supplyHeight + height, facets);
    }

    const CNvbShiftedPolygon* ShiftedPolygon(std::size_t position) const {
        return position < shell.m_ShiftedSpaces.size() ? shell.m_ShiftedSpaces[position].get() : nullptr;
    }

    // The azimuth of the space's polygon, which the placed wall pieces are
    // turned against: the shifted polygon's.
    float PolygonAzimuth(std::size_t position) const {
        const CNvbShiftedPolygon* shifted = ShiftedPolygon(position);
        return shifted ? static_cast<float>(shifted->m_dAzimuth) : 0.0f;
    }

    // What the surface writer writes a space (or its plenum, supply plenum)
    // at a polygon position with; the caller adds where it stands.
    ShellSurfaceParams SurfaceParams(const std::string& tag, const std::string& name, const CNvbZonePolygon& space,
                                     CVexlShellFloor& floor, std::size_t position, float height) {
        return {.file = File(),
                .shell = shell,
                .counters = counters,
                .constructions = &state.constructions,
                .adjacentWalls = &state.shells.m_AdjWalls,
                .writeCompliance = state.project.compliance > 0 ? 1 : 0,
                .namePiece = tag,
                .spaceName = name,
                .space = space,
                .floor = floor,
                .spaceNumber = static_cast<int>(position) + 1,
                .spaceHeight = height,
                .shifted = ShiftedPolygon(position),
                .polygonAzimuth = PolygonAzimuth(position),
                .skylights = &shell.m_Skylights};
    }

    // The SPACE of a crawl space, supply plenum or plenum on the space's
    // polygon; its surfaces follow.
    void WriteCompanionSpace(const std::string& name, const std::string& polygon, const std::string& zoneType,
                             std::size_t position, float z, float height) {
        // The command ends with this function, so the caller can write the surfaces right after
        // the call. The location is the same as the space's, and only Z and the height differ.
        VexlCommand command(File(), "SPACE", name);
        command.Symbol("SHAPE", "POLYGON");
        command.Quoted("POLYGON", polygon);
        command.Symbol("ZONE-TYPE", zoneType);
        WriteLocation(command, position);
        if (z != 0.0f) command.Number("Z", z);
        if (height > 0.0f) command.Number("HEIGHT", height);
    }

    // The crawl space under a ground-floor space: below its floor, at the
    // height no record gives (kCrawlSpaceHeight); its ceiling is the space's
    // floor, written with the space.
    void WriteCrawlSpace(const std::string& name, const std::string& tag, const CNvbZonePolygon& space,
                         std::size_t position, const std::string& polygon) {
        // Placed at -3 with a height of 3, the crawl space ends exactly at the floor of the space
        // above it.
        WriteCompanionSpace(name, polygon, "UNCONDITIONED", position, -kCrawlSpaceHeight, kCrawlSpaceHeight);
        if (!WriteCrawlSpaceSurfaces(File(), &counters.exterior, &counters.underground, tag, &space, shell, 0,
                                     &state.constructions))
            ReportOnce(plat::Format("Warning:  The crawl space constructions of shell '%s' are not construction "
                                    "wizard entries of a floor or wall kind; its crawl spaces have no floor or "
                                    "walls.",
                                    shell.m_sName.c_str()));
    }

    void ReportOnce(const std::string& text) { shell.ReportOnce(state.file, text); }

    // The supply plenum under a space, with its own floor and walls; its
    // ceiling is the space's floor, written with the space. Windows belong to
    // the space above it.
    void WriteSupplyPlenum(const CNvbZonePolygon& space, CVexlShellFloor& floor, int floorIndex, int z,
                           std::size_t position, const std::string& polygon, CQzWizAASpace* record, bool crawlBelow) {
        // Takes its names from the plan's entry for this floor and zone, which WriteSpace has
        // already checked. It stands at Z 0, where the space would stand without it.
        const std::string name = Plan().At(floorIndex, z)->supply;
        const std::string tag = Plan().At(floorIndex, z)->supplyTag;
        WriteCompanionSpace(name, polygon, "PLENUM", position, 0.0f, shell.m_fSupplyPlenumHt);
        RecordLargestSpace(record, "PLENUM", name, static_cast<float>(space.m_dArea));
        ShellSurfaceParams surfaces = SurfaceParams(tag, name, space, floor, position, shell.m_fSupplyPlenumHt);
        surfaces.spaceKind = 2;
        // The crawl space, when there is one, lies under the supply plenum; otherwise the plan
        // names the neighbour on the floor below.
        surfaces.spaceBelow = crawlBelow ? Plan().At(floorIndex, z)->crawl : Plan().FacedBelow(floorIndex, z);
        surfaces.spaceAbove = Plan().NameOf(floorIndex, z);
        surfaces.topFloor = shell.IsTopFloor(floorIndex);
        surfaces.crawlSpaceBelow = crawlBelow ? 1 : 0;
        WriteShellSurfaces(surfaces);
    }

    // The plenum or attic over a space, with its own walls and its ceiling
    // or roof; its floor is the space's ceiling, written with the space.
    void WritePlenumSpace(const CNvbZonePolygon& space, CVexlShellFloor& floor, int floorIndex, int z,
                          std::size_t position, const std::string& polygon, CQzWizAASpace* record, float spaceHeight,
                          const CVexlFacetRecord& facets) {
        const std::string name = Plan().At(floorIndex, z)->plenum;
        const std::string tag = Plan().At(floorIndex, z)->plenumTag;
        const bool attic = IsAtticFloor(floorIndex);
        std::string zoneType = "UNCONDITIONED";
        // An attic is unconditioned regardless of the zone group; a plenum takes the type the
        // group gives and is "PLENUM" when it gives none.
        if (!attic) zoneType = record && !record->m_strPlenumZoneType.empty() ? record->m_strPlenumZoneType : "PLENUM";
        WriteCompanionSpace(name, polygon, zoneType, position, spaceHeight, shell.m_fPlenumHeight);
        RecordLargestSpace(record, zoneType, name, static_cast<float>(space.m_dArea));

        const int topFloor = shell.IsTopFloor(floorIndex);
        ShellSurfaceParams surfaces = SurfaceParams(tag, name, space, floor, position, shell.m_fPlenumHeight);
        surfaces.spaceKind = 1;
        surfaces.spaceBelow = Plan().NameOf(floorIndex, z);
        // Over the top floor there is at most a roof zone, and an empty name stands for none;
        // lower plenums face the space on the next floor.
        surfaces.spaceAbove = topFloor ? RoofZoneOver(space) : Plan().FacedAbove(floorIndex + 1, z);
        surfaces.topFloor = topFloor;
        surfaces.facetRecord = &facets;
        WriteShellSurfaces(surfaces);
    }

    // The roof zone a top-level space lies under, which is the space above
    // it: the one over the middle of its polygon. None when no roof zone is
    // over it (its own flat roof is exposed) or without an exposed roof,
    // whose roof zones get no POLYGON.
    std::string RoofZoneOver(const CNvbZonePolygon& space) const {
        if (!shell.m_iHasExposedRoof || shell.m_RoofZones.empty() || !shell.m_RoofZones.front()) return {};
        double cx = 0.0, cy = 0.0;
        // The point tested is the mean of the polygon's vertices, not its centre of area.
        for (const CNvbWallSegment& s : space.m_Segments) {
            cx += s.m_dX1;
            cy += s.m_dY1;
        }
        if (!space.m_Segments.empty()) {
            cx /= static_cast<double>(space.m_Segments.size());
            cy /= static_cast<double>(space.m_Segments.size());
        }
        // The first zone in the list that covers the point is taken, so the order decides where
        // zones overlap.
        for (const auto& zone : shell.m_RoofZones)
            if (zone && Covers(*zone, cx, cy)) return zone->Name();
        return {};
    }

    // Counts how often a ray from the point crosses the outline; an odd number means inside. For a
    // square from 0 to 10 and the point 5, 5, the edge at x = 10 is crossed and the one at x = 0
    // is not, which gives one crossing. The edge from the last vertex to the first is tested
    // first, with j one vertex behind i.
    static bool Covers(const CRoofZone& zone, double x, double y) {
        bool inside = false;
        const int n = zone.NumEdgeVertices();
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const Roof3DPoint a = zone.GetEdgeVertex(i), b = zone.GetEdgeVertex(j);
            // The first comparison holds only when the two ends lie on different sides in y, so
            // the division is not by zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        return inside;
    }

    // The attic spaces under the shell's roof zones, after its top floor,
    // each followed by its roof, gable and soffit walls. The roof records
    // measure heights from the shell's ground, so the zone's floor is the top
    // of the shell; the SPACE stands on the last FLOOR, whose Z and X, Y
    // already place it.
    void WriteRoofZoneSpaces() {
        const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
        int method = -1;
        // Starts at -1, which the tests below reject, so an element that was not read does not
        // pass for a coefficient.
        float infiltration[3] = {-1.0f, -1.0f, -1.0f};
        ReadWizardInt(ids.ShellWiz_RoofSpaceInfMeth, method);
        const bool coefficients = ReadWizardFloat(ids.ShellWiz_RoofSpaceInfil + 1, infiltration[1]) &&
                                  ReadWizardFloat(ids.ShellWiz_RoofSpaceInfil + 2, infiltration[2]);
        // The residential method takes element 0 as given (0 when absent).
        const bool airChanges = ReadWizardFloat(ids.ShellWiz_RoofSpaceInfil, infiltration[0]);
        if (!airChanges) infiltration[0] = 0.0f;
        float top = 0.0f, lastBase = 0.0f;
        for (int f = 0; f < shell.m_Floors.GetSize(); ++f)
            if (const CVexlShellFloor* floor = shell.m_Floors.GetAt(f); floor && floor->m_iNumFloors >= 1) {
                // The top is the highest end of a run of floors, and lastBase the base of the last
                // one. A floor at 0, and three at 12 with a height of 12, give a top of 48 and a
                // base of 12, so the roof spaces stand at Z 36 on that FLOOR.
                top = std::max(top, floor->m_fBaseElevation + shell.m_fFlrToFlr * static_cast<float>(floor->m_iNumFloors));
                lastBase = floor->m_fBaseElevation;
            }
        for (std::size_t i = 0; i < shell.m_RoofZones.size(); ++i) {
            const CRoofZone* zone = shell.m_RoofZones[i].get();
            if (!zone) continue;
            VexlCommand command(File(), "SPACE", zone->Name());
            command.Symbol("SHAPE", "POLYGON");
            if (!zone->PolyName().empty()) command.Quoted("POLYGON", zone->PolyName());
            command.Symbol("LOCATION", "FLOOR-V1");
            // On the last FLOOR, whose own X and Y place it: the roof zone's
            // lie at the FLOOR's origin.
            command.Number("X", 0.0f);
            command.Number("Y", 0.0f);
            command.Number("Z", top - lastBase);
            if (shell.m_fBldgAzimuth != 0.0f) command.Number("AZIMUTH", shell.m_fBldgAzimuth);
            // The peak is measured from the ground, so the top of the shell is taken off. A height
            // or volume that is not a positive finite number leaves its keyword out.
            const float height = static_cast<float>(zone->GetPeakHeight()) - top;
            if (height > 0.0f && std::isfinite(height)) command.Number("HEIGHT", height);
            const float volume = static_cast<float>(zone->GetVolumeUnderRoofZone());
            if (volume > 0.0f && std::isfinite(volume)) command.Number("VOLUME", volume);
            command.Symbol("ZONE-TYPE", "UNCONDITIONED");
            // Method 3 needs both coefficients and method 0 the air changes; in other cases no
            // infiltration keywords are written for the roof space.
            if (method == 3 && coefficients && infiltration[1] >= 0.0f && infiltration[2] >= 0.0f) {
                command.Symbol("INF-METHOD", "RESIDENTIAL");
                command.NumberList("RES-INF-COEF", infiltration, 3, 0, 4);
            } else if (method == 0 && airChanges && infiltration[0] >= 0.0f) {
                command.Symbol("INF-METHOD", "AIR-CHANGE");
                command.Number("AIR-CHANGES/HR", infiltration[0]);
            }
            command.End();
            // The number is the zone's place in the list, so it also counts missing zones and
            // agrees with the shell's own order.
            WriteRoofZoneSurfaces(File(), shell, *zone, plat::Format(" (RZ%d", static_cast<int>(i) + 1),
                                  &counters.exterior, top);
        }
    }

    // The zone group's largest space of each kind, whose zone the hot water
    // heaters are placed in; the ZONE writer adds the zone's name.
    static void RecordLargestSpace(CQzWizAASpace* record, const std::string& zoneType, const std::string& name,
                                   float area) {
        if (!record) return;
        // Types other than unconditioned and plenum share the conditioned slot.
        const int slot = zoneType == "UNCONDITIONED" ? kLargestUnconditionedZone
                         : zoneType == "PLENUM"      ? kLargestPlenumZone
                                                     : kLargestConditionedZone;
        // The strict comparison keeps the first of equally large spaces. The area is that of one
        // space, without floor multipliers.
        if (area > record->m_fLargestZoneArea[slot]) {
            record->m_fLargestZoneArea[slot] = area;
            record->m_strLargestSpaceName[slot] = name;
        }
    }

    // Comes last for the shell, because the sums are gathered while its spaces are written. The
    // percentages relate to the summed activity areas, not to the shell's floor area.
    void WriteSummary() {
        float total = 0.0f;
        for (float a : actAreaAreas) total += a;
        File().Write("$----------------------------------------------", 1);
        File().Write("$ Activity Area Summary:", 1);
        for (int i = 0; i < kActAreaSummarySlots; ++i) {
            // A shell without activity-area floor area shows 0.0%, not nan.
            const float percent = total > 0.0f ? actAreaAreas[i] * 100.0f / total : 0.0f;
            File().Write(plat::Format("$    ActArea %d:%6.1f%% of Bldg, or%7.0f SqFt", i + 1, percent, actAreaAreas[i]),
                         1);
        }
        File().Write("$----------------------------------------------", 2);
    }

    void Write() {
        // Needed before WriteFloor and WriteRoofZoneSpaces, whose reads name no object.
        shell.MakeActive();
        WriteComponentBanner(File(), "FLOOR, SPACE...", "ShellWiz", shell.m_sName.c_str());
        MarkUnwrittenSpaces();
        for (int f = 0; f < shell.m_Floors.GetSize(); ++f) {
            CVexlShellFloor* floor = shell.m_Floors.GetAt(f);
            if (!floor || floor->m_iNumFloors < 1) continue;
            WriteFloor(*floor);
            if (f == 0)
                for (int z = 0; z < shell.m_iZonesPerFloor; ++z) {
                    WriteSpace(*floor, f, z, kMultiLevelSpace);
                    WriteSpace(*floor, f, z, kMultiLevelPlenum);
                }
            for (int z = 0; z < shell.m_iZonesPerFloor; ++z) WriteSpace(*floor, f, z);
        }
        WriteRoofZoneSpaces();
        WriteSummary();
    }
};

// The surface writers name two constructions of their own once a space has
// a plenum (its own, for a multi-level space), attic or roof zone over it (air walls under roofs, the roof that
// carries such a space's skylights); nothing else writes them, so they go
// ahead of the first FLOOR, once.
void WriteDefaultConstructions(ConversionState& state) {
    bool needed = false;
    // One shell that needs them is enough, and the loop then changes nothing more. The bound of
    // 0.1 for a multi-level plenum is the one WriteSpace uses to decide whether a plenum is there.
    for (int s = 0; s < state.shells.NumShells(); ++s)
        if (const CVexlShellInfo* shell = state.shells.GetShell(s))
            needed = needed || shell->m_iHasAttic || shell->m_fPlenumHeight > 0.0f ||
                     (shell->m_iHasExposedRoof && !shell->m_RoofZones.empty()) ||
                     std::any_of(shell->m_Spaces.begin(), shell->m_Spaces.end(), [](const auto& space) {
                         return space && space->m_bMultiLevel && space->m_fPlenumHeight > 0.1f;
                     });
    if (!needed) return;
    const std::pair<const char*, float> constructions[] = {{"Default Air Wall Construction", 1.0f},
                                                           {"Skylt Roof Construction", 0.05f}};
    for (const auto& [name, u] : constructions) {
        // The command object ends with each turn of the loop, which closes one construction before
        // the next begins.
        VexlCommand construction(state.file, "CONSTRUCTION", name);
        construction.Symbol("TYPE", "U-VALUE");
        construction.Number("U-VALUE", u);
    }
}

int DaylightingZoneCount() {
    const int elements = PropertyElementCount(WizardDatabaseIDs.ShellWiz_DayltZones);
    // Each daylighting zone takes three elements of the property, so 60 elements make 20 zones;
    // without a usable count, 20 is assumed.
    return elements > 0 ? elements / 3 : 20;
}

}  // namespace

void WriteSchedulesFloorsAndSpaces(ConversionState& state) {
    if (state.switches.shells) {
        auto enduse = std::make_unique<EnduseSchedules>();
        for (int s = 0; s < state.shells.NumShells(); ++s) {
            CVexlShellInfo* shell = state.shells.GetShell(s);
            // The list is completed before the first shell is written, as each shell's schedules
            // are given the whole of it together with the shell's index. A missing shell still
            // takes its place, or the later indexes would be off.
            enduse->shells.push_back(shell ? &shell->m_ActAreaAssignments : nullptr);
        }
        for (int s = 0; s < state.shells.NumShells(); ++s)
            if (CVexlShellInfo* shell = state.shells.GetShell(s)) WriteShellSchedules(state, *shell, s, *enduse);
    }
    // Needs the shells' activity areas loaded and is run once for the building.
    if (state.switches.shells && state.enduseDetails > 0) WriteExteriorProfiles(state);
    // Must come before the SPACE commands, which ask the system records for their infiltration
    // schedules.
    if (state.switches.allHVAC) WriteSystemSchedules(state);
    if (state.includeFolder)
        WriteVexlIncludeFiles(WizardDatabaseIDs.MainWiz_VexlInc_PreGeom, 1, state.includeFolder, state.inputFolder,
                              state.file);
    if (state.switches.shells) WriteDefaultConstructions(state);
    if (state.switches.shells) {
        const int daylightingZones = DaylightingZoneCount();
        for (int s = 0; s < state.shells.NumShells(); ++s)
            if (CVexlShellInfo* shell = state.shells.GetShell(s)) {
                // A new writer for each shell starts the surface counters and the activity-area
                // sums afresh.
                ShellWriter writer{state, *shell, daylightingZones};
                writer.Write();
            }
    }
    // Written after the last shell, since each SPACE may add a row to this file.
    if (state.enduseFile) state.enduseFile->Write("END-OF-FILE", 1);
}
