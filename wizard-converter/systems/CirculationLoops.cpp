/*
 * Writes one circulation loop of a plant, with the pump and schedules it refers to, as commands in
 * the output file, from the wizard properties of the loop's kind. WriteCirculationLoops drives it:
 * the kind picks a table row and sets of property ids, helpers read those into optional values,
 * and one keyword writer per family of kinds fills the loop command. Whatever the loop names goes
 * out first: process schedules, then the pump, then the reset schedule; in engine version 1 the
 * process loads follow, because they name the loop. Names are shared through the file's context,
 * so the primary loop names, operation schedule names and schedule aliases found there must be in
 * place before the loop using them is written.
 */
#include "wizard-converter/systems/CirculationLoops.h"

#include <algorithm>
#include <optional>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/systems/PlantKeywords.h"
#include "wizard-converter/systems/ProfileSchedules.h"
#include "wizard-converter/systems/RateSchedules.h"
#include "wizard-converter/systems/TemperatureSchedules.h"

using namespace plant;

namespace {

// Indexed directly by loop kind, so the rows must stay in the order of the kind constants: 0
// chilled, 1 hot, 2 to 4 condenser, 5 and 6 heat pump, 7 to 9 domestic hot water, 10 and 11
// secondary. The first column is written as the loop's TYPE, which is why several kinds share one
// value.
const CirculationLoopKindInfo kLoopKindRows[kLoopKinds] = {
    {"CHW", "Chilled Water Loop", "CHW Loop Oper", "CHW Loop Pump"},
    {"HW", "Hot Water Loop", "HW Loop Oper", "HW Loop Pump"},
    {"CW", "Condenser Water Loop", "CW Loop Oper", "CW Loop Pump"},
    {"CW", "Pckgd HVAC CW Loop", "DX CW Lp Oper", "DX CW Loop Pump"},
    {"CW", "WS Econ CW Loop", "WSE CW Lp Oper", "WSE CW Loop Pump"},
    {"WLHP", "WLHP Water Loop", "WLHP Lp Oper", "WLHP Loop Pump"},
    {"WLHP", "GSHP Water Loop", "GSHP Lp Oper", "GSHP Loop Pump"},
    {"DHW", "", "", ""},
    {"DHW", "", "", ""},
    {"DHW", "", "", ""},
    {"CHW", "", "", ""},
    {"HW", "", "", ""},
};

// The wizard's codes with their keywords. The keyword writers below also test these codes as plain
// numbers (1, 2, 4 and 5) to decide which temperatures to write, so a renumbering has to be
// carried into them as well.
const CodeSymbol kSetPointControl[] = {
    {1, "FIXED"}, {2, "OA-RESET"}, {3, "SCHEDULED"}, {4, "LOAD-RESET"}, {5, "WETBULB-RESET"}};
const CodeSymbol kLoopOperation[] = {
    {1, "STANDBY"}, {2, "DEMAND"}, {3, "SNAP"}, {4, "SCHEDULED"}, {5, "SUBHOUR-DEMAND"}};
const CodeSymbol kSizingOption[] = {{1, "PRIMARY"}, {2, "SECONDARY"}};
// The codes of the property passed to WritePump as capacityControlId.
const CodeSymbol kPumpCapacityControl[] = {{1, "ONE-SPEED-PUMP"}, {2, "TWO-SPEED-PUMP"}, {3, "VAR-SPEED-PUMP"}};
// Code 99 has no row here; WritePump takes it as the sign that an efficiency was entered in place
// of a class.
const CodeSymbol kPumpMotorClass[] = {{1, "STANDARD"}, {2, "HI-EFF"}, {3, "PREMIUM"}};

// A hot water loop carries at most this many process entries.
constexpr int kMaxProcessEntries = 6;

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// A range test, so it holds only while the three hot water kinds are consecutive, with the
// non-residential one first and the system one last.
bool IsHotWaterKind(int kind) { return kind >= kNonResidentialHotWaterLoop && kind <= kSystemHotWaterLoop; }

// The DHWWiz properties of one side.
struct HotWaterSide {
    // Only this member has a default. The ids have none, so a new id must be set in both branches
    // of GetHotWaterSide; loops that are not hot water use HotWaterSide{}, which makes the ids
    // zero.
    bool residential = false;
    int supplyTemp, inletTemp, inletTempValue, loopHead, processFlow, processTemp, recirculationPercent, pumpTimeclock;
};

// The two branches fill the same members from twin sets of properties, so the code after this can
// read either side without asking which it is. dhwIndex matters here only for the system kind,
// whose side depends on the wizard's answer for that object.
HotWaterSide GetHotWaterSide(int kind, int dhwIndex) {
    const auto& ids = Ids();
    HotWaterSide side;
    side.residential = UsesResidentialHotWaterSide(kind, dhwIndex);
    if (side.residential) {
        side.supplyTemp = ids.DHWWiz_ResDHWSupplyTemp;
        side.inletTemp = ids.DHWWiz_ResDHWInletTemp;
        side.inletTempValue = ids.DHWWiz_ResDHWInletTempVal;
        side.loopHead = ids.DHWWiz_ResDHWLoopHead;
        side.processFlow = ids.DHWWiz_ResDHWProcessFlow;
        side.processTemp = ids.DHWWiz_ResDHWProcessTemp;
        side.recirculationPercent = ids.DHWWiz_ResDHWRecircPercent;
        side.pumpTimeclock = ids.DHWWiz_ResDHWPumpTimeclkSys;
    } else {
        side.supplyTemp = ids.DHWWiz_DHWSupplyTemp;
        side.inletTemp = ids.DHWWiz_DHWInletTemp;
        side.inletTempValue = ids.DHWWiz_DHWInletTempVal;
        side.loopHead = ids.DHWWiz_DHWLoopHead;
        side.processFlow = ids.DHWWiz_DHWProcessFlow;
        side.processTemp = ids.DHWWiz_DHWProcessTemp;
        side.recirculationPercent = ids.DHWWiz_DHWRecircPercent;
        side.pumpTimeclock = ids.DHWWiz_DHWPumpTimeclkSys;
    }
    return side;
}

// The pump property ids of a kind (0: none).
struct PumpIds {
    // The order matters: GetPumpIds fills these by position, and a swapped pair of ids would still
    // compile.
    int number = 0, head = 0, flow = 0, motorClass = 0, motorEfficiency = 0, capacityControl = 0;
};

PumpIds GetPumpIds(int kind) {
    const auto& ids = Ids();
    switch (kind) {
        case kChilledWaterLoop:
            return {ids.PrimWiz_CHWSysNumPumps, ids.PrimWiz_CHWSysPumpHead, ids.PrimWiz_CHWSysPumpFlow,
                    ids.PrimWiz_CHWSysPumpEff, ids.PrimWiz_CHWSysPumpMtrEff, ids.PrimWiz_CHWSysPumpCtrl};
        case kHotWaterLoop:
            return {ids.PrimWiz_HWSysNumPumps, ids.PrimWiz_HWSysPumpHead, ids.PrimWiz_HWSysPumpFlow,
                    ids.PrimWiz_HWSysPumpEff, ids.PrimWiz_HWSysPumpMtrEff, ids.PrimWiz_HWSysPumpCtrl};
        case kCondenserWaterLoop:
            // This kind offers only a head and a flow, so its pump gets no number, motor or
            // capacity control from the wizard.
            return {0, ids.PrimWiz_WCondPumpHead, ids.PrimWiz_WCondPumpFlow, 0, 0, 0};
        case kPackagedCondenserLoop:
            return {0, ids.DXCWWiz_LoopPumpHead, ids.DXCWWiz_LoopPumpFlow, ids.DXCWWiz_LoopPumpEff,
                    ids.DXCWWiz_LoopPumpMtrEff, ids.DXCWWiz_LoopPumpCtrl};
        case kEconomizerCondenserLoop:
            return {0, ids.WSECWWiz_LoopPumpHead, ids.WSECWWiz_LoopPumpFlow, ids.WSECWWiz_LoopPumpEff,
                    ids.WSECWWiz_LoopPumpMtrEff, ids.WSECWWiz_LoopPumpCtrl};
        case kWaterLoopHeatPumpLoop:
            return {ids.WLHPWiz_SysNumPumps, ids.WLHPWiz_SysPumpHead, ids.WLHPWiz_SysPumpFlow,
                    ids.WLHPWiz_SysPumpEff, ids.WLHPWiz_SysPumpMtrEff, ids.WLHPWiz_SysPumpCtrl};
        case kGroundSourceHeatPumpLoop:
            return {ids.GSHPWiz_SysNumPumps, ids.GSHPWiz_SysPumpHead, ids.GSHPWiz_SysPumpFlow,
                    ids.GSHPWiz_SysPumpEff, ids.GSHPWiz_SysPumpMtrEff, ids.GSHPWiz_SysPumpCtrl};
        case kNonResidentialHotWaterLoop:
            // The hot water kinds have no pump flow or pump count property, so those stay 0. The
            // system kind and the secondary loops fall to the default and have no ids at all.
            return {0, ids.DHWWiz_DHWPumpHead, 0, ids.DHWWiz_DHWPumpEff, ids.DHWWiz_DHWPumpMtrEff, 0};
        case kResidentialHotWaterLoop:
            return {0, ids.DHWWiz_ResDHWPumpHead, 0, ids.DHWWiz_ResDHWPumpEff, ids.DHWWiz_ResDHWPumpMtrEff, 0};
        default:
            return {};
    }
}

// The condenser water loop properties of kinds 2-4.
struct CondenserLoopIds {
    int tempControl, temperature, setPointRange, setPointRangeTemp, operation, loopHead, designDT;
};

// Any kind other than the packaged and economizer ones gets the main plant's ids, so the caller
// must pass only kinds 2 to 4.
CondenserLoopIds GetCondenserLoopIds(int kind) {
    const auto& ids = Ids();
    if (kind == kPackagedCondenserLoop)
        return {ids.DXCWWiz_WCondTempCtrl,        ids.DXCWWiz_WCondTemperature, ids.DXCWWiz_Vexl_LoopSetptRng,
                ids.DXCWWiz_Vexl_LoopSetptRngT,   ids.DXCWWiz_WCondLpOperation, ids.DXCWWiz_WCondLoopHead,
                ids.DXCWWiz_WCondLoopDesignDT};
    if (kind == kEconomizerCondenserLoop)
        return {ids.WSECWWiz_WCondTempCtrl,       ids.WSECWWiz_WCondTemperature, ids.WSECWWiz_Vexl_LoopSetptRng,
                ids.WSECWWiz_Vexl_LoopSetptRngT,  ids.WSECWWiz_WCondLpOperation, ids.WSECWWiz_WCondLoopHead,
                ids.WSECWWiz_WCondLoopDesignDT};
    return {ids.PrimWiz_WCondTempCtrl,       ids.PrimWiz_WCondTemperature, ids.PrimWiz_Vexl_LoopSetptRng,
            ids.PrimWiz_Vexl_LoopSetptRngT,  ids.PrimWiz_WCondLpOperation, ids.PrimWiz_WCondLoopHead,
            ids.PrimWiz_WCondLoopDesignDT};
}

// The heat pump loop properties of kinds 5 and 6.
struct HeatPumpLoopIds {
    int control, minTemp, maxTemp, operation, loopHead, designDT, pumpConfig, loopFlow;
};

// Any kind but the water loop one gets the ground source ids; pass only kinds 5 and 6.
HeatPumpLoopIds GetHeatPumpLoopIds(int kind) {
    const auto& ids = Ids();
    if (kind == kWaterLoopHeatPumpLoop)
        return {ids.WLHPWiz_Control,       ids.WLHPWiz_MinLoopTemp,       ids.WLHPWiz_MaxLoopTemp,
                ids.WLHPWiz_Operation,     ids.WLHPWiz_WCondLoopHead,     ids.WLHPWiz_WCondLoopDesignDT,
                ids.WLHPWiz_SysPumpConfig, ids.WLHPWiz_SysLoopFlow};
    return {ids.GSHPWiz_Control,       ids.GSHPWiz_MinLoopTemp,       ids.GSHPWiz_MaxLoopTemp,
            ids.GSHPWiz_Operation,     ids.GSHPWiz_WCondLoopHead,     ids.GSHPWiz_WCondLoopDesignDT,
            ids.GSHPWiz_SysPumpConfig, ids.GSHPWiz_SysLoopFlow};
}

// The chilled (kind 0) or hot water (kind 1) loop's control values.
struct PrimaryLoopControl {
    std::optional<int> control;
    std::optional<float> setPoint;
    std::optional<float> limit;  // maximum (chilled) or minimum (hot) temperature
    std::optional<float> outside[2];
};

// Reads in steps and stops at the first value that is missing or not needed, so each filled member
// implies the ones before it. Control 1 reads just the set point, other codes above 1 add the
// limit, and only code 2 (reset by outside air) goes on to the two outside temperatures. When
// outside[1] is set, the set point, the limit and outside[0] are therefore set too, and
// WriteCirculationLoops dereferences them without checks on the strength of that.
PrimaryLoopControl ReadPrimaryLoopControl(int kind) {
    const auto& ids = Ids();
    const bool chilled = kind == kChilledWaterLoop;
    PrimaryLoopControl c;
    c.control = Int(chilled ? ids.PrimWiz_CHWSysControl : ids.PrimWiz_HWSysControl);
    if (!c.control) return c;
    c.setPoint = Float(chilled ? ids.PrimWiz_CHWSysSetpoint : ids.PrimWiz_HWSysSetpoint);
    if (!c.setPoint || *c.control <= 1) return c;
    c.limit = Float(chilled ? ids.PrimWiz_CHWSysMaxTemp : ids.PrimWiz_HWSysMinTemp);
    if (!c.limit || *c.control != 2) return c;
    const int outside = chilled ? ids.PrimWiz_CHWSysOutside : ids.PrimWiz_HWSysOutside;
    float value = 0.0f;
    if (ReadElementFloat(outside, 0, value)) {
        c.outside[0] = value;
        if (ReadElementFloat(outside, 1, value)) c.outside[1] = value;
    }
    return c;
}

// One hot water process entry.
struct ProcessEntries {
    // The number of entries kept. The arrays and scheduleNames are filled up to this count in
    // step, so index n means the same entry in each of them.
    int count = 0;
    // One past the last entry with a temperature of its own, not the number of such entries. With
    // temperatures 120, none and 130 it is 3, and the middle place holds -1.
    int temperatureCount = 0;
    float flows[kMaxProcessEntries] = {};
    float temperatures[kMaxProcessEntries] = {};
    float recirculation[kMaxProcessEntries] = {};
    std::vector<std::string> scheduleNames;
    float recirculationTotal = 0.0f;
};

// The base of the process schedule names, with "%d" for the element.
std::string ProcessScheduleBase(int kind, const std::string& loopName, const std::string& componentName) {
    // The cuts keep the finished name at 23 characters for the non-residential and residential
    // kinds: 18 + " Prc1" (5), 15 + " Lp Prc1" (8) and 13 + " R-Lp Prc1" (10). A longer ending
    // needs a shorter cut.
    if (loopName.size() <= 18) return loopName + " Prc%d";
    if (kind == kNonResidentialHotWaterLoop) return componentName.substr(0, 15) + " Lp Prc%d";
    if (kind == kResidentialHotWaterLoop) return componentName.substr(0, 13) + " R-Lp Prc%d";
    return componentName + " R-Lp Prc%d";
}

// Replaces the first "%d" as plain text instead of using the pattern as a format string, because
// the pattern contains a name from the wizard in which other percent signs may occur. A pattern
// without "%d" comes back unchanged.
std::string WithNumber(const std::string& pattern, int number) {
    std::string out = pattern;
    const size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}

// The process schedule list of a hot water loop: element 0's schedule, then
// a schedule per element 1-5 mixed from the zone groups' hot water profiles.
void WriteProcessSchedules(CVexlOutputFile& file, int kind, int residentialSplit, CLoopZoneGroupSearch* zoneGroups,
                           const char* processScheduleName, const std::string& loopName,
                           const std::string& componentName, int dhwIndex, std::vector<std::string>& names,
                           std::vector<int>& elements) {
    // A schedule name given by the caller wins and is used as it is. Otherwise the schedule comes
    // from the zone group with the highest occupancy, looked up with key 1 for the residential
    // loop, 0 for the non-residential loop of a split project and -1 in the other cases.
    std::string first = processScheduleName ? processScheduleName : "";
    if (first.empty() && zoneGroups) {
        const int key = kind == kResidentialHotWaterLoop                        ? 1
                        : (kind == kNonResidentialHotWaterLoop && residentialSplit) ? 0
                                                                                    : -1;
        if (CQzWizAASpace* zoneGroup = zoneGroups->GetMaxOccupancyAASpacePtr(key))
            first = zoneGroups->GetOccupancyScheduleName(*zoneGroup);
        // A zone group whose wizard schedule gives no dates has none written.
        first = DefinedName(file, file.Context().ScheduleAlias(first), "PROCESS-SCH");
    }
    // Names and elements grow in step, and elements keeps the wizard's element number because some
    // of 1 to 5 may be skipped below. Element 0 is added even when its name is empty;
    // ReadProcessEntries then drops it.
    names.push_back(first);
    elements.push_back(0);
    if (!zoneGroups) return;

    const std::string base = ProcessScheduleBase(kind, loopName, componentName);
    float preventDuplicates = 0.0f;
    ReadWizardFloat(Ids().MainWiz_PreventDupComps, preventDuplicates);
    const int flowId =
        kind == kNonResidentialHotWaterLoop ? Ids().ZnGrpWiz_NRDHWFlowRate : Ids().ZnGrpWiz_ResDHWFlowRate;
    CWizHourlyProfileSeasons seasons;
    bool seasonsLoaded = false;
    for (int e = 1; e < kMaxProcessEntries; ++e) {
        CIntArray objectIndexes;
        CFloatArray values;
        std::vector<CQzWizAASpace*> records;
        const float total = zoneGroups->LoadDHWZnGrpFloatArrays(dhwIndex, objectIndexes, values, records, flowId, e);
        // Written as a negated comparison so that a total that is not a number is skipped as well.
        // It also keeps the division by total below away from zero.
        if (!(total > 0.0001f) || records.empty()) continue;
        // A zone group keeps its non-residential profiles in the first half of the array and its
        // residential ones in the second. The system kind is treated as residential here, as it is
        // for flowId above.
        const int profileIndex = kind == kNonResidentialHotWaterLoop ? e : kHotWaterProfiles / 2 + e;
        std::vector<float> weights;
        std::vector<const CSeasonalHourlyProfiles*> sources;
        for (size_t r = 0; r < records.size() && static_cast<int>(r) < values.m_nSize; ++r) {
            // Each zone group counts by its share of the flow: values of 30 and 10 with a total of
            // 40 give weights of 0.75 and 0.25.
            weights.push_back(values.m_pData[r] / total);
            sources.push_back(&records[r]->m_HotWaterProfiles[profileIndex]);
        }
        // The list of sources ends with a null pointer, while weights gets no closing element.
        // BuildWeightedProfile receives no count, so the null has to stay last.
        sources.push_back(nullptr);
        CSeasonalHourlyProfiles profile;
        std::string scheduleName;
        if (!profile.BuildWeightedProfile("", WithNumber(base, e).c_str(), scheduleName, weights.data(),
                                          sources.data()))
            continue;
        // The seasons are the same for all elements, so they are loaded once, and only when there
        // is a profile to write.
        if (!seasonsLoaded) {
            seasons.Load(nullptr);
            seasonsLoaded = true;
        }
        profile.m_iDuplicateCheck = preventDuplicates > 0.5f ? 1 : 0;
        profile.m_iSetType = 6;
        profile.m_iIndex = 0;
        WriteSchedule(profile, seasons, file.Context().ProjectAffixes(), "FRACTION", file);
        // The name is taken from the profile after WriteSchedule, not built again from base, so
        // the loop refers to the name the profile holds once it has been written.
        names.push_back(profile.m_strScheduleName);
        elements.push_back(e);
    }
}

// Turns the parallel lists of names and elements into a list without gaps. An element with no flow
// or no schedule name is left out: with elements 0 and 2 and no flow at 0, element 2 becomes entry
// 0. That is why p indexes the wizard's arrays and n the result.
ProcessEntries ReadProcessEntries(int kind, const HotWaterSide& side, int dhwIndex, float flowFraction,
                                  const std::vector<std::string>& names, const std::vector<int>& elements) {
    ProcessEntries entries;
    float percent = 0.0f;
    ReadWizardFloat(side.recirculationPercent, percent, dhwIndex);
    for (size_t i = 0; i < names.size() && entries.count < kMaxProcessEntries; ++i) {
        const int p = elements[i];
        float flow = 0.0f;
        if (!ReadElementFloat(side.processFlow, p, flow, dhwIndex) || !(flow > 0.0001f) || names[i].empty())
            continue;
        const int n = entries.count++;
        // The share of this loop is applied here once. What is derived from flows later, such as
        // the recirculation and the process loads, must not be scaled again.
        entries.flows[n] = flow * flowFraction;
        entries.scheduleNames.push_back(names[i]);
        // -1 marks an entry without a temperature of its own. Wizard values of 50 or less count as
        // not given, so they leave the mark in place and do not extend temperatureCount.
        entries.temperatures[n] = -1.0f;
        float temperature = 0.0f;
        if (ReadElementFloat(side.processTemp, p, temperature, dhwIndex) && temperature > 50.0f) {
            entries.temperatures[n] = temperature;
            entries.temperatureCount = n + 1;
        }
        if (percent > 0.0001f && kind != kSystemHotWaterLoop) {
            // A percentage of the flow already scaled: a flow of 8 at a fraction of 0.5 is 4, and
            // 10 percent of that gives 0.4. The system kind gets none, so its total stays 0 and
            // the caller's hotWaterUse can take its place.
            entries.recirculation[n] = percent * entries.flows[n] / 100.0f;
            entries.recirculationTotal += entries.recirculation[n];
        }
    }
    return entries;
}

// The hot water loop's pump schedule: the HVAC wizard's pump schedule name of
// the system the side's time clock refers to.
std::string HotWaterPumpScheduleName(const HotWaterSide& side, int dhwIndex) {
    NvbObject* system = nullptr;
    // Any step that fails gives an empty name: no linked system, a component id that is not
    // positive, no index for the object, or no stored string. The name array holds the
    // non-residential schedule at element 0 and the residential one at element 1.
    if (!Nvx_SetDataObject(side.pumpTimeclock, system, -1, dhwIndex, 0, 0) || !system || system->m_lComponentID <= 0)
        return {};
    const int systemIndex = Nvx_GetObjectIndex(system->m_lComponentID, system, 0);
    std::string name;
    if (systemIndex < 0 ||
        !ReadElementString(Ids().HVACWiz_VexlDHWPumpSchName, side.residential ? 1 : 0, name, systemIndex))
        return {};
    return name;
}

void WritePrimaryLoopKeywords(VexlCommand& cmd, int kind, int scheduled, const PrimaryLoopControl& control,
                              const std::string& resetScheduleName) {
    const auto& ids = Ids();
    const bool chilled = kind == kChilledWaterLoop;
    MappedKeyword(cmd, "SIZING-OPTION", kSizingOption,
                  Int(chilled ? ids.PrimWiz_CHWSysSizingOpt : ids.PrimWiz_HWSysSizingOpt));
    MappedKeyword(cmd, chilled ? "COOL-SETPT-CTRL" : "HEAT-SETPT-CTRL", kSetPointControl, control.control);
    // A missing control becomes 0, which matches no branch, so no temperature keyword is written
    // for it. Codes 3 and 5 write none either.
    const int code = control.control.value_or(0);
    if (code == 1) {
        cmd.Number(chilled ? "DESIGN-COOL-T" : "DESIGN-HEAT-T", control.setPoint);
    } else if (code == 4) {
        // The set point is the cold end of the range for chilled water and the hot end for hot
        // water, so the pair changes places. A hot water set point of 180 with a minimum of 140
        // gives MAX-RESET-T 180 and MIN-RESET-T 140.
        if (chilled) {
            cmd.Number("MIN-RESET-T", control.setPoint);
            cmd.Number("MAX-RESET-T", control.limit);
        } else {
            cmd.Number("MAX-RESET-T", control.setPoint);
            cmd.Number("MIN-RESET-T", control.limit);
        }
    } else if (code == 2) {
        cmd.Schedule(chilled ? "COOL-RESET-SCH" : "HEAT-RESET-SCH", resetScheduleName);
    }
    MappedKeyword(cmd, "LOOP-OPERATION", kLoopOperation,
                  Int(chilled ? ids.PrimWiz_CHWSysOperation : ids.PrimWiz_HWSysOperation));
    // A reference into the shared context: the alias found below replaces the stored name, so code
    // that reads this operation schedule later gets the alias too.
    std::string& operationSchedule = cmd.Context().loopNames.operationSchedules[kind];
    if (scheduled && !operationSchedule.empty()) {
        operationSchedule = cmd.Context().ScheduleAlias(operationSchedule);
        cmd.Reference(chilled ? "COOLING-SCHEDULE" : "HEATING-SCHEDULE", operationSchedule);
    }
    NumberAbove(cmd, "LOOP-DESIGN-DT", Float(chilled ? ids.PrimWiz_CHWLoopDeltaT : ids.PrimWiz_HWLoopDeltaT), 0.0f);
    NumberAtLeast(cmd, "PIPE-HEAD", Float(chilled ? ids.PrimWiz_CHWLoopHead : ids.PrimWiz_HWLoopHead), 1.0f);
}

void WriteCondenserLoopKeywords(VexlCommand& cmd, int kind, int engineVersion) {
    const CondenserLoopIds ids = GetCondenserLoopIds(kind);
    const std::optional<int> control = Int(ids.tempControl);
    MappedKeyword(cmd, "COOL-SETPT-CTRL", kSetPointControl, control);
    const std::optional<float> temperature = Float(ids.temperature);
    const std::optional<float> range = Float(ids.setPointRange);
    const std::optional<float> rangeTemp = Float(ids.setPointRangeTemp);
    const int code = control.value_or(0);
    if (code == 4 || (code == 5 && kind != kEconomizerCondenserLoop)) cmd.Number("MIN-RESET-T", temperature);
    // With a fixed set point the loop temperature itself is used; with every other control, or
    // none, it is the temperature that belongs to the set point range.
    std::optional<float> setPoint = code == 1 ? temperature : rangeTemp;
    if (range && *range > 0.1f) {
        // The wizard's temperature is the middle of the range, while the value written is lowered
        // by half the range. A temperature of 85 with a range of 10 gives COOL-SETPT-T 80 and
        // LOOP-SETPT-RNG 10. Ranges up to 0.1 count as none and leave the set point alone.
        if (setPoint) *setPoint -= *range / 2.0f;
        cmd.Number("LOOP-SETPT-RNG", *range);
    }
    NumberAbove(cmd, "COOL-SETPT-T", setPoint, 0.1f);
    MappedKeyword(cmd, "LOOP-OPERATION", kLoopOperation, Int(ids.operation));
    NumberAtLeast(cmd, "PIPE-HEAD", Float(ids.loopHead), 1.0f);
    NumberAbove(cmd, "LOOP-DESIGN-DT", Float(ids.designDT), 0.0f);
    if (kind == kCondenserWaterLoop && engineVersion == 2) {
        const auto& prim = Ids();
        const std::pair<const char*, int> economizer[] = {{"START-WSE-WB", prim.PrimWiz_WtrEconStartWB},
                                                          {"START-WSE-DB", prim.PrimWiz_WtrEconStartDB},
                                                          {"WSE-SETPT", prim.PrimWiz_WtrEconSetPointT},
                                                          {"DESIGN-COOL-T", prim.PrimWiz_WCondDesignCoolT}};
        for (const auto& [keyword, id] : economizer) {
            // The start value fails the test below, so a property whose read leaves it untouched
            // writes no keyword.
            float value = -99.0f;
            ReadWizardFloat(id, value);
            if (value > 0.0f) cmd.Number(keyword, value);
        }
    }
}

void WriteHeatPumpLoopKeywords(VexlCommand& cmd, int kind) {
    const HeatPumpLoopIds ids = GetHeatPumpLoopIds(kind);
    const std::optional<int> control = Int(ids.control);
    MappedKeyword(cmd, "COOL-SETPT-CTRL", kSetPointControl, control);
    const std::optional<float> minTemp = Float(ids.minTemp);
    const std::optional<float> maxTemp = Float(ids.maxTemp);
    const int code = control.value_or(0);
    // With a fixed set point the maximum serves as the cooling design temperature and the minimum
    // as the heating one, and the ground source loop repeats both as its alarm limits. With load
    // reset the same two values become the ends of the reset range instead.
    if (code == 1) {
        cmd.Number("DESIGN-COOL-T", maxTemp);
        if (kind == kGroundSourceHeatPumpLoop) cmd.Number("MAX-ALARM-T", maxTemp);
        cmd.Number("DESIGN-HEAT-T", minTemp);
        if (kind == kGroundSourceHeatPumpLoop) cmd.Number("MIN-ALARM-T", minTemp);
    } else if (code == 4) {
        cmd.Number("MIN-RESET-T", minTemp);
        cmd.Number("MAX-RESET-T", maxTemp);
    }
    MappedKeyword(cmd, "LOOP-OPERATION", kLoopOperation, Int(ids.operation));
    NumberAtLeast(cmd, "PIPE-HEAD", Float(ids.loopHead), 1.0f);
    NumberAbove(cmd, "LOOP-DESIGN-DT", Float(ids.designDT), 0.0f);
}

void WriteSecondaryLoopKeywords(VexlCommand& cmd, int kind, const char* lossZoneName) {
    const auto& ids = Ids();
    const bool chilled = kind == kSecondaryChilledWaterLoop;
    cmd.Symbol("SUBTYPE", "SECONDARY");
    // The primary loop is found through the shared name table, at 0 for chilled and 1 for hot
    // water. The entry there has to match the name the primary loop is written under, or the
    // reference points nowhere.
    cmd.Quoted("PRIMARY-LOOP", cmd.Context().loopNames.loops[chilled ? 0 : 1]);
    if (lossZoneName && *lossZoneName) {
        cmd.Symbol("LOOP-LOCN", "ZONE");
        cmd.Text("LOOP-LOSS-ZONE", lossZoneName, 2);
    } else {
        cmd.Symbol("LOOP-LOCN", "OUTDOORS");
    }
    MappedKeyword(cmd, "LOOP-OPERATION", kLoopOperation,
                  Int(chilled ? ids.PrimWiz_CHWSecLpOperation : ids.PrimWiz_HWSecLpOperation));
    MappedKeyword(cmd, chilled ? "COOL-SETPT-CTRL" : "HEAT-SETPT-CTRL", kSetPointControl,
                  Int(chilled ? ids.PrimWiz_CHWSecLpControl : ids.PrimWiz_HWSecLpControl));
    NumberAtLeast(cmd, "PIPE-HEAD", Float(chilled ? ids.PrimWiz_CHWSecLpHead : ids.PrimWiz_HWSecLpHead), 1.0f);
    NumberAtLeast(cmd, "SUPPLY-LOSS-DT", Float(chilled ? ids.PrimWiz_CHWSecLpSuppDT : ids.PrimWiz_HWSecLpSuppDT), 0.0f);
    NumberAtLeast(cmd, "RETURN-LOSS-DT", Float(chilled ? ids.PrimWiz_CHWSecLpRetDT : ids.PrimWiz_HWSecLpRetDT), 0.0f);
    NumberAtLeast(cmd, chilled ? "COOL-SETPT-T" : "HEAT-SETPT-T",
                  Float(chilled ? ids.PrimWiz_CHWSecLpSetpoint : ids.PrimWiz_HWSecLpSetpoint), 0.0f);
    NumberAtLeast(cmd, "LOOP-DESIGN-DT", Float(chilled ? ids.PrimWiz_CHWSecLpDesignDT : ids.PrimWiz_HWSecLpDesignDT),
                  2.5f);
    NumberAtLeast(cmd, chilled ? "MAX-RESET-T" : "MIN-RESET-T",
                  Float(chilled ? ids.PrimWiz_CHWSecLpResetT : ids.PrimWiz_HWSecLpResetT), 0.0f);
}

void WriteHotWaterLoopKeywords(VexlCommand& cmd, int kind, int engineVersion, int residentialSplit, bool hasPump,
                               const HotWaterSide& side, int dhwIndex, ProcessEntries& entries, float hotWaterUse) {
    // In engine version 1 the residential and non-residential loops carry their process flows in
    // separate PROCESS-LOAD commands, written after the loop. Flows and recirculation are
    // therefore held back here, or they would be stated twice.
    const bool olderDialectLoads = engineVersion == 1 && kind != kSystemHotWaterLoop;
    if (entries.count > 0 && !olderDialectLoads) {
        // The aliases are put in place in the caller's entries, which is why entries is not const.
        for (std::string& name : entries.scheduleNames) name = cmd.Context().ScheduleAlias(name);
        cmd.NumberList("PROCESS-FLOW", entries.flows, entries.count, 0, -1);
        if (entries.temperatureCount >= 1)
            cmd.NumberList("PROCESS-T", entries.temperatures, entries.temperatureCount, 0, -1, -1.0f);
        cmd.StringList("PROCESS-SCH", entries.scheduleNames, entries.count, 0);
    } else if (entries.count == 0 && kind == kSystemHotWaterLoop && engineVersion != 1) {
        // A system loop without entries still gets a process list: a single flow of zero, with a
        // schedule to go with it.
        const float none = 0.0f;
        cmd.NumberList("PROCESS-FLOW", &none, 1, 0, -1);
        cmd.StringList("PROCESS-SCH", {"Schedule FRACTION"}, 1, 0);
    }
    float recirculation = entries.recirculationTotal;
    // hotWaterUse stands in only when the entries gave no recirculation; a negative value means
    // that none was given.
    if (!(recirculation > 0.0001f) && hotWaterUse >= 0.0f) recirculation = hotWaterUse;
    if (recirculation > 0.0001f && !olderDialectLoads) cmd.Number("LOOP-RECIRC-FLOW", recirculation);
    NumberAtLeast(cmd, "PIPE-HEAD", Float(side.loopHead, dhwIndex), 1.0f);
    cmd.Number("DESIGN-HEAT-T", Float(side.supplyTemp, dhwIndex));
    // The entered inlet temperature counts only under choice 1. A choice that could not be read is
    // an empty optional, which never equals 1.
    if (Int(side.inletTemp, dhwIndex) == 1) cmd.Number("DHW-INLET-T", Float(side.inletTempValue, dhwIndex));
    if (residentialSplit && engineVersion != 1 && side.residential && hasPump) cmd.Number("C-RES-DHW-TYPE", 7.0f);
    if (engineVersion == 1) cmd.Symbol("FLUID", "WATER");
}

// The name endings of the hot water loop and its pump, longest first.
std::vector<std::string> LoopEndings(int kind, int dhwIndex) {
    // The number in the endings counts from 1, so dhwIndex 1 gives " Loop (2)". The pump endings
    // below use the same number, which keeps a loop and its pump recognizable as a pair.
    const std::string number = std::to_string(dhwIndex + 1);
    if (kind == kNonResidentialHotWaterLoop) return {" Loop (" + number + ")", " Loop", " Lp"};
    return {" Res Loop (" + number + ")", " Res Loop", " R-Lp"};
}

std::vector<std::string> PumpEndings(int kind, int dhwIndex) {
    const std::string number = std::to_string(dhwIndex + 1);
    if (kind == kNonResidentialHotWaterLoop) return {" Loop Pump (" + number + ")", " Loop Pump", " Lp Pump", " L-Pmp"};
    return {" Res Loop Pump (" + number + ")", " Res Loop Pump", " R-Lp Pump", " R-L-Pmp"};
}

}  // namespace

// The two named kinds answer by themselves. For the system kind the wizard's source decides: above
// 0.5 means the non-residential side, and the start value of 0 means the residential one.
bool UsesResidentialHotWaterSide(int kind, int dhwIndex) {
    if (kind != kSystemHotWaterLoop) return kind == kResidentialHotWaterLoop;
    float source = 0.0f;
    ReadWizardFloat(WizardDatabaseIDs.DHWWiz_NonResDHWSpcHtSrc, source, dhwIndex);
    return !(source > 0.5f);
}

const CirculationLoopKindInfo* GetCirculationLoopKind(int loopKind) {
    return loopKind >= 0 && loopKind < kLoopKinds ? &kLoopKindRows[loopKind] : nullptr;
}

// Returns 0 only for a residential or non-residential hot water loop without process entries,
// where no pump or loop is written. It returns 1 otherwise, also for a kind out of range, where
// nothing is written.
int WriteCirculationLoops(const CirculationLoopParams& p) {
    const CirculationLoopKindInfo* info = GetCirculationLoopKind(p.loopKind);
    if (!info) return 1;
    const auto& ids = Ids();
    const int kind = p.loopKind;
    const bool hotWater = IsHotWaterKind(kind);
    const bool namedHotWater = kind == kNonResidentialHotWaterLoop || kind == kResidentialHotWaterLoop;

    // 1-2. Names.
    std::string name = p.loopName ? p.loopName : p.file.Context().loopNames.loops[kind];
    std::string componentName;
    std::string hotWaterPumpName;
    if (hotWater) {
        // Cleaned, as every name, where it is written.
        ReadWizardString(ids.DHWWiz_Name, componentName, p.dhwIndex);
    }
    if (namedHotWater && !componentName.empty()) {
        // A long component name leaves no room for the endings: the loop,
        // its pump and its heater are named apart as they are named.
        name = NameComponent(p.file, "CIRCULATION-LOOP",
                             NameWithEnding(p.file.Context().naming, componentName, LoopEndings(kind, p.dhwIndex)));
        hotWaterPumpName = NameWithEnding(p.file.Context().naming, componentName, PumpEndings(kind, p.dhwIndex));
    }
    if (namedHotWater && !name.empty()) {
        const int id = kind == kNonResidentialHotWaterLoop ? ids.DHWWiz_DHWCircLoopName : ids.DHWWiz_ResDHWCircLoopName;
        // The final name is stored back in the wizard data, so that later readers of this property
        // find the name the loop really has. This happens before the entries are known, thus also
        // for a loop that is then left out.
        Nvx_SetBDData(id, kNvbText, name.c_str(), 0, p.dhwIndex, 7, 0, 1, 0);
    }

    // 3. Process schedules and entries.
    const HotWaterSide side = hotWater ? GetHotWaterSide(kind, p.dhwIndex) : HotWaterSide{};
    ProcessEntries entries;
    if (hotWater) {
        std::vector<std::string> names;
        std::vector<int> elements;
        WriteProcessSchedules(p.file, kind, p.residentialSplit, p.zoneGroups, p.processScheduleName, name,
                              componentName, p.dhwIndex, names, elements);
        entries = ReadProcessEntries(kind, side, p.dhwIndex, p.flowFraction, names, elements);
        // This test must stay ahead of the pump, or a pump without a loop would be written. The
        // process schedules come earlier because the entries need their names.
        if (namedHotWater && entries.count == 0) return 0;
    }

    // 4. Pump.
    bool hasPump = false;
    int capacityControlId = 0;
    const PumpIds pumpIds = GetPumpIds(kind);
    if (kind == kChilledWaterLoop || kind == kHotWaterLoop || kind == kWaterLoopHeatPumpLoop ||
        kind == kGroundSourceHeatPumpLoop) {
        const bool plant = kind == kChilledWaterLoop || kind == kHotWaterLoop;
        const HeatPumpLoopIds heatPump = plant ? HeatPumpLoopIds{} : GetHeatPumpLoopIds(kind);
        const int configId = kind == kChilledWaterLoop ? ids.PrimWiz_CHWSysPumpConfig
                             : kind == kHotWaterLoop   ? ids.PrimWiz_HWSysPumpConfig
                                                       : heatPump.pumpConfig;
        const int flowId = kind == kChilledWaterLoop ? ids.PrimWiz_CHWSysLoopFlow
                           : kind == kHotWaterLoop   ? ids.PrimWiz_HWSysLoopFlow
                                                     : heatPump.loopFlow;
        const std::optional<int> config = Int(configId);
        const std::optional<int> loopFlow = Int(flowId);
        if (config && loopFlow) {
            // The chilled and hot water plants have a loop pump only in configurations 1 and 3,
            // the heat pump loops in any configuration above 0. If either answer is missing there
            // is no pump, unless the caller names one.
            hasPump = plant ? (*config == 1 || *config == 3) : *config > 0;
            // The capacity control is passed on only for loop flow choice 1; otherwise the id
            // stays 0 and the pump gets no CAP-CTRL from the wizard.
            if (*loopFlow == 1) capacityControlId = pumpIds.capacityControl;
        }
    } else if (kind == kCondenserWaterLoop) {
        // An unread configuration is an empty optional and so differs from 2: without an answer
        // this loop does get a pump.
        hasPump = Int(ids.PrimWiz_CWSysPumpConfig) != 2;
    } else if (kind == kPackagedCondenserLoop || kind == kEconomizerCondenserLoop) {
        hasPump = true;
        capacityControlId = pumpIds.capacityControl;
    } else if (namedHotWater) {
        const std::optional<float> percent = Float(side.recirculationPercent, p.dhwIndex);
        // A hot water loop needs a pump only to recirculate, so a missing or zero percentage means
        // none.
        hasPump = percent && *percent > 0.0f;
    }
    std::string pump = p.pumpName ? p.pumpName : "";
    // A name from the caller forces a pump whatever the wizard says. Without one, the name built
    // from the hot water component comes next, then the kind's default from the context. The built
    // name is passed to NameComponent only here, so a loop without a pump takes up no pump name.
    if (!pump.empty()) hasPump = true;
    if (pump.empty() && hasPump && !hotWaterPumpName.empty()) pump = NameComponent(p.file, "PUMP", hotWaterPumpName);
    if (pump.empty() && hasPump) pump = p.file.Context().loopNames.pumps[kind];
    if (hasPump)
        WritePump(p.file, pump.c_str(), pumpIds.number, capacityControlId, pumpIds.head, hotWater ? 0 : pumpIds.flow,
                  pumpIds.motorClass, pumpIds.motorEfficiency, p.flowFraction, p.dhwIndex);

    // 5. Reset schedule.
    PrimaryLoopControl control;
    std::string resetScheduleName;
    if (kind == kChilledWaterLoop || kind == kHotWaterLoop) {
        control = ReadPrimaryLoopControl(kind);
        // The second outside temperature is read last, so testing it alone shows that all four
        // values are there. Otherwise the schedule name stays empty.
        if (control.outside[1]) {
            const bool chilled = kind == kChilledWaterLoop;
            resetScheduleName = chilled ? "CHW Lp Cool Reset Sch" : "HW Lp Heat Reset Sch";
            // The prefix and suffix go on before the schedule is written, and the same string is
            // handed to the loop's keywords later, so the two names agree.
            ApplyComponentNamePrefixSuffix(resetScheduleName, p.file.Context().ProjectAffixes(), 1, 0);
            // Low and high follow the water temperature, not the order of the wizard's questions:
            // the set point is the low end for chilled water and the high end for hot water.
            const float low = chilled ? *control.setPoint : *control.limit;
            const float high = chilled ? *control.limit : *control.setPoint;
            WriteResetTempSchedule(p.file, p.file.Context().ProjectAffixes(), resetScheduleName, low, high,
                                   *control.outside[0], *control.outside[1]);
        }
    }

    // 6. The command.
    p.file.WriteLine(plat::Format("$ Represents %.2f%% of total flow", static_cast<double>(p.flowFraction) * 100.0));
    VexlCommand cmd(p.file, "CIRCULATION-LOOP", name);
    cmd.Symbol("TYPE", info->type);
    // The residential loops are collected for the caller, under the final name and only once it is
    // certain that the loop is written.
    if (hotWater && side.residential) p.residentialLoopNames.push_back(name);
    if (!pump.empty()) cmd.Quoted("LOOP-PUMP", pump);
    if (hotWater) {
        cmd.ScheduleReference("PUMP-SCHEDULE", HotWaterPumpScheduleName(side, p.dhwIndex));
    } else if (kind == kHotWaterLoop) {
        std::string schedule;
        // The wizard stores the choice of no schedule as this text, so it must not be passed on as
        // a schedule name.
        if (ReadWizardString(ids.PrimWiz_HWLoopPumpSched, schedule) && !plat::EqualsNoCase(schedule, "- none -"))
            cmd.Schedule("PUMP-SCHEDULE", schedule);
    }

    // 7. Keywords by kind.
    switch (kind) {
        case kChilledWaterLoop:
        case kHotWaterLoop:
            WritePrimaryLoopKeywords(cmd, kind, p.scheduled, control, resetScheduleName);
            break;
        case kCondenserWaterLoop:
        case kPackagedCondenserLoop:
        case kEconomizerCondenserLoop:
            WriteCondenserLoopKeywords(cmd, kind, p.engineVersion);
            break;
        case kWaterLoopHeatPumpLoop:
        case kGroundSourceHeatPumpLoop:
            WriteHeatPumpLoopKeywords(cmd, kind);
            break;
        case kSecondaryChilledWaterLoop:
        case kSecondaryHotWaterLoop:
            WriteSecondaryLoopKeywords(cmd, kind, p.lossZoneName);
            break;
        // Only the three hot water kinds get here, since a kind out of range was turned away at
        // the start.
        default:
            WriteHotWaterLoopKeywords(cmd, kind, p.engineVersion, p.residentialSplit, hasPump, side, p.dhwIndex,
                                      entries, p.hotWaterUse);
            break;
    }
    cmd.End();

    // 9. The older dialect's process loads follow the loop, whatever messages
    // were collected before.
    if (p.engineVersion == 1 && namedHotWater && entries.count > 0 && !name.empty()) {
        WriteProcessLoads(p.file, kind, entries.count, entries.flows, entries.temperatures, entries.recirculation,
                          entries.scheduleNames, name, p.dhwIndex);
    }
    return 1;
}

void WritePump(CVexlOutputFile& file, const char* pumpName, int numberId, int capacityControlId, int headId, int flowId,
               int motorClassId, int motorEfficiencyId, float flowFraction, int objectIndex) {
    VexlCommand cmd(file, "PUMP", pumpName);
    if (const std::optional<int> number = Int(numberId, objectIndex); number && *number > 0) {
        int n = *number;
        if (flowFraction < 1.0f)
            n = std::max(1, static_cast<int>(flowFraction * static_cast<float>(n) + 0.5f));
        cmd.Number("NUMBER", static_cast<float>(n));
    }
    MappedKeyword(cmd, "CAP-CTRL", kPumpCapacityControl, Int(capacityControlId, objectIndex));
    NumberAbove(cmd, "HEAD", Float(headId, objectIndex), 0.0f);
    if (const std::optional<float> flow = Float(flowId, objectIndex); flow && *flow > 0.0f)
        cmd.Number("FLOW", *flow * flowFraction);
    const std::optional<int> motorClass = Int(motorClassId, objectIndex);
    MappedKeyword(cmd, "MOTOR-CLASS", kPumpMotorClass, motorClass);
    if (const std::optional<float> efficiency = Float(motorEfficiencyId, objectIndex);
        efficiency && *efficiency > 0.0f && (motorClassId <= 0 || motorClass == 99))
        cmd.Number("MOTOR-EFF", *efficiency / 100.0f);
}

// Expects the arrays as ReadProcessEntries leaves them, with flows already scaled and -1 for a
// missing temperature.
void WriteProcessLoads(CVexlOutputFile& file, int loopKind, int count, const float* flows, const float* temperatures,
                       const float* recirculationFlows, const std::vector<std::string>& scheduleNames,
                       const std::string& loopName, int dhwIndex) {
    std::string base;
    if (loopName.size() <= 18) {
        base = loopName + " PrcLd%d";
    } else {
        std::string componentName;
        ReadWizardString(Ids().DHWWiz_Name, componentName, dhwIndex);
        base = loopKind == kNonResidentialHotWaterLoop ? componentName.substr(0, 17) + " Lp PrcLd%d"
                                                       : componentName.substr(0, 15) + " R-Lp PrcLd%d";
    }
    // Cut down to what the arrays and the list of names can hold, so a larger count from a caller
    // does not read past their ends.
    count = std::min({count, kMaxProcessEntries, static_cast<int>(scheduleNames.size())});
    for (int i = 0; i < count; ++i) {
        if (!(flows[i] > 0.0001f) || scheduleNames[i].empty()) continue;
        // The number is the entry's place in the list counted from 1, not the wizard's element
        // number. A skipped entry leaves a gap in the numbering.
        const std::string name = ProjectAffixedName(file.Context().naming, WithNumber(base, i + 1));
        VexlCommand cmd(file, "PROCESS-LOAD", name);
        cmd.Symbol("TYPE", "DOM-HOT-WATER");
        cmd.Number("PROCESS-FLOW", flows[i]);
        cmd.Schedule("PROCESS-SCH", scheduleNames[i]);
        if (recirculationFlows[i] > 0.0f) cmd.Number("RECIRC-FLOW", recirculationFlows[i]);
        cmd.Symbol("BALANCE-VALVE", "MANUAL");
        // Unlike the list on the loop, each load needs a temperature of its own, so the -1 mark
        // and other values up to 50 become 120.
        cmd.Number("PROCESS-T", temperatures[i] > 50.0f ? temperatures[i] : 120.0f);
        cmd.Quoted("CIRCULATION-LOOP", loopName);
    }
}
