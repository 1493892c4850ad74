/*
 * Collects the run IDs and options first, then writes the library, then the engine settings if
 * asked for. IDs from the command line and from lists go into one vector in the order met, and
 * several lists may be given. Wrong usage ends with 2; an unreadable list or a failed write ends
 * with 1.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/StringUtil.h"
#include "platform/TextFile.h"
#include "tools/results-library/ResultsLibrary.h"

// Writes a results library for the stand-in engine: one result file per run
// ID given on the command line or listed in a file (one ID a line).
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: results-library <library folder> [--engine <engine folder>] [--hours N]\n"
                     "                       (<run ID>... | --list <file>)\n"
                     "  --engine also writes the stand-in's StandIn.ini naming the library\n");
        return 2;
    }
    const std::string library = argv[1];
    // Stays empty without "--engine", and then no settings are written.
    std::string engineDir;
    results_library::LibraryOptions options;
    std::vector<std::string> runIDs;
    for (int i = 2; i < argc; ++i) {
        // An option that needs a value only matches when one follows. As the last argument it
        // falls through to the unknown-option branch.
        if (!std::strcmp(argv[i], "--engine") && i + 1 < argc) {
            engineDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--hours") && i + 1 < argc) {
            options.hourlyLines = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--list") && i + 1 < argc) {
            plat::TextReader reader;
            // The list is read while the arguments are parsed, so a list that can't be opened
            // stops the program before any result file is written.
            if (!reader.Open(argv[++i])) {
                std::fprintf(stderr, "results-library: cannot read %s\n", argv[i]);
                return 1;
            }
            std::string line;
            while (reader.ReadLine(line) == plat::TextReader::Status::Line) {
                line = plat::Trim(line);
                // After trimming, blank lines and lines starting with a semicolon are skipped.
                if (!line.empty() && line[0] != ';') runIDs.push_back(line);
            }
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "results-library: unknown option %s\n", argv[i]);
            return 2;
        } else {
            // Only two leading hyphens mark an option, so text with a single one is taken as a run
            // ID and left to WriteRun to accept or refuse.
            runIDs.push_back(argv[i]);
        }
    }
    bool ok = results_library::WriteLibrary(library, runIDs, options);
    // Tried even when some runs failed, and either failure makes the exit code 1.
    if (!engineDir.empty() && !results_library::WriteStandInSettings(engineDir, library)) {
        std::fprintf(stderr, "results-library: cannot write the settings in %s\n", engineDir.c_str());
        ok = false;
    }
    if (!ok) std::fprintf(stderr, "results-library: some runs could not be written\n");
    std::printf("%zu runs in %s\n", runIDs.size(), library.c_str());
    return ok ? 0 : 1;
}
