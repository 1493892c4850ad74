/*
 * Turns the command line into workspace options, has WriteWorkspace write the workspace, then puts
 * the window's selection file beside the program. Parsing only fills the options, so nothing
 * reaches the disk until the whole command line is accepted. The exit status is 0 after success or
 * help, 1 when a file cannot be written and 2 for a rejected command line.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/TextFile.h"
#include "tools/sample-workspace/SampleWorkspace.h"

namespace {

const char kUsage[] =
    "usage: sample-workspace <folder> [--curvato <program>] [--store <folder>] [--measures <n>]\n"
    "  --curvato copies the load-shape processor into the workspace\n"
    "  --store copies the store's installation folder and turns the database on\n"
    "  --measures writes n copies of the sample measure (1 to 999; 1 by default)\n";

bool IsHelp(const char* arg) { return !std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"); }

}  // namespace

// Writes the main run's sample workspace and prints where its parts are.
int main(int argc, char** argv) {
    // Help is looked for in every position before anything else is parsed, so it also wins where
    // the folder or an option's value belongs.
    for (int i = 1; i < argc; ++i)
        if (IsHelp(argv[i])) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // An option where the folder belongs is never taken for a folder.
    if (argc < 2 || argv[1][0] == '-') {
        if (argc >= 2) std::fprintf(stderr, "sample-workspace: unknown option %s\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    sample_workspace::WorkspaceOptions options;
    for (int i = 2; i < argc; ++i) {
        // The i + 1 < argc test keeps argv[++i] within the arguments; an option given last,
        // without its value, ends in the unknown-option branch.
        if (!std::strcmp(argv[i], "--curvato") && i + 1 < argc) {
            options.curvatoProgram = argv[++i];
        } else if (!std::strcmp(argv[i], "--store") && i + 1 < argc) {
            options.storeTemplateDir = argv[++i];
            options.connectToDatabase = true;
        } else if (!std::strcmp(argv[i], "--measures") && i + 1 < argc) {
            const char* text = argv[++i];
            int count = 0;
            const auto [end, ec] = std::from_chars(text, text + std::strlen(text), count);
            // The *end test demands that the whole text is the number: "12x" stops at the x and is
            // refused. An empty text or a number too large for int comes back as an error in ec.
            if (ec != std::errc() || *end || count < 1 || count > sample_workspace::kMaxSampleMeasures) {
                std::fprintf(stderr, "sample-workspace: --measures takes a number from 1 to %d, not %s\n",
                             sample_workspace::kMaxSampleMeasures, text);
                return 2;
            }
            options.residential = sample_workspace::SampleMeasures(count);
        } else {
            std::fprintf(stderr, "sample-workspace: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // WriteWorkspace fills this in, and the selection file's path needs its programDir; the ||
    // below therefore writes that file only after the workspace succeeded.
    sample_workspace::Workspace workspace;
    // The window's preselection, beside the program.
    if (!sample_workspace::WriteWorkspace(argv[1], options, workspace) ||
        !plat::WriteFileBytesAtomic(workspace.programDir + "/QltSel.ini",
                                    sample_workspace::SelectionFileText(options))) {
        std::fprintf(stderr, "sample-workspace: some files could not be written in %s\n", argv[1]);
        return 1;
    }
    std::printf("program folder   %s\nper-user data    %s\nresult folders   %s\nlists            %s\n",
                workspace.programDir.c_str(), workspace.userDataDir.c_str(), workspace.runsDir.c_str(),
                workspace.listsDir.c_str());
    return 0;
}
