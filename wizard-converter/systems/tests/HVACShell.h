#pragma once
#include <memory>
#include <vector>

#include "outside/interfaces/NorvikRoof.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/HVACInfo.h"

// A shell record built in memory: a footprint and one space polygon per
// column, floor records of the given kinds, and a zone group per (kind,
// column) with object index base + 100 x kind + column.
struct ShellLayout {
    std::vector<double> areas;         // one per column
    std::vector<int> perimeter;        // per column; empty: all core
    std::vector<int> floorKinds{2};    // one record per kind, one floor each
    std::vector<double> roofVolumes;   // one roof zone per volume
    float plenumHeight = 0.0f;
    const char* name = "Shell";
    int zoneGroupBase = 0;  // added to every zone group's object index
};

inline int ZoneGroupIndex(int kind, int column, int base = 0) { return base + 100 * kind + column; }

inline std::unique_ptr<CVexlShellInfo> BuildShell(const ShellLayout& layout) {
    auto shell = std::make_unique<CVexlShellInfo>();
    shell->m_sName = layout.name;
    shell->m_fPlenumHeight = layout.plenumHeight;
    const int columns = static_cast<int>(layout.areas.size());
    double total = 0.0;
    for (double a : layout.areas) total += a;
    auto footprint = std::make_unique<CNvbZonePolygon>();
    footprint->m_dArea = total;
    shell->m_Spaces.push_back(std::move(footprint));
    for (int c = 0; c < columns; ++c) {
        auto space = std::make_unique<CNvbZonePolygon>();
        space->m_iColumn = c;
        space->m_dArea = layout.areas[static_cast<std::size_t>(c)];
        shell->m_Spaces.push_back(std::move(space));
        shell->m_iaZoneIsPerim.SetAtGrow(
            c, c < static_cast<int>(layout.perimeter.size()) ? layout.perimeter[static_cast<std::size_t>(c)] : 0);
    }
    shell->m_iZonesPerFloor = columns;
    for (const int kind : layout.floorKinds) {
        auto floor = std::make_unique<CVexlShellFloor>();
        floor->m_iKind = kind;
        floor->m_iNumFloors = 1;
        floor->m_iRepresentativeFloor = 1;
        floor->m_sCode = kind == 2 ? "G" : kind == 4 ? "T" : kind == 3 ? "M" : "B";
        shell->m_Floors.m_Floors.push_back(std::move(floor));
    }
    CQzWizActAreaAssignments& assignments = shell->m_ActAreaAssignments;
    const int kinds = static_cast<int>(layout.floorKinds.size());
    assignments.AllocateAASpaces(kinds * columns);
    assignments.CreateIndexTable(columns);
    for (int k = 0; k < kinds; ++k)
        for (int c = 0; c < columns; ++c) {
            const int kind = layout.floorKinds[static_cast<std::size_t>(k)];
            const int position = k * columns + c;
            CQzWizAASpace& group = assignments.m_pAASpaces[position];
            group.m_iObjectIndex = ZoneGroupIndex(kind, c, layout.zoneGroupBase);
            group.m_fArea = static_cast<float>(layout.areas[static_cast<std::size_t>(c)]);
            assignments.SetIndex(kind, c, position);
            shell->m_iaZoneGroups.SetAtGrow(shell->m_iaZoneGroups.m_nSize, group.m_iObjectIndex);
        }
    for (double volume : layout.roofVolumes) {
        auto zone = std::make_unique<CRoofZone>();
        zone->SetVolumeUnderRoofZone(volume);
        shell->m_RoofZones.push_back(std::move(zone));
    }
    return shell;
}

// A system record serving the listed zone groups.
inline void Serve(CQzVexlHVACInfo& record, std::initializer_list<int> zoneGroups) {
    record.m_ZoneGroups.assign(zoneGroups);
    record.IndexZoneGroups();
}
