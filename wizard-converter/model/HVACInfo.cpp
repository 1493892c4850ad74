/*
 * Turns the wizard's HVACWiz objects into one record per HVAC system and answers which record
 * serves a zone group or a whole floor kind of a shell. LoadHVACInfo creates the records. Each
 * reads its own values, collects the zone groups and shells assigned to it, and then builds its
 * schedules, DX curves and library heat pump choice, which rest on those earlier results. Many
 * reads go to the active object, so HVACWiz is selected again after steps that work with other
 * objects. Per-shell results sit in parallel vectors that share the positions of m_Shells, and the
 * lookups depend on that.
 */
#include "wizard-converter/model/HVACInfo.h"

#include <algorithm>
#include <exception>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionMessages.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/model/WizardSchedules.h"

namespace {

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// Indexed by the night cycle control number 0 to 3 in LoadFromWizard, so the order is part of the
// data format. Fan night cycle option 1 picks entry 3 without reading a control.
const char* const kNightCycleControls[] = {"STAY-OFF", "CYCLE-ON-ANY", "CYCLE-ON-FIRST", "ZONE-FANS-ONLY"};

// Where a detailed DX curve slot takes its values from.
struct CurveSlot {
    // The printf pattern receives the equipment abbreviation as its one argument, so each pattern
    // needs exactly one %s.
    const char* namePattern;
    int type;  // 0: from DetDXClClsFPLRType
    // These are pointers to members rather than ids, because the ids are looked up in the database
    // id record only when LoadDetailedDX runs, not when this table is initialised.
    int WizardDatabaseIDRecord::*coefficients;
    int WizardDatabaseIDRecord::*inputLimits;  // null: none
    int WizardDatabaseIDRecord::*outputMin;
    int WizardDatabaseIDRecord::*outputMax;
};

using R = WizardDatabaseIDRecord;
// The position in this table is also the position in m_Curves, so reordering rows moves curves to
// other slots. Order matters for loading too: LoadDetailedDX stops at the first row whose
// coefficient id is below 1, and the rows after it are not read.
const CurveSlot kCurveSlots[kDetailedCurveSlots] = {
    {"%s - Cool Cap f(T)", 8, &R::HVACWiz_DetDXCoolCapFTCoef, &R::HVACWiz_DetDXCoolCapFTILim, nullptr, nullptr},
    {"%s - Sens Cap f(T)", 8, &R::HVACWiz_DetDXCoolSHFTCoef, &R::HVACWiz_DetDXCoolSHFTILim, nullptr, nullptr},
    {"%s - EIR f(T)", 8, &R::HVACWiz_DetDXCoolEIRFTCoef, &R::HVACWiz_DetDXCoolEIRFTILim, nullptr, nullptr},
    {"%s - Coil BF f(T)", 8, &R::HVACWiz_DetDXCoilBFFTCoef, &R::HVACWiz_DetDXCoilBFFTILim, &R::HVACWiz_DetDXCoilBFFTMin,
     &R::HVACWiz_DetDXCoilBFFTMax},
    {"%s - EIR f(PLR)", 5, &R::HVACWiz_DetDXClEIRFPLRCoef, &R::HVACWiz_DetDXClEIRFPLRILim, nullptr, nullptr},
    {"%s - C-Loss f(PLR)", 0, &R::HVACWiz_DetDXClClsFPLRCoef, &R::HVACWiz_DetDXClClsFPLRILim,
     &R::HVACWiz_DetDXClClsFPLRMin, &R::HVACWiz_DetDXClClsFPLRMax},
    {"%s - Heat Cap f(T)", 8, &R::HVACWiz_DetHPHeatCapFTCoef, nullptr, nullptr, nullptr},
    {"%s - Heat EIR f(T)", 8, &R::HVACWiz_DetHPHeatEIRFTCoef, nullptr, nullptr, nullptr},
    {"%s - Heat EIR f(PLR)", 5, &R::HVACWiz_DetHPHtEIRFPLRCoef, nullptr, nullptr, nullptr},
    {"%s - BF f(Flow)", 1, &R::HVACWiz_DetDXBFFFlowCoef, nullptr, &R::HVACWiz_DetDXBFFFlowMin,
     &R::HVACWiz_DetDXBFFFlowMax},
    {"%s - OFan f(PLR,T)", 2, &R::HVACWiz_DetDXOFnCFLTCoef, &R::HVACWiz_DetDXOFnCFLTILim, &R::HVACWiz_DetDXOFnCFLTMin,
     &R::HVACWiz_DetDXOFnCFLTMax},
};

// The object an object property of the active object refers to, as
// (component id, object index); false when it refers to none.
bool ReadObjectReference(int id, int objectIndex, long& componentId, int& referencedIndex) {
    // The id is tested before the call, so a property the database does not have counts as no
    // reference. The component id is handed back because a reference may point to an object of
    // another component; callers compare it before they use the index.
    NvbObject* object = nullptr;
    if (id < 1 || !Nvx_SetDataObject(id, object, -1, objectIndex, 0, 0) || !object) return false;
    componentId = object->m_lComponentID;
    referencedIndex = Nvx_GetObjectIndex(componentId, object, 0);
    return referencedIndex >= 0;
}

}  // namespace

// Puts every value back to its unset state, where -1 or -999 often marks "not given" because 0 is
// a real value. The lists must be emptied here since LoadServedZoneGroups only appends; loading
// twice without this would hold each zone group and shell twice.
void CQzVexlHVACInfo::Init() {
    m_iObjectIndex = -1;
    m_iSystemIndex = -1;
    m_strName.clear();
    m_NameAffix = CNamePrefixSuffix();
    m_strMasterElecMeter.clear();
    m_strMasterFuelMeter.clear();
    m_iHVACSysType = -1;
    m_iSystemPerWhat = -1;
    m_ZoneGroups.clear();
    m_ZoneGroupPositions.clear();
    // A count of 0 agrees with the emptied zone group list, and the null owner makes an array's
    // serving index count as out of date.
    m_iIndexedZoneGroups = 0;
    m_pZoneGroupsIndexedBy = nullptr;
    m_Shells.clear();
    for (int k = 0; k < kFloorKinds; ++k) {
        m_faAreaShares[k].clear();
        m_faDHWSpcHtFracs[k].clear();
        m_iaLargestZoneIds[k].clear();
    }
    m_faDHWSpcHtUsage.clear();
    m_faDHWSpcHtUsagePerOccupant.clear();
    m_faDHWSpcHtFlow.clear();
    m_fNightCycleFlowRatio = -1.0f;
    m_fEconoLowLimit = -1.0f;
    m_strNightCycleCtrl.clear();
    m_strMinAirSchName.clear();
    // The schedules exist from here on, even if empty, so LoadSystemSchedules can build into them
    // without a null test.
    m_pFanSchedule = std::make_unique<CQzVexlSchedule>();
    m_pNightCycleSchedule = std::make_unique<CQzVexlSchedule>();
    m_pInfilSchedule = std::make_unique<CQzVexlSchedule>();
    m_strFanSchName.clear();
    m_strCoolTempSchName.clear();
    m_strHeatTempSchName.clear();
    m_strNightVentSchName.clear();
    m_strNightVentTempSchName.clear();
    m_iCreateCoolTempSch = 0;
    m_iCreateHeatTempSch = 0;
    m_PerimInfilSchNames.clear();
    m_CoreInfilSchNames.clear();
    m_iVentMethod = 0;
    m_fZoneFanPwrInput = 0.0f;
    m_fZoneVentAdjFrac = 0.0f;
    m_fOSAMultiplier = 1.0f;
    m_iCoolSource = 0;
    m_iHeatSource = 0;
    m_iModelDuctLosses = 0;
    m_iDuctLossShell = -1;
    m_iDuctLossZone = -1;
    m_iDuctLossZoneIdx = -1;
    m_fDuctDeltaT = -1.0f;
    m_fDuctAirLoss = -1.0f;
    m_fDuctAirLossOA = -1.0f;
    m_fSupplyDuctUA = -1.0f;
    m_fReturnDuctUA = -1.0f;
    m_iCHWSecondaryLoop = 0;
    m_iHWSecondaryLoop = 0;
    m_iDetDXEquipType = 0;
    m_strDetDXEquipAbrev.clear();
    m_fDetDXCoolSEER = m_fDetDXClSensTotRat = m_fDetDXCoolEIR = m_fDetDXCFMPerBTUH = 0.0f;
    m_fDetDXFanWPerCFM = m_fDetDXCondFanElec = 0.0f;
    for (CQzVexlCurve& curve : m_Curves) curve = CQzVexlCurve();
    m_fDetDXNumCompSpds = m_fDetDXLoSpdCFMRat = m_fDetDXLoSpdCapRat = 0.0f;
    m_fDetHPHeatHSPF = m_fDetHPHeatEIR = 0.0f;
    // Cooling counts as allowed until the wizard says otherwise.
    m_iCoolingAllowed = 1;
    m_iLibraryHeatPump = 0;
    m_iLibraryCapacity = 0;
    m_strLibraryName.clear();
    m_strLibraryItemName.clear();
    m_fMaxOSAPercent = -999.0f;
    m_iReturnAirPath = -1;
    m_iResVentIndicator = 0;
}

void CQzVexlHVACInfo::MakeActive() const { Nvx_SetActiveObjectIndex(Ids().HVACWiz, m_iObjectIndex, 0, 0); }

// Returns 1 for a usable record and 0 for one to be dropped. It does not call Init, so it expects
// a record in its initial state. On 0 the values read so far remain in the record, and
// m_strMissingProperty tells the caller whether a missing value was the cause.
int CQzVexlHVACInfo::LoadFromWizard(ConversionNaming& naming, int engineVersion, int appendMessages,
                                    std::string& messageText, CVexlShellInfoArray* shells, int wizardType,
                                    int enduseDetails, int objectIndex, int systemIndex) {
    const WizardDatabaseIDRecord& ids = Ids();
    const int sys = systemIndex;
    m_iObjectIndex = objectIndex;
    m_iSystemIndex = systemIndex;
    // Only the address is kept, so the naming object must outlive this record and the schedules
    // built with its affixes.
    m_NameAffix.m_pNaming = &naming;
    MakeActive();

    // 1. Name and affixes (one value for the whole object).
    ReadWizardString(ids.HVACWiz_Name, m_strName);
    std::string affix;
    if (ReadWizardString(ids.HVACWiz_NamePrefix, affix) && !affix.empty()) m_NameAffix.m_strPrefix = affix;
    affix.clear();
    if (ReadWizardString(ids.HVACWiz_NameSuffix, affix) && !affix.empty()) m_NameAffix.m_strSuffix = affix;
    CleanNameAffix(m_NameAffix.m_strPrefix, "component name prefix of HVACWiz '" + m_strName + "'", appendMessages,
                   messageText);
    CleanNameAffix(m_NameAffix.m_strSuffix, "component name suffix of HVACWiz '" + m_strName + "'", appendMessages,
                   messageText);
    // Counted after cleaning. A prefix of 2 and a suffix of 2 characters pass, while 2 and 3 give
    // 5 and a warning. It is only a warning: loading goes on with the affixes as they are.
    if (m_NameAffix.m_strPrefix.size() + m_NameAffix.m_strSuffix.size() > 4)
        ReportConversionMessage(appendMessages, messageText,
                                "Warning:  The sum of the lengths of the HVACWiz component name prefix and\n"
                                "suffix strings exceeds 4 characters.  This may cause some component names\n"
                                "to exceed their maximum length of 32 characters.");

    // 2. Required values; the first one missing makes the record incomplete
    // and is named in m_strMissingProperty.
    int enableDuctLosses = 0, modelDuctLosses = 0;
    m_strMissingProperty.clear();
    // Keeps the first failure only and passes the read's result through, so it can stand in the
    // chain below. A missing VentMethod of system 0 is stored as "VentMethod[0]".
    auto need = [&](bool read, const char* property) {
        if (!read && m_strMissingProperty.empty()) m_strMissingProperty = plat::Format("%s[%d]", property, sys);
        return read;
    };
    // The && chain stops at the first failure, and the fields after it keep their initial values.
    // Each property is an array with one element per system, hence the + sys. System 1 with a
    // system type below 1 also ends the chain, but without naming a property, so LoadHVACInfo
    // leaves that system out without listing it as not loaded.
    bool complete = need(ReadWizardInt(ids.HVACWiz_HVACSysType + sys, m_iHVACSysType), "HVACSysType") &&
                    (sys != 1 || m_iHVACSysType >= 1) &&
                    need(ReadWizardInt(ids.HVACWiz_SystemPerWhat + sys, m_iSystemPerWhat), "SystemPerWhat") &&
                    need(ReadWizardInt(ids.HVACWiz_VentMethod + sys, m_iVentMethod), "VentMethod") &&
                    need(ReadWizardFloat(ids.HVACWiz_ZoneFanPwrInput + sys, m_fZoneFanPwrInput), "ZoneFanPwrInput") &&
                    need(ReadWizardFloat(ids.HVACWiz_ZoneVentAdjFrac + sys, m_fZoneVentAdjFrac), "ZoneVentAdjFrac") &&
                    need(ReadWizardFloat(ids.HVACWiz_OSAMultiplier + sys, m_fOSAMultiplier), "OSAMultiplier") &&
                    need(ReadWizardInt(ids.HVACWiz_CoolSource + sys, m_iCoolSource), "CoolSource") &&
                    need(ReadWizardInt(ids.HVACWiz_HeatSource + sys, m_iHeatSource), "HeatSource") &&
                    need(ReadWizardInt(ids.HVACWiz_EnableDuctLosses + sys, enableDuctLosses), "EnableDuctLosses") &&
                    need(ReadWizardInt(ids.HVACWiz_ModelDuctLosses + sys, modelDuctLosses), "ModelDuctLosses") &&
                    need(ReadWizardInt(ids.HVACWiz_VexlReturnAirPath + sys, m_iReturnAirPath), "VexlReturnAirPath") &&
                    need(ReadWizardInt(ids.HVACWiz_CreateCoolTempSch + sys, m_iCreateCoolTempSch),
                         "CreateCoolTempSch") &&
                    need(ReadWizardInt(ids.HVACWiz_CreateHeatTempSch + sys, m_iCreateHeatTempSch),
                         "CreateHeatTempSch");

    // 3. Meters and secondary loops.
    ReadWizardString(ids.HVACWiz_MasterElecMeter + sys, m_strMasterElecMeter);
    ReadWizardString(ids.HVACWiz_MasterFuelMeter + sys, m_strMasterFuelMeter);
    int secondary = 0;
    // Depends on the cool source read in the chain above. If the chain ended before reaching it,
    // the source is still 0 and no secondary loop is set; the hot water test below works the same
    // way.
    if (m_iCoolSource == 2 && ReadWizardInt(ids.PrimWiz_CHWScndLoop, secondary) && secondary != 0)
        m_iCHWSecondaryLoop = 1;
    secondary = 0;
    if (m_iHeatSource == 4 && ReadWizardInt(ids.PrimWiz_HWScndLoop, secondary) && secondary != 0)
        m_iHWSecondaryLoop = 1;

    // 4. Duct losses.
    if (complete && enableDuctLosses > 0 && modelDuctLosses > 0) {
        // m_iModelDuctLosses, not the loss values, decides whether losses apply. With a negative
        // air loss, or no outside air share, the flag stays 0 although m_fDuctAirLoss may already
        // hold what was read.
        if (ReadWizardFloat(ids.HVACWiz_DuctAirLoss + sys, m_fDuctAirLoss) && m_fDuctAirLoss >= 0.0f &&
            ReadWizardFloat(ids.HVACWiz_DuctAirLossOA + sys, m_fDuctAirLossOA)) {
            ReadWizardFloat(ids.HVACWiz_DuctDeltaT + sys, m_fDuctDeltaT);
            ReadWizardFloat(ids.HVACWiz_SupplyDuctUA + sys, m_fSupplyDuctUA);
            ReadWizardFloat(ids.HVACWiz_ReturnDuctUA + sys, m_fReturnDuctUA);
            m_iModelDuctLosses = 1;
            // The higher SystemPerWhat is, the more is needed to locate the ducts: above 1 a zone
            // and its index, above 2 also a shell. With 2 a zone is enough; with 3 a missing shell
            // reference, or one to another component, switches the losses off again.
            if (m_iSystemPerWhat > 1) {
                if (!ReadWizardInt(ids.HVACWiz_DuctLossZone + sys, m_iDuctLossZone) || m_iDuctLossZone < 0 ||
                    !ReadWizardInt(ids.HVACWiz_DuctLossZoneIdx + sys, m_iDuctLossZoneIdx) || m_iDuctLossZoneIdx < 0)
                    m_iModelDuctLosses = 0;
            }
            if (m_iModelDuctLosses && m_iSystemPerWhat > 2) {
                long componentId = 0;
                int shellIndex = -1;
                if (ReadObjectReference(ids.HVACWiz_DuctLossShell + sys, -1, componentId, shellIndex) &&
                    componentId == ids.ShellWiz)
                    m_iDuctLossShell = shellIndex;
                else
                    m_iModelDuctLosses = 0;
            }
        }
    }

    // 5. Fan night cycling.
    m_fNightCycleFlowRatio = -1.0f;
    // Negative means that none was given. LoadSystemSchedules tests the flow ratio against -0.001,
    // so the ratio 0 set for option 3 still asks for a night cycle schedule while -1 does not.
    m_fEconoLowLimit = -1.0f;
    m_strNightCycleCtrl.clear();
    int collect = 0;
    if (ReadWizardInt(ids.HVACWiz_CollectFanNtCycl + sys, collect) && collect > 0) {
        int option = 0, control = 0;
        ReadWizardInt(ids.HVACWiz_FanNightCycleOpt + sys, option);
        if (option > 0) {
            float lowLimit = 0.0f;
            if (ReadWizardFloat(ids.HVACWiz_EconoLowLimitT + sys, lowLimit) && lowLimit > 0.0f)
                m_fEconoLowLimit = lowLimit;
            // Option 1 fixes the control itself; the options above it read the control from the
            // wizard. Only 3 and 4 also set a flow ratio, which later leads to a night cycle
            // schedule.
            if (option == 1) {
                control = 3;
            } else {
                ReadWizardInt(ids.HVACWiz_FanNightCycleCtrl + sys, control);
                if (option == 3) m_fNightCycleFlowRatio = 0.0f;
                if (option == 4) m_fNightCycleFlowRatio = 0.001f;
            }
        }
        // The range test protects the table index, since the control comes straight from the
        // wizard. With option 0 the control is still 0, which gives STAY-OFF, provided the
        // option's data status is 7. In other cases the name stays empty.
        if (Nvx_GetBDDataStatus(ids.HVACWiz_FanNightCycleOpt + sys, -1, 0, 0) == 7 && control >= 0 && control <= 3)
            m_strNightCycleCtrl = kNightCycleControls[control];
    }

    // An incomplete record ends here, before zone groups are collected for it.
    if (!complete) return 0;

    // 6. The zone groups and shells served.
    if (!LoadServedZoneGroups(shells, wizardType, appendMessages, messageText)) return 0;
    // Collecting the zone groups reads other components, and the steps below read HVACWiz values
    // without an object index, so the object has to be active again.
    MakeActive();

    // 7. Without end-use detail, the system schedules of the wizard schedule.
    if (enduseDetails == 0) LoadSystemSchedules();

    // 8. Detailed DX equipment.
    LoadDetailedDX(engineVersion);

    // 9.
    float allowCooling = 0.0f;
    // A missing value counts as allowed; a given one is rounded at 0.5 to a plain 0 or 1.
    m_iCoolingAllowed = ReadWizardFloat(ids.HVACWiz_AllowCooling + sys, allowCooling) ? (allowCooling > 0.5f ? 1 : 0) : 1;

    // 10.
    LoadLibraryHeatPump();
    return 1;
}

// Goes through the zone groups of each shell and appends those that belong to this system. A shell
// gets one entry in m_Shells and in every per-shell vector when at least one of its zone groups is
// served, and no entry otherwise. Returns 0 only when a shell pointer is null; no shells at all,
// or none served, still returns 1.
int CQzVexlHVACInfo::LoadServedZoneGroups(CVexlShellInfoArray* shells, int wizardType, int appendMessages,
                                          std::string& messageText) {
    const WizardDatabaseIDRecord& ids = Ids();
    // System 1 of a schematic design project has no object of its own: it
    // serves the zone groups that name no system.
    const bool hasObject = !(wizardType == 0 && m_iSystemIndex == 1);
    const int numShells = shells ? shells->NumShells() : 0;
    for (int s = 0; s < numShells; ++s) {
        CVexlShellInfo* shell = shells->GetShell(s);
        if (!shell) {
            ReportConversionMessage(appendMessages, messageText, "Error retrieving CVexlShellInfo pointer.");
            return 0;
        }
        float areaSums[kFloorKinds] = {}, fractionSums[kFloorKinds] = {};
        float largestCore[kFloorKinds] = {}, largestPerim[kFloorKinds] = {};
        // Each floor kind needs its own -1 in these lists. Elements left out would start at 0,
        // which the code below takes for a valid zone id.
        int coreIds[kFloorKinds] = {-1, -1, -1, -1, -1}, perimIds[kFloorKinds] = {-1, -1, -1, -1, -1};
        float calcArea = 0.0f;
        bool anyServed = false;
        for (int z = 0; z < shell->m_iaZoneGroups.m_nSize; ++z) {
            const int zoneGroup = shell->m_iaZoneGroups.m_pData[z];
            long componentId = 0;
            int referenced = -1;
            // A reference to any object counts as named. For the system without an object, a zone
            // group is therefore left out as soon as it names something, even an object that is
            // not an HVACWiz.
            const bool named = ReadObjectReference(ids.ZnGrpWiz_AssignedSystem, zoneGroup, componentId, referenced);
            const bool served = hasObject ? named && componentId == ids.HVACWiz && referenced == m_iObjectIndex
                                          : !named;
            if (!served) continue;
            // The values that belong to the shell are read once, at its first served zone group.
            // That group's hot water system also supplies the flow for the whole shell; if it
            // names none, the flow is read without an object index.
            if (!anyServed) {
                anyServed = true;
                m_Shells.push_back(s);
                const int shellObject = shell->m_iObjectIndex;
                float occupants = 0.0f, usage = 0.0f, flow = 0.0f;
                ReadWizardFloat(ids.ShellWiz_CalcArea, calcArea, shellObject);
                ReadWizardFloat(ids.ShellWiz_DHWSpcHtTotOccup, occupants, shellObject);
                ReadWizardFloat(ids.ShellWiz_DHWSpcHtUsageFrac, usage, shellObject);
                long dhwComponent = 0;
                int dhwObject = -1;
                if (ReadObjectReference(ids.ZnGrpWiz_AssignedDHWSys, zoneGroup, dhwComponent, dhwObject) &&
                    dhwComponent == ids.DHWWiz)
                    ReadWizardFloat(ids.DHWWiz_DHWSpcHtFlowPerSqFt, flow, dhwObject);
                else
                    ReadWizardFloat(ids.DHWWiz_DHWSpcHtFlowPerSqFt, flow);
                m_faDHWSpcHtUsage.push_back(usage);
                // Without occupants the result is 0 instead of a division by zero. A usage of 0.6
                // with 30 occupants gives 0.02.
                m_faDHWSpcHtUsagePerOccupant.push_back(occupants > 0.0f ? usage / occupants : 0.0f);
                m_faDHWSpcHtFlow.push_back(flow);
            }
            m_ZoneGroups.push_back(zoneGroup);
            for (int k = 0; k < kFloorKinds; ++k) {
                float value = 0.0f;
                // Only positive values are added, so a negative entry cannot reduce the sum of the
                // other zone groups.
                if (ReadWizardFloat(ids.ZnGrpWiz_AreaByLevel + k, value, zoneGroup) && value > 0.0f)
                    areaSums[k] += value;
                value = 0.0f;
                if (ReadWizardFloat(ids.ZnGrpWiz_DHWSpcHtFracByLvl + k, value, zoneGroup) && value > 0.0f)
                    fractionSums[k] += value;
                float area = 0.0f;
                int id = -1;
                // The largest area moves up only together with a valid id. If a zone of 500 has id
                // -1 and a later one of 300 has id 7, the result is 7. Among equal areas the first
                // one stays.
                if (ReadWizardFloat(ids.ZnGrpWiz_MxCoreZoneArByLvl + k, area, zoneGroup) && area > largestCore[k] &&
                    ReadWizardInt(ids.ZnGrpWiz_MxCoreZoneIdByLvl + k, id, zoneGroup) && id >= 0) {
                    largestCore[k] = area;
                    coreIds[k] = id;
                }
                area = 0.0f;
                id = -1;
                if (ReadWizardFloat(ids.ZnGrpWiz_MxPerimZoneArByLvl + k, area, zoneGroup) && area > largestPerim[k] &&
                    ReadWizardInt(ids.ZnGrpWiz_MxPerimZoneIdByLvl + k, id, zoneGroup) && id >= 0) {
                    largestPerim[k] = area;
                    perimIds[k] = id;
                }
            }
            // One zone group that reaches its shell's minimum fraction is enough, and the
            // indicator then stays set for the whole system. An activity area record takes
            // precedence over the wizard's own value.
            if (!m_iResVentIndicator) {
                const CQzWizAASpace* record =
                    shell->m_ActAreaAssignments.FindAASpaceByObjectIndex(zoneGroup);
                float fraction = 0.0f;
                if (record)
                    fraction = record->m_fResidentialVentAreaFraction;
                else
                    ReadWizardFloat(ids.ZnGrpWiz_ResVentAreaFrac, fraction, zoneGroup);
                if (fraction >= shell->m_fMinResVentFrac) m_iResVentIndicator = 1;
            }
        }
        // Skipped before anything is appended, so the per-shell vectors keep the same length and
        // order as m_Shells.
        if (!anyServed) continue;
        // The area share is the served area of a floor kind over the shell's calculated area: zone
        // groups of 3000 and 2000 in a shell of 10000 give 0.5. ServesWholeShellFloorKind later
        // looks for a share of about 1.
        for (int k = 0; k < kFloorKinds; ++k) {
            // A shell without area gives share 0: shares become multipliers and capacities.
            m_faAreaShares[k].push_back(calcArea > 0.0f ? areaSums[k] / calcArea : 0.0f);
            m_faDHWSpcHtFracs[k].push_back(fractionSums[k]);
            // A core zone is preferred even when a perimeter zone is larger. If neither was found,
            // the entry is -1.
            m_iaLargestZoneIds[k].push_back(coreIds[k] >= 0 ? coreIds[k] : perimIds[k]);
        }
    }
    // Called once the list is complete, because ZoneGroupPosition uses the index only while its
    // count equals the list's.
    IndexZoneGroups();
    return 1;
}

// Needs the system type, the night cycle flow ratio and the residential ventilation indicator, so
// it must follow the steps that set them. If the system type has no abbreviation, it returns
// before building anything and the schedules stay as they were.
void CQzVexlHVACInfo::LoadSystemSchedules() {
    const WizardDatabaseIDRecord& ids = Ids();
    MakeActive();
    float preventDuplicates = 0.0f;
    ReadWizardFloat(ids.HVACWiz_PreventDupComps, preventDuplicates);
    const int duplicateCheck = preventDuplicates > 0.5f ? 1 : 0;
    CQzWizSchedule schedule;
    schedule.LoadFromWizard(1);
    // Loading the wizard schedule may leave another object active, and the system type below is
    // read from the active one.
    MakeActive();
    int systemType = 0;
    ReadWizardInt(ids.HVACWiz_SystemType + m_iSystemIndex, systemType);
    const char* typeName = GetSystemTypeAbbrev(systemType);
    if (!typeName) return;
    const float indicator = m_iResVentIndicator ? 1.0f : 0.0f;
    // A system type below 1 gets no fan or night cycle schedule, only infiltration, which is then
    // built with a first factor of 1.0 instead of 0.5.
    if (m_iHVACSysType < 1) {
        m_pInfilSchedule->BuildSystemSchedule(&m_NameAffix, &schedule, m_iSystemIndex, typeName, kInfiltrationSchedule,
                                              1.0f, 1.0f, indicator);
    } else {
        m_pFanSchedule->BuildSystemSchedule(&m_NameAffix, &schedule, m_iSystemIndex, typeName, kFanSchedule, 1.0f,
                                            0.0f, 0.0f);
        m_pFanSchedule->m_iDuplicateCheck = duplicateCheck;
        m_pFanSchedule->m_iType = 3;
        m_pFanSchedule->m_iIndex = 0;
        m_pInfilSchedule->BuildSystemSchedule(&m_NameAffix, &schedule, m_iSystemIndex, typeName, kInfiltrationSchedule,
                                              0.5f, 1.0f, indicator);
        // Lets through the ratios 0 and 0.001 and keeps out the unset -1. The small negative limit
        // is what makes an exact 0 count as given.
        if (m_fNightCycleFlowRatio > -0.001f) {
            m_pNightCycleSchedule->BuildSystemSchedule(&m_NameAffix, &schedule, m_iSystemIndex, typeName,
                                                       kNightCycleSchedule, 1.0f, 0.0f, 0.0f);
            // Works on the schedule just built and changes it in place, so it has to come after
            // BuildSystemSchedule.
            m_pNightCycleSchedule->ConvertFanToMinOA(m_fNightCycleFlowRatio);
            m_pNightCycleSchedule->m_iDuplicateCheck = duplicateCheck;
            m_pNightCycleSchedule->m_iType = 3;
            m_pNightCycleSchedule->m_iIndex = 3;
        }
    }
    m_pInfilSchedule->m_iDuplicateCheck = duplicateCheck;
    m_pInfilSchedule->m_iType = 4;
    m_pInfilSchedule->m_iIndex = 0;
}

// Reads the detailed equipment values only for a type above 10000 that also has an abbreviation.
// Otherwise the abbreviation is left empty and the numbers and curves keep their initial values,
// although m_iDetDXEquipType still holds the type that was read. HVACWiz must be the active
// object.
void CQzVexlHVACInfo::LoadDetailedDX(int engineVersion) {
    const WizardDatabaseIDRecord& ids = Ids();
    const int sys = m_iSystemIndex;
    ReadWizardInt(ids.HVACWiz_DetDXEquipType + sys, m_iDetDXEquipType);
    std::string abbreviation;
    if (m_iDetDXEquipType <= 10000 || !ReadWizardString(ids.HVACWiz_DetDXEquipAbrev + sys, abbreviation) ||
        abbreviation.empty()) {
        m_strDetDXEquipAbrev.clear();
        return;
    }
    m_strDetDXEquipAbrev = abbreviation;
    ReadWizardFloat(ids.HVACWiz_DetDXCoolSEER + sys, m_fDetDXCoolSEER);
    ReadWizardFloat(ids.HVACWiz_DetDXClSensTotRat + sys, m_fDetDXClSensTotRat);
    ReadWizardFloat(ids.HVACWiz_DetDXCoolEIR + sys, m_fDetDXCoolEIR);
    ReadWizardFloat(ids.HVACWiz_DetDXCFMPerBTUH + sys, m_fDetDXCFMPerBTUH);
    ReadWizardFloat(ids.HVACWiz_DetDXFanWPerCFM + sys, m_fDetDXFanWPerCFM);
    ReadWizardFloat(ids.HVACWiz_DetDXCondFanElec + sys, m_fDetDXCondFanElec);
    ReadWizardFloat(ids.HVACWiz_DetDXNumCompSpds + sys, m_fDetDXNumCompSpds);
    ReadWizardFloat(ids.HVACWiz_DetDXLoSpdCFMRat + sys, m_fDetDXLoSpdCFMRat);
    ReadWizardFloat(ids.HVACWiz_DetDXLoSpdCapRat + sys, m_fDetDXLoSpdCapRat);
    ReadWizardFloat(ids.HVACWiz_DetHPHeatHSPF + sys, m_fDetHPHeatHSPF);
    ReadWizardFloat(ids.HVACWiz_DetHPHeatEIR + sys, m_fDetHPHeatEIR);
    for (int slot = 0; slot < kDetailedCurveSlots; ++slot) {
        const CurveSlot& source = kCurveSlots[slot];
        const int coefficientId = ids.*source.coefficients;
        // Ends the whole loop, not just this slot, so the remaining curves keep their empty names
        // and initial values.
        if (coefficientId < 1) break;
        CQzVexlCurve& curve = m_Curves[slot];
        curve.m_strName = plat::Format(source.namePattern, abbreviation.c_str());
        curve.m_iType = source.type;
        // Type 0 in the table is a marker, not a curve type. 3 is put in first as the fallback,
        // and the wizard's own type then replaces it where there is one.
        if (source.type == 0) {
            curve.m_iType = 3;
            ReadWizardInt(ids.HVACWiz_DetDXClClsFPLRType + sys, curve.m_iType);
        }
        // The type may come from the wizard, so it is checked against 1 to 14 before the
        // coefficient count is asked for. Any other type gives a count of 0 and no coefficients
        // are read.
        curve.m_iNumCoefficients = curve.m_iType >= 1 && curve.m_iType <= 14 ? GetCurveTypeCoefficientCount(curve.m_iType) : 0;
        // Each system has a block of ten elements. Coefficient 2 of system 1 is read at offset 10
        // * 1 + 2 = 12.
        for (int i = 0; i < curve.m_iNumCoefficients; ++i)
            ReadWizardFloat(coefficientId + 10 * sys + i, curve.m_fCoefficients[i]);
        // Input limits are read only for engine version 1 and only for slots that have them;
        // otherwise the curve keeps its own defaults.
        if (source.inputLimits && engineVersion == 1)
            for (int i = 0; i < 4; ++i) ReadWizardFloat(ids.*source.inputLimits + i, curve.m_fInputLimits[i]);
        if (source.outputMin) ReadWizardFloat(ids.*source.outputMin + sys, curve.m_fOutputMin);
        if (source.outputMax) ReadWizardFloat(ids.*source.outputMax + sys, curve.m_fOutputMax);
    }
}

// All or nothing: values go into locals, and the members are set only after every test has passed.
// A missing capacity choice, an invalid selection, an empty name or an item absent from the
// library leaves the record without a library heat pump.
void CQzVexlHVACInfo::LoadLibraryHeatPump() {
    const WizardDatabaseIDRecord& ids = Ids();
    const int sys = m_iSystemIndex;
    int specifyCapacity = 0, valid = 0;
    std::string library, item;
    if (!ReadWizardInt(ids.HVACWiz_SpecifyCoolCap + sys, specifyCapacity)) return;
    if (!ReadWizardInt(ids.HVACWiz_Lib_HP_SelValid + sys, valid) || valid == 0) return;
    if (!ReadWizardString(ids.HVACWiz_Lib_HP_WhichLib + sys, library) || library.empty()) return;
    if (!ReadWizardString(ids.HVACWiz_Lib_HP_SelItem + sys, item) || item.empty()) return;
    if (!Nvx_NvbSimLibraryItemExists(library.c_str(), item.c_str(), ids.HVACWiz_Lib_HP_Name)) return;
    m_iLibraryHeatPump = 1;
    m_iLibraryCapacity = specifyCapacity != 0 ? 1 : 0;
    m_strLibraryName = library;
    m_strLibraryItemName = item;
}

// emplace keeps the first position of a repeated zone group, which is also what the linear search
// in ZoneGroupPosition finds. Clearing the owner makes an array rebuild its serving index at the
// next lookup.
void CQzVexlHVACInfo::IndexZoneGroups() {
    m_ZoneGroupPositions.clear();
    for (std::size_t i = 0; i < m_ZoneGroups.size(); ++i) m_ZoneGroupPositions.emplace(m_ZoneGroups[i], i);
    m_iIndexedZoneGroups = m_ZoneGroups.size();
    m_pZoneGroupsIndexedBy = nullptr;
}

// Returns the position in m_ZoneGroups, or -1 when the zone group is not served. The index is used
// for more than 16 entries and only while the counts agree; otherwise the list is searched.
// Replacing an entry leaves the count unchanged, so code that does so must call IndexZoneGroups.
long CQzVexlHVACInfo::ZoneGroupPosition(int zoneGroupObjectIndex) const {
    // A few zone groups are searched in place: one cache line, where the
    // index reads its buckets and nodes (a building asks every system).
    constexpr std::size_t kScannedZoneGroups = 16;
    if (m_iIndexedZoneGroups == m_ZoneGroups.size() && m_iIndexedZoneGroups > kScannedZoneGroups) {
        const auto at = m_ZoneGroupPositions.find(zoneGroupObjectIndex);
        return at == m_ZoneGroupPositions.end() ? -1 : static_cast<long>(at->second);
    }
    const auto at = std::find(m_ZoneGroups.begin(), m_ZoneGroups.end(), zoneGroupObjectIndex);
    return at == m_ZoneGroups.end() ? -1 : static_cast<long>(at - m_ZoneGroups.begin());
}

bool CQzVexlHVACInfo::ServesZoneGroup(int zoneGroupObjectIndex) const {
    return ZoneGroupPosition(zoneGroupObjectIndex) >= 0;
}

// A space count above 0 in the shell's first slot, or a SystemPerWhat of 0, means no, whatever the
// default. The default is returned only when there is nothing to judge by: an unknown floor kind,
// or a shell this system does not serve.
bool CQzVexlHVACInfo::ServesWholeShellFloorKind(int floorKind, int shellIndex, const CVexlShellInfo* shell,
                                                bool defaultResult) const {
    if (shell && shell->m_iSpaceCounts[0] > 0) return false;
    if (m_iSystemPerWhat == 0) return false;
    if (floorKind < 0 || floorKind >= kFloorKinds) return defaultResult;
    const auto at = std::find(m_Shells.begin(), m_Shells.end(), shellIndex);
    if (at == m_Shells.end()) return defaultResult;
    const std::size_t position = static_cast<std::size_t>(at - m_Shells.begin());
    if (position >= m_faAreaShares[floorKind].size()) return defaultResult;
    const float share = m_faAreaShares[floorKind][position];
    // The share is a float quotient of sums, so it is compared within 0.001 of 1: 0.9995 counts as
    // the whole floor kind, 0.99 does not.
    return share > 0.999f && share < 1.001f;
}

float CQzVexlHVACInfo::SumDHWSpcHtUsageFrac() const {
    float sum = 0.0f;
    for (float usage : m_faDHWSpcHtUsage) sum += usage;
    return sum;
}

// The name lists run parallel to m_ZoneGroups, so the position found there selects the name.
// Returns 0 with an empty name when the zone group is not served or the list has no entry at that
// position.
int CQzVexlHVACInfo::GetZoneGroupInfilSchName(std::string& name, int zoneGroupObjectIndex, int perimeter) const {
    name.clear();
    const long at = ZoneGroupPosition(zoneGroupObjectIndex);
    if (at < 0) return 0;
    const std::size_t position = static_cast<std::size_t>(at);
    const std::vector<std::string>& names = perimeter ? m_PerimInfilSchNames : m_CoreInfilSchNames;
    if (position >= names.size()) return 0;
    name = names[position];
    return 1;
}

// Returns the number of records kept, which can be lower than the number of systems tried. Systems
// dropped for a missing value are described in m_strNotLoaded, one line each.
int CQzVexlHVACInfoArray::LoadHVACInfo(ConversionNaming& naming, int engineVersion, int appendMessages,
                                       std::string& messageText, CVexlShellInfoArray* shells, int wizardType,
                                       int enduseDetails) {
    DeleteContents();
    m_strNotLoaded.clear();
    const long component = WizardDatabaseIDs.HVACWiz;
    const int objects = Nvx_GetNumObjects(component, 0, 0);
    if (wizardType == 0 && objects >= 2) {
        ReportConversionMessage(appendMessages, messageText,
                                "Schematic Design wizard projects can only have one HVACWiz component.");
        return 0;
    }
    // With wizard type 0 the single object holds two systems, giving up to two records. In other
    // projects each object gives at most one, always system 0.
    const int systemsPerObject = wizardType == 0 ? 2 : 1;
    for (int i = 0; i < objects; ++i) {
        for (int j = 0; j < systemsPerObject; ++j) {
            // A new record for each system, so nothing read for one carries over to the next. It
            // moves into the array only on success; otherwise the unique_ptr frees it at the end
            // of the pass.
            auto record = std::make_unique<CQzVexlHVACInfo>();
            try {
                if (record->LoadFromWizard(naming, engineVersion, appendMessages, messageText, shells, wizardType,
                                           enduseDetails, i, j) == 1)
                    m_Records.push_back(std::move(record));
                else if (!record->m_strMissingProperty.empty())
                    m_strNotLoaded += plat::Format(
                        "\nHVACWiz object '%s' has no value for %s.",
                        record->m_strName.empty() ? plat::Format("#%d", i + 1).c_str() : record->m_strName.c_str(),
                        record->m_strMissingProperty.c_str());
            } catch (const std::exception&) {
                // The record is dropped; the others load.
            }
        }
    }
    return GetSize();
}

// Checks that the serving index still fits the records: same pointers in the same order, same zone
// group counts, and each record still marked by this array. The mark notices a record that was
// indexed again or reset since, even if its address and count are unchanged.
bool CQzVexlHVACInfoArray::ServingIndexCurrent() const {
    if (m_ServingMadeFrom.size() != m_Records.size()) return false;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        const CQzVexlHVACInfo* record = m_Records[i].get();
        if (m_ServingMadeFrom[i].first != record || record->m_pZoneGroupsIndexedBy != this ||
            m_ServingMadeFrom[i].second != record->m_ZoneGroups.size())
            return false;
    }
    return true;
}

// Returns the first record that serves the zone group, or null. The pointer belongs to the array
// and is valid only as long as the record stays in it. The index is rebuilt on demand, so this
// const method may write to the array and its records, and calls from several threads must be
// serialised by the caller.
CQzVexlHVACInfo* CQzVexlHVACInfoArray::FindByZoneGroup(int zoneGroupObjectIndex) const {
    if (!ServingIndexCurrent()) {
        m_FirstServing.clear();
        m_ServingMadeFrom.clear();
        for (const auto& record : m_Records) {
            m_ServingMadeFrom.emplace_back(record.get(), record->m_ZoneGroups.size());
            record->m_pZoneGroupsIndexedBy = this;
            // emplace does not replace an existing entry: a zone group listed by records 0 and 1
            // is answered with record 0.
            for (int zoneGroup : record->m_ZoneGroups) m_FirstServing.emplace(zoneGroup, record.get());
        }
    }
    const auto at = m_FirstServing.find(zoneGroupObjectIndex);
    return at == m_FirstServing.end() ? nullptr : at->second;
}

// Each system is judged alone and shares are not added up, so two systems with 0.5 each do not
// count as serving the whole floor kind. False is passed as the default, so that a system that
// does not serve the shell cannot produce a yes.
bool CQzVexlHVACInfoArray::AnyServesWholeShellFloorKind(int floorKind, int shellIndex,
                                                        const CVexlShellInfo* shell) const {
    if (shell && shell->m_iSpaceCounts[0] > 0) return false;
    for (const auto& record : m_Records)
        if (record->ServesWholeShellFloorKind(floorKind, shellIndex, shell, false)) return true;
    return false;
}
