#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/tests/InputFileUnderTest.h"

// The schedule writers' output, compared with files of schedules/.
class ScheduleOutput : public InputFileUnderTest {
public:
    ScheduleOutput() { fileName = "out.inp"; }
    static std::string Golden(const std::string& name) {
        return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/schedules/" + name);
    }
};

// The command headers of an output, one a line: what was written, in order.
inline std::string Headers(const std::string& bytes) {
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] == '"') out += line + "\n";
        start = end + 2;
    }
    return out;
}

// The names of the commands written, one a line.
inline std::string Names(const std::string& bytes) {
    std::string headers = Headers(bytes), out;
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        out += headers.substr(start + 1, headers.find("\" = ", start) - start - 1) + "\n";
        start = end + 1;
    }
    return out;
}
