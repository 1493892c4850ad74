/*
 * Writes the HVAC section: meters, curves, loop schedules, circulation loops, plant equipment,
 * systems and zones, water heaters and the compliance hot water component, in that order.
 * WriteSection reads what the plant has and carries those values through the later steps, so
 * equipment is written under the same conditions as its loop. Loop names sit in the conversion
 * context while the section is written, which lets separate writers refer to a loop by one name.
 * The hot water step records which loops were really written, and the water heaters follow that
 * record. WriteHVACComponents turns list index errors from any step into a message and a result of
 * 0.
 */
#include "wizard-converter/systems/HVACComponents.h"

#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/systems/PlantEquipment.h"
#include "wizard-converter/systems/ProfileSchedules.h"
#include "wizard-converter/systems/SystemEnumeration.h"
#include "wizard-converter/model/SystemSchedules.h"
#include "wizard-converter/systems/WaterHeaters.h"

CQzWizAASpace* CShellZoneGroupSearch::GetMaxOccupancyAASpacePtr(int selector) {
    return shells_.GetMaxOccupancyAASpacePtr(selector);
}

float CShellZoneGroupSearch::LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes,
                                                     CFloatArray& values, std::vector<CQzWizAASpace*>& records,
                                                     int propertyId, long element) {
    return shells_.LoadDHWZnGrpFloatArrays(hotWaterSystem, objectIndexes, values, records, propertyId, element);
}

std::string CShellZoneGroupSearch::GetOccupancyScheduleName(const CQzWizAASpace& zoneGroup) {
    // The zone group's object index leads to its shell, and its place in that shell's array then
    // picks the schedule set, as the two arrays run in parallel.
    CVexlShellInfo* shell = shells_.GetShellByChildZoneGroupIdx(zoneGroup.m_iObjectIndex);
    if (!shell || !shell->m_pZoneGroupSchedules || !shell->m_ActAreaAssignments.m_pAASpaces) return {};
    // This subtraction needs zoneGroup to be the element inside the shell's own array. A copy of
    // the record would not give its position.
    const long position = &zoneGroup - shell->m_ActAreaAssignments.m_pAASpaces.get();
    if (position < 0 || position >= shell->m_ActAreaAssignments.m_iNumZoneGroups) return {};
    return shell->m_pZoneGroupSchedules[position].m_ZoneGroupSchedules[kOccupancySchedule].m_strName;
}

namespace {

// Detailed DX curve slots: those with output limits, with input limits
// (older dialect), and those of part-load ratio.
bool HasOutputLimits(int slot) { return slot == 3 || slot == 5 || slot == 9 || slot == 10; }
bool HasInputLimits(int slot) { return slot < 6 || slot == 10; }
bool IsPartLoadSlot(int slot) { return slot == 4 || slot == 5 || slot == 8 || slot == 10; }

// Takes the name by value and returns it with the project's prefix and suffix applied, so the
// caller's text stays as it was.
std::string Ruled(const ConversionContext& context, std::string name) {
    ApplyComponentNamePrefixSuffix(name, context.ProjectAffixes(), 1, 1);
    return name;
}

void WriteMeters(CVexlOutputFile& file, CQzVexlHVACInfoArray& records) {
    // The lists start with the names "EM1" and "FM1", so no command is written here for those two.
    // Systems metered on EM1, EM2 and EM2 produce a single ELEC-METER "EM2".
    std::vector<std::string> electric{"EM1"}, fuel{"FM1"};
    auto meter = [&](std::vector<std::string>& written, const std::string& name, const char* command,
                     const char* type) {
        if (name.empty() || std::find(written.begin(), written.end(), name) != written.end()) return;
        written.push_back(name);
        VexlCommand cmd(file, command, name);
        cmd.Symbol("TYPE", type);
    };
    for (int i = 0; i < records.GetSize(); ++i) {
        meter(electric, records.GetAt(i)->m_strMasterElecMeter, "ELEC-METER", "UTILITY");
        meter(fuel, records.GetAt(i)->m_strMasterFuelMeter, "FUEL-METER", "NATURAL-GAS");
    }
}

void WriteDetailedCurves(CVexlOutputFile& file, int engineVersion, CQzVexlHVACInfoArray& records) {
    // Shared by all records, so a curve named by several systems is written once, with the values
    // of the first record that has it.
    std::vector<std::string> written;
    const bool older = engineVersion == 1;
    for (int r = 0; r < records.GetSize(); ++r) {
        CQzVexlHVACInfo& record = *records.GetAt(r);
        if (record.m_strDetDXEquipAbrev.empty()) continue;
        for (int slot = 0; slot < kDetailedCurveSlots; ++slot) {
            CQzVexlCurve& curve = record.m_Curves[slot];
            // A type of 0 or less ends the record's curves, and later slots are not looked at. A
            // slot with unset coefficients, by contrast, is only skipped.
            if (curve.m_iType <= 0) break;
            const float* k = curve.m_fCoefficients;
            // Coefficients of -1 mark a curve as unset. Type 1 is judged by the first two alone;
            // other types need the third to be -1 as well, so -1, -1, 0.5 is unset for type 1 but
            // is written for type 5.
            if (k[0] == -1.0f && k[1] == -1.0f && (curve.m_iType == 1 || k[2] == -1.0f)) {
                curve.m_strName.clear();  // no later writer names it
                continue;
            }
            if (curve.m_strName.empty() || std::find(written.begin(), written.end(), curve.m_strName) != written.end())
                continue;
            written.push_back(curve.m_strName);
            VexlCommand cmd(file, "CURVE-FIT", curve.m_strName);
            // The older dialect writes type 8, and type 5 in a part-load slot, as a ratio type
            // with a separate order of fit. Other combinations use the common symbol table.
            if (older && curve.m_iType == 8) {
                cmd.Symbol("TYPE", "RATIO-FT&T");
                cmd.Symbol("ORDER-OF-FIT", "QUADRATIC");
            } else if (older && curve.m_iType == 5 && IsPartLoadSlot(slot)) {
                cmd.Symbol("TYPE", "RATIO-FRATIO");
                cmd.Symbol("ORDER-OF-FIT", "CUBIC");
            } else if (const char* symbol = GetCurveTypeSymbol(curve.m_iType)) {
                // A type without a symbol leaves the TYPE keyword out, while the coefficients are
                // still written.
                cmd.Symbol("TYPE", symbol);
            }
            cmd.Symbol("INPUT-TYPE", "COEFFICIENTS");
            // A stored count above 10 writes ten coefficients, and a negative one counts as 0.
            cmd.NumberList("COEFFICIENTS", curve.m_fCoefficients, std::clamp(curve.m_iNumCoefficients, 0, 10), 0, -1);
            if (HasOutputLimits(slot)) {
                // A limit near -999 means none. The tolerance is 0.1, so -998.95 still counts as
                // unset; the input limits below are compared with -999 exactly.
                if (std::fabs(curve.m_fOutputMin + 999.0f) >= 0.1f)
                    cmd.Number(older ? "MIN-OUTPUT" : "OUTPUT-MIN", curve.m_fOutputMin);
                if (std::fabs(curve.m_fOutputMax + 999.0f) >= 0.1f)
                    cmd.Number(older ? "MAX-OUTPUT" : "OUTPUT-MAX", curve.m_fOutputMax);
            }
            if (older && HasInputLimits(slot)) {
                const char* const limits[4] = {"MIN-INPUT-1", "MAX-INPUT-1", "MIN-INPUT-2", "MAX-INPUT-2"};
                for (int i = 0; i < 4; ++i)
                    if (curve.m_fInputLimits[i] != -999.0f) cmd.Number(limits[i], curve.m_fInputLimits[i]);
            }
        }
    }
}

void MakeLoopNames(ConversionContext& context) {
    LoopNameTable& names = context.loopNames;
    names.residentialComplianceDHW = Ruled(context, "Res Compliance DHW");
    // Only kinds 0-6 have fixed names in the kind table. The hot water and secondary loops after
    // them get theirs from their caller or component. " Sch" is added before the affixes, so a
    // project suffix comes after it.
    for (int kind = 0; kind <= kGroundSourceHeatPumpLoop; ++kind) {
        const CirculationLoopKindInfo* info = GetCirculationLoopKind(kind);
        names.loops[kind] = Ruled(context, info->loopName);
        names.operationSchedules[kind] = Ruled(context, std::string(info->operationScheduleName) + " Sch");
        names.pumps[kind] = Ruled(context, info->pumpName);
    }
}

// The section's loop names live for the call, whatever way it ends.
struct LoopNameScope {
    explicit LoopNameScope(ConversionContext& context) : context_(context) { MakeLoopNames(context); }
    ~LoopNameScope() { context_.loopNames = LoopNameTable(); }
    ConversionContext& context_;
    // A copy's destructor would reset the context's names while the first scope still needs them.
    LoopNameScope(const LoopNameScope&) = delete;
    LoopNameScope& operator=(const LoopNameScope&) = delete;
};

float ReadFloat(int id, float fallback = 0.0f, int objectIndex = -1) {
    // An id of 0 or less skips the read and gives the fallback. An object index of -1 reads the
    // active object.
    float value = fallback;
    if (id > 0) ReadWizardFloat(id, value, objectIndex);
    return value;
}

struct Plant {
    // Wizard values used as switches: anything above 0 means that the plant has the item.
    float chiller = 0.0f, boiler = 0.0f, waterCondenser = 0.0f, dxCondenser = 0.0f, economizerCondenser = 0.0f;
    // Set by WriteLoopSchedules and passed on to the two loops, so a loop is marked scheduled only
    // when its schedule has been asked for here.
    bool chilledScheduled = false, hotScheduled = false;
};

void WriteLoopSchedules(CVexlOutputFile& file, Plant& plant, int enduseDetails) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    // The value the loop's schedule carries: the pump temperature when the loop is controlled by
    // option 1 and the temperature is positive, otherwise 1. A temperature of 50 under option 1
    // gives 50; under any other option it gives 1.
    auto loopValue = [&](int controlId, int temperatureId) {
        int control = 0;
        float temperature = 0.0f;
        if (ReadWizardInt(controlId, control) && control == 1 && ReadWizardFloat(temperatureId, temperature) &&
            temperature > 0.0f)
            return temperature;
        return 1.0f;
    };
    int operation = 0;
    // Operation 4 is the one that needs a schedule, and only for a loop whose equipment exists. If
    // neither loop needs one, nothing is written.
    plant.chilledScheduled = plant.chiller > 0.0f && ReadWizardInt(ids.PrimWiz_CHWSysOperation, operation) &&
                             operation == 4;
    operation = 0;
    plant.hotScheduled = plant.boiler > 0.0f && ReadWizardInt(ids.PrimWiz_HWSysOperation, operation) && operation == 4;
    if (!plant.chilledScheduled && !plant.hotScheduled) return;
    struct Loop {
        bool scheduled;
        int kind;
        float value;
    };
    const Loop loops[2] = {{plant.chilledScheduled, kChilledWaterLoop,
                            loopValue(ids.PrimWiz_CHWSysControlBy, ids.PrimWiz_CHWSysPumpTemp)},
                           {plant.hotScheduled, kHotWaterLoop,
                            loopValue(ids.PrimWiz_HWSysControlBy, ids.PrimWiz_HWSysPumpTemp)}};
    // Without end-use details, both loops build on the same wizard schedule and each is written at
    // once. With them, the loops' hourly profiles are collected first and written together.
    if (enduseDetails == 0) {
        CQzWizSchedule schedule;
        schedule.LoadFromWizard(2);
        const int duplicateCheck = ReadFloat(ids.MainWiz_PreventDupComps) > 0.5f ? 1 : 0;
        for (const Loop& loop : loops) {
            if (!loop.scheduled) continue;
            CQzVexlSchedule built;
            built.BuildSystemSchedule(file.Context().ProjectAffixes(), &schedule, 0,
                                      GetCirculationLoopKind(loop.kind)->operationScheduleName, kNamedSchedule,
                                      loop.value, 0.0f, 0.0f);
            // The builder works from the plain table name. The name written is the one in
            // loopNames, with " Sch" and the affixes, so it matches what the loop names hold.
            built.m_strName = file.Context().loopNames.operationSchedules[loop.kind];
            built.m_iDuplicateCheck = duplicateCheck;
            built.m_iType = 6;
            // Schedules number the loops from 1: chilled water is 1 and hot water 2. The profile
            // route below passes the same numbers.
            built.m_iIndex = loop.kind + 1;
            WriteSchedule(file, built);
        }
    } else {
        CWizHourlyProfiles profiles;
        // The |= below has no short circuit, so the hot water profiles are loaded even when the
        // chilled water ones have already set this.
        bool added = false;
        for (const Loop& loop : loops)
            if (loop.scheduled)
                added |= profiles.LoadPrimaryLoopProfiles(
                             loop.kind + 1, loop.value, GetCirculationLoopKind(loop.kind)->operationScheduleName,
                             file.Context().loopNames.operationSchedules[loop.kind].c_str()) != 0;
        if (added) WriteSchedules(profiles, file, file.Context().ProjectAffixes());
    }
}

// One DHWWiz component's hot water sides.
struct HotWater {
    float nonResidentialFlow = 0.0f, residentialFlow = 0.0f;
    float fuel = 0.0f, residentialFuel = 0.0f, usage = 0.0f, residentialUsage = 0.0f;
    float nonResidentialShare = 1.0f, residentialShare = 0.0f;

    void Read(int i) {
        const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
        nonResidentialFlow = ReadFloat(ids.DHWWiz_DHWProcessFlow + 10, 0.0f, i);
        residentialFlow = ReadFloat(ids.DHWWiz_ResDHWProcessFlow + 10, 0.0f, i);
        fuel = ReadFloat(ids.DHWWiz_DHWFuel, 0.0f, i);
        residentialFuel = ReadFloat(ids.DHWWiz_ResDHWFuel, 0.0f, i);
        usage = ReadFloat(ids.DHWWiz_DHWUsage, 0.0f, i);
        residentialUsage = ReadFloat(ids.DHWWiz_ResDHWUsage, 0.0f, i);
        const float fraction = ReadFloat(ids.DHWWiz_DHWNonSpcHtFrac, 0.0f, i);
        // One side keeps the full share and the other gets the fraction. With a fraction of 0.3, a
        // source value of 1 gives 0.3 non-residential and 1 residential; a source value of 0 gives
        // 1 and 0.3.
        if (ReadFloat(ids.DHWWiz_NonResDHWSpcHtSrc, 0.0f, i) >= 1.0f) {
            nonResidentialShare = fraction;
            residentialShare = 1.0f;
        } else {
            nonResidentialShare = 1.0f;
            residentialShare = fraction;
        }
    }
    // A loop needs some use or flow, a fuel, a share of at least 0.005 and floor area of its side.
    // A fraction of 0.004 therefore drops the side that receives it. The test runs when the loops
    // are written and again for the heaters, so both steps apply one rule.
    bool NonResidentialLoop(float areaFraction) const {
        return (usage > 0.0f || nonResidentialFlow > 0.001f) && fuel > 0.0f && nonResidentialShare >= 0.005f &&
               areaFraction > 0.0f;
    }
    bool ResidentialLoop(float areaFraction) const {
        return (residentialUsage > 0.0f || residentialFlow > 0.001f) && residentialFuel > 0.0f &&
               residentialShare >= 0.005f && areaFraction > 0.0f;
    }
};

int LocationZoneName(CVexlShellInfoArray& shells, int i, int locationId, bool nonResidential, std::string& name) {
    // Each row is the order in which zone kinds are tried for locations 1, 2 and 3. Location 2
    // tries kinds 1, 3, 0 and 2 and stops at the first that yields a name. A location outside 1-3
    // leaves the name empty.
    static const int kOrders[3][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {2, 3, 1, 0}};
    name.clear();
    int location = 0;
    if (!ReadWizardInt(locationId, location, i) || location < 1 || location > 3) return 0;
    for (int kind : kOrders[location - 1])
        if (shells.FindLargestDHWZnGrpZoneName(i, kind, nonResidential ? 1 : 0, name) && !name.empty()) return 1;
    return 0;
}

int WriteSection(HVACSectionContext& section) {
    CVexlOutputFile& file = *section.file;
    const int engineVersion = section.engineVersion;
    CVexlShellInfoArray& shells = *section.shells;
    CQzVexlHVACInfoArray& records = *section.records;
    const int compliance = section.compliance;
    const float residentialAreaFraction = section.residentialAreaFraction;
    const float nonResidentialAreaFraction = section.nonResidentialAreaFraction;
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    CShellZoneGroupSearch search(shells);
    std::vector<std::string> residentialLoopNames;

    // 1-3.
    WriteMeters(file, records);
    // Has to run before the systems are written, because it clears the names of unset curves that
    // they would otherwise refer to.
    WriteDetailedCurves(file, engineVersion, records);
    // Everything below may use the context's loop names. They are reset when this function is
    // left, by return or by exception.
    LoopNameScope names(file.Context());

    // 4.
    Plant plant;
    plant.chiller = ReadFloat(ids.PrimWiz_HaveChiller);
    plant.boiler = ReadFloat(ids.PrimWiz_HaveBoiler);
    plant.waterCondenser = ReadFloat(ids.PrimWiz_HaveWaterCond);
    plant.dxCondenser = ReadFloat(ids.DXCWWiz_HaveDXCWEquip);
    plant.economizerCondenser = ReadFloat(ids.WSECWWiz_HaveWSECWEquip);
    WriteLoopSchedules(file, plant, section.enduseDetails);

    // 5.
    bool waterLoopHeatPumps = false, groundSource = false;
    // One matching system is enough, and the shared loop is then written once however many systems
    // use it.
    for (int i = 0; i < records.GetSize(); ++i) {
        const int kind = records.GetAt(i)->m_iHVACSysType;
        waterLoopHeatPumps |= kind == 28 || kind == 77;
        groundSource |= kind == 76;
    }
    // Fields not set here keep their defaults, which stand for no loop, pump or zone name and no
    // hot water component.
    auto loopOf = [&](int kind) {
        return CirculationLoopParams{.file = file,
                                     .loopKind = kind,
                                     .engineVersion = engineVersion,
                                     .zoneGroups = &search,
                                     .residentialLoopNames = residentialLoopNames};
    };
    auto plantLoop = [&](int kind, bool scheduled) {
        CirculationLoopParams loop = loopOf(kind);
        loop.scheduled = scheduled ? 1 : 0;
        WriteCirculationLoops(loop);
    };
    if (plant.chiller > 0.0f) plantLoop(kChilledWaterLoop, plant.chilledScheduled);
    if (plant.boiler > 0.0f) plantLoop(kHotWaterLoop, plant.hotScheduled);
    if (plant.waterCondenser > 0.0f) plantLoop(kCondenserWaterLoop, false);
    if (plant.dxCondenser > 0.0f) plantLoop(kPackagedCondenserLoop, false);
    if (plant.economizerCondenser > 0.0f) plantLoop(kEconomizerCondenserLoop, false);
    if (waterLoopHeatPumps) plantLoop(kWaterLoopHeatPumpLoop, false);
    if (groundSource) plantLoop(kGroundSourceHeatPumpLoop, false);

    // 6. Hot water loops, and the components ranked by process flow.
    const int components = std::max(0, Nvx_GetNumObjects(ids.DHWWiz, 0, 0));
    std::vector<int> ranking;
    std::vector<float> rankedFlows;
    std::vector<char> nonResidentialWritten(static_cast<std::size_t>(components), 0);
    std::vector<char> residentialWritten(static_cast<std::size_t>(components), 0);
    for (int i = 0; i < components; ++i) {
        HotWater water;
        water.Read(i);
        const float total = water.nonResidentialFlow + water.residentialFlow;
        // Keeps the ranking in descending order of total flow, with equal flows in component
        // order. Totals of 5, 9 and 5 give the ranking 1, 0, 2.
        const auto at = std::find_if(rankedFlows.begin(), rankedFlows.end(), [total](float f) { return f < total; });
        // The position is taken from the iterator before rankedFlows grows, since that insertion
        // can invalidate it.
        ranking.insert(ranking.begin() + (at - rankedFlows.begin()), i);
        rankedFlows.insert(at, total);
        const std::size_t slot = static_cast<std::size_t>(i);
        auto hotWaterLoop = [&](int kind, float share, const char* processSchedule) {
            CirculationLoopParams loop = loopOf(kind);
            loop.flowFraction = share;
            loop.processScheduleName = processSchedule;
            loop.dhwIndex = i;
            // False when the loop has no process entry. The flag then stays 0, and no water heater
            // is written for a loop that does not exist.
            return WriteCirculationLoops(loop) != 0;
        };
        if (water.NonResidentialLoop(nonResidentialAreaFraction))
            nonResidentialWritten[slot] = hotWaterLoop(kNonResidentialHotWaterLoop, water.nonResidentialShare,
                                                       section.nonResidentialDHWSchedule);
        if (water.ResidentialLoop(residentialAreaFraction))
            residentialWritten[slot] = hotWaterLoop(kResidentialHotWaterLoop, water.residentialShare,
                                                    section.residentialDHWSchedule);
    }

    // 7.
    if (plant.chiller > 0.0f) WriteChillers(file, engineVersion, compliance);
    if (plant.boiler > 0.0f) WriteBoilers(file, 0);
    if (plant.waterCondenser > 0.0f) WriteHeatRejection(file, engineVersion, kCondenserWaterLoop, IsReservedDefault);
    if (plant.dxCondenser > 0.0f) WriteHeatRejection(file, engineVersion, kPackagedCondenserLoop, IsReservedDefault);
    if (plant.economizerCondenser > 0.0f)
        WriteHeatRejection(file, engineVersion, kEconomizerCondenserLoop, IsReservedDefault);
    // The economizer needs both the condenser water loop and a chiller, besides its own setting.
    if (plant.waterCondenser > 0.0f && plant.chiller > 0.0f && ReadFloat(ids.PrimWiz_HaveWaterSideEcon) > 0.0f)
        WriteWaterSideEconomizer(file, engineVersion);
    // These systems bring their own boiler and heat rejection, whether or not the plant has a
    // boiler or condenser loop.
    if (waterLoopHeatPumps) {
        WriteBoilers(file, 1);
        WriteHeatRejection(file, engineVersion, kWaterLoopHeatPumpLoop, IsReservedDefault);
    }
    if (groundSource) WriteGroundLoopHX(file);

    // 8.
    ReadWizardInt(ids.Project_Jurisdiction, section.jurisdiction);
    // WriteSystemsAndZones receives only the section, so the ranking, the search and the loop
    // names have to be stored in it before the call.
    section.dhwRanking = ranking;
    // This and the next pointer refer to locals of this function, so they are valid only until it
    // returns.
    section.zoneGroups = &search;
    section.residentialLoopNames = &residentialLoopNames;
    WriteSystemsAndZones(section);

    // 9.
    float residentialTotal = 0.0f;
    for (int i = 0; i < components; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i);
        if (!nonResidentialWritten[slot] && !residentialWritten[slot]) continue;
        HotWater water;
        water.Read(i);
        // Use and flow are added although they are different quantities, because the sum serves
        // only as a test for any residential hot water. Components with neither loop written were
        // skipped above and do not count.
        if (water.residentialUsage > 0.0001f) residentialTotal += water.residentialUsage;
        if (water.residentialFlow > 0.0001f) residentialTotal += water.residentialFlow;
        std::string nonResidentialZone, residentialZone;
        // The zone is looked up only for a side with use. A side that has process flow alone gets
        // a null zone name, as does one whose search finds nothing.
        if (water.usage > 0.0f) LocationZoneName(shells, i, ids.DHWWiz_DHWLocation, true, nonResidentialZone);
        if (water.residentialUsage > 0.0f)
            LocationZoneName(shells, i, ids.DHWWiz_ResDHWLocation, false, residentialZone);
        // Both tests matter: the flag shows that the loop was written, and the water values supply
        // the fuel and share that the heater is given.
        if (nonResidentialWritten[slot] && water.NonResidentialLoop(nonResidentialAreaFraction))
            WriteWaterHeater(kNonResidentialHotWaterLoop, file, engineVersion, static_cast<int>(water.fuel),
                             water.nonResidentialShare, nullptr, nullptr,
                             nonResidentialZone.empty() ? nullptr : nonResidentialZone.c_str(), i);
        if (residentialWritten[slot] && water.ResidentialLoop(residentialAreaFraction))
            WriteWaterHeater(kResidentialHotWaterLoop, file, engineVersion, static_cast<int>(water.residentialFuel),
                             water.residentialShare, nullptr, nullptr,
                             residentialZone.empty() ? nullptr : residentialZone.c_str(), i);
    }

    // 10.
    const float residentialFloorArea = section.residentialFloorArea;
    // The older dialect gets no COMPLIANCE-DHW command. The floor area must be positive because
    // the number of units is derived from it.
    if (engineVersion != 1 && compliance > 0 && residentialTotal > 0.0f && residentialFloorArea > 0.0f) {
        VexlCommand cmd(file, "COMPLIANCE-DHW", file.Context().loopNames.residentialComplianceDHW);
        // One unit for each 1000 of floor area and never less than one: 2500 gives 2.5 and 600
        // gives 1.
        cmd.Number("C-NUM-UNITS", std::max(1.0f, residentialFloorArea / 1000.0f));
        const int count = static_cast<int>(residentialLoopNames.size());
        // The loops are those that WriteCirculationLoops added to the list. The keyword is left
        // out when there are none and cut at kMaxComplianceLoops when there are more.
        if (count > 0) cmd.StringList("C-LOOPS", residentialLoopNames, std::min(count, kMaxComplianceLoops), 0);
        cmd.End();
        // Said in both message modes: a caller collecting messages learns of it too.
        if (count > kMaxComplianceLoops)
            ReportConversionMessage(file, plat::Format("Warning:  Only the first %d of %d residential DHW loops have been specified in the "
                             "C-LOOPS keyword of the COMPLIANCE-DHW component '%s'.",
                             kMaxComplianceLoops, count, file.Context().loopNames.residentialComplianceDHW.c_str()));
    }
    return 1;
}

}  // namespace

int WriteHVACComponents(HVACSectionContext& section) {
    // Returns 1 when the section is complete and 0 after a list index error. Commands written
    // before the error stay in the file. Exceptions of other types pass on to the caller.
    try {
        return WriteSection(section);
    } catch (const HVACListIndexError& error) {
        // This handler comes before the general ones so that the error's own text is reported
        // unchanged.
        ReportConversionMessage(*section.file, error.what());
    } catch (const std::out_of_range& error) {
        ReportConversionMessage(*section.file,
                                plat::Format("Error:  A list index lay outside its list (%s); the HVAC components "
                                             "were not written completely.",
                                             error.what()));
    } catch (const std::invalid_argument& error) {
        ReportConversionMessage(*section.file,
                                plat::Format("Error:  A list index lay outside its list (%s); the HVAC components "
                                             "were not written completely.",
                                             error.what()));
    }
    return 0;
}
