// Seeds of the building harnesses: the stand-in's sample buildings, the
// reference building with doors and windows on its walls, and
// words that stand where counts, sizes and names stand.
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "outside/norvik/NorvikStandIn.h"

namespace fuzz {

// TRESK_SOURCE_DIR has to come from the build as the root of the source tree. Reading in binary
// keeps the line ends as they are on disk, and a file that can't be opened gives an empty string
// rather than an error.
inline std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(TRESK_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first match alone; a text without the pattern comes back as it was.
inline std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

inline std::vector<std::string> BuildingSeeds() {
    const std::string reference = SourceFile("outside/norvik/fixtures/reference.nvk");
    // The block starts with the same OBJECT line that it replaces below, so the shell keeps its
    // header and gains the door and window entries directly after it.
    const std::string openings =
        "OBJECT ShellWiz \"Office Shell\"\n"
        "  GlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n  LibGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
        "  DGTCCategory[0] = 1 1 1\n  DGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
        "  DLibGlassTypeCode[0] = \"2000\" \"2000\" \"2000\"\n"
        "  DoorType[0] = 1 3 0\n  DoorHeight[0] = 7 7 7\n  DoorWidth[0] = 3 6 3\n"
        "  VexlDoorFrameWidth[0] = 0 2 0\n  NumExtDoors1[0] = 2 1 0\n  NumExtDoors2[0] = 1 0 0\n"
        "  NumExtDoors3[0] = 0 1 0\n  NumExtDoors4[0] = 1 0 0\n  NumExtDoors5[0] = 0 0 0\n"
        "  DoorFrameConduct[0] = 0 0 0\n  DoorSpacerType[0] = 0 1 0\n"
        "  WindowFinDist = 0.5\n  SideBySide12 = 1\n  SideBySide13 = 0\n  SideBySide23 = 0\n"
        "  WindowFinDepth[0] = 1 0 1 0 0\n  GTCCategory[0] = 1 1 0\n  WinAssignSpcType[0] = 0 0 0\n"
        "  WindowHeight[0] = 5 3 5\n  WinSillHeight[0] = 3 6 3\n  WinFramePercent[0] = 10 0 0\n"
        "  VexlWinFrameWidth[0] = 0 2 0\n  TypWindowWidth[0] = 4 2.5 4\n  WinWdPrecedence[0] = 1 0 1\n"
        "  FinsPresent[0] = 1 0 0\n  MinWindowWidth[0] = 1 1 0\n"
        "  PercentGlass1[0] = 30 10 0\n  PercentGlass2[0] = 25 0 0\n  PercentGlass3[0] = 30 10 0\n"
        "  PercentGlass4[0] = 20 0 0\n  PercentGlass5[0] = 0 0 0\n"
        "  WinFrameConduct[0] = 0 0 0\n  WinSpacerType[0] = 2 0 0\n";
    // The second seed is the reference with two edits, the openings put in and the first
    // EnduseDetails turned from 0 to 1, so mutations start from both settings.
    return {
        reference,
        ReplacedOnce(ReplacedOnce(reference, "OBJECT ShellWiz \"Office Shell\"\n", openings), "EnduseDetails = 0",
                     "EnduseDetails = 1"),
        SourceFile("outside/norvik/fixtures/three-shell-site.nvk"),
        SourceFile("outside/norvik/fixtures/gallery-levels.nvk"),
        SourceFile("outside/norvik/fixtures/central-plant.nvk"),
        SourceFile("outside/norvik/fixtures/custom-rates.nvk"),
        SourceFile("outside/norvik/tests/roundtrip.nvk"),
    };
}

inline std::vector<std::string> BuildingWords() {
    // The numbers sit at the limits of the types they may be stored in: 1e300 overflows a float,
    // 9.3e18 a signed 64-bit integer, and 2147483647 is the last 32-bit one. The first INCLUDE
    // names the file the conversion harness writes its input to, so a building can include itself;
    // /dev/zero is a file that never ends.
    return {" = ", "\"", "*", "!", "\n  ", "[0] = ", "0", "-1", "1e300", "1e-8", "3.4e38", "9.3e18", "-2147483648",
            "2147483647", "nan", "OBJECT ShellWiz ", "CHILD ZnGrpWiz ", "NumZones", "ModelCrawlSpaces", "NumExtDoors1",
            "TypWindowWidth", "DoorWidth", "ZONING RECT ", "POLYGON 0 1 ", "INCLUDE \"building.nvk\"\n",
            "INCLUDE \"/dev/zero\"\n", "SKYLIGHT ", "ROOF ", "@ZnGrpWiz:\"Core\"", "3:\"Rate\""};
}

// Loads a mutated building into the stand-in; a line the fixture reader
// refuses is dropped and the rest loaded again (a few times), so that the
// mutations of the lines it accepts reach the converter. True when loaded.
inline bool LoadRepaired(std::string text, const std::string& path) {
    // Each round removes one line, so the limit of 16 keeps a badly damaged input from costing one
    // load per line.
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (NorvikStandIn_LoadText(text.c_str(), path.c_str()) == 1) return true;
        // "<path>:<line>: why"
        const std::string error = NorvikStandIn_LastError();
        // An error that doesn't begin with this path and a colon gives no line of this text to
        // remove, so the input is given up.
        if (error.compare(0, path.size() + 1, path + ":") != 0) return false;
        const long line = std::strtol(error.c_str() + path.size() + 1, nullptr, 10);
        if (line < 1) return false;
        std::size_t start = 0;
        for (long k = 1; k < line && start != std::string::npos; ++k) {
            start = text.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos || start >= text.size()) return false;
        const std::size_t end = text.find('\n', start);
        // The line goes together with its newline, so the lines after it move up by one and the
        // next error counts in the shortened text. A last line without a newline is erased to the
        // end.
        text.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
    }
    return false;
}

}  // namespace fuzz
