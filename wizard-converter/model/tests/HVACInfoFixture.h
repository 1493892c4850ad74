#pragma once
#include <memory>
#include <string>

#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/HVACTest.h"

// System records loaded from short buildings given in the tests, over shells
// that hold the zone groups asked for.

// The values every complete system record needs, for systems 0 and 1.
const char* const kRequired =
    "  HVACSysType[0] = 1 1\n"
    "  SystemPerWhat[0] = 1 1\n"
    "  VentMethod[0] = 0 0\n"
    "  ZoneFanPwrInput[0] = 0.3 0.3\n"
    "  ZoneVentAdjFrac[0] = 1 1\n"
    "  OSAMultiplier[0] = 1 1\n"
    "  CoolSource[0] = 1 1\n"
    "  HeatSource[0] = 2 2\n"
    "  EnableDuctLosses[0] = 0 0\n"
    "  ModelDuctLosses[0] = 0 0\n"
    "  VexlReturnAirPath[0] = 1 1\n"
    "  CreateCoolTempSch[0] = 0 0\n"
    "  CreateHeatTempSch[0] = 0 0\n";

// Shells of the given ZnGrpWiz object indexes, ShellWiz objects 0, 1, ...
inline std::unique_ptr<CVexlShellInfoArray> Shells(std::initializer_list<std::initializer_list<int>> zoneGroups) {
    auto shells = std::make_unique<CVexlShellInfoArray>();
    int index = 0;
    for (const auto& groups : zoneGroups) {
        auto shell = std::make_unique<CVexlShellInfo>();
        shell->m_iObjectIndex = index++;
        for (int group : groups) shell->m_iaZoneGroups.SetAtGrow(shell->m_iaZoneGroups.m_nSize, group);
        shell->m_fMinResVentFrac = 0.5f;
        shells->m_Shells.push_back(std::move(shell));
    }
    return shells;
}

class HVACInfoLoading : public HVACTest {
protected:
    int Load(const std::string& building, CVexlShellInfoArray& shells, int wizardType, int engineVersion = 2) {
        LoadBuildingText(building);
        return records.LoadHVACInfo(context.naming, engineVersion, 1, messages, &shells, wizardType, 0);
    }

    CQzVexlHVACInfoArray records;
};

// A schematic design project: one HVACWiz object, its second system serving
// the zone groups that name none.
inline std::string SchematicDesign(const char* secondSystemKind) {
    return std::string(
               "OBJECT ShellWiz \"Main\"\n"
               "  CalcArea = 1000\n"
               "  CHILD ZnGrpWiz \"Served\"\n"
               "    AssignedSystem = @HVACWiz:\"Units\"\n"
               "    AreaByLevel[0] = 400\n"
               "  CHILD ZnGrpWiz \"Unassigned\"\n"
               "    AreaByLevel[0] = 600\n"
               "OBJECT HVACWiz \"Units\"\n") +
           kRequired + "  HVACSysType[1] = " + secondSystemKind + "\n";
}
