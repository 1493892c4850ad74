#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/VexlWriter.h"

// What the writers' tests share: a writer runs through the writer core into a
// real file in a temporary folder, with the conversion's message text, and the
// test reads the file's bytes. Each test has a conversion context of its own,
// as each conversion does.
class InputFileUnderTest {
public:
    // The bytes body writes into a fresh input file.
    std::string Write(const std::function<void(CVexlOutputFile&)>& body) { return Write(context, body); }
    // The same as a conversion of its own.
    std::string Write(ConversionContext& conversion, const std::function<void(CVexlOutputFile&)>& body) {
        const std::string path = dir / fileName;
        {
            CVexlOutputFile file(conversion, appendMessages, messages);
            const bool opened = file.Open(path, 3);
            EXPECT_TRUE(opened) << path;
            if (!opened) return "(not opened)";
            // The loops and schedules other writers write first, which the
            // writer under test may name (a name the file lacks is left out).
            for (const std::string& name : earlier) file.m_ComponentNames[name].written = true;
            body(file);
            file.Close();
        }
        return testing_support::ReadFile(path);
    }
    // The keyword lines body adds to a command whose header another writer
    // wrote, without the terminator the command ends with.
    std::string Keywords(const std::function<void(VexlCommand&)>& body) {
        std::string bytes = Write([&](CVexlOutputFile& f) {
            VexlCommand command(f, VexlCommand::HeaderWritten{});
            body(command);
        });
        const std::string terminator = "   ..\r\n\r\n";
        EXPECT_TRUE(bytes.ends_with(terminator)) << bytes;
        if (bytes.ends_with(terminator)) bytes.resize(bytes.size() - terminator.size());
        return bytes;
    }

    testing_support::TempDir dir;
    std::string messages;
    int appendMessages = 1;  // the file's message mode
    std::string fileName = "building.inp";
    // The conversion the test stands for: what the writers registered and named.
    ConversionContext context;
    // What the file holds before the writer under test runs.
    std::vector<std::string> earlier;
};
