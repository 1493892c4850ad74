#pragma once
#include "platform/Export.h"

// Control of the database stand-in, for tests, tools and benchmarks only: the
// real database holds the building the user described; the stand-in loads a
// fixture building (outside/norvik/Fixture.cpp has its form) and records what
// the converter did with it.
extern "C" {

// 1 when loaded; 0 with the building held before unchanged and
// NorvikStandIn_LastError() naming the file and line. Loading resets the
// records below.
TRESK_EXPORT int NorvikStandIn_Load(const char* fixturePath);
// The same from a text; name stands for the file in errors and INCLUDE paths.
TRESK_EXPORT int NorvikStandIn_LoadText(const char* text, const char* name);
// Empties the building and the records.
TRESK_EXPORT void NorvikStandIn_Clear();
TRESK_EXPORT const char* NorvikStandIn_LastError();

// Writes since the load, one a line:
//   <component> <property>[<element>] <object index> <status> "<text>"
// and "DEFAULT <component> <property>[<element>] <object index>" for a reset.
TRESK_EXPORT const char* NorvikStandIn_WriteBacks();
// Lines given to Nvx_WriteLogFile since the load, each ended by "\n".
TRESK_EXPORT const char* NorvikStandIn_LogLines();
// How often a call (by its name, e.g. "Nvx_GetDatabaseID") was made since the
// load; -1 for a name that is no call.
TRESK_EXPORT int NorvikStandIn_CallCount(const char* call);
// The arguments of the call's last use, "(1042, 0, -1)", texts quoted and
// outputs shown as "&"; empty when it was not called.
TRESK_EXPORT const char* NorvikStandIn_LastArguments(const char* call);
// Makes the call answer 0 (fail nonzero) or work again; 0 for a name that is
// no call. FAIL lines of a fixture do the same.
TRESK_EXPORT int NorvikStandIn_SetFail(const char* call, int fail);
// Clears write-backs, log lines, counts and arguments, keeping the building.
TRESK_EXPORT void NorvikStandIn_ResetRecords();

}  // extern "C"
