#pragma once
#include <cstdint>
#include <string>

// The simulation engine is an outside product. The controller reaches it only
// through this interface, and an engine module (the stand-in or any other)
// implements it, so either side builds without the other.

// Method results as the engine reports them: negative means failure.
using EngineResult = std::int32_t;
constexpr EngineResult ENGINE_S_OK = 0;
constexpr EngineResult ENGINE_E_FAIL = static_cast<EngineResult>(0x80004005u);
constexpr EngineResult ENGINE_E_UNEXPECTED = static_cast<EngineResult>(0x8000FFFFu);
inline bool EngineSucceeded(EngineResult result) { return result >= 0; }

class ISimvraCOM {
public:
    virtual ~ISimvraCOM() = default;

    // Prepares the engine; its own result value is not used by the controller.
    virtual EngineResult InitializeEngine(const std::string& text1, const std::string& engineDir,
                                          const std::string& buildingRulesFile, const std::string& text4,
                                          const std::string& rulesFile, const std::string& surveyRulesFile,
                                          const std::string& text7, const std::string& componentLibraryFile,
                                          std::int32_t* result) = 0;

    // Runs every run line of a batch run definitions file and blocks until
    // the whole batch is done; the number of runs that failed comes back.
    virtual EngineResult BatchProcess08MeasureAnalysis(std::int32_t option1, const std::string& batchFile,
                                                       const std::string& prototypesDir, const std::string& engineDir,
                                                       const std::string& engineDir2, const std::string& weatherDir,
                                                       const std::string& ratesDir, const std::string& processingDir,
                                                       const std::string& logFile, const std::string& resultsFile,
                                                       const std::string& hourlyFile, const std::string& engineVersion,
                                                       std::int32_t option2, std::int32_t outputMode,
                                                       std::int32_t* failedRuns) = 0;

    virtual EngineResult ShutdownEngine(std::int32_t* result) = 0;
};

// An engine module is a shared library of this name that exports this entry
// point (extern "C", no arguments, returns a new object or null).
constexpr const char* kSimvraCOMModuleName = "libSimvraCOM.so";
constexpr const char* kSimvraCOMEntryPoint = "SimvraCOM_CreateInstance";
extern "C" {
typedef ISimvraCOM* (*SimvraCOMCreateFunction)();
}
