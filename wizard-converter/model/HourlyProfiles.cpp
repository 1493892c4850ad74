/*
 * Fills sets of hourly values, by season, day type and hour, for building end uses, fan operation,
 * infiltration, thermostats and primary loops. Each Load method of a set calls BeginLoad, which
 * fixes the set's type and seasons once, then names profiles in fixed slots and writes their
 * hours. Fan profiles must be loaded before infiltration, which takes their seasons and running
 * hours. Wizard reads without an object index address the active object, so the caller makes the
 * right one active first. Operating hours are hour-ending numbers, with 0 for none and 25 for all
 * day.
 */
#include "wizard-converter/model/HourlyProfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "outside/interfaces/Norvik.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/HVACKeywordTables.h"

namespace {

using ProfileValues = float[kProfileSeasons][kDayTypes][kHoursPerDay];

// The seasons the fan, infiltration and primary-loop hours are given for.
constexpr int kOperationSeasons = 3;

// One building end-use profile of a category: its day-shape property, its
// ModelEnduse element and, where it has one, its model-input property.
struct EnduseProfileRow {
    const char* name;
    // A pointer to a member and not an id, so the table can stay constant while the id is looked
    // up in WizardDatabaseIDs at load time.
    int WizardDatabaseIDRecord::*shape;
    int modelEnduse;
    int WizardDatabaseIDRecord::*modelInputs;
};

// A row's position is its slot in m_Profiles and becomes the profile's m_iIndex, so reordering
// rows changes which profile a reader of a slot gets. A null last column skips the test for
// profiles kept per activity area.
const EnduseProfileRow kCategory0[] = {
    {"Occup", &WizardDatabaseIDRecord::ShellWiz_OccShape, 7, &WizardDatabaseIDRecord::ShellWiz_OccModelInputs},
    {"InsLt", &WizardDatabaseIDRecord::ShellWiz_ILShape, 0, &WizardDatabaseIDRecord::ShellWiz_ILtModelInputs},
    {"OffEq", &WizardDatabaseIDRecord::ShellWiz_OEShape, 2, &WizardDatabaseIDRecord::ShellWiz_OffModelInputs},
    {"SCRfg", &WizardDatabaseIDRecord::ShellWiz_SCRShape, 11, &WizardDatabaseIDRecord::ShellWiz_SCRModelInputs},
    {"TskLt", &WizardDatabaseIDRecord::ShellWiz_TLShape, 12, nullptr},
    {"CSrvr", &WizardDatabaseIDRecord::ShellWiz_CSShape, 13, &WizardDatabaseIDRecord::ShellWiz_SvrModelInputs},
};
const EnduseProfileRow kCategory1[] = {
    {"Cook", &WizardDatabaseIDRecord::ShellWiz_CEShape, 3, &WizardDatabaseIDRecord::ShellWiz_CkgModelInputs},
    {"Misc", &WizardDatabaseIDRecord::ShellWiz_MiscShape, 5, &WizardDatabaseIDRecord::ShellWiz_MscModelInputs},
    {"AComp", &WizardDatabaseIDRecord::ShellWiz_ACShape, 8, nullptr},
    {"Mtrs", &WizardDatabaseIDRecord::ShellWiz_MtrShape, 9, &WizardDatabaseIDRecord::ShellWiz_MtrModelInputs},
    {"Proc", &WizardDatabaseIDRecord::ShellWiz_PrcShape, 10, &WizardDatabaseIDRecord::ShellWiz_PrcModelInputs},
};
const EnduseProfileRow kCategory2[] = {
    {"ExtLt", &WizardDatabaseIDRecord::ShellWiz_ELShape, 1, nullptr},
    {"Refrig", &WizardDatabaseIDRecord::ShellWiz_RFShape, 4, nullptr},
};
const EnduseProfileRow kCategory6[] = {
    {"DHW", &WizardDatabaseIDRecord::ShellWiz_DHWShape, 6, nullptr},
};

// The day shapes' 24-value properties in day-type order.
int WizardDatabaseIDRecord::*const kDayShapeProperties[kDayTypes] = {
    &WizardDatabaseIDRecord::ShapeWiz_FinalMon, &WizardDatabaseIDRecord::ShapeWiz_FinalTue,
    &WizardDatabaseIDRecord::ShapeWiz_FinalWed, &WizardDatabaseIDRecord::ShapeWiz_FinalThu,
    &WizardDatabaseIDRecord::ShapeWiz_FinalFri, &WizardDatabaseIDRecord::ShapeWiz_FinalSat,
    &WizardDatabaseIDRecord::ShapeWiz_FinalSun, &WizardDatabaseIDRecord::ShapeWiz_FinalHol,
    &WizardDatabaseIDRecord::ShapeWiz_FinalHDD, &WizardDatabaseIDRecord::ShapeWiz_FinalCDD,
};

// A failed read counts as no. The flag is read as a float, hence the comparison with 0.5 and not
// with 1.
bool PreventDuplicates(int id, int objectIndex = -1) {
    float value = 0.0f;
    return ReadWizardFloat(id, value, objectIndex) && value > 0.5f;
}

int ReadIntOr(int id, int fallback) {
    int value = fallback;
    // The fallback is loaded beforehand and the result of the read is not tested; the fallback
    // holds when the read leaves value alone.
    ReadWizardInt(id, value);
    return value;
}

// Hour 1-24 of any hour number: 0 is 24, 25 is 1.
int WrapHour(long long hour) { return static_cast<int>(((hour - 1) % kHoursPerDay + kHoursPerDay) % kHoursPerDay + 1); }

// The hour-ending numbers an on and off hour cover: on hour 25 is all day,
// on hour 0 none; equal hours are all day for the fan and none elsewhere.
bool IsOnHour(int h, int on, int off, bool equalMeansAllDay) {
    // Tested before the equal-hours rule, so that on 0 and off 0 mean no hours even for the fan.
    if (on == 0) return false;
    if (on == 25 || (on == off && equalMeansAllDay)) return true;
    // On 8 and off 17 cover hours 9 to 17, as the hour ending at 8 lies before the start. On 22
    // and off 6 wrap around midnight and cover 23, 24 and 1 to 6 of the same day type.
    return (on < off && on < h && h <= off) || (off < on && (h > on || h <= off));
}

// Names the profile and its schedule, with the registry keys.
void NameProfile(CSeasonalHourlyProfiles& profile, const std::string& name, const CNamePrefixSuffix* affixes,
                 int duplicateCheck, int setType, int index) {
    // The affixes go on the schedule name only; m_strName keeps the plain name.
    profile.m_strName = name;
    profile.m_strScheduleName = name + " Sch";
    ApplyComponentNamePrefixSuffix(profile.m_strScheduleName, affixes, 1, 1);
    profile.m_iDuplicateCheck = duplicateCheck;
    profile.m_iSetType = setType;
    profile.m_iIndex = index;
}

std::string SystemTypeText(int code) {
    const char* text = GetSystemTypeAbbrev(code);
    return text ? text : "";
}

// Treats the three-dimensional array as one run of floats, which its contiguous layout allows.
void FillAll(ProfileValues& values, float value) { std::fill(&values[0][0][0], &values[0][0][0] + sizeof(values) / sizeof(float), value); }

// The number of the ShapeWiz object a shape property names (object index + 1);
// -1 when it names none.
int ShapeObjectIndex(float number) {
    const int count = Nvx_GetNumObjects(WizardDatabaseIDs.ShapeWiz, 0, 0);
    // Written as a negated range test so that a NaN, which fails every comparison, is refused
    // before the cast. A number of 3 gives object index 2.
    if (!(number >= 1.0f && number <= static_cast<float>(count))) return -1;
    return static_cast<int>(number) - 1;
}

}  // namespace

// Sums the sources hour by hour, each times its weight. The profiles list ends with a null pointer
// and weights must hold one entry for each profile before it; the weights are not normalized.
// Hourly values of 0.8 and 0.4 with weights 0.25 and 0.75 give 0.5. On missing input the schedule
// name is cleared, 0 is returned and the values stay as they were.
int CSeasonalHourlyProfiles::BuildWeightedProfile(const char* namePrefix, const char* name, std::string& scheduleName,
                                                  const float* weights, const CSeasonalHourlyProfiles* const* profiles) {
    if (!profiles || !profiles[0] || !weights) {
        scheduleName.clear();
        return 0;
    }
    // Clearing comes before the sources are read, so this profile must not be one of its own
    // sources.
    FillAll(m_fValues, 0.0f);
    for (int k = 0; profiles[k]; ++k) {
        const float* source = &profiles[k]->m_fValues[0][0][0];
        float* target = &m_fValues[0][0][0];
        for (std::size_t v = 0; v < sizeof(m_fValues) / sizeof(float); ++v) target[v] += source[v] * weights[k];
    }
    m_iDuplicateCheck = 0;
    // A weighted profile belongs to no set, so it carries neither a set type nor a slot, and its
    // duplicate check is off.
    m_iSetType = m_iIndex = -1;
    const std::string base = name ? name : "";
    m_strName = namePrefix && *namePrefix ? std::string(namePrefix) + " " + base : base;
    m_strScheduleName = m_strName + " Sch";
    scheduleName = m_strScheduleName;
    return 1;
}

void CopyHourlyProfileBlock(CWizSingleEnduseHourlyProfile& destination, const CWizHourlyProfiles& profiles,
                            int profileIndex) {
    // An index outside the set leaves the destination as it was, and the caller is not told.
    if (profileIndex < 0 || profileIndex >= kProfilesPerSet) return;
    std::memcpy(destination.m_fValues, profiles.m_Profiles[profileIndex].m_fValues, sizeof(destination.m_fValues));
}

void CWizHourlyProfiles::BeginLoad(int setType, const CWizHourlyProfileSeasons* seasonSource) {
    // A type of 0 or more marks a set already begun, so a further load keeps the first type and
    // seasons. Loading the seasons again would undo what was agreed for profiles already filled.
    if (m_iSetType >= 0) return;
    m_iSetType = setType;
    m_Seasons.Load(seasonSource);
}

int CWizHourlyProfiles::LoadProfiles(const CNamePrefixSuffix* affixes, int category, const char* namePrefix) {
    const EnduseProfileRow* rows = nullptr;
    int count = 0;
    switch (category) {
    case 0: rows = kCategory0, count = static_cast<int>(std::size(kCategory0)); break;
    case 1: rows = kCategory1, count = static_cast<int>(std::size(kCategory1)); break;
    case 2: rows = kCategory2, count = static_cast<int>(std::size(kCategory2)); break;
    case 6: rows = kCategory6, count = static_cast<int>(std::size(kCategory6)); break;
    default:
        AfxMessageBox("CWizHourlyProfiles::LoadProfiles() Error:  Invalid Profile Category.", MB_OK);
        return 0;
    }
    // Comes after the category check, so that a wrong category leaves the set unbegun.
    BeginLoad(category, nullptr);
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int duplicateCheck = PreventDuplicates(ids.ShellWiz_PreventDupComps) ? 1 : 0;
    const int numSeasons = std::min(m_Seasons.m_iNumSeasons, kMaxWizardSeasons);
    for (int p = 0; p < count; ++p) {
        const EnduseProfileRow& row = rows[p];
        int modelled = 0;
        // A skipped end use leaves its slot unnamed and the later ones keep their numbers, since p
        // counts rows and not loaded profiles.
        if (!ReadWizardInt(ids.ShellWiz_ModelEnduse + row.modelEnduse, modelled) || modelled <= 0) continue;
        if (row.modelInputs) {
            // 7 and 8: each activity area has its own profile.
            int inputs = 0;
            if (!ReadWizardInt(ids.*row.modelInputs, inputs) || inputs == 7 || inputs == 8) continue;
        }
        CSeasonalHourlyProfiles& profile = m_Profiles[p];
        NameProfile(profile, std::string(namePrefix ? namePrefix : "") + row.name, affixes, duplicateCheck, category,
                    p);
        for (int s = 0; s < numSeasons; ++s) {
            float shape = 0.0f;
            // The property holds one shape number per season. A season without a shape is passed
            // over and keeps the values it had, while the other seasons are still read.
            if (!ReadWizardFloat(ids.*row.shape + s, shape) || shape == 0.0f) continue;
            const int shapeObject = ShapeObjectIndex(shape);
            if (shapeObject < 0) continue;
            for (int d = 0; d < kDayTypes; ++d) {
                float day[kHoursPerDay];
                if (!Nvx_SetDataFloatArray(ids.*kDayShapeProperties[d], day, kHoursPerDay, 0, 1, shapeObject, 0, 0))
                    continue;
                // Day shapes are stored in percent and profiles in fractions: 85 becomes 0.85.
                for (int h = 0; h < kHoursPerDay; ++h) profile.m_fValues[s][d][h] = day[h] * 0.01f;
            }
        }
    }
    return 1;
}

// Fills up to four fixed slots: the fan, the hot water pump, night ventilation and minimum outside
// air. The fan comes first because the other three are worked out from its hours.
int CWizHourlyProfiles::LoadSystemProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode, int secondSystem,
                                           int build, int systemNumber, int nonResidentialHotWater,
                                           int residentialHotWater, int nightVentilation, float minimumOutsideAir) {
    // The seasons are loaded even when nothing is built, because LoadInfiltrationProfiles takes
    // them from this set.
    BeginLoad(kSystemOperationProfiles, nullptr);
    if (!build) return 1;
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int duplicateCheck = PreventDuplicates(ids.HVACWiz_PreventDupComps) ? 1 : 0;
    const std::string system = plat::Format("Sys%d (%s)", systemNumber, SystemTypeText(systemTypeCode).c_str());
    const int onIds[kOperationSeasons] = {
        secondSystem ? ids.HVACWiz_Sys2FanOnSeas1 : ids.HVACWiz_Sys1FanOnSeas1,
        secondSystem ? ids.HVACWiz_Sys2FanOnSeas2 : ids.HVACWiz_Sys1FanOnSeas2,
        secondSystem ? ids.HVACWiz_Sys2FanOnSeas3 : ids.HVACWiz_Sys1FanOnSeas3};
    const int offIds[kOperationSeasons] = {
        secondSystem ? ids.HVACWiz_Sys2FanOffSeas1 : ids.HVACWiz_Sys1FanOffSeas1,
        secondSystem ? ids.HVACWiz_Sys2FanOffSeas2 : ids.HVACWiz_Sys1FanOffSeas2,
        secondSystem ? ids.HVACWiz_Sys2FanOffSeas3 : ids.HVACWiz_Sys1FanOffSeas3};

    CSeasonalHourlyProfiles& fan = m_Profiles[0];
    NameProfile(fan, system + " Fan", affixes, duplicateCheck, kSystemOperationProfiles, 0);
    // The on hours are kept because night ventilation below counts back from them, and the 0 and 1
    // values of the fan do not tell where a run crossing midnight starts.
    int fanOn[kOperationSeasons][kDayTypes] = {};
    for (int s = 0; s < kOperationSeasons; ++s)
        for (int d = 0; d < kDayTypes; ++d) {
            const int on = fanOn[s][d] = ReadIntOr(onIds[s] + d, 0);
            const int off = ReadIntOr(offIds[s] + d, 0);
            for (int h = 1; h <= kHoursPerDay; ++h)
                fan.m_fValues[s][d][h - 1] = IsOnHour(h, on, off, true) ? 1.0f : 0.0f;
        }

    if (nonResidentialHotWater || residentialHotWater) {
        CSeasonalHourlyProfiles& pump = m_Profiles[1];
        const char* name = nonResidentialHotWater && residentialHotWater ? "Res/NRes DHW Pump"
                           : nonResidentialHotWater                      ? "NRes DHW Pump"
                                                                         : "Res DHW Pump";
        NameProfile(pump, name, affixes, duplicateCheck, kSystemOperationProfiles, 1);
        for (int s = 0; s < kOperationSeasons; ++s)
            for (int d = 0; d < kDayTypes; ++d)
                for (int h = 0; h < kHoursPerDay; ++h) {
                    const float v = fan.m_fValues[s][d][h];
                    // The pump follows the fan's hours; a value not within 0.01 of 0 or 1 would
                    // become 0.
                    pump.m_fValues[s][d][h] = std::fabs(v) <= 0.01f || std::fabs(v - 1.0f) <= 0.01f ? v : 0.0f;
                }
    }

    float hoursBefore = 0.0f, offHoursBefore = 0.0f;
    ReadWizardFloat(ids.HVACWiz_NgtV_OnHrsBefore, hoursBefore);
    ReadWizardFloat(ids.HVACWiz_NgtV_OffHrsBefore, offHoursBefore);
    // Ventilation needs a window of at least one hour that ends before or at the fan's start: it
    // opens hoursBefore ahead and closes offHoursBefore ahead. Missing values stay 0 and fail the
    // first test.
    if (nightVentilation && hoursBefore >= 1.0f && offHoursBefore >= 0.0f && offHoursBefore < hoursBefore) {
        CSeasonalHourlyProfiles& vent = m_Profiles[2];
        NameProfile(vent, system + " NgtVent", affixes, duplicateCheck, kSystemOperationProfiles, 2);
        // Both at most a day: the fan runs at least one hour.
        const int p = static_cast<int>(std::min(hoursBefore, 24.0f));
        const int q = static_cast<int>(std::min(offHoursBefore, 24.0f));
        for (int s = 0; s < kOperationSeasons; ++s)
            for (int d = 0; d < kDayTypes; ++d) {
                int running = 0;
                for (int h = 0; h < kHoursPerDay; ++h) running += fan.m_fValues[s][d][h] > 0.5f ? 1 : 0;
                // Without a fan start, or with the fan on all day, there is nothing to count back
                // from or no idle hour to use.
                if (running < 1 || running > 23) continue;
                // The window is cut to the idle hours so that it cannot reach back into the fan's
                // previous run. With fan on 8 and off 18, ten hours run; opening 6 and closing 2
                // hours ahead gives k = min(6, 14) = 6.
                const int k = std::min(p, kHoursPerDay - running);
                // In that example j runs from 0 to 3 and marks hours 6, 5, 4 and 3, leaving 7 and
                // 8 idle before the fan's first hour, 9. WrapHour carries an early start past
                // midnight into the late hours of the same day type.
                for (int j = 0; j < k - q; ++j)
                    vent.m_fValues[s][d][WrapHour(static_cast<long long>(fanOn[s][d]) - q - j) - 1] = 1.0f;
            }
    }

    // The small negative limit lets a minimum of 0 through as a real value, while clearly negative
    // input means no such profile.
    if (minimumOutsideAir > -0.001f) {
        CSeasonalHourlyProfiles& minOA = m_Profiles[3];
        NameProfile(minOA, system + " MinOA", affixes, duplicateCheck, kSystemOperationProfiles, 3);
        // Hours with the fan on get -999 and the others the given minimum. Comparing with exactly
        // 1 works because the fan values were stored as 1 or 0 above.
        for (int s = 0; s < kOperationSeasons; ++s)
            for (int d = 0; d < kDayTypes; ++d)
                for (int h = 0; h < kHoursPerDay; ++h)
                    minOA.m_fValues[s][d][h] = fan.m_fValues[s][d][h] == 1.0f ? -999.0f : minimumOutsideAir;
    }
    return 1;
}

int CWizHourlyProfiles::LoadInfiltrationProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode,
                                                 int systemIndex, const CWizHourlyProfiles* fanProfiles,
                                                 const CWizSingleEnduseHourlyProfile* occupancy,
                                                 float fanOnMultiplier, int hvacObjectIndex) {
    // Without a fan set the main wizard's seasons hold.
    BeginLoad(kSystemInfiltrationProfiles, fanProfiles ? &fanProfiles->m_Seasons : nullptr);
    // With no occupancy the set has its seasons but no named profile, and that still counts as
    // success.
    if (!occupancy) return 1;
    // The object is passed explicitly here, unlike in the other loads, which read the flag with
    // the default index.
    const int duplicateCheck = PreventDuplicates(WizardDatabaseIDs.HVACWiz_PreventDupComps, hvacObjectIndex) ? 1 : 0;
    const std::string system = plat::Format("S%d (%s)", systemIndex + 1, SystemTypeText(systemTypeCode).c_str());
    CSeasonalHourlyProfiles& perimeter = m_Profiles[0];
    CSeasonalHourlyProfiles& core = m_Profiles[1];
    NameProfile(perimeter, system + " P-Inf", affixes, duplicateCheck, kSystemInfiltrationProfiles, 0);
    NameProfile(core, system + " C-Inf", affixes, duplicateCheck, kSystemInfiltrationProfiles, 1);

    for (int s = 0; s < kProfileSeasons; ++s)
        for (int d = 0; d < kDayTypes; ++d)
            for (int h = 0; h < kHoursPerDay; ++h) {
                // Without a fan set the fan counts as off throughout, so both profiles start at 1.
                const bool fanOn = fanProfiles && fanProfiles->m_Profiles[0].m_fValues[s][d][h] > 0.0f;
                perimeter.m_fValues[s][d][h] = core.m_fValues[s][d][h] = fanOn ? fanOnMultiplier : 1.0f;
            }

    // Perimeter infiltration rises toward 1.25 next to changes in occupancy.
    for (int s = 0; s < kProfileSeasons; ++s)
        for (int d = 0; d < kDayTypes; ++d) {
            const float* o = occupancy->m_fValues[s][d];
            for (int h = 0; h < kHoursPerDay; ++h) {
                float& v = perimeter.m_fValues[s][d][h];
                // A value already at 1.25 or more, as a large fanOnMultiplier gives, is kept and
                // never lowered.
                if (!(v < 1.25f)) continue;
                // Neighbours wrap within the same day type: hour 24 is compared with hour 1 of
                // that day, not of the next.
                const float next = o[(h + 1) % kHoursPerDay], previous = o[(h + kHoursPerDay - 1) % kHoursPerDay];
                // The largest of the steps to the next hour, from the previous hour and across
                // both. The last one catches a gradual change: 0.2, 0.4, 0.6 has steps of 0.2 but
                // spans 0.4, which gives the full 1.25.
                const float m = std::max({std::fabs(next - o[h]), std::fabs(previous - o[h]), std::fabs(next - previous)});
                // Changes up to 0.05 do nothing and from there the rise is linear, meeting 1.25 at
                // 0.3 without a jump. A base of 1 with a change of 0.2 gives 1 + 0.15 / 0.25 *
                // 0.25 = 1.15.
                if (m >= 0.3f)
                    v = 1.25f;
                else if (m > 0.05f)
                    v += (m - 0.05f) / 0.25f * (1.25f - v);
            }
        }
    return 1;
}

namespace {

// The constant set-point periods of one thermostat profile, month x 100 + day.
struct ConstantPeriods {
    int count = 0;
    int start[3] = {};
    int end[3] = {};
    float setPoint = 0.0f;
};

// At most three periods; any period that is not a real date range after the
// one before cancels them all.
ConstantPeriods ReadConstantPeriods(int countId, int setPointId, int startId, int endId) {
    ConstantPeriods periods;
    float count = 0.0f;
    if (!ReadWizardFloat(countId, count) || !(count > 0.5f)) return periods;
    // Counts of 3 and more are capped before rounding, so a huge value never reaches lround and
    // the three-element arrays are not overrun.
    const int n = count >= 3.0f ? 3 : static_cast<int>(std::lround(count));
    ReadWizardFloat(setPointId, periods.setPoint);
    int previousEnd = 0;
    for (int j = 0; j < n; ++j) {
        int start = 0, end = 0;
        // As an end must be later than its start, a period can neither last a single day nor run
        // over the new year. Returning a fresh record also drops the set point and any periods
        // already stored.
        if (!ReadWizardInt(startId + j, start) || !IsCalendarMonthDay(start) || !ReadWizardInt(endId + j, end) ||
            !IsCalendarMonthDay(end) || end <= start || start <= previousEnd)
            return ConstantPeriods();
        periods.start[j] = start;
        periods.end[j] = end;
        previousEnd = end;
    }
    periods.count = n;

    // NextMonthDay is given the month counted from 0, hence the 1 taken off before and added back
    // after.
    auto dayAfter = [](int monthDay) {
        int month = monthDay / 100 - 1, day = monthDay % 100;
        NextMonthDay(month, day);
        return (month + 1) * 100 + day;
    };
    // Adjoining periods are joined, the later pair first. With 401-430, 501-531 and 601-630, the
    // second becomes 501-630 here and the step below joins it to the first, leaving 401-630.
    if (periods.count == 3 && dayAfter(periods.end[1]) == periods.start[2]) {
        periods.end[1] = periods.end[2];
        periods.count = 2;
    }
    // If only the first two adjoin, the third period moves down into the second place. With a
    // count of 2 the copies from the third place are harmless, as they lie beyond the new count.
    if (periods.count >= 2 && dayAfter(periods.end[0]) == periods.start[1]) {
        periods.end[0] = periods.end[1];
        periods.start[1] = periods.start[2];
        periods.end[1] = periods.end[2];
        --periods.count;
    }
    return periods;
}

// The occupied hours of a day: on hour 25 all day, 0 none, else on to off;
// the shift opens a hours earlier and closes b hours later.
void OccupiedHours(int on, int off, int shiftEarlier, int shiftLater, bool occupied[kHoursPerDay]) {
    // Equal on and off hours give a length of 0 and so a closed day, unlike the fan, where they
    // mean all day.
    int length = on == 25 ? 24 : (on == 0 ? 0 : off - on + (on > off ? 24 : 0));
    // Only a partly occupied day is shifted; a closed day stays closed and an all-day one stays
    // open. On 8, off 17 with 2 earlier and 1 later is 9 + 3 = 12 hours, from on 6 to off 18.
    if (length >= 1 && length <= 23) {
        const long long shifted = static_cast<long long>(length) + shiftEarlier + shiftLater;
        // The new length is checked before the hours are moved, because after wrapping an overlong
        // or vanished day could not be told from an ordinary one. Negative shifts shorten the day.
        if (shifted < 1) {
            length = 0;
        } else if (shifted >= 24) {
            length = 24;
        } else {
            on = WrapHour(static_cast<long long>(on) - shiftEarlier);
            off = WrapHour(static_cast<long long>(off) + shiftLater);
        }
    }
    for (int h = 1; h <= kHoursPerDay; ++h)
        occupied[h - 1] = length == 24 || (length != 0 && ((on < off && on < h && h <= off) || (on > off && (h > on || h <= off))));
}

}  // namespace

int CWizHourlyProfiles::LoadThermostatProfiles(const CNamePrefixSuffix* affixes, int systemTypeCode, int systemIndex,
                                               int systemNumber, int cooling, int heating, int nightVentilation) {
    // The seasons are loaded before the early return, so the set has them even when neither
    // thermostat is wanted.
    BeginLoad(kThermostatProfiles, nullptr);
    if (cooling <= 0 && heating <= 0) return 1;
    // The shift and temperature properties hold a pair of systems, so a third index would read
    // another element's value.
    if (systemIndex < 0 || systemIndex > 1) return 0;
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int i = systemIndex;
    // The shifts lie in pairs per system, earlier opening then later closing: system index 1 reads
    // elements 2 and 3.
    const int a = ReadIntOr(ids.HVACWiz_DfltSysSchShift + 2 * i, 0);
    const int b = ReadIntOr(ids.HVACWiz_DfltSysSchShift + 2 * i + 1, 0);
    const int duplicateCheck = PreventDuplicates(ids.HVACWiz_PreventDupComps) ? 1 : 0;
    const std::string system = plat::Format("Sys%d (%s)", systemNumber, SystemTypeText(systemTypeCode).c_str());
    const int openIds[kMaxWizardSeasons] = {ids.HVACWiz_OpenSeas1, ids.HVACWiz_OpenSeas2, ids.HVACWiz_OpenSeas3};
    const int closeIds[kMaxWizardSeasons] = {ids.HVACWiz_CloseSeas1, ids.HVACWiz_CloseSeas2, ids.HVACWiz_CloseSeas3};

    float deltaTemp = 0.0f;
    // Without a readable temperature difference no night ventilation profile is made, as its
    // values would have no offset from the unoccupied temperature.
    const bool nightVentTemp =
        nightVentilation && ReadWizardFloat(ids.HVACWiz_NgtV_DeltaTemp + i, deltaTemp);

    for (int p = 0; p < 2; ++p) {
        const bool isCooling = p == 0;
        const ConstantPeriods constant =
            isCooling ? ReadConstantPeriods(ids.HVACWiz_NumClConstPeriods, ids.HVACWiz_ClConstSetpt,
                                            ids.HVACWiz_ClConstStartMoDa, ids.HVACWiz_ClConstEndMoDa)
                      : ReadConstantPeriods(ids.HVACWiz_NumHtConstPeriods, ids.HVACWiz_HtConstSetpt,
                                            ids.HVACWiz_HtConstStartMoDa, ids.HVACWiz_HtConstEndMoDa);
        CWizHourlyProfileSeasons& seasons = isCooling ? m_CoolingSeasons : m_HeatingSeasons;
        // Cooling and heating each get their own copy of the seasons, because their constant
        // periods may cut the year differently.
        seasons.Load(&m_Seasons);
        const int numSeasons = std::min(seasons.m_iNumSeasons, kMaxWizardSeasons);
        if (constant.count > 0) {
            // All constant periods share one added season, since they have one set point. Its
            // index is numSeasons, the first after the ordinary seasons, and the loop below fills
            // the values under that same index.
            seasons.m_iNumAddedSeasons = 1;
            for (int j = 0; j < constant.count; ++j)
                CutSeasonPeriod(seasons, constant.start[j], constant.end[j], numSeasons);
        }

        CSeasonalHourlyProfiles& profile = m_Profiles[p];
        NameProfile(profile, system + (isCooling ? " Cool" : " Heat"), affixes, duplicateCheck, kThermostatProfiles,
                    p);
        CSeasonalHourlyProfiles* vent = nullptr;
        if (isCooling && nightVentTemp) {
            vent = &m_Profiles[2];
            NameProfile(*vent, system + " NgtVentT", affixes, duplicateCheck, kThermostatProfiles, 2);
        }

        const int totalSeasons = numSeasons + (constant.count > 0 ? 1 : 0);
        for (int s = 0; s < totalSeasons; ++s) {
            // In the added season the open and close hours and temperatures are not read, so
            // openIds and closeIds are never indexed beyond their three entries.
            const bool added = s == numSeasons;
            float occupiedTemp = constant.setPoint, unoccupiedTemp = constant.setPoint, adjustment = 0.0f;
            if (!added) {
                occupiedTemp = unoccupiedTemp = 0.0f;
                // Temperatures are laid out by season and then by system: the second season (s =
                // 1) of the second system (i = 1) is element 3.
                ReadWizardFloat((isCooling ? ids.HVACWiz_CoolOccTemp : ids.HVACWiz_HeatOccTemp) + 2 * s + i,
                                occupiedTemp);
                ReadWizardFloat((isCooling ? ids.HVACWiz_CoolUnoccTemp : ids.HVACWiz_HeatUnoccTemp) + 2 * s + i,
                                unoccupiedTemp);
                if (!isCooling) ReadWizardFloat(ids.HVACWiz_HeatTempAdj + i, adjustment);
            }
            for (int d = 0; d < kDayTypes; ++d) {
                // On 25 makes the added season occupied all day; both temperatures equal the
                // constant set point there anyway.
                const int on = added ? 25 : ReadIntOr(openIds[s] + d, 0);
                const int off = added ? 0 : ReadIntOr(closeIds[s] + d, 0);
                bool occupied[kHoursPerDay];
                OccupiedHours(on, off, a, b, occupied);
                for (int h = 0; h < kHoursPerDay; ++h) {
                    // The adjustment is nonzero only for heating in an ordinary season, so cooling
                    // and constant set points are written unchanged.
                    profile.m_fValues[s][d][h] = (occupied[h] ? occupiedTemp : unoccupiedTemp) + adjustment;
                    // The night ventilation set point ignores occupancy and lies deltaTemp below
                    // the unoccupied cooling temperature, so 80 with a difference of 5 gives 75.
                    // In the added season it is the constant set point itself.
                    if (vent) vent->m_fValues[s][d][h] = unoccupiedTemp - (added ? 0.0f : deltaTemp);
                }
            }
        }
        // An unwanted thermostat is still filled but loses its schedule name, while its values and
        // seasons remain readable. The night ventilation profile keeps its name even when cooling
        // is not wanted.
        if ((isCooling ? cooling : heating) < 1) profile.m_strScheduleName.clear();
    }
    return 1;
}

// Slot 1 is the chilled water loop and slot 2 the hot water loop; other slots are refused before
// the set is begun. The caller gives both names complete, so no affixes are added here.
int CWizHourlyProfiles::LoadPrimaryLoopProfiles(int profileIndex, float onValue, const char* name,
                                                const char* scheduleName) {
    if (profileIndex != 1 && profileIndex != 2) return 0;
    BeginLoad(kHotWaterOrPrimaryLoopProfiles, nullptr);
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    CSeasonalHourlyProfiles& profile = m_Profiles[profileIndex];
    profile.m_strName = name ? name : "";
    profile.m_strScheduleName = scheduleName ? scheduleName : "";
    profile.m_iDuplicateCheck = PreventDuplicates(ids.MainWiz_PreventDupComps) ? 1 : 0;
    profile.m_iSetType = kHotWaterOrPrimaryLoopProfiles;
    profile.m_iIndex = profileIndex;
    const bool chilled = profileIndex == 1;
    const int onIds[kOperationSeasons] = {
        chilled ? ids.PrimWiz_CHWOnSeas1 : ids.PrimWiz_HWOnSeas1, chilled ? ids.PrimWiz_CHWOnSeas2 : ids.PrimWiz_HWOnSeas2,
        chilled ? ids.PrimWiz_CHWOnSeas3 : ids.PrimWiz_HWOnSeas3};
    const int offIds[kOperationSeasons] = {
        chilled ? ids.PrimWiz_CHWOffSeas1 : ids.PrimWiz_HWOffSeas1,
        chilled ? ids.PrimWiz_CHWOffSeas2 : ids.PrimWiz_HWOffSeas2,
        chilled ? ids.PrimWiz_CHWOffSeas3 : ids.PrimWiz_HWOffSeas3};
    for (int s = 0; s < kOperationSeasons; ++s)
        for (int d = 0; d < kDayTypes; ++d) {
            const int on = ReadIntOr(onIds[s] + d, 0);
            const int off = ReadIntOr(offIds[s] + d, 0);
            // Equal hours that are neither 0 nor 25 leave the loop off, unlike the fan. Running
            // hours get onValue, so the profile can carry a value other than 1.
            for (int h = 1; h <= kHoursPerDay; ++h)
                profile.m_fValues[s][d][h - 1] = IsOnHour(h, on, off, false) ? onValue : 0.0f;
        }
    return 1;
}
