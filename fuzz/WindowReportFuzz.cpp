// Window program reports: the first entry into a glass-type include file, and
// every entry into a glass-type library, through the converter's exports.
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/FuzzDriver.h"
#include "wizard-converter/envelope/GlassTypeWriters.h"

namespace {

// Takes the message callback's place for the library export and drops what it is told, so a run
// prints nothing through it.
void Quiet(const char*, int) {}

// Reads in binary so that line ends reach the seeds unchanged. A report that cannot be opened
// gives an empty string, and so an empty seed, not an error.
std::string Report(const char* name) {
    std::ifstream in(std::string(TRESK_SOURCE_DIR) + "/wizard-converter/envelope/tests/reports/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "window_report";
    t.seeds = {Report("double.txt"), Report("three.txt")};
    // Pieces of the report layout mixed with extreme numbers: 1e39 is above the largest float,
    // 2147483647 is the largest 32-bit int.
    t.dictionary = {"Window", "WINDOW 5.2  v5.2.17  Glazing System Report", "Desc      :   ", "Glazings  :  ",
                    "Gap       ", "Layer ID# ", "Tsol ", "Abs5 ", "Rbsol", "SC:   ", "N/A", "Solar     ",
                    "   0        0.00   4.00", " 783        6.71  30.84", "\"", "*", "\t", "\r\n", "-999",
                    "1e39", "nan", "2147483647", " 6", " 0", "v5.2.17a", "v6.1.2"};
    // Both exports read the same written file; the first gets path, a separate copy, so report
    // still holds the file's name for the second.
    t.run = [](const std::string& input) {
        const std::string report = fuzz::WriteInput("report.txt", input);
        std::vector<std::string> messages;
        std::string path = report, name;
        const std::string include = fuzz::WorkFolder() + "/report.inc";
        Fmk_ParseWindowReportFile(nullptr, path, messages, 1, 0, name, 0, include.c_str());
        const std::vector<std::string> codes = {"G1", "G2", "G3"}, names = {"A", "B \"C\"", "D*"};
        Fmk_GenerateWindowLibrary(report, fuzz::WorkFolder() + "/glass.lib", "Fuzz Glass", "ENGLISH", codes, names,
                                  codes, names, &Quiet);
    };
    return t;
}
