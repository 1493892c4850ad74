#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/tests/InputFileUnderTest.h"
#include "wizard-converter/model/tests/ScheduleOutput.h"
#include "wizard-converter/model/tests/SystemsTest.h"

// The rate writers' tests: a fixture building in the database stand-in and an
// input file written into a temporary folder; the messages are collected.
class RatesTest : public ::testing::Test, protected InputFileUnderTest {
protected:
    void TearDown() override { NorvikStandIn_Clear(); }
};

// A file beside the tests, in rates/.
inline std::string RatesFile(const std::string& name) {
    return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/rates/" + name);
}

// The messages text after these messages, as the conversion collects them.
inline std::string Collected(std::initializer_list<std::string> lines) {
    std::string text = "Messages from conversion of Wizard Inputs to Vexl:";
    for (const std::string& line : lines) {
        text += "\r\n" + std::string(23, ' ');
        for (char c : line) {
            if (c == '\n')
                text += "\r\n" + std::string(23, ' ');
            else
                text += c;
        }
    }
    return text;
}

// Text with every "\n" made "\r\n", as the input file is written.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Times the text occurs in bytes.
inline int Occurrences(const std::string& bytes, const std::string& text) {
    int n = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + text.size())) ++n;
    return n;
}
