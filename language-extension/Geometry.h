#pragma once
#include <string>
#include <vector>

// Geometry ids and the change tables, resolved by the first geometry query.
namespace tolvane {

struct ChangeRow {
    int command;
    std::string keyword;  // empty: every keyword of the command
    int index;            // 0 until resolved, -1 for every keyword
};

struct GeometryIds {
    bool ready = false;
    int floor = 0, space = 0, buildingShade = 0, fixedShade = 0;
    int walls[3] = {};  // exterior, interior, underground
    int window = 0, door = 0;
    int surfaceType[3] = {};
    int overhangDepth[2] = {}, leftFinDepth[2] = {}, rightFinDepth[2] = {};  // window, door
    std::vector<ChangeRow> recalc, refresh, daylight;

    GeometryIds();
};

}  // namespace tolvane
