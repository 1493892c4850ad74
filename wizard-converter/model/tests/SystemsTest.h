#pragma once
#include <gtest/gtest.h>

#include <string>

#include "outside/interfaces/Norvik.h"
#include "outside/norvik/NorvikStandIn.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/model/ProfileSeasons.h"

// Loads a fixture building (a file beside the tests, or a text) and the id
// catalog over it.
inline void LoadBuilding(const std::string& fixture) {
    ASSERT_EQ(NorvikStandIn_Load((std::string(TEST_SOURCE_DIR) + "/" + fixture).c_str()), 1)
        << NorvikStandIn_LastError();
    std::string message;
    ASSERT_EQ(LoadNorvikDatabaseIDs(message), 1) << message;
}

inline void LoadBuildingText(const std::string& text) {
    ASSERT_EQ(NorvikStandIn_LoadText(text.c_str(), "inline.nvk"), 1) << NorvikStandIn_LastError();
    std::string message;
    ASSERT_EQ(LoadNorvikDatabaseIDs(message), 1) << message;
}

// True when the database holds `elements` elements of the property, so that a
// fixture can give them.
inline bool DatabaseHoldsElements(const char* component, const char* property, int elements) {
    const long componentId = Nvx_GetDBComponentID(component);
    const std::string last = std::string(property) + "[" + std::to_string(elements - 1) + "]";
    return componentId > 0 && Nvx_GetDatabaseID(last.c_str(), componentId, 0, 0) > 0;
}

inline void MakeActive(const char* component, const char* name) {
    int error = 0;
    const long componentId = Nvx_GetDBComponentID(component);
    const NvbObject* object = Nvx_GetObjectByName(componentId, error, name, 0, 0);
    ASSERT_NE(object, nullptr) << component << " " << name;
    ASSERT_NE(Nvx_SetActiveObjectIndex(componentId, Nvx_GetObjectIndex(componentId, object, 0), 0, 0), 0);
}

// Season periods as "end/season" words, e.g. "531/0 930/1 1231/0".
inline std::string Periods(const CWizHourlyProfileSeasons& seasons) {
    std::string out;
    for (int k = 0; k < seasons.m_iNumPeriods; ++k) {
        if (!out.empty()) out += ' ';
        out += std::to_string(seasons.m_iEndMonth[k] * 100 + seasons.m_iEndDay[k]) + "/" +
               std::to_string(seasons.m_iSeason[k]);
    }
    return out;
}
