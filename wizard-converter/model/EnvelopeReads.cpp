/*
 * Guards wizard database reads of array elements with the property's own element count, and turns
 * float counts into bounded integers.
 */
#include "wizard-converter/model/EnvelopeReads.h"

#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/WizardReads.h"

int PropertyElementCount(int id) {
    int error = 0;
    // Only an id equal to the type's own is accepted; anything else counts as zero elements, so
    // every element read on it fails.
    const NvbPropertyType* type = id > 0 ? Nvx_GetPropertyTypeFromDBID(id, error) : nullptr;
    return type && type->m_lID == id ? type->m_iNumValues : 0;
}

namespace {

bool Held(int id, int element) { return element >= 0 && element < PropertyElementCount(id); }

}  // namespace

bool ReadElementInt(int id, int element, int& value, int objectIndex) {
    return Held(id, element) && ReadWizardInt(id + element, value, objectIndex);
}

bool ReadElementFloat(int id, int element, float& value, int objectIndex) {
    return Held(id, element) && ReadWizardFloat(id + element, value, objectIndex);
}

bool ReadElementString(int id, int element, std::string& value, int objectIndex) {
    return Held(id, element) && ReadWizardString(id + element, value, objectIndex);
}

int TruncateCount(float value, int limit) {
    // Converting NaN or an out-of-range float to int is undefined, so both are settled before the
    // cast. With limit 40, 55.0 gives 40 and -3.9 gives -3.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(limit)) return limit;
    if (value <= -static_cast<float>(limit)) return -limit;
    return static_cast<int>(value);
}
