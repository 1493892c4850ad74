#pragma once
#include <string>
#include <vector>

#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/tests/HVACTest.h"
#include "wizard-converter/systems/HVACComponents.h"

// The HVAC section of shells and records the test builds, written as the
// conversion writes it.
class HVACSectionTest : public HVACTest {
protected:
    // The section of these shells and records, written into f.
    HVACSectionContext Of(CVexlOutputFile& f) {
        HVACSectionContext section;
        section.file = &f;
        section.engineVersion = 2;
        section.shells = &shells;
        section.records = &records;
        section.systemNames = &systemNames;
        return section;
    }

    CVexlShellInfoArray shells;
    CQzVexlHVACInfoArray records;
    std::vector<std::string> systemNames;
    int result = -1;
};
