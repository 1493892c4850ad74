#pragma once
#include <string>
#include <vector>

// Module-wide objects the writers share, from library load to unload. Each
// conversion empties what it fills (the registries: DuplicateComponents.h;
// the name affixes and custom names: ComponentNames.h).

// Skylight types that name a library glass type: the SkyTypWiz object index
// and the glass type name written for it, appended in step.
extern std::vector<int> SkylightGlassTypeObjects;
extern std::vector<std::string> SkylightGlassTypeNames;

// What the window report reader last had to say.
extern std::string WindowReportMessage;

// CURVE-FIT names written in this conversion.
extern std::vector<std::string> WrittenCurveNames;

// Loop names by loop kind, shared by the HVAC, loop and plant writers while
// the HVAC components are written; empty outside that.
constexpr int kLoopKinds = 12;
extern std::string LoopNames[kLoopKinds];
extern std::string LoopOperationScheduleNames[kLoopKinds];
extern std::string LoopPumpNames[kLoopKinds];
extern std::string ResComplianceDHWName;
