#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Synthetic but well-formed inputs of the load-shape processor: hourly
// report files of a base and a measure run, the report and day type
// definition files and Curvato.ini, alone or as a whole workspace.
namespace loadshape_inputs {

// One line of a report definition: a column word ("DayDef1", "DayDef2",
// "Measure", "Total", "DayType", "Skip", "ResVent") and, for the two DayDef
// words, its multiplier.
struct ReportColumn {
    std::string word;
    double multiplier = 1.0;
};

struct ReportDefinition {
    std::string label1 = "Cooling";
    std::string label2 = "Heating";
    std::vector<ReportColumn> columns;
};

// Cooling (DayDef1), heating (DayDef2), the measure's end use, the total and
// the day code.
ReportDefinition StandardReportDefinition();
std::string ReportDefinitionText(const ReportDefinition& definition);

// The standard day type definition file: ten day types, weights, demand
// hours and options.
std::string DayTypeDefinitionText();

// Layout of the annual data lines (the settings Arvolo_Strings,
// Arvolo_Params, Arvolo_BaseImpact).
struct AnnualLayout {
    int strings = 10;
    int params = 164;
    int baseImpact = 150;
};

// The base run's annual data line: run name, a quoted description, further
// texts up to layout.strings, then params - strings numbers value(1..).
std::string BaseAnnualLine(const AnnualLayout& layout, const std::function<double(int)>& value);
// The measure run's: 16 texts (field 9 the TechID, field 3 the building
// type's description when one is given), then baseImpact numbers.
std::string MeasureAnnualLine(const AnnualLayout& layout, const std::string& techID,
                              const std::function<double(int)>& value, const std::string& buildingTypeName = "");

// Day code of a day of 1991 (1 January was a Tuesday): 1..5 Monday to
// Friday, 6 Saturday, 7 Sunday.
int DayCode(int dayOfYear);

// Values of one hourly line (1-based line number of the hourly block) in the
// column order of the report definition.
using HourlyValues = std::function<std::vector<double>(int line)>;

struct HourlyReport {
    std::string annualLine;
    int hourlyLines = 8760;
    HourlyValues values;
};

// The hourly report file: a title, the "Annual Data" block and the
// "Hourly Data" block, each with two heading lines, CR LF line ends.
std::string HourlyReportText(const HourlyReport& report);

// Standard synthetic runs for the standard report definition: a base run
// and a measure run that saves on the measure's end use and on cooling.
HourlyValues StandardBaseValues();
HourlyValues StandardMeasureValues();

// (section, key) -> value.
using IniValues = std::map<std::pair<std::string, std::string>, std::string>;

// Curvato.ini with every key at its default (booleans as 1/0), RunMode
// QUIET and a first demand hour for each climate zone; overrides replace or
// add values (an empty value drops the key).
std::string CurvatoIniText(const IniValues& overrides = {});

struct WorkspaceOptions {
    std::string calcType = "Smooth";
    std::string directEU = "Lighting";
    std::string impactID = "Res-w03-b01-e02-mILtg";
    std::string loadShapeID = "Res-w03-b01-e02-mILtg";
    std::string referenceID = "na";
    std::string scaleBasis = "   1.0000";
    std::string baseFile = "Res-w03-c01-mILtg.csv";
    std::string measureFile = "Res-w03-c02-mILtg.csv";
    int baseHourlyLines = 8760;
    int measureHourlyLines = 8760;
    AnnualLayout layout;
    ReportDefinition report = StandardReportDefinition();
    HourlyValues baseValues = StandardBaseValues();
    HourlyValues measureValues = StandardMeasureValues();
    // Settings paths absolute (under the workspace) instead of relative to
    // the workspace as the processor's current folder.
    bool absolutePaths = true;
    IniValues ini;
};

struct Workspace {
    std::string folder;    // the processor's folder (Curvato.ini, DayTypeDefs/, ...)
    std::string dataRoot;  // folder/data/
    std::string iniPath;
    // The eleven values of the command line, as the controller passes them.
    std::vector<std::string> values;
};

// Writes Curvato.ini, DayTypeDefs/StdDayTypes.txt, ReportDefs/StdReport.txt,
// Logs/ and the two hourly report files under data/.
Workspace WriteWorkspace(const std::string& folder, const WorkspaceOptions& options = {});

// Writes bytes to path, creating its folders; false on failure.
bool WriteText(const std::string& path, const std::string& bytes);

}  // namespace loadshape_inputs
