/*
 * Writes one ZONE command of the Vexl file from three sources: the zone's own spec, the wizard
 * properties of the system that serves it and the record of its zone group. WriteZone notes the
 * zone's name in the zone group, opens the command, lets the system library put in its keywords
 * and bars those from a second writing, then adds what the wizard and the zone group give. The
 * result of GetZoneKind steers the path: capacities, flows, thermostats, baseboards, set point
 * schedules and exhaust are for conditioned zones, while design temperatures and outside air may
 * go to other kinds too. A value that cannot be read leaves its keyword out.
 */
#include "wizard-converter/systems/ZoneCommand.h"

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ActivityAreas.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HVACKeywordTables.h"
#include "wizard-converter/systems/SystemLibrary.h"
#include "wizard-converter/model/SystemSchedules.h"

namespace {

const CodeSymbol kTerminalTypes[] = {{1, "SVAV"}, {2, "DDTU"}, {3, "SERIES-PIU"}, {4, "PARALLEL-PIU"}};
const CodeSymbol kThermostatTypes[] = {{1, "PROPORTIONAL"}, {2, "TWO-POSITION"}, {3, "REVERSE-ACTION"}};
// These codes start at 0, unlike those of the three other tables, so a plain 0 already means
// WITHIN-ZONE. The write therefore depends on a successful read and not on a nonzero code.
const CodeSymbol kThermostatLocations[] = {{0, "WITHIN-ZONE"}, {1, "ZONE-RETURN"}};
const CodeSymbol kBaseboardControls[] = {{1, "THERMOSTATIC"}, {2, "OUTDOOR-RESET"}};

// The system types whose zones get a share of the system's design capacities and fan flows. For
// other types WriteZone leaves out those keywords altogether.
bool IsTerminalUnitType(int type) {
    return type == 6 || type == 7 || type == 9 || type == 11 || type == 15 || type == 22;
}

// The first non-empty name, through the annual schedules' aliases: a library
// schedule is the simulator's own, any other one must be in the file.
std::string ScheduleName(CVexlOutputFile& file, const char* keyword, const std::string& library,
                         const std::string& record, const std::string& zoneGroup) {
    // A library name goes out as it stands, with neither an alias nor a look into the file.
    if (!library.empty()) return library;
    // The choice between record and zone group falls before the look into the file: a record name
    // that fails there is not replaced by the zone group's. Callers test the result for an empty
    // name.
    return DefinedName(file, file.Context().ScheduleAlias(!record.empty() ? record : zoneGroup), keyword);
}

}  // namespace

// An unknown text gives -1, which equals none of the kinds: its zone is still written with that
// TYPE, but without the keywords of conditioned zones and without the raise of the design
// temperatures.
int GetZoneKind(const std::string& zoneType) {
    if (zoneType == "CONDITIONED") return kZoneConditioned;
    if (zoneType == "UNCONDITIONED") return kZoneUnconditioned;
    if (zoneType == "PLENUM") return kZonePlenum;
    return -1;
}

// Besides writing, this changes the zone group: a largest-space slot that holds this zone's space
// name receives the zone's name. That happens before the command is opened and does not depend on
// what is written later.
void WriteZone(const ZoneParams& p) {
    const ZoneSpec& zone = p.zone;
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    const int sys = p.record.m_iSystemIndex;
    const int kind = GetZoneKind(zone.zoneType);
    // Wizard properties hold one element per system, so the system index is added to the
    // property's ID. An ID of 0 or less counts as absent; it is tested before the index is added,
    // since the sum could be the ID of another property.
    auto sysFloat = [&](int id, float& value) { return id > 0 && ReadWizardFloat(id + sys, value); };
    auto sysInt = [&](int id, int& value) { return id > 0 && ReadWizardInt(id + sys, value); };
    // A data status of 7 is what counts as entered by the user; an absent property never does.
    auto userEntered = [&](int id) { return id > 0 && Nvx_GetBDDataStatus(id + sys, -1, 0, 0) == 7; };
    auto reserved = [&](const char* keyword) { return IsReservedDefault("ZONE", keyword, kind); };

    // 1.
    if (zone.zoneGroup)
        for (int slot = 0; slot < kLargestZoneSlots; ++slot)
            if (zone.zoneGroup->m_strLargestSpaceName[slot] == zone.spaceName)
                zone.zoneGroup->m_strLargestZoneName[slot] = zone.zoneName;

    // 2.
    VexlCommand cmd(p.file, "ZONE", zone.zoneName);
    // TYPE and SPACE come before the library's exclusions are set, so the library cannot keep them
    // out.
    cmd.Symbol("TYPE", zone.zoneType);
    cmd.Quoted("SPACE", zone.spaceName);

    // 3. The library's keywords, then none of them again.
    ExcludedKeywords excluded;
    WriteLibraryZoneKeywords(cmd, p.record, kind, excluded);
    cmd.Exclude(&excluded);

    // 4.
    if (p.engineVersion < 2) cmd.Quoted("SIZING-OPTION", "ADJUST-LOADS");

    // 5.
    if (!zone.skipDesignValues) {
        struct Design {
            const char* keyword;
            float temperature;
            int id;
            int deltaId;
        };
        // The array works on copies of the spec's temperatures, so the wizard's values and the
        // raise below do not reach the caller's ZoneSpec.
        Design designs[2] = {{"DESIGN-COOL-T", zone.designCoolTemp, ids.HVACWiz_DesignCoolTemp,
                              ids.HVACWiz_UCondDesCoolDeltT},
                             {"DESIGN-HEAT-T", zone.designHeatTemp, ids.HVACWiz_DesignHeatTemp,
                              ids.HVACWiz_UCondDesHeatDeltT}};
        for (Design& d : designs) {
            float value = 0.0f;
            // The raise applies to a temperature read here, not to one the caller gave. A plenum
            // with -1 in the spec, 75 in the wizard and a delta of 10 gets 85; with 80 in the spec
            // it stays at 80.
            if (d.temperature < 0.0f && sysFloat(d.id, value)) {
                d.temperature = value;
                float delta = 0.0f;
                if (d.temperature > 0.0f && (kind == kZoneUnconditioned || kind == kZonePlenum) &&
                    zone.unconditionedAdjustment && sysFloat(d.deltaId, delta))
                    d.temperature += delta;
            }
            // A temperature still below 0 was found nowhere and is left out. Engine version 2 also
            // wants the wizard's property to be user-entered, even where the spec gave the
            // temperature.
            if (d.temperature >= 0.0f && (p.engineVersion != 2 || userEntered(d.id)))
                cmd.Number(d.keyword, d.temperature);
        }
    }

    // 6.
    if (kind == kZoneConditioned) {
        float perimFlow = 0.0f, coreFlow = 0.0f, denominator = 0.0f;
        // The denominator is read last and must be above 0, which guards the division below. One
        // failed read drops the whole group of capacities and flows.
        if (IsTerminalUnitType(p.systemType) && sysFloat(ids.HVACWiz_PerimFlowPerSqFt, perimFlow) &&
            sysFloat(ids.HVACWiz_CoreFlowPerSqFt, coreFlow) && sysFloat(ids.HVACWiz_SysFanFlowDenom, denominator) &&
            denominator > 0.0f) {
            // The zone's part of the system's design flow. With 1.0 on 500 of perimeter, 0.5 on
            // 1000 of core and a denominator of 4000 this is (500 + 500) / 4000 = 0.25.
            const float share = (perimFlow * zone.perimeterArea + coreFlow * zone.coreArea) / denominator;
            // A share outside 0 to 1 cannot be a part of the system, so nothing is scaled by it.
            if (share >= 0.0f && share <= 1.0f) {
                float value = 0.0f;
                // A design capacity of 10 and a share of 0.25 give 10 x 12000 x 0.25 = 30000. A
                // result of 0 is still written here, but not for COOL-SH-CAP.
                if (sysFloat(ids.HVACWiz_DesCoolCapacity, value) && value * 12000.0f * share >= 0.0f &&
                    !TestBDDataCondition(ids.HVACWiz_DesCoolCapacity + sys))
                    cmd.Number("COOLING-CAPACITY", value * 12000.0f * share);
                if (sysFloat(ids.HVACWiz_DesCoolSHCapacity, value) && value * 12000.0f * share > 0.0f)
                    cmd.Number("COOL-SH-CAP", value * 12000.0f * share);
                int heatSource = 0;
                if (sysFloat(ids.HVACWiz_DesHeatCapacity, value) && sysInt(ids.HVACWiz_HeatSource, heatSource) &&
                    !TestBDDataCondition(ids.HVACWiz_DesHeatCapacity + sys)) {
                    // The heat source picks the factor, so without a readable source no heating
                    // capacity is written. The value 200 with a source other than 2 becomes
                    // 200000.
                    float heating = value * (heatSource == 2 ? 3412.0f : 1000.0f);
                    // Heating goes out with a negative sign. A value already negative keeps its
                    // sign, so 200000 and -200000 both end as -50000 at a share of 0.25.
                    if (heating > 0.0f) heating = -heating;
                    cmd.Number("HEATING-CAPACITY", heating * share);
                }
                // System flows of 10 or less leave the keyword out; 4000 at a share of 0.25
                // assigns 1000 to the zone.
                if (sysFloat(ids.HVACWiz_SysFanFlow, value) && value > 10.0f)
                    cmd.Number("ASSIGNED-FLOW", value * share);
                if (sysFloat(ids.HVACWiz_SysHFanFlow, value) && value > 10.0f)
                    cmd.Number("HASSIGNED-FLOW", value * share);
            }
        }
        float flowPerArea = 0.0f, allowed = 0.0f;
        // The larger of the system's and the zone group's minimum wins: 0.5 and 0.4 give 0.5. If
        // neither is above 0 the keyword is left out.
        if (sysFloat(ids.HVACWiz_MinAllowedAirflow, allowed) && allowed > 0.0f) flowPerArea = allowed;
        if (zone.zoneGroup && zone.zoneGroup->m_fMinAllowedFlow > flowPerArea)
            flowPerArea = zone.zoneGroup->m_fMinAllowedFlow;
        if (flowPerArea > 0.0f) cmd.Number("FLOW/AREA", flowPerArea);

        const bool hasArea = zone.perimeterArea > 0.0f || zone.coreArea > 0.0f;
        if (p.minFlowFlag == 0 && hasArea && p.systemType != 19) {
            // A part without area has no flow; a flow of 0 or less enters unscaled.
            auto areaFlow = [&](int id, float area) {
                float value = 0.0f;
                if (area <= 0.0f || !sysFloat(id, value)) return 0.0f;
                return value > 0.0f ? value * area : value;
            };
            // The minimum flows are percentages, so the factor 100 turns their area-weighted mean
            // into a ratio: 30 on 300 of perimeter and 40 on 700 of core give (9000 + 28000) /
            // 100000 = 0.37.
            const float n = (zone.perimeterArea + zone.coreArea) * 100.0f;
            float ratio = (areaFlow(ids.HVACWiz_PerimVAVMinFlow, zone.perimeterArea) +
                           areaFlow(ids.HVACWiz_CoreVAVMinFlow, zone.coreArea)) /
                          n;
            if (zone.zoneGroup) {
                const float least = (zone.perimeterArea * zone.zoneGroup->m_fPerimeterMinFlow +
                                     zone.coreArea * zone.zoneGroup->m_fCoreMinFlow) /
                                    n;
                // The zone group's minima, weighted by the same areas, can raise the ratio but not
                // lower it.
                if (ratio < least) ratio = least;
            }
            cmd.Number("MIN-FLOW-RATIO", ratio);
        }
        if (hasArea) {
            int terminal = 0;
            // A zone with more than a trace of perimeter takes the perimeter terminal, even when
            // its core is larger.
            const int terminalId = zone.perimeterArea > 0.01f ? ids.HVACWiz_PerimZoneTermType
                                                              : ids.HVACWiz_CoreZoneTermType;
            // The zone fan schedule follows only a PARALLEL-PIU terminal (code 4) whose symbol was
            // written, and only if the SYSTEM command settled a schedule name.
            if (sysInt(terminalId, terminal) &&
                cmd.Symbol("TERMINAL-TYPE", LookUpCodeSymbol(kTerminalTypes, terminal)) && terminal == 4 &&
                !p.zoneFanScheduleName.empty())
                cmd.ScheduleReference("ZONE-FAN-T-SCH", p.zoneFanScheduleName);
        }
        int code = 0;
        if (sysInt(ids.HVACWiz_VexlThermostatType, code))
            cmd.Symbol("THERMOSTAT-TYPE", LookUpCodeSymbol(kThermostatTypes, code));
        if (p.engineVersion == 2 && userEntered(ids.HVACWiz_VexlThermostatLoc) &&
            sysInt(ids.HVACWiz_VexlThermostatLoc, code))
            cmd.Symbol("THERMOSTAT-LOCN", LookUpCodeSymbol(kThermostatLocations, code));
    }

    // 7. The SYSTEM sets the outside-air percent; at most one OA-FLOW/PER.
    if (p.systemType != 7) {
        // A maximum within 0.001 of 0 means no outside air, so an explicit 0 is written in place
        // of the zone's own rate. If the keyword is reserved, nothing is written and the zone's
        // rate is not tried.
        if (p.record.m_fMaxOSAPercent > -0.001f && p.record.m_fMaxOSAPercent < 0.001f) {
            if (!reserved("OA-FLOW/PER")) cmd.Number("OA-FLOW/PER", 0.0f);
        } else if (zone.outsideAirPerPerson > 0.0f && !reserved("OA-FLOW/PER")) {
            cmd.Number("OA-FLOW/PER", zone.outsideAirPerPerson);
        }
    }

    // 8-10.
    if (kind == kZoneConditioned) {
        // Records whether a baseboard keyword was written. Such a zone needs a heating set point
        // schedule even when its system has no heat source.
        bool baseboard = false;
        if (zone.perimeterArea > 0.0f) {
            float rating = 0.0f, perArea = 0.0f;
            // The rating only decides whether there is a baseboard; the number written is the
            // rating per area times the perimeter, such as 10 x 300 = 3000.
            if (sysFloat(ids.HVACWiz_ZoneBBDRating, rating) && rating > 0.0f &&
                sysFloat(ids.HVACWiz_ZoneBBDRatingBPSF, perArea))
                baseboard |= cmd.Number("BASEBOARD-RATING", perArea * zone.perimeterArea);
            int control = 0;
            if (sysInt(ids.HVACWiz_ZoneBBDControl, control))
                baseboard |= cmd.Symbol("BASEBOARD-CTRL", LookUpCodeSymbol(kBaseboardControls, control));
        }
        if (zone.zoneGroup) {
            const std::string noName;
            // Cooling needs both a cool source in the system and the zone group's permission.
            if (p.record.m_iCoolSource > 0 && zone.zoneGroup->m_iCoolingAllowed) {
                const std::string name = ScheduleName(p.file, "COOL-TEMP-SCH",
                                                      zone.zoneGroup->m_strCoolSetPointLibrarySchedule,
                                                      p.record.m_strCoolTempSchName,
                                                      zone.zoneGroupSchedules
                                                          ? zone.zoneGroupSchedules->m_CoolingSchedule.m_strName
                                                          : noName);
                if (!name.empty()) cmd.Quoted("COOL-TEMP-SCH", name);
            }
            if (p.record.m_iHeatSource > 0 || baseboard) {
                const std::string name = ScheduleName(p.file, "HEAT-TEMP-SCH",
                                                      zone.zoneGroup->m_strHeatSetPointLibrarySchedule,
                                                      p.record.m_strHeatTempSchName,
                                                      zone.zoneGroupSchedules
                                                          ? zone.zoneGroupSchedules->m_HeatingSchedule.m_strName
                                                          : noName);
                if (!name.empty()) cmd.Quoted("HEAT-TEMP-SCH", name);
            }
            if (zone.zoneGroup->m_iExhaustFans && zone.zoneGroup->m_fExhaustFlow > 0.0f) {
                if (zone.zoneGroup->m_fExhaustStatic > 0.0f)
                    cmd.Number("EXHAUST-STATIC", zone.zoneGroup->m_fExhaustStatic);
                // The zone group's exhaust is split by area: a zone of 250 in a group of 1000 with
                // a flow of 800 gets 200. A group without area would divide by 0, so its flow is
                // left out while static and efficiency still go out.
                if (zone.zoneGroup->m_fArea > 0.0f)
                    cmd.Number("EXHAUST-FLOW", (zone.perimeterArea + zone.coreArea) * zone.zoneGroup->m_fExhaustFlow /
                                                   zone.zoneGroup->m_fArea);
                if (zone.zoneGroup->m_fExhaustEfficiency > 0.0f)
                    cmd.Number("EXHAUST-EFF", zone.zoneGroup->m_fExhaustEfficiency);
            }
        }
    }

    // 11.
    if (zone.residential && p.engineVersion != 1 && p.compliance > 0)
        cmd.Quoted("C-COMPLIANCE-DHW", p.file.Context().loopNames.residentialComplianceDHW);
    // 12. The terminator as the scope ends.
}
