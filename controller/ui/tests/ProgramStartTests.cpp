// The built program started as a user starts it: on a sample workspace that
// the workspace tool writes, as the main job does, without arguments.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Process.h"
#include "platform/testing/TestSupport.h"

namespace {

// Sets an environment variable for a scope (the child inherits it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(ProgramStart, TheProgramComesUpPreselectedOnTheSampleWorkspace) {
    testing_support::TempDir work("kestrun-program");
    const std::string folder = work.Path();
    const plat::ProcessResult made = plat::RunProcess(
        {SAMPLE_WORKSPACE_PROGRAM, folder, "--curvato", CURVATO_PROGRAM, "--store", STORE_TEMPLATE_DIR}, "", 60000);
    ASSERT_TRUE(made.exited && made.exitCode == 0) << made.errorText;
    namespace fs = std::filesystem;
    const std::string program = folder + "/program/Kestrun";
    fs::copy_file(KESTRUN_PROGRAM, program);
    fs::copy_file(SIMVRA_ENGINE_MODULE, folder + "/program/libSimvraCOM.so");

    const std::string report = folder + "/state.txt";
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    const ScopedEnv userData("XDG_DATA_HOME", folder + "/userdata");
    const ScopedEnv state("KESTRUN_STATE_REPORT", report);
    // Arguments change nothing: none is read.
    const plat::ProcessResult run = plat::RunProcess({program, "--ignored", "x"}, folder, 120000);
    ASSERT_FALSE(run.timedOut) << "the program did not come up (a message box at start?)";
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << " " << run.signal;
    EXPECT_EQ(testing_support::ReadFile(report),
              "window=Kestrun    v2.00.10\n"
              "shown=yes\n"
              "page=Selections\n"
              "1002=SFM\n"
              "1004=03,12\n"
              "1003=75,85\n"
              "1005=AC\n"
              "1006=1,2,3,4,5,Wt\n"
              "1007=\n"
              "1008=CAv\n"
              "1014=T08-RE-Appl-EffCW\n");
}

}  // namespace
