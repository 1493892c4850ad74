/*
 * Loads the activity areas of the active shell and the zone groups that mix them, then answers
 * questions about each mix, such as weighted averages and occupant counts.
 * CQzWizActAreaAssignments owns both kinds of record, and a CQzWizAASpace holds plain pointers to
 * the activity areas it uses. The order of calls matters: activity areas are added first,
 * LoadFromDatabase then links a space to them by slot, and ComputeTotals derives the occupant and
 * lighting shares. Until ComputeTotals has run, values weighted by those shares come out as zero.
 * An index table maps a row and column to a space, and further searches pick spaces by occupancy
 * or hot water system.
 */
#include "wizard-converter/model/ActivityAreas.h"

#include <algorithm>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

using Ids = WizardDatabaseIDRecord;

// ModelEnduse elements.
enum ModelEnduse {
    // Each value is an offset added to the ShellWiz_ModelEnduse id, so it has to match the element
    // order in the database. Renumbering one would read the flag of a different end use.
    kInteriorLightingEnduse = 0,
    kOfficeEquipmentEnduse = 2,
    kCookingEnduse = 3,
    kMiscEnduse = 5,
    kAirCompressorEnduse = 8,
    kMotorEnduse = 9,
    kProcessEnduse = 10,
    kRefrigerationEnduse = 11,
    kTaskLightingEnduse = 12,
    kComputerServerEnduse = 13,
};

// A value of the active shell at element `element`; absent keeps value.
void ReadShell(int id, int element, float& value) { ReadWizardFloat(id + element, value); }
void ReadShell(int id, int element, int& value) { ReadWizardInt(id + element, value); }

// An absent flag counts as not modelled, as does zero or a negative one.
bool EnduseModelled(int enduse) {
    int flag = 0;
    return ReadWizardInt(WizardDatabaseIDs.ShellWiz_ModelEnduse + enduse, flag) && flag > 0;
}

// A multiplier that only ever scales an intensity down: used when present,
// at least 0 and below 0.9999.
void ApplyReducingMultiplier(int id, float& intensity) {
    // The id carries no slot, so one multiplier applies to every activity area of the shell. A
    // multiplier of 0.5 turns 2.0 into 1.0 and 0 removes the intensity, while 1.2 leaves it
    // unchanged.
    float multiplier = 0.0f;
    if (intensity > 0.0f && ReadWizardFloat(id, multiplier) && multiplier >= 0.0f && multiplier < 0.9999f)
        intensity *= multiplier;
}

// A multiplier that is 1 when absent or negative.
float ReadMultiplier(int id) {
    // Unlike ApplyReducingMultiplier, this one can also raise a value: 1.5 is returned as 1.5, and
    // 0 is kept as 0.
    float multiplier = 1.0f;
    if (!ReadWizardFloat(id, multiplier) || multiplier < 0.0f) return 1.0f;
    return multiplier;
}

// The values the weighted-value codes 9-36 stand for, in their order.
float CQzWizActArea::*const kEnduseValueCodes[] = {
    &CQzWizActArea::m_fMiscElecIntensity,        &CQzWizActArea::m_fMiscGasIntensity,
    &CQzWizActArea::m_fCookingElecIntensity,     &CQzWizActArea::m_fCookingGasIntensity,
    &CQzWizActArea::m_fOfficeEquipment,          &CQzWizActArea::m_fInteriorLighting,
    &CQzWizActArea::m_fCookingElecSensibleFrac,  &CQzWizActArea::m_fCookingGasSensibleFrac,
    &CQzWizActArea::m_fCookingElecLatentFrac,    &CQzWizActArea::m_fCookingGasLatentFrac,
    &CQzWizActArea::m_fTaskLightingIntensity,    &CQzWizActArea::m_fAirCompressors,
    &CQzWizActArea::m_fMotors,                   &CQzWizActArea::m_fProcessElecIntensity,
    &CQzWizActArea::m_fProcessGasIntensity,      &CQzWizActArea::m_fProcessElecSensibleFrac,
    &CQzWizActArea::m_fProcessGasSensibleFrac,   &CQzWizActArea::m_fProcessElecLatentFrac,
    &CQzWizActArea::m_fProcessGasLatentFrac,     &CQzWizActArea::m_fSelfContainedRefrigeration,
    &CQzWizActArea::m_fComputerServers,          &CQzWizActArea::m_fMiscElecSensibleFrac,
    &CQzWizActArea::m_fMiscGasSensibleFrac,      &CQzWizActArea::m_fMiscElecLatentFrac,
    &CQzWizActArea::m_fMiscGasLatentFrac,        &CQzWizActArea::m_fRefrigerationSensibleFrac,
    &CQzWizActArea::m_fAirCompressorSensibleFrac, &CQzWizActArea::m_fMotorSensibleFrac,
};
// Code 9 maps to entry 0 and code 36 to entry 27. The assertion below catches an added or dropped
// entry but not two that have swapped places, which would silently change what a code returns.
constexpr int kFirstEnduseCode = 9;
static_assert(std::size(kEnduseValueCodes) == 28);

// An index outside the array gives a share of 0, so an activity area whose share has not been
// computed adds nothing to a sum.
float ShareAt(const CFloatArray& shares, int i) { return i >= 0 && i < shares.m_nSize ? shares.m_pData[i] : 0.0f; }

}  // namespace

// Turns the percentage into a share and an area: 25 percent of a shell of 10000 gives 0.25 and
// 2500. The remaining values are read from the active shell at the element given by the slot, and
// a property that is absent leaves the member's default in place.
CQzWizActArea::CQzWizActArea(int slot, int activityType, float percent, float shellFloorArea, int mode)
    : m_iSlot(slot), m_iActivityType(activityType), m_fAreaShare(percent / 100.0f),
      m_fSlotArea(percent / 100.0f * shellFloorArea) {
    // A negative slot would address elements before the start of each property, so such a record
    // keeps its defaults and only its share and area are set.
    if (slot < 0) return;
    const Ids& ids = WizardDatabaseIDs;
    ReadShell(ids.ShellWiz_Schedule, slot, m_iWizardSchedule);
    ReadShell(ids.ShellWiz_OccupDensity, slot, m_fOccupantDensity);
    ReadShell(ids.ShellWiz_Ventilation, slot, m_fVentilation);
    ReadShell(ids.ShellWiz_LightIntensity, slot, m_fLighting);
    ReadShell(ids.ShellWiz_TaskIntensity, slot, m_fTaskLighting);
    ReadShell(ids.ShellWiz_PlugIntensity, slot, m_fPlugLoad);
    ReadShell(ids.ShellWiz_UnoccOccup, slot, m_fUnoccOccupants);
    ReadShell(ids.ShellWiz_UnoccLights, slot, m_fUnoccLighting);
    ReadShell(ids.ShellWiz_UnoccTaskLts, slot, m_fUnoccTaskLighting);
    ReadShell(ids.ShellWiz_UnoccPlugLds, slot, m_fUnoccPlugLoad);
    // The unoccupied levels are stored as percentages and used as fractions. The division also
    // runs when the property was absent, so a default is divided by 100 too.
    m_fUnoccOccupants /= 100.0f;
    m_fUnoccLighting /= 100.0f;
    m_fUnoccTaskLighting /= 100.0f;
    m_fUnoccPlugLoad /= 100.0f;
    ReadShell(ids.ShellWiz_SensOccHtGain, slot, m_fOccupantSensibleGain);
    ReadShell(ids.ShellWiz_LatOccHtGain, slot, m_fOccupantLatentGain);
    ReadShell(ids.ShellWiz_WaterHeating, slot, m_fWaterHeating);
    ReadShell(ids.ShellWiz_Infiltration, slot, m_fInfiltration);
    ReadShell(ids.ShellWiz_AASchedType, slot, m_iScheduleType);
    ReadShell(ids.ShellWiz_AAOccType, slot, m_iOccupancyType);
    ReadShell(ids.ShellWiz_A901SchedType, slot, m_iAltCodeScheduleType);
    ReadShell(ids.ShellWiz_A901OccType, slot, m_iAltCodeOccupancyType);
    ReadShell(ids.ShellWiz_ActAreaResDHW, slot, m_iResidentialHotWater);
    ReadShell(ids.ShellWiz_ResVentCalcArea, slot, m_fResidentialVentilationArea);
    ReadWizardString(ids.ShellWiz_ActAreaAbrev + slot, m_strAbbreviation);
    // Mode 0 leaves all end use details at their defaults. Modes 1 and 2 differ only in how
    // cooking is loaded.
    if (mode > 0) LoadEnduseDetails(mode);
}

// Reads the details of each end use only when the shell models it, so the others keep their
// defaults and add only those to the weighted values. It relies on m_iSlot being 0 or more, which
// the constructor has checked.
void CQzWizActArea::LoadEnduseDetails(int mode) {
    const Ids& ids = WizardDatabaseIDs;
    const int slot = m_iSlot;
    if (EnduseModelled(kMiscEnduse)) {
        ReadShell(ids.ShellWiz_MiscDivEIntens, slot, m_fMiscElecIntensity);
        ReadShell(ids.ShellWiz_MiscDivGIntens, slot, m_fMiscGasIntensity);
        ReadShell(ids.ShellWiz_MiscESensFrac, slot, m_fMiscElecSensibleFrac);
        ReadShell(ids.ShellWiz_MiscGSensFrac, slot, m_fMiscGasSensibleFrac);
        ReadShell(ids.ShellWiz_MiscELatFrac, slot, m_fMiscElecLatentFrac);
        ReadShell(ids.ShellWiz_MiscGLatFrac, slot, m_fMiscGasLatentFrac);
        // The multipliers have to be applied before laundry is added, because they cover the
        // miscellaneous load alone. With an intensity of 1.0, a multiplier of 0.5 and laundry of
        // 0.3 the result is 0.8; scaling afterwards would give 0.65.
        ApplyReducingMultiplier(ids.ShellWiz_MiscDivEIntMult, m_fMiscElecIntensity);
        ApplyReducingMultiplier(ids.ShellWiz_MiscDivGIntMult, m_fMiscGasIntensity);
    }
    // Laundry counts as miscellaneous whether or not that end use is modelled.
    float laundry = 0.0f;
    if (ReadWizardFloat(ids.ShellWiz_LndryDivEIntens + slot, laundry) && laundry > 0.0f)
        m_fMiscElecIntensity += laundry;
    laundry = 0.0f;
    if (ReadWizardFloat(ids.ShellWiz_LndryDivGIntens + slot, laundry) && laundry > 0.0f)
        m_fMiscGasIntensity += laundry;

    if (EnduseModelled(kOfficeEquipmentEnduse)) ReadShell(ids.ShellWiz_OEElecIntens, slot, m_fOfficeEquipment);

    if (EnduseModelled(kInteriorLightingEnduse)) {
        int inputs = 0;
        // An input mode of 8 describes lighting as separate kinds, each with its own intensity,
        // multiplier and heat fractions. Any other mode, or none, uses one overall intensity. Only
        // one of the two sets is filled and the other keeps its defaults.
        if (ReadWizardInt(ids.ShellWiz_ILtModelInputs, inputs) && inputs == 8) {
            const int intensity[kLightingKinds] = {ids.ShellWiz_IL1ElecIntens, ids.ShellWiz_IL2ElecIntens,
                                                   ids.ShellWiz_IL3ElecIntens, ids.ShellWiz_IL4ElecIntens};
            const int multiplier[kLightingKinds] = {ids.ShellWiz_IL1ElecIntMult, ids.ShellWiz_IL2ElecIntMult,
                                                    ids.ShellWiz_IL3ElecIntMult, ids.ShellWiz_IL4ElecIntMult};
            const int toSpace[kLightingKinds] = {ids.ShellWiz_IL1LightToSpace, ids.ShellWiz_IL2LightToSpace,
                                                 ids.ShellWiz_IL3LightToSpace, ids.ShellWiz_IL4LightToSpace};
            const int radiant[kLightingKinds] = {ids.ShellWiz_IL1LightRadFrac, ids.ShellWiz_IL2LightRadFrac,
                                                 ids.ShellWiz_IL3LightRadFrac, ids.ShellWiz_IL4LightRadFrac};
            const int otherRadiant[kLightingKinds] = {ids.ShellWiz_IL1OtherRadFrac, ids.ShellWiz_IL2OtherRadFrac,
                                                      ids.ShellWiz_IL3OtherRadFrac, ids.ShellWiz_IL4OtherRadFrac};
            // Intensities and fractions are read per activity area, while each kind's multiplier
            // is shared by the whole shell.
            for (int k = 0; k < kLightingKinds; ++k) {
                ReadShell(intensity[k], slot, m_fLightingKind[k]);
                m_fLightingKind[k] *= ReadMultiplier(multiplier[k]);
            }
            for (int k = 0; k < kLightingKinds; ++k) ReadShell(toSpace[k], slot, m_fLightingKindToSpace[k]);
            for (int k = 0; k < kLightingKinds; ++k) ReadShell(radiant[k], slot, m_fLightingKindRadiant[k]);
            for (int k = 0; k < kLightingKinds; ++k) ReadShell(otherRadiant[k], slot, m_fLightingKindOtherRadiant[k]);
        } else {
            ReadShell(ids.ShellWiz_ILElecIntens, slot, m_fInteriorLighting);
            m_fInteriorLighting *= ReadMultiplier(ids.ShellWiz_ILElecIntMult);
        }
    }

    if (EnduseModelled(kTaskLightingEnduse)) {
        ReadShell(ids.ShellWiz_TLElecIntens, slot, m_fTaskLightingIntensity);
        ApplyReducingMultiplier(ids.ShellWiz_TLElecIntMult, m_fTaskLightingIntensity);
    }
    if (EnduseModelled(kAirCompressorEnduse)) {
        ReadShell(ids.ShellWiz_ACElecIntens, slot, m_fAirCompressors);
        ReadShell(ids.ShellWiz_ACESensFrac, slot, m_fAirCompressorSensibleFrac);
    }
    if (EnduseModelled(kMotorEnduse)) {
        ReadShell(ids.ShellWiz_MtrElecIntens, slot, m_fMotors);
        ReadShell(ids.ShellWiz_MtrESensFrac, slot, m_fMotorSensibleFrac);
    }
    if (EnduseModelled(kProcessEnduse)) {
        ReadShell(ids.ShellWiz_PrcDivEIntens, slot, m_fProcessElecIntensity);
        ReadShell(ids.ShellWiz_PrcDivGIntens, slot, m_fProcessGasIntensity);
        ReadShell(ids.ShellWiz_PrcESensFrac, slot, m_fProcessElecSensibleFrac);
        ReadShell(ids.ShellWiz_PrcGSensFrac, slot, m_fProcessGasSensibleFrac);
        ReadShell(ids.ShellWiz_PrcELatFrac, slot, m_fProcessElecLatentFrac);
        ReadShell(ids.ShellWiz_PrcGLatFrac, slot, m_fProcessGasLatentFrac);
    }
    if (EnduseModelled(kRefrigerationEnduse)) {
        ReadShell(ids.ShellWiz_SCRElecIntens, slot, m_fSelfContainedRefrigeration);
        ReadShell(ids.ShellWiz_SCRESensFrac, slot, m_fRefrigerationSensibleFrac);
    }
    if (EnduseModelled(kComputerServerEnduse)) ReadShell(ids.ShellWiz_CSElecIntens, slot, m_fComputerServers);

    if (EnduseModelled(kCookingEnduse)) {
        // Below full detail only kitchens cook, all with the values of element 0.
        int element = slot;
        bool cooks = mode >= 2;
        if (!cooks) {
            float kitchen = 0.0f;
            // The kitchen flag is still read at the area's own slot, and only the cooking values
            // come from element 0. In mode 1, slot 3 checks flag 3 and, if it is set, takes the
            // intensities of element 0. An area that is not a kitchen keeps its defaults.
            cooks = ReadWizardFloat(ids.ShellWiz_CEIsKitchenArea + slot, kitchen) && kitchen > 0.0f;
            element = 0;
        }
        if (cooks) {
            ReadShell(ids.ShellWiz_CEDivEIntens, element, m_fCookingElecIntensity);
            ReadShell(ids.ShellWiz_CEDivGIntens, element, m_fCookingGasIntensity);
            ReadShell(ids.ShellWiz_CEESensFrac, element, m_fCookingElecSensibleFrac);
            ReadShell(ids.ShellWiz_CEGSensFrac, element, m_fCookingGasSensibleFrac);
            ReadShell(ids.ShellWiz_CEELatFrac, element, m_fCookingElecLatentFrac);
            ReadShell(ids.ShellWiz_CEGLatFrac, element, m_fCookingGasLatentFrac);
        }
    }
}

// Clears the area, the occupants, the shares and the link to the database; names, flows and
// schedules are not touched. Clearing the activity areas only drops pointers, since
// CQzWizActAreaAssignments owns the objects. An object index of -1 marks a space that is not
// loaded.
void CQzWizAASpace::Reset() {
    m_fArea = 0.0f;
    m_fOccupants = m_fResidentialOccupants = 0.0f;
    m_ActAreas.clear();
    m_AreaShares.SetSize(0);
    m_OccupantShares.SetSize(0);
    for (CFloatArray& shares : m_LightingKindShares) shares.SetSize(0);
    m_pDatabaseObject = nullptr;
    m_iObjectIndex = -1;
    m_iHotWaterSystem = -1;
}

// Returns 1 when the zone group was loaded. It returns 0, with the space reset, when the object
// does not exist or when it uses a slot that has no activity area. The occupant and lighting
// shares are still empty afterwards, so ComputeTotals has to follow.
int CQzWizAASpace::LoadFromDatabase(int objectIndex, float area, const CQzWizActAreaAssignments& assignments) {
    Reset();
    const Ids& ids = WizardDatabaseIDs;
    int error = 0;
    const NvbObject* object = Nvx_GetObject(ids.ZnGrpWiz, error, objectIndex, 0, 0);
    if (!object) return 0;
    m_fArea = area;
    m_pDatabaseObject = object;
    m_iObjectIndex = objectIndex;

    // Both helpers pass the object index along, so that the values come from this zone group.
    auto readFloat = [objectIndex](int id, float& value) { return ReadWizardFloat(id, value, objectIndex); };
    auto readString = [objectIndex](int id, std::string& value) { return ReadWizardString(id, value, objectIndex); };

    m_strName.clear();
    readString(ids.ZnGrpWiz_UnqShortName, m_strName);
    // An unnamed zone group is named by its position counted from 1, so index 0 becomes Fmk-ZG1.
    if (m_strName.empty()) m_strName = plat::Format("Fmk-ZG%d", objectIndex + 1);
    readFloat(ids.ZnGrpWiz_ResVentAreaFrac, m_fResidentialVentAreaFraction);
    readString(ids.ZnGrpWiz_OccZoneType, m_strOccupiedZoneType);
    readString(ids.ZnGrpWiz_PlenZoneType, m_strPlenumZoneType);
    readFloat(ids.ZnGrpWiz_PerimMinFlow, m_fPerimeterMinFlow);
    readFloat(ids.ZnGrpWiz_CoreMinFlow, m_fCoreMinFlow);
    readFloat(ids.ZnGrpWiz_MinAllowedFlow, m_fMinAllowedFlow);
    float flag = 0.0f;
    m_iExhaustFans = readFloat(ids.ZnGrpWiz_HaveExhaustFans, flag) && flag > 0.0f ? 1 : 0;
    // The fan values are read only when the flag is above zero; otherwise they stay as they were.
    if (m_iExhaustFans) {
        readFloat(ids.ZnGrpWiz_ZoneExhaustStatic, m_fExhaustStatic);
        readFloat(ids.ZnGrpWiz_XFanFlow, m_fExhaustFlow);
        readFloat(ids.ZnGrpWiz_ZoneExhaustEff, m_fExhaustEfficiency);
    }
    readString(ids.ZnGrpWiz_SpaceParamName, m_strSpaceParamName);
    readString(ids.ZnGrpWiz_ZoneParamName, m_strZoneParamName);
    m_strPendingSpaceParamName = m_strSpaceParamName;
    readFloat(ids.ZnGrpWiz_Temperature, m_fTemperature);
    readFloat(ids.ZnGrpWiz_VexlEquipToReturn, m_fEquipmentToReturn);
    // A library schedule is named only when its code is 1 or more.
    int code = 0;
    // The same property is read twice, first as a number for the code and then as text for the
    // schedule name.
    if (ReadWizardInt(ids.ZnGrpWiz_CoolTempSchLib, code, objectIndex) && code >= 1)
        readString(ids.ZnGrpWiz_CoolTempSchLib, m_strCoolSetPointLibrarySchedule);
    code = 0;
    if (ReadWizardInt(ids.ZnGrpWiz_HeatTempSchLib, code, objectIndex) && code >= 1)
        readString(ids.ZnGrpWiz_HeatTempSchLib, m_strHeatSetPointLibrarySchedule);
    flag = 0.0f;
    // The flag is stored as a float, so 0.5 is the dividing line. When it is absent, the current
    // setting stays.
    if (readFloat(ids.ZnGrpWiz_AllowCooling, flag)) m_iCoolingAllowed = flag > 0.5f ? 1 : 0;
    ReadWizardInt(ids.ZnGrpWiz_A901HtgSysClass, m_iHeatingSystemClass, objectIndex);

    NvbObject* hotWater = nullptr;
    // Without an assigned system, or with a component id that is not positive, the index keeps the
    // -1 set by Reset. The hot water searches below reject negative systems, so such a space is
    // not matched.
    if (Nvx_SetDataObject(ids.ZnGrpWiz_AssignedDHWSys, hotWater, -1, objectIndex, 0, 0) && hotWater &&
        hotWater->m_lComponentID > 0)
        m_iHotWaterSystem = Nvx_GetObjectIndex(hotWater->m_lComponentID, hotWater, 0);

    auto above = [&readFloat](int id) {
        float value = 0.0f;
        return readFloat(id, value) && value > 0.0001f;
    };
    // Either a flow rate or a usage fraction above 0.0001 is enough to mark the use as present.
    // The threshold keeps tiny leftovers from counting as hot water demand.
    m_iNonResidentialHotWater = above(ids.ZnGrpWiz_NRDHWFlowRate + 9) || above(ids.ZnGrpWiz_NRDHWUsageFrac) ? 1 : 0;
    m_iResidentialHotWater = above(ids.ZnGrpWiz_ResDHWFlowRate + 9) || above(ids.ZnGrpWiz_ResDHWUsageFrac) ? 1 : 0;

    // Activity areas and area shares are appended together, so entry i of one belongs to entry i
    // of the other. A slot with an absent, zero or negative percentage is skipped, which means
    // that positions in the lists need not equal slot numbers. The shares are not rescaled to add
    // up to 1.
    for (int slot = 0; slot < kActAreaSlots; ++slot) {
        float percent = 0.0f;
        if (!readFloat(ids.ZnGrpWiz_ActAreaPct + slot, percent) || !(percent > 0.0f)) continue;
        const CQzWizActArea* actArea = assignments.FindActArea(slot);
        // One missing activity area discards the whole zone group, because a partial mix would
        // give averages that are too low.
        if (!actArea) {
            Reset();
            return 0;
        }
        m_ActAreas.push_back(actArea);
        m_AreaShares.SetAtGrow(m_AreaShares.m_nSize, percent / 100.0f);
    }
    return 1;
}

// Works in two passes, since a share needs the total over all activity areas first. The density is
// floor area per person: with an area of 1000, shares 0.6 and 0.4 and densities 100 and 200, there
// are 6 and 2 occupants, so the occupant shares become 0.75 and 0.25. Old results are cleared at
// the start, so it can be run again after the area or the mix changes.
void CQzWizAASpace::ComputeTotals() {
    m_OccupantShares.SetSize(0);
    for (CFloatArray& shares : m_LightingKindShares) shares.SetSize(0);
    m_fOccupants = m_fResidentialOccupants = 0.0f;
    const int count = static_cast<int>(m_ActAreas.size());
    std::vector<float> occupants(count, 0.0f);
    float kindTotal[kLightingKinds] = {};
    for (int i = 0; i < count; ++i) {
        const CQzWizActArea& area = *m_ActAreas[i];
        const float floorArea = ShareAt(m_AreaShares, i) * m_fArea;
        // A density of zero means no occupants, and the test also avoids dividing by it.
        if (area.m_fOccupantDensity > 0.0f) {
            occupants[i] = floorArea / area.m_fOccupantDensity;
            m_fOccupants += occupants[i];
            if (area.m_iResidentialHotWater) m_fResidentialOccupants += occupants[i];
        }
        for (int k = 0; k < kLightingKinds; ++k)
            if (area.m_fLightingKind[k] > 0.0f) kindTotal[k] += floorArea / area.m_fLightingKind[k];
    }
    for (int i = 0; i < count; ++i) {
        const CQzWizActArea& area = *m_ActAreas[i];
        const float floorArea = ShareAt(m_AreaShares, i) * m_fArea;
        // Every activity area gets an entry, even if it is 0, to keep this array in step with
        // m_ActAreas. A space without occupants gets zeros throughout.
        m_OccupantShares.SetAtGrow(i, area.m_fOccupantDensity > 0.0f && m_fOccupants > 0.0f
                                          ? occupants[i] / m_fOccupants
                                          : 0.0f);
        for (int k = 0; k < kLightingKinds; ++k)
            m_LightingKindShares[k].SetAtGrow(i, area.m_fLightingKind[k] > 0.0f && kindTotal[k] > 0.0f
                                                     ? floorArea / area.m_fLightingKind[k] / kindTotal[k]
                                                     : 0.0f);
    }
}

// Returns null for an index out of range, and also before ComputeTotals has run, because the
// occupant shares are then empty. The two output values are left untouched in that case.
const CQzWizActArea* CQzWizAASpace::GetActArea(int i, float& areaShare, float& occupantShare) const {
    if (i < 0 || i >= static_cast<int>(m_ActAreas.size()) || i >= m_AreaShares.m_nSize ||
        i >= m_OccupantShares.m_nSize)
        return nullptr;
    areaShare = m_AreaShares.m_pData[i];
    occupantShare = m_OccupantShares.m_pData[i];
    return m_ActAreas[i];
}

// Adds up share times value over the activity areas, and the code picks both the value and the
// kind of share. The floor is a lower limit, not rounding: area shares 0.6 and 0.4 with lighting
// of 1.0 and 0.5 give 0.8, but a floor of 0.9 returns 0.9. An unknown code sums to 0 and so
// returns the larger of 0 and the floor.
float CQzWizAASpace::GetWeightedActAreaValue(int code, float floor) const {
    float sum = 0.0f;
    for (int i = 0; i < static_cast<int>(m_ActAreas.size()); ++i) {
        const CQzWizActArea& a = *m_ActAreas[i];
        const float byArea = ShareAt(m_AreaShares, i);
        const float byOccupants = ShareAt(m_OccupantShares, i);
        const bool residentialVent = a.m_fResidentialVentilationArea > 0.0f;
        float weight = 0.0f, value = 0.0f;
        if (code == 0 || code == 1) {
            // Weighting by occupants keeps the average density consistent with the head count.
            // Occupant shares 0.75 and 0.25 with densities 100 and 200 give 125, which is the area
            // of 1000 divided by its 8 occupants.
            weight = byOccupants, value = code == 0 ? a.m_fOccupantDensity : a.m_fVentilation;
        } else if (code >= 2 && code <= 4) {
            const float values[] = {a.m_fLighting, a.m_fTaskLighting, a.m_fPlugLoad};
            weight = byArea, value = values[code - 2];
        } else if (code >= 5 && code <= 7) {
            const float values[] = {a.m_fOccupantSensibleGain, a.m_fOccupantLatentGain, a.m_fWaterHeating};
            weight = byOccupants, value = values[code - 5];
        } else if (code == 8) {
            weight = byArea, value = a.m_fInfiltration;
        } else if (code >= kFirstEnduseCode && code < kFirstEnduseCode + static_cast<int>(std::size(kEnduseValueCodes))) {
            // Code 12, for example, selects entry 3, the gas cooking intensity. The heat fractions
            // in the table are weighted by area as well.
            weight = byArea, value = a.*kEnduseValueCodes[code - kFirstEnduseCode];
        } else if (code == 37 || code == 38) {
            // Areas without a residential ventilation area are left out, and the weights of the
            // remaining ones are not scaled up to make good the gap.
            if (!residentialVent) continue;
            weight = byOccupants, value = code == 37 ? a.m_fVentilation : a.m_fOccupantDensity;
        } else if (code >= 39 && code <= 42) {
            weight = byArea, value = a.m_fLightingKind[code - 39];
        } else if (code >= 43 && code <= 54) {
            // These twelve codes form three groups of four, one code per lighting kind in each
            // group. Code 48 gives kind 1 and falls in the middle group, so it returns the radiant
            // fraction of the second kind, weighted by that kind's own shares.
            const int kind = (code - 43) % kLightingKinds;
            const float* values = code < 47   ? a.m_fLightingKindToSpace
                                  : code < 51 ? a.m_fLightingKindRadiant
                                              : a.m_fLightingKindOtherRadiant;
            weight = ShareAt(m_LightingKindShares[kind], i), value = values[kind];
        }
        sum += weight * value;
    }
    return std::max(sum, floor);
}

// Uses the totals from ComputeTotals, and an empty space gives 0 instead of a division by zero.
float CQzWizAASpace::GetResidentialShare() const {
    return m_fOccupants > 0.0f ? m_fResidentialOccupants / m_fOccupants : 0.0f;
}

// The list holds owning pointers, so the returned address stays valid while further areas are
// added, until DeleteContents. Duplicate slots are not rejected, and FindActArea then returns the
// one added first.
CQzWizActArea* CQzWizActAreaAssignments::AddActArea(int slot, int activityType, float percent, float shellFloorArea,
                                                    int mode) {
    m_ActAreas.push_back(std::make_unique<CQzWizActArea>(slot, activityType, percent, shellFloorArea, mode));
    return m_ActAreas.back().get();
}

// Areas and spaces have to go together, since each space points into the list of areas. Pointers
// handed out earlier are invalid afterwards, and with no columns left GetAASpace returns null for
// every cell.
void CQzWizActAreaAssignments::DeleteContents() {
    m_ActAreas.clear();
    m_pAASpaces.reset();
    m_iNumZoneGroups = 0;
    m_iNumColumns = 0;
    m_IndexTable.clear();
}

// Replaces any earlier spaces with new ones, which invalidates pointers to the old ones. A count
// of zero or less leaves none. The index table is kept, and GetAASpace rejects positions beyond
// the new count.
void CQzWizActAreaAssignments::AllocateAASpaces(int count) {
    m_pAASpaces.reset();
    m_iNumZoneGroups = 0;
    if (count <= 0) return;
    m_pAASpaces = std::make_unique<CQzWizAASpace[]>(static_cast<std::size_t>(count));
    m_iNumZoneGroups = count;
}

// The table is one flat array, stored row by row, in which -1 means that no zone group is
// assigned. Creating it again discards all earlier entries, and a negative column count is treated
// as 0.
void CQzWizActAreaAssignments::CreateIndexTable(int columns) {
    m_iNumColumns = std::max(columns, 0);
    m_IndexTable.assign(static_cast<std::size_t>(kZoneGroupRows) * m_iNumColumns, -1);
}

// With 4 columns, row 2 and column 1 land on element 9. The position itself is not checked here
// but in GetAASpace when the cell is looked up. False means that the cell lies outside the table.
bool CQzWizActAreaAssignments::SetIndex(int row, int column, int position) {
    if (row < 0 || row >= kZoneGroupRows || column < 0 || column >= m_iNumColumns || m_IndexTable.empty()) return false;
    m_IndexTable[static_cast<std::size_t>(row) * m_iNumColumns + column] = position;
    return true;
}

CQzWizAASpace* CQzWizActAreaAssignments::GetAASpace(int row, int column) const {
    if (m_IndexTable.empty() || row < 0 || row >= kZoneGroupRows || column < 0 || column >= m_iNumColumns) return nullptr;
    const int position = m_IndexTable[static_cast<std::size_t>(row) * m_iNumColumns + column];
    // Covers both the -1 of an unassigned cell and a position past the spaces now allocated.
    if (position < 0 || position >= m_iNumZoneGroups) return nullptr;
    return &m_pAASpaces[position];
}

// An unassigned cell gives -1, the same value that a reset space carries.
int CQzWizActAreaAssignments::GetZoneGroupObjectIndex(int row, int column) const {
    const CQzWizAASpace* space = GetAASpace(row, column);
    return space ? space->m_iObjectIndex : -1;
}

CQzWizAASpace* CQzWizActAreaAssignments::FindAASpaceByObjectIndex(int objectIndex) const {
    for (int i = 0; i < m_iNumZoneGroups; ++i)
        if (m_pAASpaces[i].m_iObjectIndex == objectIndex) return &m_pAASpaces[i];
    return nullptr;
}

// Selector -1 considers all spaces, 0 only those not yet converted and 1 only the converted ones;
// anything else returns null. Spaces without occupants are passed over, and on a tie the earlier
// space wins. The occupant counts come from ComputeTotals.
CQzWizAASpace* CQzWizActAreaAssignments::GetMaxOccupancyAASpace(int selector) const {
    if (selector < -1 || selector > 1) return nullptr;
    CQzWizAASpace* best = nullptr;
    for (int i = 0; i < m_iNumZoneGroups; ++i) {
        CQzWizAASpace& space = m_pAASpaces[i];
        if (selector == 0 && space.m_iConverted != 0) continue;
        if (selector == 1 && space.m_iConverted == 0) continue;
        if (space.m_fOccupants > 0.0f && (!best || space.m_fOccupants > best->m_fOccupants)) best = &space;
    }
    return best;
}

// bestArea is both input and output: the caller passes the best area so far, so several calls can
// continue one search. If nothing beats it, name and bestArea stay as they were and the result is
// false.
bool CQzWizActAreaAssignments::FindLargestDHWZnGrpZoneName(int hotWaterSystem, int zoneKind, bool nonResidential,
                                                           std::string& name, float& bestArea) const {
    if (hotWaterSystem < 0 || zoneKind < 0 || zoneKind >= kLargestZoneSlots) return false;
    bool improved = false;
    for (int i = 0; i < m_iNumZoneGroups; ++i) {
        const CQzWizAASpace& space = m_pAASpaces[i];
        const int flag = nonResidential ? space.m_iNonResidentialHotWater : space.m_iResidentialHotWater;
        if (!flag || space.m_iHotWaterSystem != hotWaterSystem) continue;
        // A new candidate has to be larger by at least 0.1, so near ties keep the earlier zone:
        // after 100, an area of 100.05 does not replace it.
        if (space.m_fLargestZoneArea[zoneKind] >= bestArea + 0.1f) {
            bestArea = space.m_fLargestZoneArea[zoneKind];
            name = space.m_strLargestZoneName[zoneKind];
            improved = true;
        }
    }
    return improved;
}

// Appends one entry to each of the three lists for every matching space, so equal positions in
// what it adds describe the same zone group. The lists are not cleared first, and the returned sum
// covers only the values added by this call.
float CQzWizActAreaAssignments::LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes,
                                                        CFloatArray& values, std::vector<CQzWizAASpace*>& records,
                                                        int propertyId, int element) const {
    float sum = 0.0f;
    if (hotWaterSystem < 0) return sum;
    for (int i = 0; i < m_iNumZoneGroups; ++i) {
        CQzWizAASpace& space = m_pAASpaces[i];
        if (space.m_iHotWaterSystem != hotWaterSystem || space.m_iObjectIndex < 0) continue;
        float value = 0.0f;
        // An absent value, or one of 0.0001 or less, adds no entry at all, so the caller gets no
        // zeros to divide by.
        if (!ReadWizardFloat(propertyId + element + 9, value, space.m_iObjectIndex) || !(value > 0.0001f)) continue;
        objectIndexes.SetAtGrow(objectIndexes.m_nSize, space.m_iObjectIndex);
        values.SetAtGrow(values.m_nSize, value);
        records.push_back(&space);
        sum += value;
    }
    return sum;
}

// Compares slot numbers instead of using the slot as a position, because areas may be added in any
// order and with gaps. A null result makes LoadFromDatabase give up on the zone group.
const CQzWizActArea* CQzWizActAreaAssignments::FindActArea(int slot) const {
    for (const auto& area : m_ActAreas)
        if (area->m_iSlot == slot) return area.get();
    return nullptr;
}
