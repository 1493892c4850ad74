// Whole-building checks of the envelope: where a reader of the input file
// finds each surface. Each takes the file text and adds what it finds wrong
// to problems.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace entry_test {

struct EnvelopeCommand {
    std::string name, kind;
    std::map<std::string, std::string> keywords;
    bool Has(const char* keyword) const { return keywords.count(keyword) > 0; }
    double Number(const char* keyword, double otherwise = 0.0) const {
        const auto it = keywords.find(keyword);
        return it == keywords.end() ? otherwise : std::atof(it->second.c_str());
    }
    std::string Text(const char* keyword) const {
        const auto it = keywords.find(keyword);
        if (it == keywords.end()) return {};
        std::string v = it->second;
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }
};

// The commands in file order; a polygon's vertices are its V<n> keywords.
inline std::vector<EnvelopeCommand> EnvelopeCommands(const std::string& out) {
    std::vector<EnvelopeCommand> commands;
    std::size_t start = 0;
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", start)) {
        const std::string line = out.substr(start, at - start);
        start = at + 2;
        if (line.size() > 4 && line[0] == '"') {
            const std::size_t close = line.find("\" = ");
            if (close != std::string::npos) commands.push_back({line.substr(1, close - 1), line.substr(close + 4), {}});
            continue;
        }
        if (commands.empty() || line.rfind("   ", 0) != 0 || line.size() < 4 || line[3] == ' ') continue;
        const std::size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        std::string key = line.substr(3, eq - 3);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        commands.back().keywords[key] = line.substr(eq + 3);
    }
    return commands;
}

struct Point {
    double x = 0.0, y = 0.0;
};

inline std::map<std::string, std::vector<Point>> Polygons(const std::vector<EnvelopeCommand>& commands) {
    std::map<std::string, std::vector<Point>> polygons;
    for (const EnvelopeCommand& c : commands) {
        if (c.kind != "POLYGON") continue;
        std::vector<Point>& points = polygons[c.name];
        for (int n = 1;; ++n) {
            const auto it = c.keywords.find("V" + std::to_string(n));
            if (it == c.keywords.end()) break;
            Point p;
            if (std::sscanf(it->second.c_str(), "( %lf , %lf )", &p.x, &p.y) == 2) points.push_back(p);
        }
    }
    return polygons;
}

inline bool IsWall(const EnvelopeCommand& c) {
    return c.kind == "EXTERIOR-WALL" || c.kind == "INTERIOR-WALL" || c.kind == "UNDERGROUND-WALL";
}

inline double NormalizedDegrees(double a) {
    while (a < -180.0) a += 360.0;
    while (a > 180.0) a -= 360.0;
    return a;
}

// The azimuth a wall along a polygon's edge from a to b faces.
inline double EdgeAzimuth(Point a, Point b) {
    return NormalizedDegrees(180.0 - std::atan2(b.y - a.y, b.x - a.x) * 180.0 / 3.14159265358979);
}

// A wall placed by X, Y, AZIMUTH and WIDTH (a piece of a split wall) lies
// along an edge of its space's polygon and faces the way that edge does.
inline void CheckPlacedWallPieces(const std::string& out, std::vector<std::string>& problems) {
    const auto commands = EnvelopeCommands(out);
    const auto polygons = Polygons(commands);
    std::vector<Point> space;
    for (const EnvelopeCommand& c : commands) {
        if (c.kind == "SPACE") {
            const auto it = polygons.find(c.Text("POLYGON"));
            space = it == polygons.end() ? std::vector<Point>{} : it->second;
            continue;
        }
        if (!IsWall(c) || !c.Has("X") || !c.Has("Y") || !c.Has("AZIMUTH") || !c.Has("WIDTH") || c.Has("POLYGON") ||
            c.Has("TILT") || space.empty())
            continue;
        const Point p{c.Number("X"), c.Number("Y")};
        const double width = c.Number("WIDTH"), azimuth = c.Number("AZIMUTH");
        bool onEdge = false;
        for (std::size_t i = 0; i < space.size() && !onEdge; ++i) {
            const Point a = space[i], b = space[(i + 1) % space.size()];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length < 0.01) continue;
            const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
            const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
            const double off = std::fabs((p.x - a.x) * uy - (p.y - a.y) * ux);
            onEdge = off < 0.05 && along > -0.05 && along + width < length + 0.05 &&
                     std::fabs(NormalizedDegrees(EdgeAzimuth(a, b) - azimuth)) < 0.1;
        }
        if (!onEdge) problems.push_back("wall piece '" + c.name + "' lies on no edge of its space facing its way");
    }
}

// A window or door lies within the wall (or wall piece) it follows, and is
// named for the way that wall faces.
inline void CheckWindowsWithinWalls(const std::string& out, std::vector<std::string>& problems) {
    const auto commands = EnvelopeCommands(out);
    const auto polygons = Polygons(commands);
    std::vector<Point> space;
    double spaceHeight = 0.0;
    const EnvelopeCommand* wall = nullptr;
    for (const EnvelopeCommand& c : commands) {
        if (c.kind == "SPACE") {
            const auto it = polygons.find(c.Text("POLYGON"));
            space = it == polygons.end() ? std::vector<Point>{} : it->second;
            spaceHeight = c.Number("HEIGHT", -1.0);
            wall = nullptr;
            continue;
        }
        if (IsWall(c)) {
            wall = &c;
            continue;
        }
        if (c.kind != "WINDOW" && c.kind != "DOOR") {
            wall = nullptr;
            continue;
        }
        // Skylights sit in roofs, which the check of walls leaves alone.
        if (c.name.find("Skylt") != std::string::npos ||
            (wall && (wall->Text("LOCATION") == "TOP" || wall->Has("TILT"))))
            continue;
        if (!wall || wall->kind != "EXTERIOR-WALL") {
            problems.push_back("window '" + c.name + "' follows no exterior wall");
            continue;
        }
        if (c.name.substr(0, c.name.find(' ')) != wall->name.substr(0, wall->name.find(' ')))
            problems.push_back("window '" + c.name + "' is named for another way than wall '" + wall->name + "'");
        double width = wall->Number("WIDTH", -1.0);
        int vertex = 0;
        if (width < 0.0 && std::sscanf(wall->Text("LOCATION").c_str(), "SPACE-V%d", &vertex) == 1 && vertex >= 1 &&
            static_cast<std::size_t>(vertex) <= space.size()) {
            const Point a = space[static_cast<std::size_t>(vertex - 1)], b = space[static_cast<std::size_t>(vertex) % space.size()];
            width = std::hypot(b.x - a.x, b.y - a.y);
        }
        const double height = wall->Number("HEIGHT", spaceHeight);
        const double x = c.Number("X"), y = c.Number("Y"), w = c.Number("WIDTH"), h = c.Number("HEIGHT");
        if (width >= 0.0 && (x < -0.01 || x + w > width + 0.01))
            problems.push_back("window '" + c.name + "' runs past the ends of wall '" + wall->name + "'");
        if (height >= 0.0 && (y < -0.01 || y + h > height + 0.01))
            problems.push_back("window '" + c.name + "' runs past the bottom or top of wall '" + wall->name + "'");
    }
}

// DAYLIGHTING only in a space with glass: a window or glass door in its walls
// or a skylight in its roof.
inline void CheckDaylightingHasGlazing(const std::string& out, std::vector<std::string>& problems) {
    const auto commands = EnvelopeCommands(out);
    std::string daylit;
    auto close = [&] {
        if (!daylit.empty()) problems.push_back("DAYLIGHTING in '" + daylit + "', which has no glazing");
        daylit.clear();
    };
    for (const EnvelopeCommand& c : commands) {
        if (c.kind == "SPACE" || c.kind == "FLOOR" || c.kind == "SYSTEM") {
            close();
            if (c.kind == "SPACE" && c.Text("DAYLIGHTING") == "YES") daylit = c.name;
        } else if (c.kind == "WINDOW") {
            daylit.clear();
        }
    }
    close();
}

// A space below its floor (a crawl space) has a HEIGHT reaching up to the
// floor (the space above meets it through its floor when the shell gives
// that floor a construction: CheckEverySpaceClosedAbove).
inline void CheckSpacesBelowTheirFloor(const std::string& out, std::vector<std::string>& problems) {
    const auto commands = EnvelopeCommands(out);
    for (const EnvelopeCommand& c : commands) {
        if (c.kind != "SPACE") continue;
        const bool crawl = c.name.find("CrS") != std::string::npos;
        const double z = c.Number("Z");
        if (crawl && !(z < 0.0)) problems.push_back("crawl space '" + c.name + "' is not below its floor");
        if (!(z < 0.0)) continue;
        if (std::fabs(c.Number("HEIGHT") + z) > 0.01)
            problems.push_back("space '" + c.name + "' below its floor does not reach up to it");
    }
}

// Every space is closed above: its own ceiling, roof or air wall, or the
// floor of a space over it. (A building without an exposed roof leaves its
// top open; callers check only buildings with one.)
inline void CheckEverySpaceClosedAbove(const std::string& out, std::vector<std::string>& problems) {
    const auto commands = EnvelopeCommands(out);
    std::set<std::string> closed;
    std::string space;
    for (const EnvelopeCommand& c : commands) {
        if (c.kind == "SPACE") space = c.name;
        if (c.kind == "FLOOR" || c.kind == "SYSTEM") space.clear();
        if (!IsWall(c)) continue;
        if (c.Text("LOCATION") == "TOP" || (c.Has("TILT") && c.Number("TILT") < 89.0)) closed.insert(space);
        if (c.Text("LOCATION") == "BOTTOM" && c.Has("NEXT-TO")) closed.insert(c.Text("NEXT-TO"));
    }
    for (const EnvelopeCommand& c : commands)
        if (c.kind == "SPACE" && !closed.count(c.name)) problems.push_back("space '" + c.name + "' has nothing above it");
}

// What the whole-file check asks of every building.
inline void CheckEnvelope(const std::string& out, std::vector<std::string>& problems) {
    CheckPlacedWallPieces(out, problems);
    CheckWindowsWithinWalls(out, problems);
    CheckDaylightingHasGlazing(out, problems);
    CheckSpacesBelowTheirFloor(out, problems);
}

}  // namespace entry_test
