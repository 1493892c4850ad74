/*
 * Builds the processor's input files as strings from closed formulas and fixed tables, so the same
 * arguments give the same bytes on every run. The hourly value functions turn a 1-based line
 * number into a day and an hour, then derive the end uses and a total from those two.
 * HourlyReportText calls such a function once per line, and the order of the values it returns has
 * to match the columns of the report definition. WriteWorkspace ties the parts together: it fills
 * in path settings, has each text built, and puts them on disk through WriteText.
 */
#include "tools/loadshape-inputs/LoadShapeInputs.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/StringUtil.h"

namespace loadshape_inputs {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Both members count from 1, so hourOfDay runs from 1 to 24, not from 0 to 23.
struct HourOf {
    int day;
    int hourOfDay;
};

HourOf Split(int line) {
    const int day = (line - 1) / 24 + 1;
    return {day, line - 24 * (day - 1)};
}

// Zero up to day 100 and from day 300 on, with the seasonal peak at day 200. Within a day the load
// is highest at hour 16 and lowest at hour 4: on day 200 that is 1.5 + 2.0 * 2 = 5.5 against 1.5.
double Cooling(const HourOf& h) {
    const double season = h.day > 100 && h.day < 300 ? std::sin(kPi * (h.day - 100) / 200.0) : 0.0;
    const double afternoon = 1.0 + std::sin(kPi * (h.hourOfDay - 10) / 12.0);
    // The sine can only bring afternoon down to about zero; the max keeps rounding from making it
    // slightly negative.
    return season * (1.5 + 2.0 * std::max(0.0, afternoon));
}

// The cosine is cut off at zero, which leaves no heating from day 92 to day 273. Cooling runs
// until day 299, so both loads are present for some weeks in autumn. Hours 1 to 8 carry an extra
// 1.0 before the seasonal factor is applied.
double Heating(const HourOf& h) {
    const double season = std::max(0.0, std::cos(2.0 * kPi * h.day / 365.0));
    return season * (1.2 + (h.hourOfDay <= 8 ? 1.0 : 0.0));
}

// Depends on the hour alone: 1.4 in hours 18 to 22, 1.1 in hours 6 to 8 and 0.8 otherwise.
double Lighting(const HourOf& h) {
    return 0.8 + (h.hourOfDay >= 18 && h.hourOfDay <= 22 ? 0.6 : 0.0) +
           (h.hourOfDay >= 6 && h.hourOfDay <= 8 ? 0.3 : 0.0);
}

// The load outside the three end uses, between 4.5 at hour 18 and 5.5 at hour 6. It keeps the
// total above the sum of the end uses.
double Other(const HourOf& h) { return 5.0 + 0.5 * std::sin(kPi * h.hourOfDay / 12.0); }

// Used for hourly values, annual values and multipliers alike, so whole numbers such as day codes
// also get four decimals: 5 becomes 5.0000.
std::string Number(double value) { return plat::Format("%.4f", value); }

}  // namespace

// The column order here is the order in which StandardBaseValues and StandardMeasureValues return
// their numbers; change them together.
ReportDefinition StandardReportDefinition() {
    ReportDefinition definition;
    definition.columns = {{"DayDef1", 1.0}, {"DayDef2", 1.0}, {"Measure"}, {"Total"}, {"DayType"}};
    return definition;
}

std::string ReportDefinitionText(const ReportDefinition& definition) {
    std::string text = "; Columns of the synthetic hourly report\r\n";
    text += "Label:DayDef1 " + definition.label1 + "\r\n";
    text += "Label:DayDef2 " + definition.label2 + "\r\n";
    text += "Report:\r\n";
    for (const auto& column : definition.columns) {
        text += column.word;
        // The multiplier of any other column word is left out of the text, even when it has been
        // set.
        if (column.word == "DayDef1" || column.word == "DayDef2") text += " " + Number(column.multiplier);
        text += "\r\n";
    }
    return text;
}

// Remainder rows leave their three numbers blank but keep the commas, so the fields after them
// stay in position.
std::string DayTypeDefinitionText() {
    return "!Day Type Definitions of the synthetic inputs\r\n"
           "Day Type 1,Weekday,Cooling,0,10,10,Demand,6/1/1991,9/30/1991,\r\n"
           "Day Type 2,Weekday,Cooling,10,40,20,Energy,6/1/1991,9/30/1991,\r\n"
           "Day Type 3,Weekday,Heating,0,20,15,Energy,1/1/1991,12/31/1991,\r\n"
           "Day Type 4,Weekday,Remainder,,,,Energy,1/1/1991,12/31/1991,\r\n"
           "Day Type 5,Weekend,Cooling,0,20,10,Energy,6/1/1991,9/30/1991,\r\n"
           "Day Type 6,Weekend,Heating,0,20,10,Energy,1/1/1991,12/31/1991,\r\n"
           "Day Type 7,Weekend,Remainder,,,,Energy,1/1/1991,12/31/1991,\r\n"
           "Day Type 8,All Days,Remainder,,,,Energy,1/1/1991,12/31/1991,\r\n"
           "Day Type 9,,,,,,,,,\r\n"
           "Day Type 10,,,,,,,,,\r\n"
           "Weights,0.0,0.25,0.50,0.25,0.0,\r\n"
           "Demand From,12\r\n"
           "Demand To,18\r\n"
           "Apply Weigths to Pre-IndirLS calc,YES\r\n"
           "Apply Weigths to Post-IndirLS calc,YES\r\n"
           "Apply Weigths to Final Impacts,NO\r\n"
           "Use Monthly Average for Direct Multiplier,YES\r\n"
           "Filter Indirect Impact Ratios,NO,3.0\r\n"
           "Also Filter Indirect Impact Ratios for Daily Totals,NO,\r\n"
           "Sum Impacts by Day Type,NO\r\n";
}

// The two leading texts are fixed, so layout.strings should be at least 2. The default layout
// gives 10 texts and 154 numbers, 164 fields in all. The comma inside the quoted description
// belongs to field 2 and starts no new field.
std::string BaseAnnualLine(const AnnualLayout& layout, const std::function<double(int)>& value) {
    std::string line = "BaseRun,\"Base case, synthetic\"";
    for (int field = 3; field <= layout.strings; ++field) line += plat::Format(",base text %d", field);
    for (int k = 1; k <= layout.params - layout.strings; ++k) line += "," + Number(value(k));
    return line;
}

// Unlike the base line, the text count is fixed at 16 whatever layout.strings says, so value(k)
// lands in field 16 + k. techID and buildingTypeName go in unquoted; a comma in either would shift
// the fields behind it.
std::string MeasureAnnualLine(const AnnualLayout& layout, const std::string& techID,
                              const std::function<double(int)>& value, const std::string& buildingTypeName) {
    std::string line = "MeasureRun,\"Measure case, synthetic\"";
    for (int field = 3; field <= 16; ++field)
        line += "," + (field == 9                                ? techID
                       : field == 3 && !buildingTypeName.empty() ? buildingTypeName
                                                                 : plat::Format("measure text %d", field));
    for (int k = 1; k <= layout.baseImpact; ++k) line += "," + Number(value(k));
    return line;
}

// Day 5 gives 6, day 6 gives 7, and day 7 wraps round to 1.
int DayCode(int dayOfYear) {
    return dayOfYear % 7 + 1;  // day 1, a Tuesday, gives 2
}

std::string HourlyReportText(const HourlyReport& report) {
    std::string text = "Simvra hourly report (synthetic)\r\n";
    text += "Annual Data\r\n";
    text += "Run,Description,Annual values\r\n";
    text += "-,-,kWh / therms\r\n";
    text += report.annualLine + "\r\n";
    text += "\r\n";
    text += "Hourly Data\r\n";
    text += "Hourly values in the report definition's column order\r\n";
    text += "kW\r\n";
    // 48 bytes per line is only an estimate that saves reallocations; longer lines still fit.
    text.reserve(text.size() + static_cast<size_t>(report.hourlyLines) * 48);
    for (int line = 1; line <= report.hourlyLines; ++line) {
        const std::vector<double> values = report.values(line);
        for (size_t c = 0; c < values.size(); ++c) {
            if (c > 0) text += ',';
            text += Number(values[c]);
        }
        text += "\r\n";
    }
    return text;
}

HourlyValues StandardBaseValues() {
    return [](int line) {
        const HourOf h = Split(line);
        const double cooling = Cooling(h), heating = Heating(h), lighting = Lighting(h);
        return std::vector<double>{cooling, heating, lighting, Other(h) + cooling + heating + lighting,
                                   static_cast<double>(DayCode(h.day))};
    };
}

HourlyValues StandardMeasureValues() {
    return [](int line) {
        const HourOf h = Split(line);
        // Less lighting: a little less cooling, a little more heating.
        const double cooling = Cooling(h) * 0.97, heating = Heating(h) * 1.02, lighting = Lighting(h) * 0.6;
        return std::vector<double>{cooling, heating, lighting, Other(h) + cooling + heating + lighting,
                                   static_cast<double>(DayCode(h.day))};
    };
}

std::string CurvatoIniText(const IniValues& overrides) {
    struct Entry {
        std::string section, key, value;
    };
    // Entries of one section must stay next to each other, because a heading is written whenever
    // the section name changes.
    std::vector<Entry> entries = {
        {"general", "RunMode", "QUIET"},
        {"general", "Arvolo_Params", "164"},
        {"general", "Arvolo_Strings", "10"},
        {"general", "Arvolo_BaseImpact", "150"},
        {"general", "dB_NoScale", "28"},
        {"general", "dB_Scale", "2"},
        {"general", "dB_Params", "334"},
        {"general", "dB_TechID", "18"},
        {"general", "db_InsertIDfield", "0"},
        {"general", "set_LSratio", "2.5"},
        {"general", "set_InDirRatio", "3.0"},
        {"general", "opt_SynchDemand", "0"},
        {"general", "db_LtgkWhBase", "40"},
        {"general", "db_LtgkWhImpact", "193"},
        {"general", "db_AppkWhBase", "42"},
        {"general", "db_AppkWhImpact", "195"},
        {"general", "db_TotkWhBase", "52"},
        {"general", "db_TotkWhImpact", "205"},
        {"general", "db_TotThermBase", "73"},
        {"general", "db_TotThermImpact", "226"},
        {"general", "HeatWaveDayTypeUsed", "0"},
        {"general", "debugparams", "0"},
        {"annual record", "dB_Status", "loaded via Kes tool"},
        {"annual record", "dB_Comment", "no comment"},
        {"annual record", "dB_VersionStr", "Tresk2008"},
        {"annual record", "dB_VersionInt", "2"},
        {"paths", "DayDefDir", "DayTypeDefs/"},
        {"paths", "ReportDefDir", "ReportDefs/"},
        {"paths", "LogFile", "Logs/PostProcessing.log"},
        {"hourly output", "FirstLine", "2008 Tresk Hourly Impacts"},
        {"hourly output", "YearBasis", "Year Basis,1991"},
        {"hourly output", "DLS_StartHour", "2810"},
        {"hourly output", "DLS_EndHour", "7178"},
        {"hourly output", "DirMultHalfWin", "720"},
        {"hourly output", "dem_start_day", "182"},
        {"hourly output", "dem_end_day", "243"},
        {"hourly output", "dem_start_hour", "14"},
        {"hourly output", "dem_end_hour", "17"},
        {"hourly output", "dem_daytypes", "1,2,3,4,5"},
        {"zip file", "option", "1"},
        {"zip file", "compression", "3"},
        {"zip file", "test_zip_file", "0"},
        {"demand compare", "LogDemandComp", "0"},
        {"demand compare", "DemandCompLogFile", "Logs/DemandCompare.log"},
    };
    // Summer weekday afternoons, one zone a day apart.
    for (int n = 1; n <= 16; ++n)
        entries.push_back(
            {"first demand hour", plat::Format("T05_CZ%d", n), plat::Format("%d", (200 + n - 1) * 24 + 14)});
    // T08_CZ1 gets 190 * 24 + 15 = 4575, which Split reads as day 191, hour 15.
    for (int n = 1; n <= 16; ++n)
        entries.push_back(
            {"first demand hour", plat::Format("T08_CZ%d", n), plat::Format("%d", (190 + n - 1) * 24 + 15)});

    // A working copy of the overrides that have not been written yet. Each one is erased when
    // used, so none comes out twice and what remains has no default entry.
    IniValues rest = overrides;
    std::string text;
    std::string section;
    // Writes the remaining overrides of one section and removes them, including those with an
    // empty value, which produce no line. It must run while that section is still the last one in
    // the text, or its keys would end up under another heading.
    auto flushExtras = [&](const std::string& name) {
        for (auto it = rest.begin(); it != rest.end();) {
            if (it->first.first == name) {
                if (!it->second.empty()) text += it->first.second + "=" + it->second + "\r\n";
                it = rest.erase(it);
            } else {
                ++it;
            }
        }
    };
    for (const auto& entry : entries) {
        if (entry.section != section) {
            if (!section.empty()) flushExtras(section);
            section = entry.section;
            text += "\r\n[" + section + "]\r\n";
        }
        std::string value = entry.value;
        // Section and key must match exactly, including case. A key spelled differently leaves the
        // default in place and is added as an extra line.
        auto it = rest.find({entry.section, entry.key});
        if (it != rest.end()) {
            value = it->second;
            rest.erase(it);
            if (value.empty()) continue;
        }
        text += entry.key + "=" + value + "\r\n";
    }
    flushExtras(section);
    // Sections without any default entry come last, in map order. Each pass removes at least the
    // first remaining override, so the loop ends. The name is copied because flushExtras erases
    // the element it comes from.
    while (!rest.empty()) {
        const std::string name = rest.begin()->first.first;
        text += "\r\n[" + name + "]\r\n";
        flushExtras(name);
    }
    return text;
}

// An error while creating folders is not reported by itself; it shows when the file then fails to
// open. Binary mode keeps the CR LF ends as they are on Windows, and the flush before the check
// brings out errors in buffered writes.
bool WriteText(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

Workspace WriteWorkspace(const std::string& folder, const WorkspaceOptions& options) {
    Workspace workspace;
    workspace.folder = folder;
    workspace.dataRoot = folder + "/data/";
    workspace.iniPath = folder + "/Curvato.ini";

    IniValues ini = options.ini;
    const std::string prefix = options.absolutePaths ? folder + "/" : std::string();
    // emplace leaves an existing key alone, so a path given in options.ini wins over the default.
    // An empty one also stays, and CurvatoIniText then drops that key.
    auto setDefault = [&](const char* section, const char* key, const std::string& value) {
        ini.emplace(std::make_pair(section, key), value);
    };
    setDefault("paths", "DayDefDir", prefix + "DayTypeDefs/");
    setDefault("paths", "ReportDefDir", prefix + "ReportDefs/");
    setDefault("paths", "LogFile", prefix + "Logs/PostProcessing.log");
    setDefault("demand compare", "DemandCompLogFile", prefix + "Logs/DemandCompare.log");
    WriteText(workspace.iniPath, CurvatoIniText(ini));
    // The definition files go to these folders even when options.ini points DayDefDir or
    // ReportDefDir elsewhere.
    WriteText(folder + "/DayTypeDefs/StdDayTypes.txt", DayTypeDefinitionText());
    WriteText(folder + "/ReportDefs/StdReport.txt", ReportDefinitionText(options.report));
    std::filesystem::create_directories(folder + "/Logs");

    // The measure run's annual value k is the base value less 0.5 * k, so every column has its own
    // known impact: for k = 10, 1100 - 5 = 1095.
    auto baseAnnual = [](int k) { return 1000.0 + 10.0 * k; };
    auto impact = [](int k) { return 0.5 * k; };
    const std::string techID = "T08-ILtg-CFL";
    WriteText(workspace.dataRoot + options.baseFile, HourlyReportText({BaseAnnualLine(options.layout, baseAnnual),
                                                                       options.baseHourlyLines, options.baseValues}));
    WriteText(workspace.dataRoot + options.measureFile,
              HourlyReportText(
                  {MeasureAnnualLine(options.layout, techID, [&](int k) { return baseAnnual(k) - impact(k); }),
                   options.measureHourlyLines, options.measureValues}));

    // The order is fixed by position. The data root keeps the workspace folder in front even when
    // absolutePaths is false, since that option only affects the settings paths.
    workspace.values = {options.calcType,    options.directEU,    "StdDayTypes.txt",   "StdReport.txt",
                        workspace.dataRoot,  options.baseFile,    options.measureFile, options.impactID,
                        options.loadShapeID, options.referenceID, options.scaleBasis};
    return workspace;
}

}  // namespace loadshape_inputs
