/*
 * Defines the single copy of each object the header declares extern; all of them start empty at
 * load.
 */
#include "wizard-converter/core/ModuleObjects.h"

std::vector<int> SkylightGlassTypeObjects;
std::vector<std::string> SkylightGlassTypeNames;
std::string WindowReportMessage;
std::vector<std::string> WrittenCurveNames;
std::string LoopNames[kLoopKinds];
std::string LoopOperationScheduleNames[kLoopKinds];
std::string LoopPumpNames[kLoopKinds];
std::string ResComplianceDHWName;
