#pragma once
#include <string>

struct MeasureStruct;

// The six passes of the main run over each result folder, in the order they
// run.
enum AnalysisPass {
    RunListPass = 0,
    BatchRunPass = 1,
    WeightedCheckPass = 2,
    ImpactPass = 3,
    CopyPass = 4,
    DatabaseLoadPass = 5,
};

// A batch line held back until its TechID's measure run shows whether any
// run of the TechID is missing.
struct StringTriple {
    StringTriple(const MeasureStruct* measure, std::string runID, std::string outputDir, std::string runType,
                 bool symbolIDs)
        : m_pMeasure(measure),
          m_strRunID(std::move(runID)),
          m_strOutputDir(std::move(outputDir)),
          m_strRunType(std::move(runType)),
          m_bSymbolIDs(symbolIDs) {}

    const MeasureStruct* m_pMeasure;  // not owned
    std::string m_strRunID;
    std::string m_strOutputDir;
    std::string m_strRunType;
    bool m_bSymbolIDs;
};
