#pragma once
#include <functional>
#include <string>
#include <vector>

// A small mutation fuzzer for the readers of outside files. Each harness
// names its seeds (valid files from the tools' generators), words worth
// inserting, and how one input is fed to its readers; the driver mutates the
// seeds and runs the readers on each input, in the sanitizer build (scripts/fuzz)
// or a short run as a test. An input that crashes is written to the current
// folder as "crash-<harness>-<run>" and replays with the harness given its path.
namespace fuzz {

struct Target {
    std::string name;
    std::vector<std::string> seeds;
    std::vector<std::string> dictionary;
    // Reads one input; any crash, sanitizer report or escaped exception is a finding.
    std::function<void(const std::string& input)> run;
};

// A folder of the process's own, removed at exit, for the harness's files.
const std::string& WorkFolder();
// Writes bytes to a file of the work folder and answers its path.
std::string WriteInput(const std::string& name, const std::string& bytes);

}  // namespace fuzz

// Each harness defines it.
fuzz::Target MakeFuzzTarget();
