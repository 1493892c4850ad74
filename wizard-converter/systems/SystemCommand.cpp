/*
 * Turns the wizard's answers for one HVAC system into a SYSTEM command, with its reset schedules
 * and library curves written ahead of it. WriteSystem fixes the order: activate the record, write
 * the commands that stand on their own, open SYSTEM, let SystemWriter add keywords group by group,
 * then update the caller's tables and end the command. Most keywords follow one pattern: read a
 * wizard field at its id plus the system index, test the code or range, and write nothing if the
 * test fails. The groups share the open command, the active record, the engine version, the system
 * type and the size factor. A minimum-flow flag travels back through AirSideControls to the
 * caller.
 */
#include "wizard-converter/systems/SystemCommand.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "outside/interfaces/Norvik.h"

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/systems/SystemLibrary.h"
#include "wizard-converter/systems/TemperatureSchedules.h"

namespace {

// These tables pair wizard codes with the symbols written to the file. The codes must match the
// wizard's own numbering, so gaps, negative values and tables that start at 1 or 2 are to be kept;
// changing a number changes which symbol a stored answer selects.
const CodeSymbol kSizingOptions[] = {{0, "NON-COINCIDENT"}, {1, "COINCIDENT"}};
const CodeSymbol kCoolSources[] = {{1, "CHILLED-WATER"}, {2, "ELEC-DX"}};
// Two of the negative codes also pick a loop keyword in Sources: -1 adds BBRD-LOOP and -3 adds
// DHW-LOOP.
const CodeSymbol kBaseboardSources[] = {{0, "NONE"},      {1, "ELECTRIC"}, {2, "FURNACE"},  {5, "GAS-HYDRONIC"},
                                        {-3, "DHW-LOOP"}, {-2, "STEAM"},   {-1, "HOT-WATER"}};
const CodeSymbol kReturnAirPaths[] = {{0, "DIRECT"}, {1, "DUCT"}, {2, "PLENUM-ZONES"}};
const CodeSymbol kEvapCoolTypes[] = {{0, "NONE"}, {1, "INDIRECT"}, {2, "INDIRECT-DIRECT"}, {3, "DIRECT"}};
const CodeSymbol kEvapCoilOrder[] = {{0, "SEPARATE"}, {1, "TOGETHER"}};
const CodeSymbol kNoYes[] = {{0, "NO"}, {1, "YES"}};
const CodeSymbol kMotorClasses[] = {{1, "STANDARD"}, {2, "HI-EFF"}, {3, "PREMIUM"}};
const CodeSymbol kFanModes[] = {{0, "CONTINUOUS"}, {1, "INTERMITTENT"}};
const CodeSymbol kDualDuctTypes[] = {{0, "DEFAULT-FAN"}, {1, "SINGLE-FAN"}, {2, "DUAL-FAN"}};
// AirSideControls acts on these codes as well as looking them up: 1 and 3 take set points from the
// deck temperatures, and 4 names a reset schedule. A new code here therefore may need a branch
// there.
const CodeSymbol kCoolControls[] = {{1, "CONSTANT"}, {3, "WARMEST"}, {4, "RESET"}, {6, "SCHEDULED"}};
// Hot-deck code 2 is the reset with a minimum reset temperature (the heating
// side of cold-deck code 3): COLDEST; code 3 has no heating counterpart.
const CodeSymbol kHeatControls[] = {{1, "CONSTANT"}, {2, "COLDEST"}, {4, "RESET"}, {6, "SCHEDULED"}};
const CodeSymbol kMinOAMethods[] = {
    {0, "FRAC-OF-DESIGN-FLOW"}, {1, "FRAC-OF-HOURLY-FLOW"}, {-1, "DCV-RETURN-SENSOR"}, {-2, "DCV-ZONE-SENSORS"}};
const CodeSymbol kOASizingMethods[] = {{0, "SUM-OF-ZONE-OA"}, {1, "SET-BY-CRITICAL-ZONE"}};
const CodeSymbol kRecoveryTypes[] = {
    {1, "SENSIBLE-HX"}, {2, "ENTHALPY-HX"}, {3, "SENSIBLE-WHEEL"}, {4, "ENTHALPY-WHEEL"}, {5, "HEAT-PIPE"}};
const CodeSymbol kRecoveryRunControls[] = {
    {1, "WHEN-FANS-ON"}, {2, "WHEN-MIN-OA"}, {3, "ERV-SCHEDULE"}, {4, "OA-EXHAUST-DT"}, {5, "OA-EXHAUST-DH"}};
const CodeSymbol kRecoveryModes[] = {{0, "OA-HEAT/COOL"}, {1, "OA-HEATING"}, {2, "OA-COOLING"}};
const CodeSymbol kRecoveryTempControls[] = {{0, "FLOAT"}, {1, "FIXED-SETPT"}, {2, "MIXED-AIR-RESET"}};
const CodeSymbol kRecoveryCapControls[] = {
    {1, "TRIM-ECONOMIZER"}, {2, "BYPASS-OA"}, {3, "BYPASS-EXHAUST"}, {4, "MODULATE-HX"}};
const CodeSymbol kRecoveryFrostControls[] = {
    {0, "NONE"}, {1, "PREHEAT-OA"}, {2, "PREHEAT-EXHAUST"}, {3, "USE-CAP-CTRL"}};
const CodeSymbol kRecoveryFans[] = {{1, "HVAC-SUPPLY/RETURN"}, {2, "SELF-CONTAINED"}};
const CodeSymbol kHumidifierLocations[] = {{0, "IN-AIR-HANDLER"}, {1, "IN-SPACE"}};
const CodeSymbol kValveTypes[] = {{2, "TWO-WAY"}, {3, "THREE-WAY"}};
const CodeSymbol kSizingMethods[] = {{0, "DEFAULT"}, {1, "FLOW/CAPACITY"}, {2, "CAPACITY/FLOW"}};
const CodeSymbol kCoilConfigs[] = {
    {0, "SINGLE"}, {1, "SPLIT-FACE"}, {2, "SPLIT-ROW"}, {3, "INTERLACED"}, {4, "COIL-BF-FPLR"}};

// The economizer loop of each WSE_LoopType: condenser water, packaged HVAC
// condenser water, water-loop heat pump and water-side economizer loops.
const int kEconomizerLoopKinds[] = {2, 3, 5, 4};

// For these types the system command carries no COOLING-CAPACITY, COOL-SH-CAP or HEATING-CAPACITY,
// and no supply, return or hot-deck supply flow; Sources and Fans both ask here. Types 15 and 22
// also count as packaged DX, so they can still get COOLING-EIR.
bool IsTerminalUnitType(int type) {
    return type == 6 || type == 7 || type == 9 || type == 11 || type == 15 || type == 22;
}

// One SYSTEM command's writer: the record's HVACWiz object is the active
// object, [sys] reads take the record's element.
class SystemWriter {
public:
    // The command and the record are held by reference and must outlive the writer. The system
    // index is copied once, so a later change to m_iSystemIndex would not reach the reads.
    SystemWriter(VexlCommand& system, CQzVexlHVACInfo& record, int version, int systemType, float sizeFactor)
        : cmd_(system), record_(record), ids_(WizardDatabaseIDs), sys_(record.m_iSystemIndex), version_(version),
          type_(systemType), size_(sizeFactor) {}

    // The chwLoop, hwLoop and controlZone pointers may be null, which means the caller gives no
    // name; the strings use empty for the same thing.
    void Sources(const std::string& supplyPlenum, const std::string& dhwLoop, const char* chwLoop, const char* hwLoop,
                 int returnAirPath, const char* controlZone);
    void Fans(const std::string& ductZone);
    // Sets minFlowFlag to 1 when MIN-FLOW-RATIO applies and otherwise leaves it alone, so the
    // caller must initialise it.
    void AirSideControls(int& minFlowFlag, const std::string& coolResetName, const std::string& heatResetName);
    void RecoveryAndVentilation();
    void VersionKeywords();
    void Compliance(int compliance, const std::string& ductLocation, int numUnits);

private:
    // An id of zero or less counts as a field that does not exist: the read is skipped and value
    // keeps what it held. Otherwise the index is added to the id, so id 500 for system 3 reads
    // item 503.
    bool Int(int id, int& value) const { return id > 0 && ReadWizardInt(id + sys_, value); }
    bool Float(int id, float& value) const { return id > 0 && ReadWizardFloat(id + sys_, value); }
    // Returns an empty string for an id of zero or less; callers take empty as "not given".
    std::string Text(int id) const {
        std::string text;
        if (id > 0) ReadWizardString(id + sys_, text);
        return text;
    }
    // For fields with several values per system. The caller works out the whole offset, and sys_
    // is not added here, so passing a bare position would read the first system's values.
    bool Element(int id, int element, float& value) const { return id > 0 && ReadWizardFloat(id + element, value); }
    // True when the keyword is a reserved default for this system type; callers then leave the
    // keyword out.
    bool R(const char* keyword) const { return IsReservedDefault("SYSTEM", keyword, type_); }
    // Gates COOLING-EIR and ECONO-LOCKOUT. Type 23 qualifies only with cooling source code 1 on
    // the record, while the other listed types qualify whatever their source.
    bool PackagedDX() const {
        return type_ == 15 || type_ == 19 || type_ == 20 || type_ == 21 || type_ == 22 || type_ == 28 ||
               (type_ == 23 && record_.m_iCoolSource == 1);
    }

    // Taking the table by reference to an array keeps its length for the lookup. The result is
    // null when the field cannot be read, so callers that need a symbol for a further decision
    // test it first.
    template <std::size_t N>
    const char* Mapped(int id, const CodeSymbol (&table)[N]) const {
        int code = 0;
        return Int(id, code) ? LookUpCodeSymbol(table, code) : nullptr;
    }
    // A number read at [sys] and written when the test passes.
    template <typename Test>
    void NumIf(const char* keyword, int id, Test test, float scale = 1.0f) {
        float value = 0.0f;
        // The test sees the raw value and the scale is applied afterwards. With a test of v > 10
        // and a scale of 0.5, a reading of 12 passes and is written as 6.
        if (Float(id, value) && test(value)) cmd_.Number(keyword, value * scale);
    }
    // A loop name the wizard gives, under the project-wide affixes.
    std::string LoopName(std::string name) const {
        // The name is taken by value because the affixes are applied in place. Names handed in by
        // the caller do not pass through here; they are used as they come.
        ApplyComponentNamePrefixSuffix(name, cmd_.Context().ProjectAffixes(), 1, 1);
        return name;
    }

    VexlCommand& cmd_;
    // Not const, because RecoveryAndVentilation stores the maximum outside air percentage back
    // into the record.
    CQzVexlHVACInfo& record_;
    const WizardDatabaseIDRecord& ids_;
    int sys_;
    // Engine version. Versions 1 and 2 have keywords of their own, and tests such as version_ == 2
    // with an else branch give version 1 and any other value the same treatment.
    int version_;
    int type_;
    // Multiplies capacities and air flows as they are written; efficiencies, ratios and
    // temperatures are not scaled.
    float size_;
};

// Works from sources to loops to capacities, because later choices depend on what was already
// written: a DHW-LOOP written for baseboards must not be repeated, valve types follow a written
// loop, and an evaporative condenser is considered only if no water-cooled one was written.
void SystemWriter::Sources(const std::string& supplyPlenum, const std::string& dhwLoop, const char* chwLoop,
                           const char* hwLoop, int returnAirPath, const char* controlZone) {
    cmd_.Symbol("SIZING-OPTION", Mapped(ids_.HVACWiz_SysSizingOption, kSizingOptions));
    if (!supplyPlenum.empty() && version_ == 2 && !R("SUPPLY-PLENUM")) cmd_.Quoted("SUPPLY-PLENUM", supplyPlenum);
    // The second and third keywords are sixteen characters long with the last word cut short; keep
    // the spelling.
    const char* ratios[] = {"SIZING-RATIO", "COOL-SIZING-RATI", "HEAT-SIZING-RATI"};
    for (int i = 0; i < 3; ++i) {
        float ratio = 0.0f;
        // Each system owns three ratios in a row, so system 2 uses elements 6, 7 and 8 for
        // overall, cooling and heating. A ratio of exactly 1 changes nothing and is left out.
        if (Element(ids_.HVACWiz_VexlSysSizingRats, 3 * sys_ + i, ratio) && ratio != 1.0f)
            cmd_.Number(ratios[i], ratio);
    }
    if (const char* s = Mapped(ids_.HVACWiz_SysCoolSource, kCoolSources); s && !R("COOL-SOURCE"))
        cmd_.Symbol("COOL-SOURCE", s);
    if (const char* s = GetHeatSourceSymbol(sys_, ids_.HVACWiz_SysHeatSource); s && !R("HEAT-SOURCE"))
        cmd_.Symbol("HEAT-SOURCE", s);
    // The numeric codes are kept beside the symbols because the furnace and domestic hot water
    // decisions below depend on them. The has-flags keep an unread source apart from a real code
    // 0.
    int heatSource = 0, zoneHeatSource = 0;
    const bool hasHeatSource = Int(ids_.HVACWiz_SysHeatSource, heatSource);
    const bool hasZoneHeatSource = Int(ids_.HVACWiz_SysZoneHtSource, zoneHeatSource);
    // Heat source 2 is the one that brings FURNACE-AUX. The test accepts any number, so zero and
    // negative readings are written too.
    if (hasHeatSource && heatSource == 2) NumIf("FURNACE-AUX", ids_.HVACWiz_SysFurnaceAux, [](float) { return true; });
    if (const char* s = GetHeatSourceSymbol(sys_, ids_.HVACWiz_SysZoneHtSource); s && !R("ZONE-HEAT-SOURCE"))
        cmd_.Symbol("ZONE-HEAT-SOURCE", s);

    bool domesticLoop = false;
    int baseboard = 0;
    // The loop keywords depend on BASEBOARD-SOURCE having been written, so an unknown code or a
    // refused symbol leaves the loops out as well.
    if (Int(ids_.HVACWiz_SysBBDSource, baseboard) &&
        cmd_.Symbol("BASEBOARD-SOURCE", LookUpCodeSymbol(kBaseboardSources, baseboard))) {
        const std::string loop = Text(ids_.HVACWiz_SysBBDLoop);
        if (baseboard == -1 && !loop.empty()) cmd_.Reference("BBRD-LOOP", LoopName(loop));
        // The flag records that DHW-LOOP is already in the command, which keeps the heat source
        // branch below from writing it a second time.
        if (baseboard == -3 && !dhwLoop.empty()) {
            cmd_.Reference("DHW-LOOP", dhwLoop);
            domesticLoop = true;
        }
    }
    // This code comes from the caller and not from a wizard read, unlike most codes in this
    // method.
    cmd_.Symbol("RETURN-AIR-PATH", LookUpCodeSymbol(kReturnAirPaths, returnAirPath));
    int evaporative = 0;
    // A code missing from the table skips the whole group. Code 0 is in the table, so NONE is
    // written and any efficiencies, flow fraction and limit that pass their tests still follow it.
    if (Int(ids_.HVACWiz_SysEvapClType, evaporative) && LookUpCodeSymbol(kEvapCoolTypes, evaporative)) {
        cmd_.Symbol("EVAP-CL-TYPE", LookUpCodeSymbol(kEvapCoolTypes, evaporative));
        NumIf("INDIR-EFF", ids_.HVACWiz_SysEvapIndEff, [](float v) { return v >= 0.1f && v <= 1.0f; });
        NumIf("DIRECT-EFF", ids_.HVACWiz_SysEvapDirEff, [](float v) { return v >= 0.1f && v <= 1.0f; });
        // The small margins let the end values 0 and 1 through even after float rounding; the same
        // style of bound is used for many ranges in this class.
        NumIf("EVAP-CL-AIR", ids_.HVACWiz_SysEvapClFracFlow, [](float v) { return v > -0.001f && v < 1.001f; });
        NumIf("EVAP-CL-LIMIT-T", ids_.HVACWiz_SysEvapClLimitT, [](float v) { return v > 44.999f && v < 200.01f; });
        cmd_.Symbol("EVAP-CL+M-SUP", Mapped(ids_.HVACWiz_SysEvapClCoolCoil, kEvapCoilOrder));
        cmd_.Symbol("EVAP-CL+REC-RA", Mapped(ids_.HVACWiz_SysEvapClRecRA, kNoYes));
    }

    // A domestic loop heating the system, else its hot-water loop.
    const std::string hwLoopName = hwLoop ? hwLoop : "";
    // Set if either HW-LOOP or ZONE-HW-LOOP is written, and then decides whether HW-VALVE-TYPE
    // makes sense.
    bool hotWaterLoop = false;
    // Source code -3 on either the system or the zone heating asks for the domestic loop. When
    // that does not apply, or baseboards already wrote DHW-LOOP, control passes to the hot-water
    // loop, so a system can have both DHW-LOOP for its baseboards and HW-LOOP.
    if (!domesticLoop && !dhwLoop.empty() && ((hasHeatSource && heatSource == -3) ||
                                              (hasZoneHeatSource && zoneHeatSource == -3))) {
        cmd_.Reference("DHW-LOOP", dhwLoop);
    } else if (const std::string loop = Text(ids_.HVACWiz_SysHWLoop); !loop.empty()) {
        // The wizard's loop field decides whether a loop is written at all; the caller's name, if
        // there is one, decides what it is called. Only the wizard's own name gets the project
        // affixes.
        hotWaterLoop = cmd_.Reference("HW-LOOP", !hwLoopName.empty() ? hwLoopName : LoopName(loop));
    }
    // The |= always evaluates its right side. With || a written HW-LOOP would keep ZONE-HW-LOOP
    // from being written.
    if (const std::string loop = Text(ids_.HVACWiz_SysZoneHWLoop); !loop.empty())
        hotWaterLoop |= cmd_.Reference("ZONE-HW-LOOP", !hwLoopName.empty() ? hwLoopName : LoopName(loop));
    int loopFlow = 0;
    // The loop flow setting belongs to the project and not to one system, so it is read without
    // the system index. Code 1 gives the two-way valve.
    if (hotWaterLoop && ReadWizardInt(ids_.PrimWiz_HWSysLoopFlow, loopFlow) && loopFlow == 1)
        cmd_.Quoted("HW-VALVE-TYPE", "TWO-WAY");
    if (const std::string loop = Text(ids_.HVACWiz_SysCHWLoop); !loop.empty()) {
        const std::string given = chwLoop ? chwLoop : "";
        // Cleared because the variable still holds the hot-water setting.
        loopFlow = 0;
        // The order matters: the reference is written first, and the valve type is looked at only
        // if that succeeded.
        if (cmd_.Reference("CHW-LOOP", !given.empty() ? given : LoopName(loop)) &&
            ReadWizardInt(ids_.PrimWiz_CHWSysLoopFlow, loopFlow) && loopFlow == 1)
            cmd_.Quoted("CHW-VALVE-TYPE", "TWO-WAY");
    }
    bool condenserType = false;
    // A water-cooled condenser only on a loop the file writes.
    if (const std::string loop = DefinedName(cmd_.File(), LoopName(Text(ids_.HVACWiz_SysCWLoop)), "CW-LOOP");
        !loop.empty()) {
        // Type 15 gets its CW-LOOP without a CONDENSER-TYPE. The flag then stays false, which
        // leaves the evaporative choice below open for that type.
        if (type_ != 15) condenserType = cmd_.Symbol("CONDENSER-TYPE", "WATER-COOLED");
        cmd_.Quoted("CW-LOOP", loop);
    }
    float allowCondenserType = 0.0f;
    int condenser = 0;
    // Both fields are read without the system index, so the answer is shared by the systems. Codes
    // other than 3 and 4 write nothing.
    if (!condenserType && ReadWizardFloat(ids_.HVACWiz_AllowDXCondType, allowCondenserType) &&
        allowCondenserType > 0.5f && ReadWizardInt(ids_.HVACWiz_DXCondenserType, condenser)) {
        if (condenser == 3) cmd_.Symbol("CONDENSER-TYPE", "EVAP-PRECOOLED");
        if (condenser == 4) cmd_.Symbol("CONDENSER-TYPE", "EVAP-COOLED");
    }
    float valve = 0.0f;
    if (Float(ids_.HVACWiz_Vexl_HasCWValve, valve) && valve > 0.0f) cmd_.Symbol("CW-VALVE", "YES");
    NumIf("CW-COIL-HEAD", ids_.HVACWiz_CWCoilHead, [](float v) { return v >= 0.1f; });
    // A zone name from the caller is not enough; the wizard must also report a positive control
    // zone for this system.
    float controlled = 0.0f;
    if (controlZone && Float(ids_.HVACWiz_SysControlZone, controlled) && controlled > 0.0f)
        cmd_.Quoted("CONTROL-ZONE", controlZone);

    const bool terminal = IsTerminalUnitType(type_);
    float capacity = 0.0f;
    // The wizard value is multiplied by 12000 and the size factor, so 5 with a factor of 1.1
    // becomes 66000. Zero is accepted here, a negative result is not, and a true
    // TestBDDataCondition for the item holds the keyword back.
    if (!terminal && Float(ids_.HVACWiz_DesCoolCapacity, capacity) && capacity * 12000.0f * size_ >= 0.0f &&
        !TestBDDataCondition(ids_.HVACWiz_DesCoolCapacity + sys_))
        cmd_.Number("COOLING-CAPACITY", capacity * 12000.0f * size_);
    // Unlike COOLING-CAPACITY, zero is left out here. The test multiplies for itself because NumIf
    // hands it the unscaled reading.
    if (!terminal)
        NumIf("COOL-SH-CAP", ids_.HVACWiz_DesCoolSHCapacity,
              [this](float v) { return v * 12000.0f * size_ > 0.0f; }, 12000.0f * size_);
    // The bound of -998 rejects values such as -999 and lets other negative numbers pass.
    if (PackagedDX()) NumIf("COOLING-EIR", ids_.HVACWiz_SysCoolingEIR, [](float v) { return v > -998.0f; });
    // This is the field HVACWiz_HeatSource, separate from HVACWiz_SysHeatSource read above; its
    // codes choose the capacity multiplier, so the two must not be swapped.
    int wizardHeatSource = 0;
    if (!terminal && Float(ids_.HVACWiz_DesHeatCapacity, capacity) && Int(ids_.HVACWiz_HeatSource, wizardHeatSource) &&
        !TestBDDataCondition(ids_.HVACWiz_DesHeatCapacity + sys_)) {
        // Heat source 2 multiplies by 3412 and any other code by 1000: a reading of 10 gives 34120
        // or 10000 before sizing.
        float heating = capacity * (wizardHeatSource == 2 ? 3412.0f : 1000.0f);
        // HEATING-CAPACITY is written as a negative number. A positive 10000 becomes -10000, an
        // already negative value is kept, and zero stays zero.
        if (heating > 0.0f) heating = -heating;
        cmd_.Number("HEATING-CAPACITY", heating * size_);
    }
    NumIf("HEATING-EIR", ids_.HVACWiz_SysHeatingEIR, [](float v) { return v > -998.0f; });
    float hir = 0.0f;
    if (Float(ids_.HVACWiz_SysHeatingHIR, hir) && hir > -998.0f && !R("FURNACE-HIR")) cmd_.Number("FURNACE-HIR", hir);
}

// Handles the supply, return and hot-deck supply fans in turn, then the duct losses. The three
// fans follow much the same pattern, but only the supply fan has the power-per-flow alternative.
void SystemWriter::Fans(const std::string& ductZone) {
    // The name on the record wins. If it is empty the schedule pointer is followed without a test,
    // so m_pFanSchedule must be valid in that case.
    cmd_.ScheduleReference("FAN-SCHEDULE", !record_.m_strFanSchName.empty() ? record_.m_strFanSchName
                                                                   : record_.m_pFanSchedule->m_strName);
    float kwPerFlow = 0.0f;
    // True only if the keyword was really written. Power per flow then stands in for static
    // pressure, motor class and efficiency, which are skipped below; SUPPLY-DELTA-T is written
    // either way.
    const bool kwFlow = Float(ids_.HVACWiz_SysSupKWPerFlow, kwPerFlow) && kwPerFlow >= 0.0f &&
                        cmd_.Number("SUPPLY-KW/FLOW", kwPerFlow);
    NumIf("SUPPLY-DELTA-T", ids_.HVACWiz_SysSupplyDeltaT, [](float v) { return v >= 0.0f; });
    if (!kwFlow) {
        NumIf("SUPPLY-STATIC", ids_.HVACWiz_SysSupplyStatic, [](float v) { return v > -998.0f; });
        // Version 2 describes the motor by class code, other versions by an efficiency number.
        // They come from two different wizard fields, HVACWiz_SFanMotorEff and
        // HVACWiz_SysSFanMotorEff, despite the similar names.
        if (version_ == 2) {
            if (const char* s = Mapped(ids_.HVACWiz_SFanMotorEff, kMotorClasses); s && !R("SUPPLY-MTR-CLASS"))
                cmd_.Symbol("SUPPLY-MTR-CLASS", s);
        } else {
            NumIf("SUPPLY-EFF", ids_.HVACWiz_SysSFanMotorEff, [](float v) { return v > 0.0f; });
        }
    }
    const bool terminal = IsTerminalUnitType(type_);
    // The floor of 10 applies to the flow before sizing, so the written number can fall below it
    // when the factor is under 1.
    if (!terminal) NumIf("SUPPLY-FLOW", ids_.HVACWiz_SysFanFlow, [](float v) { return v > 10.0f; }, size_);
    cmd_.Symbol("FAN-CONTROL", Mapped(ids_.HVACWiz_SysFanControl, kFanControlSymbols));
    if (const std::string curve = Text(ids_.HVACWiz_SysFanEirFplr); !curve.empty()) cmd_.Quoted("FAN-EIR-FPLR", curve);
    float collect = 0.0f;
    // The fan mode is written when the wizard collects it and the item's status is exactly 7. Type
    // 28 needs no particular status but still needs the collect flag.
    if (Float(ids_.HVACWiz_CollectFanOnOper, collect) && collect > 0.0f &&
        (Nvx_GetBDDataStatus(ids_.HVACWiz_FanOnOperation + sys_, -1, 0, 0) == 7 || type_ == 28))
        cmd_.Symbol("INDOOR-FAN-MODE", Mapped(ids_.HVACWiz_FanOnOperation, kFanModes));
    if (!record_.m_strNightCycleCtrl.empty()) cmd_.Symbol("NIGHT-CYCLE-CTRL", record_.m_strNightCycleCtrl.c_str());
    // Taken from the record and not read from the wizard here; zero is a usable limit and negative
    // means none.
    if (record_.m_fEconoLowLimit > -0.001f) cmd_.Number("ECONO-LOW-LIMIT", record_.m_fEconoLowLimit);
    // Falls back in the same way as FAN-SCHEDULE, here to the night-cycle schedule, so that
    // pointer must be valid whenever the name is empty.
    cmd_.ScheduleReference("MIN-AIR-SCH", !record_.m_strMinAirSchName.empty() ? record_.m_strMinAirSchName
                                                                     : record_.m_pNightCycleSchedule->m_strName);

    NumIf("RETURN-STATIC", ids_.HVACWiz_SysRFanStatic, [](float v) { return v > -998.0f; });
    if (!terminal) NumIf("RETURN-FLOW", ids_.HVACWiz_SysRFanFlow, [](float v) { return v > 10.0f; }, size_);
    if (version_ == 2) {
        // The motor class needs both a return fan that is present and a system that can have one.
        // The efficiency used for other versions has no such condition.
        float present = 0.0f, canHave = 0.0f;
        if (Float(ids_.HVACWiz_RFanPresent, present) && present > 0.0f && Float(ids_.HVACWiz_CanHaveRFan, canHave) &&
            canHave > 0.0f)
            if (const char* s = Mapped(ids_.HVACWiz_RFanMotorEff, kMotorClasses); s && !R("RETURN-MTR-CLASS"))
                cmd_.Symbol("RETURN-MTR-CLASS", s);
    } else {
        float efficiency = 0.0f;
        if (Float(ids_.HVACWiz_SysRFanMotorEff, efficiency) && efficiency > 0.0f && !R("RETURN-EFF"))
            cmd_.Number("RETURN-EFF", efficiency);
    }
    cmd_.Symbol("RETURN-FAN-CONTR", Mapped(ids_.HVACWiz_SysRFanControl, kFanControlSymbols));
    if (const std::string curve = Text(ids_.HVACWiz_SysReturnEirFplr); !curve.empty())
        cmd_.Quoted("RETURN-EIR-FPLR", curve);

    NumIf("HSUPPLY-STATIC", ids_.HVACWiz_SysHFanStatic, [](float v) { return v > -998.0f; });
    if (!terminal) NumIf("HSUPPLY-FLOW", ids_.HVACWiz_SysHFanFlow, [](float v) { return v > 10.0f; }, size_);
    if (version_ == 2) {
        if (const char* s = Mapped(ids_.HVACWiz_HFanMotorEff, kMotorClasses); s && !R("HSUPPLY-MTR-CLAS"))
            cmd_.Symbol("HSUPPLY-MTR-CLAS", s);
    } else {
        float efficiency = 0.0f;
        if (Float(ids_.HVACWiz_SysHFanMotorEff, efficiency) && efficiency > 0.0f && !R("HSUPPLY-EFF"))
            cmd_.Number("HSUPPLY-EFF", efficiency);
    }
    cmd_.Symbol("HFAN-CONTROL", Mapped(ids_.HVACWiz_SysHFanControl, kFanControlSymbols));
    if (const std::string curve = Text(ids_.HVACWiz_SysHSupplyEirFplr); !curve.empty())
        cmd_.Quoted("HFAN-EIR-FPLR", curve);
    cmd_.Symbol("DDS-TYPE", Mapped(ids_.HVACWiz_SysDDSType, kDualDuctTypes));
    // A reheat temperature difference is written only for a system with a reheat source; any
    // number is then accepted.
    float reheat = 0.0f;
    if (Float(ids_.HVACWiz_ReheatSource, reheat) && reheat > 0.0f)
        NumIf("REHEAT-DELTA-T", ids_.HVACWiz_ReheatDeltaT, [](float) { return true; });

    const CQzVexlHVACInfo& r = record_;
    // Negative means not given for all five values. The joint test makes sure DUCT-ZONE is written
    // only together with at least one duct value, and without a zone none of them is written.
    if (!ductZone.empty() && (r.m_fDuctAirLoss >= 0.0f || r.m_fDuctAirLossOA >= 0.0f || r.m_fDuctDeltaT >= 0.0f ||
                              r.m_fSupplyDuctUA >= 0.0f || r.m_fReturnDuctUA >= 0.0f)) {
        // This loss is held as a percentage and written as a fraction, so 8 becomes 0.08. The
        // outside air loss on the next line is written unchanged.
        if (r.m_fDuctAirLoss >= 0.0f) cmd_.Number("DUCT-AIR-LOSS", r.m_fDuctAirLoss / 100.0f);
        if (r.m_fDuctAirLossOA >= 0.0f) cmd_.Number("DUCT-AIR-LOSS-OA", r.m_fDuctAirLossOA);
        if (r.m_fDuctDeltaT >= 0.0f) cmd_.Number("DUCT-DT", r.m_fDuctDeltaT);
        if (r.m_fSupplyDuctUA >= 0.0f) cmd_.Number("DUCT-UA", r.m_fSupplyDuctUA);
        if (r.m_fReturnDuctUA >= 0.0f) cmd_.Number("RETURN-UA", r.m_fReturnDuctUA);
        cmd_.Quoted("DUCT-ZONE", ductZone);
    }
}

// Writes the economizer, deck controls, stages, flow ratios and outside air methods. The two reset
// names must be those under which WriteSystem wrote the schedules, since they are only referred to
// here.
void SystemWriter::AirSideControls(int& minFlowFlag, const std::string& coolResetName,
                                   const std::string& heatResetName) {
    // Stays at -1 unless OA-CONTROL is attempted, so the dry-bulb test below does not act on a
    // code whose symbol was never produced.
    int economizer = -1;
    bool economizerWritten = false;
    if (const char* s = GetEconomizerSymbol(sys_, ids_.HVACWiz_EconomizerType, version_); s && !R("OA-CONTROL")) {
        economizerWritten = cmd_.Symbol("OA-CONTROL", s);
        Int(ids_.HVACWiz_EconomizerType, economizer);
    }
    float limit = 0.0f;
    // Outside version 1, a written economizer with code 2, 3 or 4 suppresses the dry-bulb limit.
    // In version 1, or with another code such as 1, a limit above 44.99 is written unless it is a
    // reserved default.
    if (Float(ids_.HVACWiz_EconHighLimit, limit) && limit > 44.99f && !R("DRYBULB-LIMIT") &&
        !(version_ != 1 && economizerWritten && economizer >= 2 && economizer <= 4))
        cmd_.Number("DRYBULB-LIMIT", limit);
    if (version_ == 2 && Float(ids_.HVACWiz_VexlEconMinDewPtT, limit) && limit > -20.0f && !R("ECONO-MIN-DEWPT"))
        cmd_.Number("ECONO-MIN-DEWPT", limit);
    if (Float(ids_.HVACWiz_EconEnthalpyLimit, limit) && limit > -0.001f && !R("ENTHALPY-LIMIT"))
        cmd_.Number("ENTHALPY-LIMIT", limit);
    if (PackagedDX()) cmd_.Symbol("ECONO-LOCKOUT", Mapped(ids_.HVACWiz_EconCompressor, kNoYes));

    int coldDeck = 0, hotDeck = 0;
    const bool hasColdDeck = Int(ids_.HVACWiz_ColdDeckReset, coldDeck);
    const bool hasHotDeck = Int(ids_.HVACWiz_HotDeckReset, hotDeck);
    if (hasColdDeck) cmd_.Symbol("COOL-CONTROL", LookUpCodeSymbol(kCoolControls, coldDeck));
    NumIf("MIN-SUPPLY-T", ids_.HVACWiz_MinSupplyTemp, [](float v) { return v >= 35.0f; });
    float deck = 0.0f;
    // Each system owns four cold-deck temperatures. Code 1 uses the first as set point and code 3
    // uses the third, so system 2 reads element 8 for code 1 and element 10 for code 3.
    if (hasColdDeck && (coldDeck == 1 || coldDeck == 3) &&
        Element(ids_.HVACWiz_ColdDeckTemps, 4 * sys_ + (coldDeck == 3 ? 2 : 0), deck) && deck >= 35.0f)
        cmd_.Number("COOL-SET-T", deck);
    // With code 3 the first temperature becomes the upper reset limit, where code 1 used it as the
    // set point.
    if (hasColdDeck && coldDeck == 3 && Element(ids_.HVACWiz_ColdDeckTemps, 4 * sys_, deck) && deck >= 35.0f)
        cmd_.Number("COOL-MAX-RESET-T", deck);
    // Needs cooling to be allowed on the record as well as code 4; the heating counterpart has no
    // such extra condition. WriteSystem fills coolResetName for the same code 4.
    if (hasColdDeck && coldDeck == 4 && record_.m_iCoolingAllowed)
        cmd_.ScheduleReference("COOL-RESET-SCH", coolResetName);
    if (hasHotDeck) cmd_.Symbol("HEAT-CONTROL", LookUpCodeSymbol(kHeatControls, hotDeck));
    NumIf("MAX-SUPPLY-T", ids_.HVACWiz_MaxSupplyTemp, [](float v) { return v >= 50.0f; });
    // Mirrors the cold deck with code 2 in place of 3: the first temperature for constant control,
    // the third for the reset, and a floor of 50 instead of 35.
    if (hasHotDeck && (hotDeck == 1 || hotDeck == 2) &&
        Element(ids_.HVACWiz_HotDeckTemps, 4 * sys_ + (hotDeck == 2 ? 2 : 0), deck) && deck >= 50.0f)
        cmd_.Number("HEAT-SET-T", deck);
    // The reset minimum has a higher floor than the set point. A first temperature of 60 would do
    // as HEAT-SET-T under code 1 but is left out here, where at least 69 is needed.
    if (hasHotDeck && hotDeck == 2 && Element(ids_.HVACWiz_HotDeckTemps, 4 * sys_, deck) && deck >= 69.0f)
        cmd_.Number("HEAT-MIN-RESET-T", deck);
    if (hasHotDeck && hotDeck == 4) cmd_.ScheduleReference("HEAT-RESET-SCH", heatResetName);
    float uses = 0.0f, allow = 0.0f;
    // An explicit zero is written only when the system uses crankcase heat but the wizard does not
    // allow it; a failed read of either field writes nothing.
    if (Float(ids_.HVACWiz_UsesCrankcaseHt, uses) && uses > 0.0f && Float(ids_.HVACWiz_AllowCrankcaseHt, allow) &&
        allow == 0.0f)
        cmd_.Number("CRANKCASE-HEAT", 0.0f);

    // Type 19 and engine version 1 get no stage lists.
    if (type_ != 19 && version_ != 1) {
        const std::pair<const char*, int> stages[] = {{"COOL-STAGES", ids_.HVACWiz_SysCoolStages},
                                                      {"HEAT-STAGES", ids_.HVACWiz_SysHeatStages}};
        for (const auto& [keyword, id] : stages) {
            // Each system has two stage values, so system 3 uses elements 6 and 7. Both must be
            // read and lie between 0 and 1 within a small margin; one bad value drops the whole
            // list.
            float values[2] = {};
            if (Element(id, 2 * sys_, values[0]) && Element(id, 2 * sys_ + 1, values[1]) && values[0] > -0.01f &&
                values[0] < 1.01f && values[1] > -0.01f && values[1] < 1.01f)
                cmd_.NumberList(keyword, values, 2, 0, 4);
        }
    }
    if (type_ != 19) {
        float ratio = 0.0f;
        if (Float(ids_.HVACWiz_SysMinFlowRat, ratio) && ratio > 0.0f && ratio < 1.01f) {
            cmd_.Number("MIN-FLOW-RATIO", ratio);
            // WriteSystem returns this flag to its caller. It depends on the ratio being in range
            // and not on what Number reports, and HMIN-FLOW-RATIO does not set it.
            minFlowFlag = 1;
        }
        NumIf("HMIN-FLOW-RATIO", ids_.HVACWiz_SysHMinFlowRat, [](float v) { return v > 0.0f && v < 1.01f; });
    }
    NumIf("MIN-UNLOAD-RATIO", ids_.HVACWiz_SysMinUnloadRat, [](float v) { return v > -0.01f; });
    NumIf("MIN-HGB-RATIO", ids_.HVACWiz_SysMinHGBRatio, [](float v) { return v > -0.01f; });
    NumIf("MIN-OUTSIDE-AIR", ids_.HVACWiz_SysMinOutsideAir, [](float v) { return v > -0.01f && v < 1.01f; });
    NumIf("COIL-BF", ids_.HVACWiz_SysCoilBF, [](float v) { return v > -0.01f; });
    NumIf("COOL-CTRL-RANGE", ids_.HVACWiz_SysCoolCtrlRange, [](float v) { return v > -0.01f; });
    NumIf("COOL-CLOSS-MIN", ids_.HVACWiz_SysCoolCycLoss, [](float v) { return v > -0.01f; });
    for (const auto& [keyword, id] : {std::pair{"AIR/TEMP-CONTROL", ids_.HVACWiz_SysAirTempCtrl},
                                      std::pair{"FAN-PLACEMENT", ids_.HVACWiz_SysFanPlacement}}) {
        // These two fields hold the symbol as text. An empty string or "(default)" in any letter
        // case means no choice was made, so the keyword is left out.
        const std::string text = Text(id);
        if (!text.empty() && !plat::EqualsNoCase(text, "(default)")) cmd_.CheckedSymbol(keyword, text);
    }
    float enabled = 0.0f;
    // A method is written only when the item's status is above 4 and its enabling field is
    // positive; OA-SIZING-METHOD below follows the same two conditions.
    if (Nvx_GetBDDataStatus(ids_.HVACWiz_SysMinOAMethod + sys_, -1, 0, 0) > 4 &&
        Float(ids_.HVACWiz_EnableMinOAMeth, enabled) && enabled > 0.0f)
        cmd_.Symbol("MIN-OA-METHOD", Mapped(ids_.HVACWiz_SysMinOAMethod, kMinOAMethods));
    enabled = 0.0f;
    if (Nvx_GetBDDataStatus(ids_.HVACWiz_SysOASizingMethod + sys_, -1, 0, 0) > 4 &&
        Float(ids_.HVACWiz_EnableOASizingMeth, enabled) && enabled > 0.0f)
        cmd_.Symbol("OA-SIZING-METHOD", Mapped(ids_.HVACWiz_SysOASizingMethod, kOASizingMethods));
}

// Also stores the maximum outside air percentage in the record, so calling it does more than add
// keywords.
void SystemWriter::RecoveryAndVentilation() {
    const auto nonNegative = [](float v) { return v > -0.01f; };
    NumIf("HEAT-CLOSS-MIN", ids_.HVACWiz_SysHeatCycLoss, nonNegative);
    int recovery = 0;
    // RECOVER-EXHAUST leads the group: a type outside 1 to 5, or a refused symbol, leaves out all
    // the ERV keywords that follow. The range check keeps the type lookup within its table.
    if (Int(ids_.HVACWiz_HeatRecType, recovery) && recovery >= 1 && recovery <= 5 &&
        cmd_.Symbol("RECOVER-EXHAUST", "YES")) {
        cmd_.Symbol("ERV-RECOVER-TYPE", LookUpCodeSymbol(kRecoveryTypes, recovery));
        cmd_.Symbol("ERV-RUN-CTRL", Mapped(ids_.HVACWiz_HeatRecOper, kRecoveryRunControls));
        NumIf("ERV-SENSIBLE-EFF", ids_.HVACWiz_HeatRecSensEff, nonNegative);
        NumIf("ERV-LATENT-EFF", ids_.HVACWiz_HeatRecLatEff, nonNegative);
        NumIf("ERV-OA-STATIC", ids_.HVACWiz_SupplyDeltaP, nonNegative);
        NumIf("ERV-EXH-STATIC", ids_.HVACWiz_ExhaustDeltaP, nonNegative);
        NumIf("ERV-PURGE", ids_.HVACWiz_HeatRecPurge, nonNegative);
        cmd_.Symbol("ERV-RECOVER-MODE", Mapped(ids_.HVACWiz_HeatRecMode, kRecoveryModes));
        cmd_.Symbol("ERV-TEMP-CTRL", Mapped(ids_.HVACWiz_HeatRecTempCtrl, kRecoveryTempControls));
        cmd_.Symbol("ERV-CAP-CTRL", Mapped(ids_.HVACWiz_HeatRecCapCtrl, kRecoveryCapControls));
        cmd_.Symbol("ERV-FROST-CTRL", Mapped(ids_.HVACWiz_HeatRecFrostCtrl, kRecoveryFrostControls));
        cmd_.Symbol("ERV-FANS", Mapped(ids_.HVACWiz_HeatRecFans, kRecoveryFans));
    }
    float percent = 0.0f;
    if (Float(ids_.HVACWiz_EconMaxOSAPercent, percent) && percent >= 0.0f && percent <= 100.0f) {
        // The record keeps the percentage while the file gets a fraction: 40 is stored as 40 and
        // written as 0.4. If the read or the range test fails, the record keeps the -999 that
        // WriteSystem put there.
        record_.m_fMaxOSAPercent = percent;
        cmd_.Number("MAX-OA-FRACTION", percent / 100.0f);
    }
    // Stands outside the recovery group, so it can be written even for a system without exhaust
    // recovery.
    NumIf("OA-EXHAUST-DT", ids_.HVACWiz_HeatRecOAExhstDT, [](float v) { return v > -0.01f && v < 30.01f; });

    int model = 0, option = 0;
    // Natural ventilation is written only for option 0; any other option skips the schedules, the
    // method, the rate and the power together.
    if (Int(ids_.HVACWiz_ModelNaturalVent, model) && model != 0 && Int(ids_.HVACWiz_NatVentOption, option) &&
        option == 0) {
        cmd_.Schedule("NATURAL-VENT-SCH", Text(ids_.HVACWiz_NatVentOnVexlSch));
        cmd_.Schedule("VENT-TEMP-SCH", Text(ids_.HVACWiz_NatVentTempVexlSch));
        cmd_.Schedule("OPEN-VENT-SCH", Text(ids_.HVACWiz_NatVentOpenVexlSch));
        cmd_.Symbol("VENT-METHOD", GetVentMethodSymbol(sys_, ids_.HVACWiz_NatVentMethod));
        NumIf("NATURAL-VENT-AC", ids_.HVACWiz_NatVentRate, [](float v) { return v >= 0.0f && v < 100.0f; });
        NumIf("NATURAL-VENT-KW", ids_.HVACWiz_NatVentKW, [](float v) { return v >= 0.0f; });
    }

    float maximum = 0.0f, minimum = 0.0f;
    // The maximum must lie between 30 and 100 and the minimum between 0 and 100, each with a small
    // margin. An out-of-range value counts as not given.
    const bool hasMaximum = Float(ids_.HVACWiz_VexlHumidityMax, maximum) && maximum > 29.99f && maximum < 100.01f;
    const bool hasMinimum = Float(ids_.HVACWiz_VexlHumidityMin, minimum) && minimum > -0.01f && minimum < 100.01f;
    // Either limit alone is enough to open the group. The humidifier keywords and COOL-MIN-RESET-T
    // depend on it, so they are left out when neither limit is usable.
    if (hasMaximum || hasMinimum) {
        if (hasMaximum && !R("MAX-HUMIDITY")) cmd_.Number("MAX-HUMIDITY", maximum);
        if (hasMinimum && !R("MIN-HUMIDITY")) cmd_.Number("MIN-HUMIDITY", minimum);
        if (const char* s = GetHumidifierTypeSymbol(sys_, ids_.HVACWiz_VexlHumidifierType); s && !R("HUMIDIFIER-TYPE"))
            cmd_.Symbol("HUMIDIFIER-TYPE", s);
        if (const char* s = Mapped(ids_.HVACWiz_VexlHumidifierLoc, kHumidifierLocations); s && !R("HUMIDIFIER-LOC"))
            cmd_.Symbol("HUMIDIFIER-LOC", s);
        NumIf("COOL-MIN-RESET-T", ids_.HVACWiz_VexlCoolMinResetT, [](float v) { return v > 35.0f; });
    }

    int economizer = 0, loopType = -1;
    std::string loop;
    // The range check keeps the index inside the four-entry table. Loop type 2, for example, maps
    // to loop kind 5; any other type leaves the name empty.
    if (Int(ids_.HVACWiz_WSE_LoopType, loopType) && loopType >= 0 && loopType <= 3)
        loop = cmd_.Context().loopNames.loops[kEconomizerLoopKinds[loopType]];
    // The economizer's loop must be one the file writes.
    const bool hasEconomizer = Int(ids_.HVACWiz_HaveWSEconomizer, economizer) && economizer != 0;
    // An empty name is the single signal that stops the economizer below, whether the wizard has
    // none, the loop type was out of range or no such loop is defined in the file.
    loop = hasEconomizer ? DefinedName(cmd_.File(), loop, "WSE-LOOP") : std::string();
    // The details depend on WS-ECONO being written, so a reserved default or a refused symbol
    // drops them all.
    if (!loop.empty() && !R("WS-ECONO") && cmd_.Symbol("WS-ECONO", "YES")) {
        cmd_.Quoted("WSE-LOOP", loop);
        NumIf("WS-ECONO-XEFF", ids_.HVACWiz_WSE_HXEffect, [](float v) { return v > 0.0f; });
        NumIf("WS-ECONO-MIN-DT", ids_.HVACWiz_WSE_CWCoilMinDT, [](float v) { return v > 0.0f; });
        NumIf("WSE-COIL-HEAD", ids_.HVACWiz_WSE_CoilHead, [](float v) { return v >= 0.0f; });
        NumIf("WSE-COIL-DT", ids_.HVACWiz_WSE_CoilDT, [](float v) { return v > 0.0f; });
        NumIf("WS-ECONO-FAN-DT", ids_.HVACWiz_WSE_FanDT, [](float v) { return v >= 0.0f; });
        NumIf("WS-ECONO-KW/FLOW", ids_.HVACWiz_WSE_PowerFlowRat, [](float v) { return v >= 0.0f; });
        if (const char* s = Mapped(ids_.HVACWiz_WSE_ValveType, kValveTypes); s && !R("WSE-VALVE-TYPE"))
            cmd_.Symbol("WSE-VALVE-TYPE", s);
    }

    int nightVent = 0;
    // Both schedule names are needed; with one missing, none of the night ventilation keywords is
    // written.
    if (Int(ids_.HVACWiz_ModelNightVent, nightVent) && nightVent != 0 && !record_.m_strNightVentSchName.empty() &&
        !record_.m_strNightVentTempSchName.empty()) {
        cmd_.ScheduleReference("VENT-TEMP-SCH", record_.m_strNightVentTempSchName);
        cmd_.ScheduleReference("NIGHT-VENT-SCH", record_.m_strNightVentSchName);
        cmd_.Symbol("NIGHT-VENT-CTRL", "SCHEDULED+DEMAND");
        float ratio = 0.0f;
        // A one-value list, hence the address of a single float and a count of 1.
        if (Float(ids_.HVACWiz_NgtV_Ratio, ratio) && ratio >= 0.0f)
            cmd_.NumberList("NIGHT-VENT-RATIO", &ratio, 1, 0, -1);
    }
}

// Adds keywords for engine versions 1 and 2; for any other version nothing is written.
void SystemWriter::VersionKeywords() {
    if (version_ == 1) {
        int recovery = 0;
        if (Int(ids_.HVACWiz_RefrigHeatRec, recovery) && recovery != 0) {
            cmd_.Symbol("REFG-HTREC", "YES");
            if (const std::string circuit = Text(ids_.HVACWiz_RefrigHeatRecCkt); !circuit.empty())
                cmd_.Quoted("REFG-HTREC-CKT", circuit);
            float capacity = 0.0f;
            // Zero capacity is accepted, but the size factor must be positive for the keyword to
            // appear.
            if (Float(ids_.HVACWiz_RefrigHeatRecCap, capacity) && capacity > -0.001f && size_ > 0.0f)
                cmd_.Number("REFG-HTREC-CAP", capacity * size_);
            NumIf("REFG-HTREC-TD", ids_.HVACWiz_RefrigHeatRecTD, [](float v) { return v > 4.99f && v < 100.01f; });
        }
    } else if (version_ == 2) {
        const auto defined = [](float v) { return v > -0.001f; };
        cmd_.Symbol("SIZING-METHOD", Mapped(ids_.HVACWiz_SysSizingMethod, kSizingMethods));
        NumIf("FLOW/CAPACITY", ids_.HVACWiz_SysFlowPerCapacity, defined);
        NumIf("COOL-SUP/RET-DT", ids_.HVACWiz_SysCoolSupRetDT, defined);
        NumIf("SUPPLY-MECH-EFF", ids_.HVACWiz_SysSFanMechEff, defined);
        cmd_.Symbol("COIL-CONFIG", Mapped(ids_.HVACWiz_SysCoilConfig, kCoilConfigs));
    }
}

// The main block needs a compliance setting and a version other than 1. The number of units has
// its own condition at the end and can be written without compliance.
void SystemWriter::Compliance(int compliance, const std::string& ductLocation, int numUnits) {
    if (compliance != 0 && version_ != 1) {
        int fanType = 0;
        if (Int(ids_.HVACWiz_SupFanType, fanType) && fanType >= 0)
            cmd_.Number("C-SUPP-FAN-TYPE", static_cast<float>(fanType));
        if (Int(ids_.HVACWiz_RetFanType, fanType) && fanType >= 0)
            cmd_.Number("C-RET-FAN-TYPE", static_cast<float>(fanType));
        // This value and the two duct values after it are constants and do not depend on wizard
        // answers.
        cmd_.Number("C-OSA-DMPR-CTRL", 1.0f);
        cmd_.Number("C-HTG-DUCT-RVAL", 7.0f);
        cmd_.Number("C-CLG-DUCT-RVAL", 7.0f);
        if (!ductLocation.empty()) {
            cmd_.Quoted("C-HTG-DUCT-LOCN", ductLocation);
            cmd_.Quoted("C-CLG-DUCT-LOCN", ductLocation);
        }
        for (const auto& [keyword, id] : {std::pair{"C-SF-MTR-TYPE", ids_.HVACWiz_SFanMotorEff},
                                          std::pair{"C-RF-MTR-TYPE", ids_.HVACWiz_RFanMotorEff}}) {
            float motor = 0.0f;
            // Class codes are folded into two: 3 becomes 2, and any other positive code becomes 1,
            // so codes 1 and 2 are not told apart.
            if (Float(id, motor) && motor > 0.0f) cmd_.Number(keyword, motor == 3.0f ? 2.0f : 1.0f);
        }
        NumIf("C-CLG-CAP-CATEG", ids_.HVACWiz_DXCapCategory, [](float v) { return v > 0.0f; });
        float cooling = 0.0f, heating = 0.0f;
        Float(ids_.HVACWiz_DesCoolEff, cooling);
        Float(ids_.HVACWiz_DesHeatEff, heating);
        int dxType = 0, coolUnits = 0, heatUnits = 0;
        const bool hasHeatUnits = Int(ids_.HVACWiz_DesHeatEffUnits, heatUnits);
        bool heatingByUnits = true;
        // The DX type decides which rating keyword carries the efficiency. Types 1 and 2 also look
        // at the units: cooling units 0 with heating units 2 gives C-SEER and C-HSPF. The other
        // handled types use fixed keywords, and types 6 and 7 write cooling only.
        if (Int(ids_.HVACWiz_DXSystemType, dxType)) {
            if (dxType == 1 || dxType == 2) {
                if (Int(ids_.HVACWiz_DesCoolEffUnits, coolUnits)) {
                    if (coolUnits == 0) cmd_.Number("C-SEER", cooling);
                    if (coolUnits == 1) cmd_.Number("C-EER95", cooling);
                }
                if (!hasHeatUnits) {
                    heatingByUnits = false;
                } else {
                    if (heatUnits == 2) cmd_.Number("C-HSPF", heating);
                    if (heatUnits == 1) cmd_.Number("C-COP47", heating);
                }
            } else if (dxType == 3 || dxType == 5) {
                cmd_.Number("C-EER95", cooling);
                cmd_.Number("C-COP47", heating);
            } else if (dxType == 4) {
                cmd_.Number("C-EER85EWT", cooling);
                cmd_.Number("C-COP70EWT", heating);
            } else if (dxType == 6 || dxType == 7) {
                cmd_.Number("C-EER85EWT", cooling);
            }
        }
        if (heatingByUnits && hasHeatUnits) {
            // Heating units 4 and 3 are handled outside the DX branches, so they also work when no
            // DX type could be read. Codes 1 and 2 matter only for DX types 1 and 2.
            if (heatUnits == 4) cmd_.Number("C-AFUE", heating);
            if (heatUnits == 3) cmd_.Number("C-THERM-EFF-MAX", heating);
        }
    }
    float jurisdiction = 0.0f;
    // A single unit is never written. The jurisdiction is read only when compliance is 0, where a
    // positive value serves instead.
    if (version_ != 1 && numUnits > 1 &&
        (compliance != 0 || (ReadWizardFloat(ids_.Project_Jurisdiction, jurisdiction) && jurisdiction > 0.0f)))
        cmd_.Number("C-NUM-OF-UNITS", static_cast<float>(numUnits));
}

// The tables are raw byte blocks, so values go in and out by memcpy, which needs no alignment and
// breaks no aliasing rule. The position is a byte offset and is not checked here.
void PutInt(unsigned char* table, int at, std::int32_t value) { std::memcpy(table + at, &value, 4); }
void PutFloat(unsigned char* table, int at, float value) { std::memcpy(table + at, &value, 4); }
std::int32_t GetInt(const unsigned char* table, int at) {
    std::int32_t value = 0;
    std::memcpy(&value, table + at, 4);
    return value;
}

// Step 11: the caller tables, the meters and the end of the command.
void EndSystem(VexlCommand& system, const CQzVexlHVACInfo& record, const char* systemName, void* applicabilityTable,
               void* detailedDXTable) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // Entries go only where the caller's count leaves room in its block.
    if (auto* table = static_cast<unsigned char*>(applicabilityTable)) {
        int applicable = 0;
        // The first four bytes of the block hold the number of entries already used. It is checked
        // from both sides before use, since a negative or too large count would put the writes
        // outside the block.
        const std::int32_t count = GetInt(table, 0);
        if (ReadWizardInt(ids.HVACWiz_MsrApplicable + record.m_iSystemIndex, applicable) && applicable != 0 &&
            count >= 0 && count < kApplicabilityEntries) {
            // Codes take four bytes each, so with three entries in use the new one goes 12 bytes
            // past the start of the codes. The name uses the same entry number in its own
            // fixed-width area.
            PutInt(table, kApplicabilityCodesAt + 4 * count, kSystemCommandNumber);
            unsigned char* name = table + kApplicabilityNamesAt + kApplicabilityNameBytes * count;
            // The slot is cleared first because memcpy copies no terminator and old bytes could
            // otherwise trail a shorter name. The name is cut at kMaxComponentNameLength, which
            // must fit in the slot; a null name leaves the slot all zero.
            std::memset(name, 0, kApplicabilityNameBytes);
            if (systemName)
                std::memcpy(name, systemName, std::min<std::size_t>(std::strlen(systemName), kMaxComponentNameLength));
            // The count goes up only after the entry is filled in, so the next call appends behind
            // it.
            PutInt(table, 0, count + 1);
        }
    }
    if (auto* table = static_cast<unsigned char*>(detailedDXTable)) {
        // Unlike the table above, this one takes an entry for each system that reaches here while
        // there is room, including SUM systems.
        const std::int32_t count = GetInt(table, 0);
        if (count >= 0 && count < kDetailedDXEntries) {
            const bool detailed = !record.m_strDetDXEquipAbrev.empty();
            // A system without detailed DX equipment gets -1 in both columns instead of being
            // skipped, so the entry numbers keep step with the systems written.
            PutFloat(table, kDetailedDXRatiosAt + 4 * count, detailed ? record.m_fDetDXClSensTotRat : -1.0f);
            PutFloat(table, kDetailedDXFlowsAt + 4 * count, detailed ? record.m_fDetDXCFMPerBTUH : -1.0f);
            PutInt(table, 0, count + 1);
        }
    }
    if (!record.m_strMasterElecMeter.empty()) system.Quoted("MSTR-ELEC-METER", record.m_strMasterElecMeter);
    if (!record.m_strMasterFuelMeter.empty()) system.Quoted("MSTR-FUEL-METER", record.m_strMasterFuelMeter);
    // Closes the command, so anything meant for this SYSTEM has to be written before it.
    system.End();
}

}  // namespace

// Returns 1 if a usable minimum flow ratio was found and 0 otherwise. The numbered steps must keep
// their order: schedules and curves are separate commands and go out before SYSTEM is opened, and
// the tables are updated last.
int WriteSystem(const SystemParams& p) {
    // 0.
    p.record.m_fMaxOSAPercent = -999.0f;
    int minFlowFlag = 0;
    // The writer's wizard reads apply to the active object. It is made active again after the
    // schedules and after the library step, so that the reads that follow do not depend on what
    // those steps left active.
    p.record.MakeActive();

    // 1. A SUM system names its type only.
    if (p.systemType == 1) {
        // No wizard fields are read for this type, so the flag is returned as 0, but the caller's
        // tables still get their entries through EndSystem.
        VexlCommand system(p.file, "SYSTEM", p.systemName);
        system.Symbol("TYPE", "SUM");
        system.Symbol("HEAT-SOURCE", "NONE");
        system.Symbol("SYSTEM-REPORTS", "NO");
        EndSystem(system, p.record, p.systemName, p.applicabilityTable, p.detailedDXTable);
        return minFlowFlag;
    }

    // 2. Deck reset schedules, named from the system name less its suffixes.
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int sys = p.record.m_iSystemIndex;
    std::string baseName = p.systemName ? p.systemName : "";
    const int suffixLength = GetNameSuffixLength(&p.record.m_NameAffix);
    // The comparison guards an unsigned subtraction. A 10-character name with a 4-character suffix
    // keeps 6 characters, while a 3-character name becomes empty instead of wrapping to a huge
    // length.
    if (suffixLength >= 1) baseName.resize(baseName.size() > static_cast<std::size_t>(suffixLength)
                                               ? baseName.size() - static_cast<std::size_t>(suffixLength)
                                               : 0);
    std::string resetNames[2];
    const std::pair<int, int> decks[2] = {{ids.HVACWiz_ColdDeckReset, ids.HVACWiz_ColdDeckTemps},
                                          {ids.HVACWiz_HotDeckReset, ids.HVACWiz_HotDeckTemps}};
    for (int d = 0; d < 2; ++d) {
        int reset = 0;
        // Only reset code 4 needs a schedule. For other codes the name stays empty, and
        // AirSideControls does not use it because it tests the same code.
        if (!ReadWizardInt(decks[d].first + sys, reset) || reset != 4) continue;
        float temps[4] = {};
        for (int i = 0; i < 4; ++i) ReadWizardFloat(decks[d].second + 4 * sys + i, temps[i]);
        resetNames[d] = baseName + (d == 0 ? " CRS" : " HRS");
        // The temperatures are passed as third, fourth, second and first, not in array order; keep
        // this when changing the call.
        WriteResetTempSchedule(p.file, &p.record.m_NameAffix, resetNames[d], temps[2], temps[3], temps[1], temps[0]);
    }
    p.record.MakeActive();

    // 3. The library heat pump's curves and keywords, else the plain type;
    // the library's keywords are not written again.
    const std::optional<LibraryHeatPump> heatPump = FindLibrarySystem(p.file, p.record, p.systemName);
    // The curves are commands of their own, so they must be complete before the SYSTEM command is
    // opened on the next line.
    if (heatPump) WriteLibraryCurves(p.file, *heatPump);
    VexlCommand system(p.file, "SYSTEM", p.systemName);
    // Filled by the library step and left empty for a plain system, where nothing is held back.
    ExcludedKeywords excluded;
    if (heatPump)
        WriteLibrarySystemKeywords(system, p.record, *heatPump, excluded);
    else
        system.Symbol("TYPE", GetSystemTypeAbbrev(p.systemType) ? GetSystemTypeAbbrev(p.systemType) : "");
    // Attached after the library has written its own keywords, so the list affects only the
    // general groups that follow.
    system.Exclude(&excluded);
    p.record.MakeActive();

    // 4-10.
    SystemWriter writer(system, p.record, p.engineVersion, p.systemType, p.sizeFactor);
    writer.Sources(p.supplyPlenumName, p.dhwLoopName, p.chwLoopName, p.hwLoopName, p.returnAirPath, p.controlZoneName);
    writer.Fans(p.ductZoneName);
    // The cooling name goes first and the heating name second, matching the order of the decks
    // array that filled them.
    writer.AirSideControls(minFlowFlag, resetNames[0], resetNames[1]);
    WriteSystemCurveKeywords(system, p.record, p.systemType);
    writer.RecoveryAndVentilation();
    writer.VersionKeywords();
    writer.Compliance(p.compliance, p.ductLocation, p.numUnits);
    // 11.
    EndSystem(system, p.record, p.systemName, p.applicabilityTable, p.detailedDXTable);
    return minFlowFlag;
}
