#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlWriter.h"

// Components an input file holds before the writer under test runs: the
// loops and schedules that other writers of the HVAC section write first and
// that it names (a name the file does not hold is left out).
inline void DefineEarlierComponents(CVexlOutputFile& file, const std::vector<std::string>& names) {
    for (const std::string& name : names) file.m_ComponentNames[name].written = true;
}

// Writes through the writer core into a real file, with the conversion's
// message text, and answers the file's bytes. Each test has a conversion
// context of its own, as each conversion does.
class ScheduleOutput {
public:
    std::string Write(const std::function<void(CVexlOutputFile&)>& body) { return Write(context, body); }
    // The same as a conversion of its own.
    std::string Write(ConversionContext& conversion, const std::function<void(CVexlOutputFile&)>& body) {
        const std::string path = dir / "out.inp";
        {
            CVexlOutputFile file(conversion, 1, messages);
            if (!file.Open(path, 3)) return "(not opened)";
            DefineEarlierComponents(file, earlier);
            body(file);
            file.Close();
        }
        return testing_support::ReadFile(path);
    }
    static std::string Golden(const std::string& name) {
        return testing_support::ReadFile(std::string(TEST_SOURCE_DIR) + "/schedules/" + name);
    }

    testing_support::TempDir dir;
    std::string messages;
    // The conversion the test stands for: what the writers registered and named.
    ConversionContext context;
    // What the file holds before the writer under test runs.
    std::vector<std::string> earlier;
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
