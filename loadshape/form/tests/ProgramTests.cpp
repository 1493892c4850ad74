/*
 * Starts the built program as a child process in a temporary workspace and checks its exit, its
 * output and the shared libraries it maps. Run takes the display variables out of the test's own
 * environment, asks the dynamic loader for a record and starts the program; LoadedLibraries then
 * joins the records for a search by name, so it has something to read only after Run. The last
 * test starts the program through Child instead, with the environment given in its options.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TestSupport.h"
#include "tools/loadshape-inputs/LoadShapeInputs.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// The program in a workspace folder of its own, as the controller runs it,
// with the dynamic loader's record of every library it maps.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        loadshape_inputs::WorkspaceOptions options;
        options.absolutePaths = false;
        workspace_ = loadshape_inputs::WriteWorkspace(dir_.Path(), options);
        std::filesystem::copy_file(CURVATO_PROGRAM, dir_ / "Curvato");
    }

    plat::ProcessResult Run(const std::vector<std::string>& values, int timeoutMs) {
        std::vector<std::string> argv{dir_ / "Curvato"};
        argv.insert(argv.end(), values.begin(), values.end());
        // No display at all; the loader writes its record to ld.<pid>.
        const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("LD_DEBUG", "files", 1);
        setenv("LD_DEBUG_OUTPUT", (dir_ / "ld").c_str(), 1);
        auto result = plat::RunProcess(argv, dir_.Path(), timeoutMs);
        // The loader settings go as soon as the child has ended, or a later child of this process
        // would write a record too.
        unsetenv("LD_DEBUG");
        unsetenv("LD_DEBUG_OUTPUT");
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        return result;
    }

    // Names of the shared objects the program loaded.
    std::string LoadedLibraries() const {
        // Joins the files whose names start with "ld.", since each process writes its record under
        // its own id. Directory order does not matter, as the tests search for substrings.
        std::string record;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            if (entry.path().filename().string().rfind("ld.", 0) == 0) record += ReadFile(entry.path().string());
        return record;
    }

    TempDir dir_{"curvato-program"};
    loadshape_inputs::Workspace workspace_;
};

TEST_F(Program, TheQuietRoadNeedsNoDisplayAndLoadsNoQtLibrary) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);  // a display platform that would fail here
    const auto result = Run(workspace_.values, 60000);
    unsetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(result.exited) << result.errorText;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(plat::FileExists(workspace_.dataRoot + workspace_.values[7] + ".hourly.zip"));
    const std::string loaded = LoadedLibraries();
    // libzip must be found first: with an empty record the two absence checks below would pass
    // without proving anything.
    ASSERT_NE(loaded.find("libzip"), std::string::npos) << "no loader record";
    EXPECT_EQ(loaded.find("libQt6"), std::string::npos);
    EXPECT_EQ(loaded.find("CurvatoForm"), std::string::npos);
}

TEST_F(Program, TheInteractiveModeRunsTheFormFromItsModule) {
    // "/loadonly" waits for the user; the run is ended at its time-out.
    auto values = workspace_.values;
    values.push_back("/loadonly");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto result = Run(values, 2000);
    unsetenv("QT_QPA_PLATFORM");
    // A time-out is the pass here; an earlier end means the form did not stay open for the 2000
    // ms.
    EXPECT_TRUE(result.timedOut) << "ended by itself with " << result.exitCode;
    const std::string loaded = LoadedLibraries();
    EXPECT_NE(loaded.find("CurvatoForm.so"), std::string::npos);
    EXPECT_NE(loaded.find("libQt6Widgets"), std::string::npos);
    EXPECT_FALSE(plat::FileExists(workspace_.dataRoot + workspace_.values[7] + ".annual.csv"));
}

TEST_F(Program, TheFormWithoutADisplaySaysSoInOneLine) {
    for (const char* platform : {"", "xcb", "wayland;xcb"}) {
        SCOPED_TRACE(platform);
        testing_support::ChildOptions options;
        options.workDir = dir_.Path();
        options.outputFile = dir_ / "output.txt";
        options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", platform}};
        // The command line holds the program alone, without the values of a quiet run, which is
        // what asks for the form.
        const auto end = testing_support::Child({dir_ / "Curvato"}, options).Wait(std::chrono::seconds(30));
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 1);
        // Compares the whole file, so one further line of output would fail the test as well.
        EXPECT_EQ(ReadFile(dir_ / "output.txt"),
                  "Curvato: the interactive form needs a display; without one, set QT_QPA_PLATFORM=offscreen "
                  "or start it under xvfb-run.\n");
    }
}

}  // namespace
