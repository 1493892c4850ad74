#pragma once
// The store the weighting benchmarks share: a per-user folder, program folder
// and embedded store of their own, and annual_sim filled with office inputs
// of numbered measures, five vintages each.
#include <chrono>
#include <string>
#include <vector>

#include "controller/results/Global.h"
#include "controller/identifiers/WindowInterfaces.h"
#include "controller/weighting/WeightImpacts.h"
#include "controller/weighting/WeightingApplicability.h"
#include "platform/Messages.h"

namespace weighting_bench {

inline const std::vector<std::string> kVintages = {"75", "85", "96", "03", "07"};

double Seconds(std::chrono::steady_clock::time_point since);

// The TechID of numbered measure and the ID of its zone 05 input of vintage.
std::string TechID(int measure);
std::string InputID(int measure, const std::string& vintage);

// Fills annual_sim with rows office inputs stamped 2009, each naming its own
// load shape and the TechID its ID ends with, in statements of 1000 rows: the
// inputs given first, then numbered measures' (measure i / 5, vintage i % 5).
void Fill(CGlobal& global, int rows, const std::vector<std::string>& inputs = {});
// The zone 05 inputs of the first measures, measure by measure.
std::vector<std::string> MeasureInputs(int measures);
// Stores in hourly_sim one-hot load shapes of the inputs: the i-th in hour
// i % 24 + 1.
void StoreShapes(CGlobal& global, const std::vector<std::string>& inputs);

// Every building, HVAC, vintage and case applies; cases resolve to themselves.
class AllApplicable : public IWeightingApplicability {
public:
    bool CheckBldgHVACApplicability(const std::string&, const std::string&) override { return true; }
    bool CheckVintageApplicability(const MeasureStruct*, const std::string&, bool) override { return true; }
    bool IsCaseVintageCombinationValid(const std::string&, const std::string&) override { return true; }
    std::string ResolveCaseCode(const MeasureStruct*, const std::string& caseCode, const std::string&,
                                const std::string&, bool& resolvedToCB8) override {
        resolvedToCB8 = false;
        return caseCode;
    }
};

// What a weighting reads and writes, through CGlobal alone: each input's
// annual row and load shape, then one annual row and load shape per output
// into table and its hourly table. False when one of them fails.
bool BareReadsAndWrites(CGlobal& global, const std::vector<std::string>& inputs,
                        const std::vector<std::string>& outputs, const std::string& annualTable,
                        const std::string& hourlyTable);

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

// A weighter over the folders' store for office measures (OfS, PVAV, cases
// CAv and Msr) of the given TechIDs and vintages: the measure lists written
// beside the program, the office selection with every TechID selected,
// everything applicable, no cancel pause and window recorders.
class OfficeRig {
    bool ok_;  // the measure lists were written: first, the weighter reads them

public:
    OfficeRig(const BenchFolders& folders, const std::vector<std::string>& techIDs,
              const std::vector<std::string>& vintages);
    bool ok() const { return ok_ && global.m_store; }

    CGlobal global;
    AllApplicable applicability;
    CWeightImpacts weighter;
    CRunID selection;
    CFile log;
    CRecordingStatusText status1, status2;
    CRecordingProgressBar progress;
    CRecordingParentWnd parent;
};

// One line per run: items per second beside the bare reads and writes.
void PrintRatio(int rows, bool outdated, int count, const char* items, double took, double bare);
// How much longer each item takes on the tenfold store, per run kind.
void PrintGrowth(const char* item, const double perItem[2][2]);

}  // namespace weighting_bench
