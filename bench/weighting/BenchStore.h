#pragma once
// The store the weighting benchmarks share: a per-user folder, program folder
// and embedded store of their own, and annual_sim filled with office inputs
// of numbered measures, five vintages each.
#include <chrono>
#include <string>
#include <vector>

#include "controller/results/Global.h"
#include "platform/Messages.h"

namespace weighting_bench {

inline const std::vector<std::string> kVintages = {"75", "85", "96", "03", "07"};

double Seconds(std::chrono::steady_clock::time_point since);

// The TechID of numbered measure and the ID of its zone 05 input of vintage.
std::string TechID(int measure);
std::string InputID(int measure, const std::string& vintage);

// Fills annual_sim with rows inputs (measure i / 5, vintage i % 5), stamped
// 2009, each naming its own load shape, in statements of 1000 rows.
void Fill(CGlobal& global, int rows);
// Stores in hourly_sim the load shapes of the inputs of the first measures:
// one-hot, vintage k in hour k + 1.
void StoreShapes(CGlobal& global, int measures);

// A temporary per-user folder with a copy of the store template and a
// program folder; the message boxes of the run go to a recording sink.
class BenchFolders {
public:
    BenchFolders();
    ~BenchFolders();
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    bool ok() const { return !root_.empty(); }
    std::string ProgramPath() const { return root_ + "/program/Kestrun"; }
    std::string ProgramFolder() const { return root_ + "/program"; }

private:
    std::string root_;
    plat::RecordingMessageSink sink_;
};

}  // namespace weighting_bench
