#pragma once
#include <string>
#include <vector>

#include "outside/interfaces/ISimvraCOM.h"

// Stand-in for the simulation engine. It simulates nothing: for each run line
// of a batch run definitions file it places the run's result files, taken
// from a results library, into the run's output folder, as the engine would
// leave them. A run whose files the library lacks fails and writes nothing.
//
// Settings: "StandIn.ini" in the engine folder given to InitializeEngine,
// section [Results], key LibraryFolder (relative to the engine folder).
// Library layout: one folder per run ID holding that run's files.
class CSimvraStandIn : public ISimvraCOM {
public:
    static constexpr const char* kSettingsFile = "StandIn.ini";
    static constexpr const char* kSettingsSection = "Results";
    static constexpr const char* kLibraryKey = "LibraryFolder";

    EngineResult InitializeEngine(const std::string& text1, const std::string& engineDir,
                                  const std::string& buildingRulesFile, const std::string& text4,
                                  const std::string& rulesFile, const std::string& surveyRulesFile,
                                  const std::string& text7, const std::string& componentLibraryFile,
                                  std::int32_t* result) override;

    EngineResult BatchProcess08MeasureAnalysis(std::int32_t option1, const std::string& batchFile,
                                               const std::string& prototypesDir, const std::string& engineDir,
                                               const std::string& engineDir2, const std::string& weatherDir,
                                               const std::string& ratesDir, const std::string& processingDir,
                                               const std::string& logFile, const std::string& resultsFile,
                                               const std::string& hourlyFile, const std::string& engineVersion,
                                               std::int32_t option2, std::int32_t outputMode,
                                               std::int32_t* failedRuns) override;

    EngineResult ShutdownEngine(std::int32_t* result) override;

    bool IsInitialized() const { return m_bInitialized; }
    const std::string& LibraryFolder() const { return m_strLibraryDir; }

private:
    // Places one run's files; the cause when the run fails (nothing left
    // behind), empty when it was placed.
    std::string PlaceRunResults(const std::string& runID, const std::string& outputDir) const;

    bool m_bInitialized = false;
    std::string m_strLibraryDir;
};
