/*
 * Turns the command line into a WorkspaceOptions, lets WriteWorkspace do the writing and prints
 * each value it returns on its own line in double quotes. A missing folder or an unknown option
 * ends with 2 before anything is written.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/loadshape-inputs/LoadShapeInputs.h"

// Writes a workspace of synthetic load-shape processor inputs and prints the
// eleven values of the command line that processes it.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: loadshape-inputs <folder> [--hours N] [--relative] [--impact ID]\n"
                     "  writes Curvato.ini, DayTypeDefs/, ReportDefs/, Logs/ and data/ under <folder>\n");
        return 2;
    }
    loadshape_inputs::WorkspaceOptions options;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--hours") && i + 1 < argc) {
            // One number sets both line counts, so base and measure reports get the same length.
            // Without a value after it, "--hours" fails the i + 1 < argc test and is reported as
            // unknown.
            options.baseHourlyLines = options.measureHourlyLines = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--relative")) {
            options.absolutePaths = false;
        } else if (!std::strcmp(argv[i], "--impact") && i + 1 < argc) {
            options.impactID = options.loadShapeID = argv[++i];
        } else {
            std::fprintf(stderr, "loadshape-inputs: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const auto workspace = loadshape_inputs::WriteWorkspace(argv[1], options);
    for (const auto& value : workspace.values) std::printf("\"%s\"\n", value.c_str());
    return 0;
}
