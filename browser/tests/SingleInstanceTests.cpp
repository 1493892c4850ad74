/*
 * Starts real copies of the program and checks that one runs per folder. A copy listens on a local
 * socket whose name is derived from the program's path, so the tests learn whether it is up by
 * connecting to that name. A second start from the same folder makes the first raise its window
 * and then exits with code 0.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <filesystem>
#include <thread>

#include "browser/tests/BrowserTestSupport.h"
#include "browser/ui/SingleInstance.h"
#include "platform/Process.h"

using namespace browser_test;

namespace {

// A copy of the program in a folder of its own, beside its settings file.
struct ProgramCopy {
    // The folder has to exist before the copy, since Program() builds its path from it.
    ProgramCopy() : folder(DirectSettings()) { std::filesystem::copy_file(MIRVANE_PROGRAM, Program()); }
    std::string Program() const { return folder.Path() + "/MirvaneViewer"; }
    QString Name() const { return SingleInstance::NameFor(QString::fromStdString(Program())); }
    ProgramFolder folder;
};

bool Listening(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(100);
}

bool WaitListening(const QString& name) {
    // The sleeps alone add up to 15 seconds, which leaves a slow start enough time.
    for (int i = 0; i < 150; ++i) {
        if (Listening(name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

TEST(SingleCopy, SecondStartRaisesTheFirstAndEnds) {
    App();
    ProgramCopy copy;
    // The test process plays the first copy itself. It passes the copied program's path so that
    // the child process arrives at the same name.
    SingleInstance first(QString::fromStdString(copy.Program()), QString::fromStdString(mirvane::PelinorFolder()));
    ASSERT_FALSE(first.CheckPreviousInstance());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    auto r = plat::RunProcess({copy.Program()}, copy.folder.Path(), 30000);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    // The signal may have arrived while the child ran, and wait() only sees later ones, so the
    // count is looked at first.
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}

TEST(SingleCopy, OtherFoldersRunAndAKilledCopyLeavesNothingBehind) {
    App();
    ProgramCopy one, two;
    pid_t first = mirvane_testing::StartBackground({one.Program()}, one.folder.Path() + "/out.log");
    ASSERT_TRUE(WaitListening(one.Name())) << testing_support::ReadFile(one.folder.Path() + "/out.log");
    // SIGKILL cannot be caught, so the program gets no chance to tidy up its socket.
    kill(first, SIGKILL);
    mirvane_testing::StopBackground(first, SIGKILL);
    // After kill -9 a new start is a first copy again.
    pid_t again = mirvane_testing::StartBackground({one.Program()}, one.folder.Path() + "/out.log");
    EXPECT_TRUE(WaitListening(one.Name()));
    // A copy in another folder runs beside it.
    pid_t other = mirvane_testing::StartBackground({two.Program()}, two.folder.Path() + "/out.log");
    EXPECT_TRUE(WaitListening(two.Name()));
    // A second start from the first folder ends at once.
    auto r = plat::RunProcess({one.Program()}, one.folder.Path(), 30000);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 0);
    // The first copy must still be listening after the second start has ended.
    EXPECT_TRUE(Listening(one.Name()));
    mirvane_testing::StopBackground(again, SIGTERM);
    mirvane_testing::StopBackground(other, SIGTERM);
}
