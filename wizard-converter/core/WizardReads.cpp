#include "wizard-converter/core/WizardReads.h"

#include <climits>

#include "outside/interfaces/Norvik.h"

bool ReadWizardInt(int id, int& value, int objectIndex) {
    long read = value;
    if (!Nvx_SetDataInteger(id, read, 0, -1, objectIndex, 0, 0)) return false;
    if (read < INT_MIN || read > INT_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

bool ReadWizardFloat(int id, float& value, int objectIndex) {
    return Nvx_SetDataFloat(id, value, 0.0f, -1, objectIndex, 0, 0) != 0;
}

bool ReadWizardString(int id, std::string& value, int objectIndex) {
    return Nvx_SetDataString(id, value, 0, 0, -1, objectIndex, 0, 0, 0, 0) != 0;
}
