#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controller/runs/SimvraCOM.h"
#include "platform/testing/TestSupport.h"

// A program folder of its own and a fresh per-user folder for each test that
// constructs a controller; the engine is left out.
class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        appData = testing_support::UserDataRoot() + "/Tresk_v3_0";
        std::filesystem::remove_all(appData);
        std::filesystem::create_directories(appData);
        programPath = program.Path() + "/Kestrun";
        SetSimvraCOMCreator([] { return std::unique_ptr<ISimvraCOM>(); });
        testing_support::Messages().Clear();
    }
    void TearDown() override { SetSimvraCOMCreator({}); }

    void WriteIni(const std::string& text) { testing_support::WriteFile(appData + "/Kestrun.ini", text); }
    // How often a message box showed exactly this text.
    int Shown(const std::string& text) const {
        int n = 0;
        for (const std::string& t : testing_support::Messages().Texts()) n += t == text;
        return n;
    }
    std::string LogText() const { return testing_support::ReadFile(appData + "/QuilletErrorLog.txt"); }

    testing_support::TempDir program;
    std::string programPath;
    std::string appData;
};

// A measure list of format version 8 whose records have the given TechIDs
// and phase texts; every other column is empty.
inline std::string MeasureListText(bool residential, const std::vector<std::pair<std::string, std::string>>& rows) {
    const int columns = residential ? 95 : 119;
    std::string text = "Tresk Measure List,Format Version,8\r\n";
    int number = 1;
    for (const auto& [techID, phase] : rows) {
        text += std::to_string(number++) + "," + techID + "," + phase;
        text += std::string(columns - 3, ',') + "\r\n";
    }
    return text;
}
