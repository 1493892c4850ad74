#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/norvik/NorvikStandIn.h"
#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"

// A fixture building loaded into the database stand-in, the id catalog
// loaded, and an input file written into a temporary folder.
class WizardBuilding : public ::testing::Test {
protected:
    void Load(const std::string& fixtureText) {
        ASSERT_EQ(NorvikStandIn_LoadText(fixtureText.c_str(), (dir / "building.nvk").c_str()), 1)
            << NorvikStandIn_LastError();
        std::string message;
        ASSERT_EQ(EnsureNorvikDatabaseIDs(message), 1) << message;
    }

    // The bytes written by body into a fresh input file.
    std::string Write(const std::function<void(CVexlOutputFile&)>& body) { return Write(context, body); }
    // The same as a conversion of its own.
    std::string Write(ConversionContext& conversion, const std::function<void(CVexlOutputFile&)>& body) {
        const std::string path = dir / "building.inp";
        {
            CVexlOutputFile file(conversion, 1, messages);
            EXPECT_TRUE(file.Open(path, 3));
            body(file);
            file.Close();
        }
        return testing_support::ReadFile(path);
    }

    void TearDown() override { NorvikStandIn_Clear(); }

    testing_support::TempDir dir;
    std::string messages;
    // The conversion the test stands for: what the writers registered and named.
    ConversionContext context;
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
