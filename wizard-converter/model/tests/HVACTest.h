#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keyword-reader/Pallit.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/model/tests/RatesTest.h"
#include "wizard-converter/model/tests/SystemsTest.h"

// The HVAC writers' tests: the converter vocabulary loaded into the keyword
// reader and the compiler stand-in (whose defaults say which keywords the
// engine works out itself), a fixture building in the database stand-in and
// an input file written into a temporary folder.
class HVACTest : public ::testing::Test, protected InputFileUnderTest {
protected:
    // Compiler defaults, one "DEFAULT SYSTEM <keyword> SET <type> = RESERVED" a line.
    void LoadVocabulary(const std::string& defaults) {
        const std::string key = dir / "vexl.bin";
        ASSERT_TRUE(keyfile::WriteKeyFile(key, keyfile::ConverterVocabulary()));
        ASSERT_EQ(LoadVexlKeyFile(key.c_str(), "fixture", (dir / "vexl.cache").c_str()), 1);
        testing_support::WriteFile(dir / "defaults.txt", defaults);
        ASSERT_EQ(CantrelStandIn_Load(key.c_str(), (dir / "defaults.txt").c_str()), 1) << CantrelStandIn_LastError();
    }

    void TearDown() override {
        NorvikStandIn_Clear();
        CantrelStandIn_Unload();
    }
};

// A file beside the tests, in hvac/.
inline std::string HVACFile(const std::string& name) {
    return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/hvac/" + name);
}
