#pragma once
#include <string>
#include <vector>

// The processor's command line, the whole contract of its start: the
// program, eleven values by position (argument k is value k), then the
// switches. The controller builds it; the processor reads it back.
namespace lsc {

enum class Value {
    CalcType = 1,
    DirectEndUse,
    DayTypeFile,
    ReportFile,
    DataFolder,
    BaseHourlyFile,
    MeasureHourlyFile,
    ImpactID,
    LoadShapeID,
    ReferenceImpactID,
    ScaleBasis,
};
inline constexpr int kValueCount = static_cast<int>(Value::ScaleBasis);

enum class Switch { NoZip, DelCsv, LogDem, LoadOnly, Batch };

// Where a quiet run writes its stopping errors: the settings file beside the
// program names the processing log, relative to the processor's folder.
inline constexpr const char* kSettingsFile = "Curvato.ini";
inline constexpr const char* kLogSection = "paths";
inline constexpr const char* kLogKey = "LogFile";
inline constexpr const char* kDefaultLog = "Logs/PostProcessing.log";

// What the controller passes, one field per value; the texts go as they are.
struct ProcessorCommand {
    std::string program;
    std::string calcType;
    std::string directEndUse;
    std::string dayTypeFile;
    std::string reportFile;
    std::string dataFolder;
    std::string baseHourlyFile;
    std::string measureHourlyFile;
    std::string impactID;
    std::string loadShapeID;
    std::string referenceImpactID;
    std::string scaleBasis;
    bool noZip = false;
    bool delCsv = false;
    bool logDem = false;
    bool loadOnly = false;
};

// One argument per value, so that blanks in a value cannot shift the
// positions; the switches follow in the order "/nozip", "/delcsv",
// "/logdem", "/loadonly".
std::vector<std::string> BuildArguments(const ProcessorCommand& command);

// The arguments as the processor takes them (argument 0 the program).
struct ParsedArguments {
    std::vector<std::string> arguments;  // as given; empty ones after the program left out
    std::vector<std::string> upper;      // the same trimmed and upper-cased
    int positionalCount = 0;             // arguments 1..n that are no switch
};
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// Whether upper (ParsedArguments::upper) holds the switch, in any case.
bool HasSwitch(const std::vector<std::string>& upper, Switch which);

// Whether the command line gives the value: it counts only when there are at
// least as many positional values as its position.
inline bool HasValue(int positionalCount, Value value) { return positionalCount >= static_cast<int>(value); }

// The value at its position, without surrounding blanks; check HasValue first.
std::string ValueOf(const std::vector<std::string>& arguments, Value value);

}  // namespace lsc
