// The host program run as a user runs it, its printout collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/testing/TestSupport.h"

namespace entry_test {

struct HostRun {
    int exitCode = -1;
    std::string output;  // what it printed, both streams
};

inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs wizard-convert with args from the source folder; the printout goes
// through the shell into the file printout.
inline HostRun RunHost(const std::vector<std::string>& args, const std::string& printout) {
    std::string command = ShellQuoted(WIZARD_CONVERT_PROGRAM);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(printout) + " 2>&1";
    const plat::ProcessResult run = plat::RunProcess({"/bin/sh", "-c", command}, SOURCE_ROOT_DIR, 120000);
    HostRun out;
    EXPECT_TRUE(run.exited) << run.errorText;
    out.exitCode = run.exitCode;
    out.output = testing_support::ReadFile(printout);
    return out;
}

}  // namespace entry_test
