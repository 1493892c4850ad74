#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/norvik/NorvikStandIn.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/tests/InputFileUnderTest.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"

// A fixture building loaded into the database stand-in, the id catalog
// loaded, and an input file written into a temporary folder.
class WizardBuilding : public ::testing::Test, protected InputFileUnderTest {
protected:
    void Load(const std::string& fixtureText) {
        ASSERT_EQ(NorvikStandIn_LoadText(fixtureText.c_str(), (dir / "building.nvk").c_str()), 1)
            << NorvikStandIn_LastError();
        std::string message;
        ASSERT_EQ(EnsureNorvikDatabaseIDs(message), 1) << message;
    }

    void TearDown() override { NorvikStandIn_Clear(); }
};

// Text with every "\n" made "\r\n", as the input file is written.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
