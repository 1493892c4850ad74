/*
 * Holds the one building and the records of the calls made on it. Names link a call's text form to
 * its index in the fail, count and last arrays, and Replace swaps the building while starting
 * those records afresh.
 */
#include "outside/norvik/Module.h"

#include <cstdio>

namespace norvik {

namespace {
// The order must be that of the Call enum, since CallName indexes by its value. A name left out
// would shift the later ones and leave a null at the end.
const char* const kCallNames[kCallCount] = {
    "Nvx_GetDBComponentID",
    "Nvx_GetDatabaseID",
    "Nvx_GetPropertyTypeFromDBID",
    "Nvx_SetDataInteger",
    "Nvx_SetDataFloat",
    "Nvx_SetDataString",
    "Nvx_SetDataObject",
    "Nvx_SetDataFloatArray",
    "Nvx_GetBDDataStatus",
    "Nvx_GetBDData",
    "Nvx_GetNumObjects",
    "Nvx_GetObject",
    "Nvx_GetObjectByName",
    "Nvx_GetObjectIndex",
    "Nvx_SetActiveObjectIndex",
    "Nvx_GetActiveObjectIndex",
    "Nvx_GetNumChildren",
    "Nvx_GetChildObjectIndex",
    "Nvx_SetBDData",
    "Nvx_DefaultProperty",
    "Nvx_PerformZoning",
    "Nvx_ShiftSpacePolygons",
    "Nvx_GetCustomSkyltFlags",
    "Nvx_PositionSkylights",
    "Nvx_PositionCustomSkylights",
    "Nvx_GetPitchedRoof",
    "Nvx_CalcVexlAngle",
    "Nvx_AzimuthToOrientation",
    "Nvx_GetNvbSimLibrary",
    "Nvx_GetNvbSimLibraryItem",
    "Nvx_NvbSimLibraryItemExists",
    "Nvx_GetNvbSimLibraryItemByTypeAndName",
    "Nvx_WriteLogFile",
    "Nvx_WriteProjectFile",
    "DumpNvb_SkylightData",
    "CRoofZone::PopulateFromNorvik",
};
}  // namespace

const char* CallName(Call c) { return kCallNames[static_cast<int>(c)]; }

int CallByName(const std::string& name) {
    for (int i = 0; i < kCallCount; ++i)
        if (name == kCallNames[i]) return i;
    return -1;
}

std::string Arguments::Format() const {
    std::string out = "(";
    for (int i = 0; i < n; ++i) {
        if (i) out += ", ";
        // Text is tested before the output bits, so an argument marked as both prints its text.
        if (i == textAt) {
            out += "\"" + text + "\"";
        } else if (i == text2At) {
            out += "\"" + text2 + "\"";
        } else if (outputs & (1u << i)) {
            out += "&";
        } else {
            out += std::to_string(value[i]);
        }
    }
    return out + ")";
}

Module::Module() : store(std::make_unique<Store>(PropertyTable::Standard())) {}

// Failures belong to the building: the old ones are cleared before those the new store names are
// set, and names that match no call are skipped.
void Module::Replace(std::unique_ptr<Store> s) {
    store = std::move(s);
    fail.fill(false);
    for (const auto& name : store->failCalls)
        if (int c = CallByName(name); c >= 0) fail[c] = true;
    ResetRecords();
}

void Module::ResetRecords() {
    count.fill(0);
    last.fill(Arguments());
    writeBacks.clear();
    logLines.clear();
}

Module g_module;

}  // namespace norvik
