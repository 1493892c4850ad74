#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/StringUtil.h"

// Generated thermostat-variant result files, for the weighting tests here
// and the weighting library's.
namespace tstat_test {

constexpr int kHours = 8760;

// Run ID with "%d" in place of the thermostat code, and ".csv".
inline std::string RunFile(std::string pattern, const std::string& code) {
    return pattern.replace(pattern.find("%d"), 2, code) + ".csv";
}

// Hourly row h of variant k, its values joined by commas.
using RowMaker = std::function<std::string(int k, int h)>;

// A combined output file of variant k: run-case value j is (j + 1) * k.
inline std::string CombinedText(int k, const RowMaker& row) {
    std::string t =
        "\"Tresk Combined Output\"\r\n\"Kes Output\",\"Format Version:\",2\r\n"
        "\"Run Case Information\"\r\n";
    t += plat::Format("\"SFM\",\"01\",\"75\",\"AC\",\"Msr\",\"RE-HV-X\",\"t%d\",\"x8\",\"x9\",\"x10\",\"x11\",", k);
    for (int j = 0; j < 158; ++j) t += plat::Format("%d,", (j + 1) * k);
    t += "\r\n\"Hourly values\"\r\nMonth,Day,Hour,DayType,COOL,HEAT\r\n";
    for (int h = 1; h <= kHours; ++h) t += row(k, h) + "\r\n";
    return t;
}

// The tests' thermostat weights table, placed in a folder for the life of
// the object.
class WeightsTable {
public:
    explicit WeightsTable(const std::string& folder) : path_(folder + "/Tresk08_ResTstatWtg.csv") { Put(); }
    ~WeightsTable() { std::filesystem::remove(path_); }
    WeightsTable(const WeightsTable&) = delete;
    WeightsTable& operator=(const WeightsTable&) = delete;

    void Put() const {
        std::filesystem::copy_file(std::filesystem::path(__FILE__).parent_path() / "fixtures/Tresk08_ResTstatWtg.csv",
                                   path_, std::filesystem::copy_options::overwrite_existing);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace tstat_test
