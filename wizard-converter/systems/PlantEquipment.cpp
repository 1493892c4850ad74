/*
 * Writes the plant's CHILLER, BOILER, HEAT-REJECTION and GROUND-LOOP-HX commands from wizard
 * properties. Chillers and boilers come in groups: a type code picks a table row, the unit count
 * is checked, the group's values are read once, and then one command per unit goes out. A unit's
 * pumps are written before the command that quotes their names. Loops are referred to by the names
 * in the file's context, which must be filled before these functions run. A missing or
 * out-of-range value usually drops its keyword and leaves the rest of the command standing.
 */
#include "wizard-converter/systems/PlantEquipment.h"

#include <optional>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/systems/CirculationLoops.h"
#include "wizard-converter/systems/PlantKeywords.h"

using namespace plant;

namespace {

// The symbol goes out after TYPE; the abbreviation goes into command names.
struct TypeRow {
    const char* symbol;
    const char* abbrev;
};

// A row's position plus one is its type code, so rows can't be reordered or removed, and
// IsHeatDrivenChiller relies on the same numbering. Codes 3 and 13 share the symbol ELEC-HERM-CENT
// and differ only in the abbreviation.
const TypeRow kChillerTypes[] = {
    {"ELEC-OPEN-CENT", "ElCentOpen"},   {"ELEC-OPEN-REC", "ElRecipOpen"}, {"ELEC-HERM-CENT", "ElCentHerm"},
    {"ELEC-HERM-REC", "ElRecipHerm"},   {"ELEC-HTREC", "ElHtRecov"},      {"ABSOR-1", "1StageAbs"},
    {"ABSOR-2", "2StageAbs"},           {"GAS-ABSOR", "DirFiredAbs"},     {"ENGINE", "Engine"},
    {"HEAT-PUMP", "HeatPump"},          {"LOOP-TO-LOOP-HP", "LpToLpHtPmp"}, {"ELEC-SCREW", "Screw"},
    {"ELEC-HERM-CENT", "Scroll"},
};

// Position plus one is the code here too; IsElectricBoiler depends on rows 3 and 6 staying where
// they are.
const TypeRow kBoilerTypes[] = {
    {"HW-BOILER", "HWNatDrft"},         {"HW-BOILER-W/DRAFT", "HWFrcdDrft"}, {"ELEC-HW-BOILER", "ElecHW"},
    {"STM-BOILER", "StmNatDrft"},       {"STM-BOILER-W/DRAFT", "StmFrcdDrft"}, {"ELEC-STM-BOILER", "ElecStm"},
    {"HW-CONDENSING", "HWCondnsng"},
};

// The table size is deduced from the array, so a row added at the end widens the accepted range by
// itself. Any code outside it gives null.
template <int N>
const TypeRow* Row(const TypeRow (&table)[N], int code) {
    return code >= 1 && code <= N ? &table[code - 1] : nullptr;
}

// Heat drives chiller types 6-9; all others are electric.
bool IsHeatDrivenChiller(int type) { return type >= 6 && type <= 9; }
// Codes 3 and 6 are ELEC-HW-BOILER and ELEC-STM-BOILER. ReadBoilerGroup gives them an electric
// input ratio only, never a heat input ratio.
bool IsElectricBoiler(int type) { return type == 3 || type == 6; }

const CodeSymbol kCondenserTypes[] = {
    {1, "WATER-COOLED"}, {2, "AIR-COOLED"}, {4, "REMOTE-AIR-COOLED"}, {5, "REMOTE-EVAP-COOLED"}};
const CodeSymbol kCompressorsPerCircuit[] = {{1, "ONE"}, {2, "TWO"}, {3, "THREE"}, {4, "FOUR"}};
const CodeSymbol kRemoteSetPointControl[] = {{0, "FIXED"}, {1, "VARIABLE"}, {2, "AMBIENT"}};
const CodeSymbol kRemoteFanControl[] = {
    {1, "DAMPER-MODULATION"}, {2, "PRESSURE-SWITCHES"}, {3, "TWO-SPEED-FANS"}, {4, "VFD-ON-FANS"}};
const CodeSymbol kHeatRejectionTypes[] = {
    {1, "OPEN-TWR"}, {2, "OPEN-TWR&HX"}, {3, "FLUID-COOLER"}, {4, "DRYCOOLER"}};
const CodeSymbol kHeatRejectionCapacityControl[] = {{1, "FLUID-BYPASS"},
                                                         {2, "ONE-SPEED-FAN"},
                                                         {3, "TWO-SPEED-FAN"},
                                                         {4, "VARIABLE-SPEED-FAN"},
                                                         {5, "DISCHARGE-DAMPER"}};
const CodeSymbol kCellControl[] = {{0, "MIN-CELLS"}, {1, "MAX-CELLS"}};
const CodeSymbol kGroundHXTypes[] = {
    {1, "LAKE/WELL"}, {2, "VERT-WELL-FIELD"}, {3, "HORIZ-STRAIGHT-LOOP"}, {4, "HORIZ-SLINKY-LOOP"}, {5, "VERT-WELL-NEW"}};
const CodeSymbol kGroundHXAbbrevs[] = {
    {1, "Lake/Well"}, {2, "VertWellFld"}, {3, "HorzStrght"}, {4, "HorzSlinky"}, {5, "VertWell-CM"}};
const CodeSymbol kFluids[] = {
    {0, "WATER"}, {1, "PROPYLENE-GLYCOL"}, {2, "ETHYLENE-GLYCOL"}, {3, "METHANOL"}, {4, "ETHANOL"}};

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// The letters run out after 26 units; fewer than one unit writes none.
int UnitCount(const CVexlOutputFile& file, const char* equipment, int group, std::optional<int> count) {
    // A missing count means one unit. A count that UnitCountFits refuses gives 0, and the callers
    // then skip the whole group instead of writing part of it.
    const int n = count.value_or(1);
    if (n < 1 || !UnitCountFits(file, equipment, group, n)) return 0;
    return n;
}

// Each unit's even share of its group, handed to WritePump: three units give 1/3 each, a single
// unit gives 1.
float PumpFraction(int count) { return count > 1 ? 1.0f / static_cast<float>(count) : 1.0f; }

// One chiller group's values.
struct ChillerGroup {
    // Zero-based element index of the group's properties; names show it plus one.
    int group = 0;
    int type = 0;
    int count = 0;
    float fraction = 1.0f;
    float assignHotWater = 0.0f;
    float size = 0.0f;
    int specifyCapacity = 0;
    // -1 stands for no stored code and fails every condenser test in WriteChillerUnit.
    int condenser = -1;
    const char* condenserSymbol = nullptr;
    const char* variableSpeed = nullptr;
    const char* compressors = nullptr;
    // Exactly 1 stands for no ratio, and no keyword is written for it.
    float capacityRatio = 1.0f;
    float efficiency = 0.0f;
    // Filled only for electric types with an efficiency above zero. Code 0 is a plain coefficient,
    // code 1 is kW per ton.
    std::optional<int> efficiencyUnits;
    // -1 stands for no value; it is used for heat-driven types only.
    float absorptionEIR = -1.0f;
};

// Collects what all units of a group share, so that the units differ only in their names and
// pumps. The count must be at least 1 because the capacity ratio is divided by it; WriteChillers
// makes sure of that.
ChillerGroup ReadChillerGroup(int g, int type, int count, int engineVersion) {
    const auto& ids = Ids();
    ChillerGroup c;
    c.group = g;
    c.type = type;
    c.count = count;
    c.fraction = PumpFraction(count);
    c.assignHotWater = ElementFloat(ids.PrimWiz_AssignHWToChlr, g).value_or(0.0f);
    c.size = ElementFloat(ids.PrimWiz_ChillerSize, g).value_or(0.0f);
    c.specifyCapacity = ElementInt(ids.PrimWiz_SpecifyChlrCap, g).value_or(0);
    c.condenser = ElementInt(ids.PrimWiz_CondenserType, g).value_or(-1);
    c.condenserSymbol = LookUpCodeSymbol(kCondenserTypes, c.condenser);
    // Without a nonzero show flag, speed and compressor count both stay null, even if the database
    // holds values for them.
    if (const std::optional<int> show = ElementInt(ids.PrimWiz_ShowChlrCompType, g); show && *show != 0) {
        if (const std::optional<int> variable = ElementInt(ids.PrimWiz_ChillerCompType, g)) {
            // A stored code other than 1 to 3 gives NO, while a missing one leaves the pointer
            // null.
            c.variableSpeed = *variable == 1   ? "YES"
                              : *variable == 2 ? "Sml-Frictionless-Water-3F"
                              : *variable == 3 ? "Sml-Frictionless-Water-10F"
                                               : "NO";
        }
        if (const std::optional<int> compressors = ElementInt(ids.PrimWiz_CompsPerCircuit, g))
            c.compressors = LookUpCodeSymbol(kCompressorsPerCircuit, *compressors);
    }
    c.capacityRatio = ElementFloat(ids.PrimWiz_ChillerCapRatio, g).value_or(1.0f);
    // A ratio other than 1 is spread over the units: 0.9 for three units becomes 0.3 each. The
    // value 1 is left alone because it stands for no ratio.
    if (c.capacityRatio != 1.0f) c.capacityRatio /= static_cast<float>(count);
    c.efficiency = ElementFloat(ids.PrimWiz_ChillerEff, g).value_or(0.0f);
    if (!IsHeatDrivenChiller(type) && c.efficiency > 0.0f) {
        c.efficiencyUnits = ElementInt(ids.PrimWiz_ChillerEffUnits, g);
        // Turns kW per ton into a coefficient of performance, with 12000 Btu/h in a ton and 3413
        // Btu/h in a kW: 0.6 kW per ton gives 12000 / (0.6 * 3413), about 5.86. Engine version 2
        // keeps the stored figure, since it has a KW/TON keyword of its own.
        if (c.efficiencyUnits.value_or(0) == 1 && engineVersion != 2) c.efficiency = 12000.0f / (c.efficiency * 3413.0f);
    }
    c.absorptionEIR = ElementFloat(ids.PrimWiz_AbsChillerEIR, g).value_or(-1.0f);
    return c;
}

// Engine version 2 takes the figure as stored, under a keyword chosen by its unit code; a missing
// code counts as 0, and a code other than 0 or 1 writes nothing. The other versions take an input
// ratio. An efficiency of zero or less writes no keyword, which also keeps the division below away
// from zero.
void WriteChillerEfficiency(VexlCommand& cmd, const ChillerGroup& c, int engineVersion) {
    if (!(c.efficiency > 0.0f)) return;
    const bool heatDriven = IsHeatDrivenChiller(c.type);
    if (engineVersion == 2) {
        if (heatDriven || c.efficiencyUnits.value_or(0) == 0)
            cmd.Number("COEF-OF-PERFOR", c.efficiency);
        else if (*c.efficiencyUnits == 1)
            cmd.Number("KW/TON", c.efficiency);
    } else {
        // For electric types ReadChillerGroup has already converted kW per ton for these versions,
        // so the reciprocal is input over output: 5.86 becomes about 0.17.
        cmd.Number(heatDriven ? "HEAT-INPUT-RATIO" : "ELEC-INPUT-RATIO", 1.0f / c.efficiency);
    }
}

// The control code decides which set point goes out: 0 a temperature from 60 to 130, 1 a
// difference from 0 to 30, any other neither. A value outside its range is dropped, not clamped.
void WriteRemoteCondenser(VexlCommand& cmd, const ChillerGroup& c, int engineVersion) {
    const auto& ids = Ids();
    const int g = c.group;
    const std::optional<int> control = ElementInt(ids.PrimWiz_RemCondSetptCtrl, g);
    MappedKeyword(cmd, "COND-SETPT-CTRL", kRemoteSetPointControl, control);
    // An empty optional equals no number, so a missing control code skips both branches.
    if (control == 0) {
        if (const std::optional<float> t = ElementFloat(ids.PrimWiz_RemCondSetptTemp, g); t && *t >= 60 && *t <= 130)
            cmd.Number("COND-SETPT-T", *t);
    } else if (control == 1) {
        if (const std::optional<float> dt = ElementFloat(ids.PrimWiz_RemCondSetptDT, g); dt && *dt >= 0 && *dt <= 30)
            cmd.Number("COND-SETPT-DT", *dt);
    }
    MappedKeyword(cmd, "COND-FAN-CTRL", kRemoteFanControl, ElementInt(ids.PrimWiz_RemCondFanCtrl, g));
    // Only code 5, REMOTE-EVAP-COOLED, has a design wet-bulb, and the keyword for it changes its
    // name at engine version 2.
    if (c.condenser == 5) {
        if (const std::optional<float> wb = ElementFloat(ids.PrimWiz_RemCondDesignWB, g); wb && *wb >= 65 && *wb <= 80)
            cmd.Number(engineVersion >= 2 ? "REMOTE-DESIGN-WB" : "DESIGN-WETBULB", *wb);
    }
}

// Writes one unit: its own pumps first, then the CHILLER that quotes them. The group's type must
// already have passed Row, because the table row is used here without a null test. The unit index
// starts at zero.
void WriteChillerUnit(CVexlOutputFile& file, const ChillerGroup& c, int unit, int engineVersion,
                      std::optional<int> pumpConfig, std::optional<int> loopFlow, int compliance) {
    const auto& ids = Ids();
    const int g = c.group;
    const TypeRow* type = Row(kChillerTypes, c.type);
    // The chiller and both of its pumps build their names on this label, which keeps a unit's
    // names recognisable as a set. The second group with type 12 gives a label that starts with 2
    // and ends in (Screw).
    const std::string label =
        plat::Format("%d%s(%s)", g + 1, UnitText(unit, c.count).c_str(), type->abbrev);

    std::string chilledPump;
    // Configurations 2 and 3 give each chiller a pump of its own. The pump control property is
    // passed only for loop flow 1; otherwise 0 goes in its place. An empty name later means that
    // there is no pump to quote.
    if (pumpConfig == 2 || pumpConfig == 3) {
        chilledPump = ProjectAffixedName(file.Context().naming, "Chlr" + label + " Pump");
        WritePump(file, chilledPump.c_str(), 0, loopFlow == 1 ? ElementId(ids.PrimWiz_ChlrPumpCtrl, g) : 0,
                  ElementId(ids.PrimWiz_ChlrPumpHead, g), ElementId(ids.PrimWiz_ChlrPumpFlow, g),
                  ElementId(ids.PrimWiz_ChlrPumpEff, g), ElementId(ids.PrimWiz_ChlrPumpMtrEff, g), c.fraction, -1);
    }
    std::string condenserPump;
    // Needs a water-cooled condenser (code 1) as well as configuration 2 or 3 on the condenser
    // water side. No control property is passed for this pump.
    if (const std::optional<int> cwConfig = Int(ids.PrimWiz_CWSysPumpConfig);
        c.condenser == 1 && (cwConfig == 2 || cwConfig == 3)) {
        condenserPump = ProjectAffixedName(file.Context().naming, "Chlr" + label + " CW Pmp");
        WritePump(file, condenserPump.c_str(), 0, 0, ElementId(ids.PrimWiz_ChlrCWPumpHead, g),
                  ElementId(ids.PrimWiz_ChlrCWPumpFlow, g), ElementId(ids.PrimWiz_ChlrCWPumpEff, g),
                  ElementId(ids.PrimWiz_ChlrCWPumpMtrEff, g), c.fraction, -1);
    }

    // From here on the command is open, so the pumps had to be finished above.
    const std::string name = ProjectAffixedName(file.Context().naming, "Chiller" + label);
    VexlCommand cmd(file, "CHILLER", name);
    cmd.Symbol("TYPE", type->symbol);
    cmd.Reference("CHW-LOOP", file.Context().loopNames.loops[kChilledWaterLoop]);
    // Only a chiller with hot water assigned to it is tied to the hot water loop.
    if (c.assignHotWater > 0.0f) cmd.Reference("HW-LOOP", file.Context().loopNames.loops[kHotWaterLoop]);
    if (!chilledPump.empty()) cmd.Quoted("CHW-PUMP", chilledPump);
    // Needs both the specify flag and a size above zero. The factor 0.012 turns a size of 500 into
    // a CAPACITY of 6.
    if (c.specifyCapacity > 0 && c.size > 0.0f) cmd.Number("CAPACITY", c.size * 0.012f);
    if (c.capacityRatio > 0.0f && c.capacityRatio != 1.0f) cmd.Number("CAPACITY-RATIO", c.capacityRatio);
    WriteChillerEfficiency(cmd, c, engineVersion);
    // For heat-driven types this is a second ratio beside the one from WriteChillerEfficiency,
    // which for them never writes ELEC-INPUT-RATIO, so the keyword can't appear twice.
    if (c.absorptionEIR > 0.0f && IsHeatDrivenChiller(c.type)) cmd.Number("ELEC-INPUT-RATIO", c.absorptionEIR);
    cmd.Symbol("CONDENSER-TYPE", c.condenserSymbol);
    cmd.Symbol("VARIABLE-SPEED", c.variableSpeed);
    cmd.Symbol("COMPRESSORS/CKT", c.compressors);
    NumberAbove(cmd, "CHW-HEAD", ElementFloat(ids.PrimWiz_ChillerEvapHead, g), 0.0f);
    if (c.condenser == 1) {
        cmd.Reference("CW-LOOP", file.Context().loopNames.loops[kCondenserWaterLoop]);
        if (!condenserPump.empty()) cmd.Quoted("CW-PUMP", condenserPump);
        NumberAbove(cmd, "CW-HEAD", ElementFloat(ids.PrimWiz_ChillerCondHead, g), 0.0f);
    }
    // In kCondenserTypes the codes above 2 are the two remote condensers, 4 and 5.
    if (c.condenser > 2) WriteRemoteCondenser(cmd, c, engineVersion);
    // Both the water condenser flag and the economizer flag must be set, and only engine version 2
    // gets the keyword.
    if (engineVersion == 2 && Float(ids.PrimWiz_HaveWaterCond).value_or(0.0f) > 0.0f &&
        Float(ids.PrimWiz_HaveWaterSideEcon).value_or(0.0f) > 0.0f)
        cmd.Symbol("CW-FLOW-CTRL", "VARIABLE-FLOW");
    // Code 13 writes the same TYPE symbol as code 3, so besides the name it is C-TYPE that sets it
    // apart.
    if (compliance != 0 && engineVersion != 1) {
        if (c.type == 13) cmd.Number("C-TYPE", 3.0f);
        if (c.efficiency > 0.0f) cmd.Number("C-COP", c.efficiency);
    }
}

// The properties of a condenser water loop's component.
struct HeatRejectionIds {
    // These are property ids, not values; 0 stands where a loop kind has no such property.
    int config, capacityControl, fanLowAirFlow, cellControl, numCells, minFlowPerCell;
    int designWetbulb, eir, head, staticHead, hxHead;
};

// The lists are matched to the struct by position and every member is an int, so two swapped
// entries would still compile and read the wrong property. Keep the order of the declaration when
// adding one.
HeatRejectionIds GetHeatRejectionIds(int kind) {
    const auto& ids = Ids();
    switch (kind) {
        case kCondenserWaterLoop:
            return {ids.PrimWiz_WCondConfig,      ids.PrimWiz_WCondCapControl,  ids.PrimWiz_Vexl_FanLowAirFlow,
                    ids.PrimWiz_WCondCellCtrl,    ids.PrimWiz_WCondNumCells,    ids.PrimWiz_WCondMinFlowPCell,
                    ids.PrimWiz_WCondDesWetbulb,  ids.PrimWiz_WCondEIR,         ids.PrimWiz_WCondHead,
                    ids.PrimWiz_WCondStaticHead,  ids.PrimWiz_WCondHXHead};
        case kPackagedCondenserLoop:
            return {ids.DXCWWiz_WCondConfig,      ids.DXCWWiz_WCondCapControl,  ids.DXCWWiz_Vexl_FanLowAirFlow,
                    ids.DXCWWiz_WCondCellCtrl,    ids.DXCWWiz_WCondNumCells,    ids.DXCWWiz_WCondMinFlowPCell,
                    ids.DXCWWiz_WCondDesWetbulb,  ids.DXCWWiz_WCondEIR,         ids.DXCWWiz_WCondHead,
                    ids.DXCWWiz_WCondStaticHead,  ids.DXCWWiz_WCondHXHead};
        case kEconomizerCondenserLoop:
            return {ids.WSECWWiz_WCondConfig,     ids.WSECWWiz_WCondCapControl, ids.WSECWWiz_Vexl_FanLowAirFlow,
                    ids.WSECWWiz_WCondCellCtrl,   ids.WSECWWiz_WCondNumCells,   ids.WSECWWiz_WCondMinFlowPCell,
                    ids.WSECWWiz_WCondDesWetbulb, ids.WSECWWiz_WCondEIR,        ids.WSECWWiz_WCondHead,
                    ids.WSECWWiz_WCondStaticHead, ids.WSECWWiz_WCondHXHead};
        // Serves the water-loop heat pump, as WriteHeatRejection turns away every kind outside its
        // four. The zeros are the design wet-bulb, head, static head and exchanger head, which the
        // heat pump branch there doesn't read.
        default:
            return {ids.WLHPWiz_WCondConfig,   ids.WLHPWiz_WCondCapControl, ids.WLHPWiz_Vexl_FanLowAirFlow,
                    ids.WLHPWiz_WCondCellCtrl, ids.WLHPWiz_WCondNumCells,   ids.WLHPWiz_WCondMinFlowPCell,
                    0,                         ids.WLHPWiz_WCondEIR,        0,
                    0,                         0};
    }
}

// Command names by type (rows) and loop kind 2-5 (columns).
const char* const kHeatRejectionNames[4][4] = {
    {"Open Tower", "DX CW Open Twr", "WSE CW Open Twr", "WLHP Open Twr"},
    {"Open Tower w/ HX", "DX CW Open Twr w/ HX", "WSE CW Open Twr w/ HX", "WLHP Open Twr w/ HX"},
    {"Fluid Cooler", "DX CW Fluid Cooler", "WSE CW Fluid Cooler", "WLHP Fluid Cooler"},
    {"Dry Cooler", "DX CW Dry Cooler", "WSE CW Dry Cooler", "WLHP Dry Cooler"},
};

// Names the heat rejection refers to but the conversion does not write, by
// loop kind 2-5: the tower pump, the tower's and the dry cooler's exchanger.
struct ReferredNames {
    const char* towerPump;
    const char* towerExchanger;
    const char* dryExchanger;
};
// These names are quoted exactly as spelled here, without passing through ProjectAffixedName as
// the names of written commands do.
const ReferredNames kReferredNames[4] = {
    {"DEFAULT-TWR-PUMP", "OpenTwr-HX", "DryCooler-HX"},
    {"DX CW Tower Pump", "DX CW OpenTwr-HX", "DX CW DryCooler-HX"},
    {"WSE CW Tower Pump", "WSE CW OpenTwr-HX", "WSE CW DryCooler-HX"},
    {"WLHP Tower Pump", "WLHP OpenTwr-HX", "WLHP DryCooler-HX"},
};

// One boiler group's values.
struct BoilerGroup {
    int type = 0;
    int count = 0;
    float fraction = 1.0f;
    float capacityRatio = 1.0f;
    // Stays 0 unless the capacity is specified, and then no CAPACITY is written.
    float size = 0.0f;
    // Zero means no ratio to write; the same holds for heatInputRatio.
    float electricInputRatio = 0.0f;
    float heatInputRatio = 0.0f;
};

// Element g of a primary plant property, or the water-loop heat pump's plain
// property.
int BoilerId(int kind, int primaryId, int heatPumpId, int g) {
    // Lets one Float or Int call serve both kinds. For kind 1 the group index is ignored.
    return kind == 0 ? ElementId(primaryId, g) : heatPumpId;
}

// Turns stored efficiencies into input ratios. Electric boilers leave early with an electric ratio
// alone; the others get their electric ratio from demand and size and their heat ratio from the
// efficiency. The count must be at least 1, as it divides the capacity ratio.
BoilerGroup ReadBoilerGroup(int kind, int g, int type, int count) {
    const auto& ids = Ids();
    BoilerGroup b;
    b.type = type;
    b.count = count;
    b.fraction = PumpFraction(count);
    if (kind == 0) {
        // Only primary boilers have this property. Missing, zero, negative or exactly 1 leaves the
        // default of 1; 0.8 for two units becomes 0.4 each.
        const float ratio = ElementFloat(ids.PrimWiz_BoilerCapRatio, g).value_or(0.0f);
        if (ratio > 0.0f && ratio != 1.0f) b.capacityRatio = ratio / static_cast<float>(count);
    }
    // The stored size counts only when the specify flag is above zero. Leaving it at 0 also keeps
    // a non-electric boiler from getting an electric input ratio further down.
    if (Float(BoilerId(kind, ids.PrimWiz_SpecifyBlrCap, ids.WLHPWiz_SpecifyBlrCap, g)).value_or(0.0f) > 0.0f)
        b.size = Float(BoilerId(kind, ids.PrimWiz_BoilerSize, ids.WLHPWiz_BoilerSize, g)).value_or(0.0f);
    const std::optional<float> combustion =
        Float(BoilerId(kind, ids.PrimWiz_BoilerCombEff, ids.WLHPWiz_BoilerCombEff, g));
    // Percent to fraction. A missing efficiency becomes 0, which the tests below take as no ratio.
    const float e = combustion ? *combustion / 100.0f : 0.0f;
    const int units = Int(BoilerId(kind, ids.PrimWiz_BoilerEffUnits, ids.WLHPWiz_BoilerEffUnits, g)).value_or(0);
    if (IsElectricBoiler(type)) {
        // An efficiency of 98 percent gives 1 / 0.98, about 1.02.
        if (e > 0.0f) b.electricInputRatio = 1.0f / e;
        return b;
    }
    const std::optional<float> demand = Float(BoilerId(kind, ids.PrimWiz_BoilerElecDem, ids.WLHPWiz_BoilerElecDem, g));
    // The size is the divisor, so it has to be above zero. A demand of 2 with a size of 1000 gives
    // 2 * 3.413 / 1000, about 0.0068.
    if (b.size > 0.0f && demand) b.electricInputRatio = *demand * 3.413f / b.size;
    if (e > 0.0f) {
        // Unit code 1 goes through one of two straight lines that meet at 80 percent, where both
        // give 0.805 and a ratio of about 1.24. At 75 percent the lower line gives 0.075 + 0.725 =
        // 0.8, so 1.25. Any other unit code takes the plain reciprocal, which makes 80 percent
        // 1.25.
        if (units == 1)
            b.heatInputRatio = e >= 0.8f ? 1.0f / (e * 0.875f + 0.105f) : 1.0f / (e * 0.1f + 0.725f);
        else
            b.heatInputRatio = 1.0f / e;
    }
    return b;
}

}  // namespace

// Codes 3 and 13 return the same symbol; a caller that must tell them apart needs the abbreviation
// or the code.
const char* GetChillerTypeSymbol(int code) {
    const TypeRow* row = Row(kChillerTypes, code);
    return row ? row->symbol : nullptr;
}

const char* GetChillerTypeAbbrev(int code) {
    const TypeRow* row = Row(kChillerTypes, code);
    return row ? row->abbrev : nullptr;
}

const char* GetBoilerTypeSymbol(int code) {
    const TypeRow* row = Row(kBoilerTypes, code);
    return row ? row->symbol : nullptr;
}

const char* GetBoilerTypeAbbrev(int code) {
    const TypeRow* row = Row(kBoilerTypes, code);
    return row ? row->abbrev : nullptr;
}

// Walks the two chiller groups. A group with no type, an unknown type code or a refused unit count
// is passed over, and the other group is still written. The type check here is what allows
// WriteChillerUnit to use its table row untested.
void WriteChillers(CVexlOutputFile& file, int engineVersion, int compliance) {
    const auto& ids = Ids();
    const std::optional<int> pumpConfig = Int(ids.PrimWiz_CHWSysPumpConfig);
    const std::optional<int> loopFlow = Int(ids.PrimWiz_CHWSysLoopFlow);
    for (int g = 0; g < 2; ++g) {
        const std::optional<int> type = ElementInt(ids.PrimWiz_ChillerType, g);
        if (!type || !Row(kChillerTypes, *type)) continue;
        const int count =
            UnitCount(file, "Chiller", g + 1, ElementInt(ids.PrimWiz_ChillerCount, g));
        if (count < 1) continue;
        // Read after the count is settled, because the pump fraction and the capacity ratio are
        // worked out from it.
        const ChillerGroup group = ReadChillerGroup(g, *type, count, engineVersion);
        for (int u = 0; u < count; ++u)
            WriteChillerUnit(file, group, u, engineVersion, pumpConfig, loopFlow, compliance);
    }
}

// Writes one HEAT-REJECTION for the given loop, or nothing for another loop kind or a type outside
// 1 to 4. These two checks also keep the row and column within the 4 by 4 name table and the list
// of referred names, so they must stay ahead of the lookups.
void WriteHeatRejection(CVexlOutputFile& file, int engineVersion, int loopKind, ReservedDefaultTest isReservedDefault) {
    if (loopKind < kCondenserWaterLoop || loopKind > kWaterLoopHeatPumpLoop) return;
    const HeatRejectionIds ids = GetHeatRejectionIds(loopKind);
    const std::optional<int> type = Int(ids.config);
    if (!type || *type < 1 || *type > 4) return;
    const int column = loopKind - kCondenserWaterLoop;
    const bool heatPumpLoop = loopKind == kWaterLoopHeatPumpLoop;

    // Only the water-loop heat pump can get a tower pump written here, and it needs a stored loop
    // flow as well as the pump flag. Whether this name is empty decides CW-PUMP further down.
    std::string pump;
    if (heatPumpLoop) {
        const auto& wiz = Ids();
        const std::optional<int> loopFlow = Int(wiz.WLHPWiz_SysLoopFlow);
        const std::optional<int> towerPump = Int(wiz.WLHPWiz_HaveTowerPump);
        if (loopFlow && towerPump && *towerPump > 0) {
            pump = ProjectAffixedName(file.Context().naming, "WLHP HtRej Pump");
            WritePump(file, pump.c_str(), 0, *loopFlow == 1 ? wiz.WLHPWiz_WCondPumpCtrl : 0, wiz.WLHPWiz_WCondPumpHead,
                      wiz.WLHPWiz_WCondPumpFlow, wiz.WLHPWiz_WCondPumpEff, wiz.WLHPWiz_WCondPumpMtrEff, 1.0f, -1);
        }
    }

    // The row is the type minus one and the column the loop kind counted from kCondenserWaterLoop:
    // type 3 on the heat pump loop reads row 2, column 3, WLHP Fluid Cooler.
    const std::string name = ProjectAffixedName(file.Context().naming, kHeatRejectionNames[*type - 1][column]);
    VexlCommand cmd(file, "HEAT-REJECTION", name);
    cmd.Symbol("TYPE", LookUpCodeSymbol(kHeatRejectionTypes, *type));
    cmd.Reference("CW-LOOP", file.Context().loopNames.loops[loopKind]);
    MappedKeyword(cmd, "CAPACITY-CTRL", kHeatRejectionCapacityControl, Int(ids.capacityControl));
    NumberAtLeast(cmd, "FAN-LOW-AIR-FLOW", Float(ids.fanLowAirFlow), 0.001f);
    if (loopKind == kCondenserWaterLoop) {
        const std::optional<float> offFlow = Float(Ids().PrimWiz_Vexl_FanOffAirFlow);
        // The test function may be null, in which case the value is written. When it reports a
        // reserved default for this type, the keyword is held back.
        if (offFlow && *offFlow >= 0.001f &&
            !(isReservedDefault && isReservedDefault("HEAT-REJECTION", "FAN-OFF-AIR-FLOW", *type)))
            cmd.Number("FAN-OFF-AIR-FLOW", *offFlow);
    }
    MappedKeyword(cmd, "CELL-CTRL", kCellControl, Int(ids.cellControl));
    NumberAtLeast(cmd, "NUMBER-OF-CELLS", Float(ids.numCells), 0.01f);
    NumberAtLeast(cmd, "MIN-FLOW/CELL", Float(ids.minFlowPerCell), 0.01f);

    const ReferredNames& referred = kReferredNames[column];
    // CW-PUMP goes out at most once: a heat pump loop's own pump comes first, and type 2 falls
    // back on the fixed name only without one.
    if (heatPumpLoop && !pump.empty()) cmd.Quoted("CW-PUMP", pump);
    if (*type == 2) {
        if (!heatPumpLoop || pump.empty()) cmd.Quoted("CW-PUMP", referred.towerPump);
        // Exchangers are named only for engine versions below 2, here for type 2 and below for
        // type 4.
        if (engineVersion < 2) cmd.Quoted("CW-HX", referred.towerExchanger);
    } else if (*type == 4 && engineVersion < 2) {
        cmd.Quoted("DRY-HX", referred.dryExchanger);
    }
    // The heat pump loop has an id for the electric input ratio only; the other ids of this block
    // are 0 for it, so they must not be read.
    if (heatPumpLoop) {
        NumberAbove(cmd, "ELEC-INPUT-RATIO", Float(ids.eir), 0.0f);
    } else {
        NumberAbove(cmd, "DESIGN-WETBULB", Float(ids.designWetbulb), 0.0f);
        NumberAbove(cmd, "ELEC-INPUT-RATIO", Float(ids.eir), 0.0f);
        NumberAbove(cmd, "CW-HEAD", Float(ids.head), 0.0f);
        NumberAtLeast(cmd, "CW-STATIC-HEAD", Float(ids.staticHead), 0.0f);
        NumberAbove(cmd, "HX-HEAD", Float(ids.hxHead), 0.0f);
    }
}

// Kind 0 writes up to two groups of primary boilers on the hot water loop, kind 1 the single group
// on the water-loop heat pump loop; any other kind writes nothing. Unusable groups are skipped as
// in WriteChillers.
void WriteBoilers(CVexlOutputFile& file, int kind) {
    if (kind != 0 && kind != 1) return;
    const auto& ids = Ids();
    const bool primary = kind == 0;
    const std::optional<int> pumpConfig = Int(primary ? ids.PrimWiz_HWSysPumpConfig : ids.WLHPWiz_SysPumpConfig);
    const std::optional<int> loopFlow = Int(primary ? ids.PrimWiz_HWSysLoopFlow : ids.WLHPWiz_SysLoopFlow);
    const int groups = primary ? 2 : 1;
    for (int g = 0; g < groups; ++g) {
        const std::optional<int> type = Int(BoilerId(kind, ids.PrimWiz_BoilerType, ids.WLHPWiz_BoilerType, g));
        if (!type || !Row(kBoilerTypes, *type)) continue;
        const int count = UnitCount(file, "Boiler", g + 1, Int(BoilerId(kind, ids.PrimWiz_BoilerCount, ids.WLHPWiz_BoilerCount, g)));
        if (count < 1) continue;
        const BoilerGroup b = ReadBoilerGroup(kind, g, *type, count);
        const char* abbrev = Row(kBoilerTypes, *type)->abbrev;
        // Primary boilers follow the loop's pump configuration, as chillers do, whereas the heat
        // pump loop has a flag of its own.
        const bool hasPump = primary ? (pumpConfig == 2 || pumpConfig == 3)
                                     : Float(ids.WLHPWiz_HaveBoilerPump).value_or(0.0f) > 0.0f;
        for (int u = 0; u < count; ++u) {
            const std::string unit = UnitText(u, count);
            // Boiler and pump share this base, so their names differ only by the Pump ending.
            const std::string base = primary ? plat::Format("Boiler%d%s(%s)", g + 1, unit.c_str(), abbrev)
                                             : plat::Format("WLHP Blr%s(%s)", unit.c_str(), abbrev);
            std::string pump;
            if (hasPump) {
                pump = ProjectAffixedName(file.Context().naming, base + " Pump");
                WritePump(file, pump.c_str(), 0,
                          loopFlow == 1 ? BoilerId(kind, ids.PrimWiz_BoilerPumpCtrl, ids.WLHPWiz_BoilerPumpCtrl, g) : 0,
                          BoilerId(kind, ids.PrimWiz_BoilerPumpHead, ids.WLHPWiz_BoilerPumpHead, g),
                          BoilerId(kind, ids.PrimWiz_BoilerPumpFlow, ids.WLHPWiz_BoilerPumpFlow, g),
                          BoilerId(kind, ids.PrimWiz_BoilerPumpEff, ids.WLHPWiz_BoilerPumpEff, g),
                          BoilerId(kind, ids.PrimWiz_BoilerPumpMtrEff, ids.WLHPWiz_BoilerPumpMtrEff, g), b.fraction,
                          -1);
            }
            const std::string name = ProjectAffixedName(file.Context().naming, base);
            VexlCommand cmd(file, "BOILER", name);
            cmd.Symbol("TYPE", Row(kBoilerTypes, *type)->symbol);
            cmd.Reference("HW-LOOP", file.Context().loopNames.loops[primary ? kHotWaterLoop : kWaterLoopHeatPumpLoop]);
            if (!pump.empty()) cmd.Quoted("HW-PUMP", pump);
            // The capacity is written negated and divided by 1000: a size of 500 becomes -0.5. The
            // limit of 0.1 also filters out the 0 of an unspecified size.
            if (b.size >= 0.1f) cmd.Number("CAPACITY", -b.size / 1000.0f);
            if (b.capacityRatio > 0.0f && b.capacityRatio != 1.0f) cmd.Number("CAPACITY-RATIO", b.capacityRatio);
            if (b.electricInputRatio != 0.0f) cmd.Number("ELEC-INPUT-RATIO", b.electricInputRatio);
            if (b.heatInputRatio != 0.0f) cmd.Number("HEAT-INPUT-RATIO", b.heatInputRatio);
            if (primary) NumberAbove(cmd, "HW-HEAD", ElementFloat(ids.PrimWiz_BoilerHWHead, g), 0.0f);
        }
    }
}

// The economizer is written as a CHILLER that joins the chilled water loop to the condenser water
// loop. Nothing here tests whether the plant has one, so each call writes the command and the
// decision lies with the caller.
void WriteWaterSideEconomizer(CVexlOutputFile& file, int engineVersion) {
    const auto& ids = Ids();
    std::string chilledPump;
    // Engine version 2 gets no separate chilled water pump. For both economizer pumps only the two
    // efficiencies are passed as properties; control, head and flow are 0.
    if (engineVersion != 2 && Float(ids.PrimWiz_WtrEconCHWPump).value_or(0.0f) > 0.0f) {
        chilledPump = ProjectAffixedName(file.Context().naming, "Water Econo CHW Pump");
        WritePump(file, chilledPump.c_str(), 0, 0, 0, 0, ids.PrimWiz_WtrEconCHWPumpEff,
                  ids.PrimWiz_WtrEconCHWPumpMtrEff, 1.0f, -1);
    }
    std::string condenserPump;
    if (Float(ids.PrimWiz_WtrEconCWPump).value_or(0.0f) > 0.0f) {
        condenserPump = ProjectAffixedName(file.Context().naming, "Water Econo CW Pump");
        WritePump(file, condenserPump.c_str(), 0, 0, 0, 0, ids.PrimWiz_WtrEconCWPumpEff,
                  ids.PrimWiz_WtrEconCWPumpMtrEff, 1.0f, -1);
    }
    const std::string name = ProjectAffixedName(file.Context().naming, "Water Economizer");
    VexlCommand cmd(file, "CHILLER", name);
    cmd.Symbol("TYPE", "WATER-ECONOMIZER");
    // Same scale as a chiller's size: 100 is written as 1.2.
    if (const std::optional<float> capacity = Float(ids.PrimWiz_WtrEconCapacity); capacity && *capacity > 0.0f)
        cmd.Number("CAPACITY", *capacity * 0.012f);
    cmd.Reference("CHW-LOOP", file.Context().loopNames.loops[kChilledWaterLoop]);
    if (!chilledPump.empty()) cmd.Quoted("CHW-PUMP", chilledPump);
    NumberAbove(cmd, "CHW-HEAD", Float(ids.PrimWiz_WtrEconCHWHead), 0.0f);
    cmd.Reference("CW-LOOP", file.Context().loopNames.loops[kCondenserWaterLoop]);
    if (!condenserPump.empty()) cmd.Quoted("CW-PUMP", condenserPump);
    NumberAbove(cmd, "CW-HEAD", Float(ids.PrimWiz_WtrEconCWHead), 0.0f);
    // The efficiency goes out only for engine versions 0 and 1, and only when the property's data
    // status is 7.
    if (const std::optional<float> efficiency = Float(ids.PrimWiz_WtrEconEff);
        efficiency && *efficiency > 0.0f && Nvx_GetBDDataStatus(ids.PrimWiz_WtrEconEff, -1, 0, 0) == 7 &&
        (engineVersion == 0 || engineVersion == 1))
        cmd.Number("WATER-ECONO-EFF", *efficiency);
}

// Type 5, VERT-WELL-NEW, is the only one written, although the tables list five. The early return
// also guarantees that the abbreviation lookup finds its row before the text is formatted into the
// name.
void WriteGroundLoopHX(CVexlOutputFile& file) {
    const auto& ids = Ids();
    const std::optional<int> type = Int(ids.GSHPWiz_GHXType);
    if (type != 5) return;
    const std::string name = ProjectAffixedName(file.Context().naming,
                                                plat::Format("GLHX (%s)", LookUpCodeSymbol(kGroundHXAbbrevs, *type)));
    VexlCommand cmd(file, "GROUND-LOOP-HX", name);
    cmd.Symbol("TYPE", LookUpCodeSymbol(kGroundHXTypes, *type));
    cmd.Quoted("CIRCULATION-LOOP", file.Context().loopNames.loops[kGroundSourceHeatPumpLoop]);
    const std::optional<int> specifyTemp = Int(ids.GSHPWiz_SpecifyGrndTemp);
    // Code 0 adjusts the reference ground temperature, code 1 states it outright; a missing code
    // writes neither.
    if (specifyTemp == 0) cmd.Number("REF-GRND-ADJ", Float(ids.GSHPWiz_GrndTempAdjFactor));
    if (specifyTemp == 1) NumberAtLeast(cmd, "REF-GRND-TEMP", Float(ids.GSHPWiz_UndistGrndTemp), 35.0f);
    NumberAtLeast(cmd, "NUM-OF-YEARS", Float(ids.GSHPWiz_YearsPrevOper), 0.0f);
    // The stored value is divided by 24, so the lowest one accepted, 0.24, is written as about
    // 0.01.
    if (const std::optional<float> diffusivity = Float(ids.GSHPWiz_GroundDiffus); diffusivity && *diffusivity >= 0.24f)
        cmd.Number("GRND-DIFFUSIVITY", *diffusivity / 24.0f);
    NumberAtLeast(cmd, "GRND-COND", Float(ids.GSHPWiz_GroundConduct), 0.2f);
    NumberAtLeast(cmd, "GROUT-COND", Float(ids.GSHPWiz_GroutConduct), 0.2f);
    NumberAtLeast(cmd, "PIPE-COND", Float(ids.GSHPWiz_PipeConduct), 0.01f);
    NumberAtLeast(cmd, "PIPE-INSIDE-DIA", Float(ids.GSHPWiz_PipeDiameterIn), 0.4f);
    NumberAtLeast(cmd, "PIPE-OUTSIDE-DIA", Float(ids.GSHPWiz_PipeDiameterOut), 0.5f);
    std::string configuration;
    // The text is checked last, so a failed read or an empty string never reaches CheckQuotedText;
    // a text it refuses is left out and the command goes on.
    if (ReadElementString(ids.GSHPWiz_GHXConfig_Sim, 0, configuration) && !configuration.empty() &&
        CheckQuotedText(file, configuration, "The ground-loop heat exchanger configuration of GSHPWiz"))
        cmd.Quoted("CONFIGURATION", configuration);
    NumberAtLeast(cmd, "FIELD-MULTIPLIER", Float(ids.GSHPWiz_GHXMult), 1.0f);
    NumberAtLeast(cmd, "DEPTH", Float(ids.GSHPWiz_GHXDepth), 10.0f);
    NumberAtLeast(cmd, "SPACING", Float(ids.GSHPWiz_GHXSpacing), 1.0f);
    NumberAtLeast(cmd, "U-TUBE-LEG-SEP", Float(ids.GSHPWiz_GHXSeparation), 0.1f);
    NumberAtLeast(cmd, "HX-HEAD", Float(ids.GSHPWiz_GHXPipeHead), 0.0f);
    NumberAtLeast(cmd, "BOREHOLE-DIAM", Float(ids.GSHPWiz_GHXBoreDiam), 0.5f);
    const std::optional<int> fluid = Int(ids.GSHPWiz_FluidType);
    MappedKeyword(cmd, "FLUID", kFluids, fluid);
    // Code 0 is WATER, which takes no concentration; a missing code skips it as well.
    if (fluid && *fluid > 0) NumberAtLeast(cmd, "ANTI-FREEZE-CONC", Float(ids.GSHPWiz_AntiFrzConcen), 0.0f);
}
