/*
 * Makes up result files whose numbers depend on the run ID's text and the options, so a library
 * can be rebuilt identically. WriteRun cuts the ID into configuration, case and technology,
 * derives a load scale from the configuration, and hands annual line and scaled hourly values to
 * the loadshape_inputs writers. WriteLibrary repeats this per ID, and WriteStandInSettings records
 * where the library is.
 */
#include "tools/results-library/ResultsLibrary.h"

#include <cstdint>
#include <filesystem>

#include "controller/identifiers/RunID.h"
#include "outside/engine/SimvraStandIn.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace results_library {
namespace {

// Text of the run ID up to its case field: the run's configuration.
std::string Configuration(const std::string& runID) {
    // For "X-cMsr-mA1" this gives "X", CaseOf gives "Msr" and TechIDOf gives "T08-A1". An ID
    // without "-c" is all configuration.
    size_t c = runID.find("-c");
    return c == std::string::npos ? runID : runID.substr(0, c);
}

std::string CaseOf(const std::string& runID) {
    size_t c = runID.find("-c");
    if (c == std::string::npos) return {};
    size_t end = runID.find('-', c + 2);
    return runID.substr(c + 2, end == std::string::npos ? std::string::npos : end - c - 2);
}

std::string TechIDOf(const std::string& runID) {
    size_t m = runID.find("-m");
    // Takes everything after the first "-m", later hyphens included.
    return m == std::string::npos ? std::string() : "T08-" + runID.substr(m + 2);
}

loadshape_inputs::HourlyValues Scaled(loadshape_inputs::HourlyValues values, double scale) {
    // The returned function owns the moved-in source, so it stays usable after this call ends.
    return [values = std::move(values), scale](int line) {
        std::vector<double> row = values(line);
        // Comparing i + 1 with the size, rather than i with size - 1, also holds for an empty row,
        // where the subtraction would wrap around.
        for (size_t i = 0; i + 1 < row.size(); ++i) row[i] *= scale;  // the last column is the day code
        return row;
    };
}

}  // namespace

std::string RunFolder(const std::string& library, const std::string& runID) { return plat::JoinPath(library, runID); }

std::string ResultFileName(const std::string& runID) { return runID + ".csv"; }

bool IsMeasureRun(const std::string& runID) {
    std::string c = CaseOf(runID);
    return c == "Msr" || c == "M05" || c == "M08";
}

double RunScale(const std::string& runID) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // The case is left out of the hash, which is what gives base and measure runs the same scale.
    for (unsigned char ch : Configuration(runID)) hash = (hash ^ ch) * 16777619u;
    // The remainder 0 to 999 maps onto 0.9 to 1.1, both ends included.
    return 0.9 + 0.2 * static_cast<double>(hash % 1000) / 999.0;
}

bool WriteRun(const std::string& library, const std::string& runID, const LibraryOptions& options) {
    // The ID becomes both a folder and a file name, so it is checked before a path is built from
    // it.
    if (!plat::IsPlainFileName(runID)) return false;
    const double scale = RunScale(runID);
    auto annual = [scale](int k) { return scale * (100.0 + k); };
    loadshape_inputs::HourlyReport report;
    report.hourlyLines = options.hourlyLines;
    if (IsMeasureRun(runID)) {
        // The building type's description, as the weightings find their inputs by it.
        static const CRunID ids;
        // The building type is the text before the first hyphen. A type the map doesn't know gets
        // an empty description and the run is still written.
        auto name = ids.m_mapBldgTypeToName.find(runID.substr(0, runID.find('-')));
        report.annualLine = loadshape_inputs::MeasureAnnualLine(
            options.layout, TechIDOf(runID), [&](int k) { return 0.9 * annual(k); },
            name == ids.m_mapBldgTypeToName.end() ? std::string() : name->second);
        // Measure values get the configuration's scale too; the further factor 0.9 applies to the
        // annual line only, so at scale 1 annual value 5 is 94.5 instead of 105.
        report.values = Scaled(loadshape_inputs::StandardMeasureValues(), scale);
    } else {
        report.annualLine = loadshape_inputs::BaseAnnualLine(options.layout, annual);
        report.values = Scaled(loadshape_inputs::StandardBaseValues(), scale);
    }
    return loadshape_inputs::WriteText(plat::JoinPath(RunFolder(library, runID), ResultFileName(runID)),
                                       loadshape_inputs::HourlyReportText(report));
}

bool WriteLibrary(const std::string& library, const std::vector<std::string>& runIDs, const LibraryOptions& options) {
    bool ok = true;
    // WriteRun stands left of the && so that it runs even after a failure; the other way round,
    // the first failure would skip all later runs.
    for (const auto& id : runIDs) ok = WriteRun(library, id, options) && ok;
    return ok;
}

bool WriteStandInSettings(const std::string& engineDir, const std::string& library) {
    std::error_code ec;
    // The error_code form doesn't throw; the result comes from the settings write alone.
    std::filesystem::create_directories(engineDir, ec);
    return plat::WriteProfileString(plat::JoinPath(engineDir, CSimvraStandIn::kSettingsFile),
                                    CSimvraStandIn::kSettingsSection, CSimvraStandIn::kLibraryKey, library);
}

}  // namespace results_library
