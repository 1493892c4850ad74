#pragma once
#include "platform/Export.h"

// Control of the compiler stand-in, for tests and tools only: the real
// compiler loads its data from an input file, the stand-in from the keyword
// definition file and a small building fixture:
//
//   ; comment
//   UNITS METRIC | ENGLISH            input units type
//   OUTPUT-UNITS METRIC | ENGLISH     output units type
//   VERSION 2                          engine version number
//   PARAMETER "name" 1.5               or a "text" value
//   DEFAULT CIRCULATION-LOOP FLOW = 3   optional SET n before "="; RESERVED
//   RANGE CIRCULATION-LOOP PROCESS-FLOW 0 100   minimum and maximum
//   PHASE2 CIRCULATION-LOOP            takes part in the second default phase
//   HOURLY-TYPES 2061 2062             the hourly report symbol types
//   SUBTYPES CIRCULATION-LOOP PRIMARY-LOOP 1 3   a keyword's subtype values
//   COMPONENT CIRCULATION-LOOP "Loop 1"
//     TYPE = HW                         code word, component name, number,
//     PROCESS-LOAD = 1 2 RESERVED       "text", RESERVED or UNSET; one per element
//     LIKE = "Loop 0"                   also PARENT
//     VERTICES 0 0 0 0 10 0 0 10 0 3      a vertex list at geometry slot 0
//     POINT 8 1 2 3 50                   a light reference point at slot 8
//     FLAG 1                             the reference's error flag
//     HX-PUMP#3 = "P1"                  a keyword of keyword set 3
//     STATUS 3                           data status of the values that follow
//     EXPR PROCESS-LOAD 1 "{x}\n{y}"     element 1 given by an expression (status 6)
//   MOD CIRCULATION-LOOP TYPE "Loop 1"  a recorded modification
//
// Components take references in command order, then file order. Values the
// fixture gives have data status 5 (or the last STATUS); others are undefined
// with status 0. DEFAULT values have status 7 in the row before their values.
// A literal's text fills its words per text (the keyword's per-type attribute).
extern "C" {

// 1 when loaded; 0 with the tables empty, CantrelStandIn_LastError() saying why.
TRESK_EXPORT int CantrelStandIn_Load(const char* keyFile, const char* buildingFile);
TRESK_EXPORT void CantrelStandIn_Unload();
TRESK_EXPORT const char* CantrelStandIn_LastError();
// "name(arguments)" lines of the editing calls made since the last clear.
TRESK_EXPORT const char* CantrelStandIn_CallLog();
TRESK_EXPORT void CantrelStandIn_ClearCallLog();

}  // extern "C"
