#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "outside/norvik/Store.h"

namespace norvik {

// The calls, for the records and for FAIL.
enum class Call : int {
    GetDBComponentID,
    GetDatabaseID,
    GetPropertyTypeFromDBID,
    SetDataInteger,
    SetDataFloat,
    SetDataString,
    SetDataObject,
    SetDataFloatArray,
    GetBDDataStatus,
    GetBDData,
    GetNumObjects,
    GetObject,
    GetObjectByName,
    GetObjectIndex,
    SetActiveObjectIndex,
    GetActiveObjectIndex,
    GetNumChildren,
    GetChildObjectIndex,
    SetBDData,
    DefaultProperty,
    PerformZoning,
    ShiftSpacePolygons,
    GetCustomSkyltFlags,
    PositionSkylights,
    PositionCustomSkylights,
    GetPitchedRoof,
    CalcVexlAngle,
    AzimuthToOrientation,
    GetNvbSimLibrary,
    GetNvbSimLibraryItem,
    NvbSimLibraryItemExists,
    GetNvbSimLibraryItemByTypeAndName,
    WriteLogFile,
    WriteProjectFile,
    DumpSkylightData,
    PopulateFromNorvik,
    Count
};
constexpr int kCallCount = static_cast<int>(Call::Count);
const char* CallName(Call c);
int CallByName(const std::string& name);  // -1 when none

// The arguments of a call's last use, kept as numbers so that recording costs
// the hot reads next to nothing; a text argument and outputs are marked by
// position.
struct Arguments {
    static constexpr int kMax = 13;
    int n = 0;
    long long value[kMax] = {};
    unsigned outputs = 0;  // bit i: argument i is an output
    int textAt = -1;
    std::string text;
    int text2At = -1;
    std::string text2;
    std::string Format() const;
};

// The module-wide state of libNorvik.so: the building held and the records.
struct Module {
    std::unique_ptr<Store> store;
    std::array<bool, kCallCount> fail{};
    std::array<int, kCallCount> count{};
    std::array<Arguments, kCallCount> last{};
    std::string writeBacks;
    std::string logLines;
    std::string lastError;
    std::string scratch;  // the text a control call hands out
    std::vector<std::unique_ptr<CNvbSkylightPlacement>> keep;

    Module();
    void Replace(std::unique_ptr<Store> s);
    void ResetRecords();
};

// The one module state, built when the library loads.
extern Module g_module;
inline Module& TheModule() { return g_module; }

}  // namespace norvik
