#pragma once
#include <functional>
#include <string>

#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/model/tests/EnvelopeFixture.h"

// For writers that add keywords to a command another writer opened.
class KeywordsOfCommand : public EnvelopeBuilding {
protected:
    // The lines body adds to the command it is given; the terminator the
    // command ends with is checked and left out.
    std::string Keywords(const std::function<void(VexlCommand&)>& body) {
        std::string bytes = Write([&](CVexlOutputFile& f) {
            VexlCommand command(f, VexlCommand::HeaderWritten{});
            body(command);
        });
        const std::string end = "   ..\r\n\r\n";
        EXPECT_TRUE(bytes.ends_with(end)) << bytes;
        if (bytes.ends_with(end)) bytes.resize(bytes.size() - end.size());
        return bytes;
    }
};
