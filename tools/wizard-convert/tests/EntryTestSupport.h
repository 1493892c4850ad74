// What the conversion tests share: the host's view of a conversion (the
// library loaded with dlopen, the building in the database stand-in, files in
// a temporary folder) and the checks a reader of the input file relies on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "outside/norvik/NorvikStandIn.h"
#include "platform/testing/TestSupport.h"
#include "tools/wizard-convert/tests/EnvelopeChecks.h"
#include "tools/wizard-convert/tests/ScheduleChecks.h"
#include "tools/wizard-convert/WizardConvert.h"
#include "tools/wizard-convert/tests/NameChecks.h"

namespace entry_test {

namespace fs = std::filesystem;
using testing_support::ReadFile;

inline const std::string kTests = std::string(TEST_SOURCE_DIR) + "/";
inline const std::string kFixtures = std::string(FIXTURE_DIR) + "/";
inline const std::string kProject = std::string(PROJECT_FIXTURE_DIR) + "/";

// What the small building's MainWiz object adds to the project fixture of
// the project-level commands (whose last object it is).
inline const std::string kMainWiz =
    "  WizardType = 1\n  FuelType = 2\n  ElecUtility = 9999\n  GasUtility = 9999\n  WriteToSim_NHrlyRpts = 0\n";

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

inline std::vector<std::string> Lines(const std::string& crlf) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = crlf.find("\r\n"); at != std::string::npos; at = crlf.find("\r\n", start)) {
        lines.push_back(crlf.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

// One command of the input file: its name, kind and keyword lines.
struct Command {
    std::string name, kind;
    std::map<std::string, std::string> keywords;
};

inline std::vector<Command> Commands(const std::string& out) {
    std::vector<Command> commands;
    const std::regex header("^\"([^\"]*)\" = ([A-Z][A-Z0-9-]*)$");
    const std::regex keyword("^   ([A-Z][A-Z0-9/-]*) *= *(.*)$");
    for (const std::string& line : Lines(out)) {
        std::smatch m;
        if (std::regex_match(line, m, header))
            commands.push_back({m[1], m[2], {}});
        else if (!commands.empty() && std::regex_match(line, m, keyword))
            commands.back().keywords[m[1]] = m[2];
    }
    return commands;
}

class Entry : public ::testing::Test {
protected:
    void LoadText(const std::string& text) {
        ASSERT_EQ(NorvikStandIn_LoadText(text.c_str(), (kTests + "building.nvk").c_str()), 1)
            << NorvikStandIn_LastError();
    }
    std::string SmallBuilding(const std::string& mainWiz = "") {
        return Replaced(ReadFile(kProject + "compliance.nvk"), "  WeatherFile = \"Coastal Site.bin\"\n",
                        "  WeatherFile = \"Coastal Site.bin\"\n  SimvraVersion = 2\n") +
               kMainWiz + mainWiz + ReadFile(kTests + "hall.nvk");
    }
    wizconvert::ConversionResult Run(const std::string& inputPath) {
        conversion.inputFilePath = inputPath;
        wizconvert::ConversionResult result = wizconvert::Convert(conversion);
        EXPECT_EQ(result.loadError, "");
        return result;
    }
    wizconvert::ConversionResult Run() { return Run(InputPath()); }
    std::string InputPath() const { return dir.Path() + "/building.inp"; }
    std::string Output() const { return ReadFile(InputPath()); }
    // Converts text and answers the file; fails on each problem FileCheck
    // finds that tolerated does not accept.
    std::string ConvertChecked(const std::string& text,
                               const std::function<bool(const std::string&)>& tolerated = {});

    void TearDown() override { NorvikStandIn_Clear(); }

    testing_support::TempDir dir;
    wizconvert::Conversion conversion;
};

// Whole-building checks: what a reader of the input file relies on.
struct FileCheck {
    std::vector<std::string> problems;
    std::vector<std::string> longNames;

    void Run(const std::string& out) {
        if (std::regex_search(out, std::regex("[^\r]\n"))) problems.push_back("a line ends without CR");
        if (std::regex_search(out, std::regex("\\b-?(nan|inf)\\b"))) problems.push_back("nan or inf");
        const std::vector<std::string> lines = Lines(out);
        CheckNamesAndTexts(lines, problems);
        const std::regex header("^\"([^\"]*)\" = ([A-Z][A-Z0-9-]*)$");
        const std::regex bare("^([A-Z][A-Z0-9-]*)$");
        const std::regex keyword("^   ([A-Z][A-Z0-9/-]*) *= *(.*)$");
        const std::regex quoted("\"([^\"]*)\"");
        std::set<std::string> defined, all, zones;
        for (const std::string& line : lines) {
            std::smatch m;
            if (!std::regex_match(line, m, header)) continue;
            all.insert(m[1]);
            if (m[2] == "ZONE") zones.insert(m[1]);
        }
        bool open = false;
        std::string openCommand, current;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            std::smatch m;
            const bool isHeader = std::regex_match(line, m, header);
            if (isHeader || std::regex_match(line, bare)) {
                if (open) problems.push_back("not ended: " + openCommand);
                open = true;
                openCommand = line;
                if (isHeader) {
                    defined.insert(m[1]);
                    if (m[1].length() > 32) longNames.push_back(m[1]);
                }
                current.clear();
                continue;
            }
            if (line == "   ..") {
                open = false;
                continue;
            }
            if (std::regex_match(line, m, keyword))
                current = m[1];
            else if (line.rfind("      ", 0) != 0)
                current.clear();
            // A shade's transmittance schedule is the user's own, from an
            // include file: the wizard names it, the conversion writes none.
            const bool references = current != "SHADE-SCHEDULE" && (current == "CONSTRUCTION" || current == "LAYERS" || current == "MATERIAL" ||
                                    current == "GLASS-TYPE" || current == "POLYGON" || current == "NEXT-TO" || current == "SPACE" ||
                                    current == "DUCT-ZONE" || current.find("SCH") != std::string::npos);
            if (!references) continue;
            for (auto q = std::sregex_iterator(line.begin(), line.end(), quoted); q != std::sregex_iterator(); ++q) {
                const std::string name = (*q)[1];
                // A neighbouring space may come later in the file, and a
                // system's zones follow the SYSTEM.
                if (current == "DUCT-ZONE") {
                    if (!zones.count(name)) problems.push_back("DUCT-ZONE names '" + name + "', which is no ZONE");
                    continue;
                }
                const bool known = current == "NEXT-TO" ? all.count(name) > 0 : defined.count(name) > 0;
                if (!known) problems.push_back(current + " names '" + name + "' before it is defined");
            }
        }
        if (open) problems.push_back("not ended: " + openCommand);
        CheckEnvelope(out, problems);
        CheckSchedulesAndLoops(out, problems);
    }
};

inline std::string Entry::ConvertChecked(const std::string& text,
                                         const std::function<bool(const std::string&)>& tolerated) {
    LoadText(text);
    const auto result = Run();
    EXPECT_EQ(result.result, 1) << result.messages;
    const std::string out = Output();
    FileCheck check;
    check.Run(out);
    for (const std::string& p : check.problems)
        if (!tolerated || !tolerated(p)) ADD_FAILURE() << p;
    NorvikStandIn_Clear();
    return out;
}

// The three-shell fixture with its systems inlined; it gives no construction
// values and its systems only their kinds: each shell gets U-value
// constructions, each system the values a system record needs, ahead of the
// fixture's own.
inline std::string AddAfter(const std::string& text, const char* objectLine, const std::string& lines) {
    return std::regex_replace(text, std::regex(std::string("(") + objectLine + "\n)"), "$1" + lines);
}

inline std::string ThreeShells() {
    const std::string threeShells =
        AddAfter(Replaced(ReadFile(kFixtures + "parts/three-shells.nvk"), "INCLUDE \"three-shells-systems.nvk\"\n",
                          ReadFile(kFixtures + "parts/three-shells-systems.nvk")),
                 "OBJECT ShellWiz \"[^\"]*\"", ReadFile(kTests + "constructions.nvk"));
    return Replaced(AddAfter(threeShells, "OBJECT HVACWiz \"[^\"]*\"", ReadFile(kTests + "system.nvk")),
                    "OBJECT MainWiz \"Building\"\n",
                    "OBJECT MainWiz \"Building\"\n  WizardType = 1\n  WriteToSim_NHrlyRpts = 1\n");
}

}  // namespace entry_test
