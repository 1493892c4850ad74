#pragma once
#include <string>

class CVexlOutputFile;

// The primary plant's equipment and the heat rejection of the condenser water
// loops; written after the circulation loops, whose names (the conversion
// context's loopNames) they refer to. Reads are of the active object of each wizard component.

// TYPE and name abbreviation of chiller type codes 1-13; null for others.
const char* GetChillerTypeSymbol(int code);
const char* GetChillerTypeAbbrev(int code);
// TYPE and name abbreviation of boiler type codes 1-7; null for others.
const char* GetBoilerTypeSymbol(int code);
const char* GetBoilerTypeAbbrev(int code);

// The CHILLER commands of the primary plant's two chiller groups, each unit
// after its own chilled and condenser water pumps. compliance nonzero adds the
// compliance keywords.
void WriteChillers(CVexlOutputFile& file, int engineVersion, int compliance);

// Answers whether the engine works a keyword's value out itself for a type
// code, so that the writer leaves it out.
using ReservedDefaultTest = bool (*)(const char* command, const char* keyword, int typeCode);

// The HEAT-REJECTION of condenser water loop kind 2-5 (the water-loop heat
// pump loop after its own pump). isReservedDefault may be null: no keyword is
// then taken as reserved.
void WriteHeatRejection(CVexlOutputFile& file, int engineVersion, int loopKind, ReservedDefaultTest isReservedDefault);

// The BOILER commands of the primary plant (kind 0) or the water-loop heat
// pump loop (kind 1), each unit after its own pump.
void WriteBoilers(CVexlOutputFile& file, int kind);

// The primary plant's water-side economizer, a CHILLER of TYPE
// WATER-ECONOMIZER, after its pumps.
void WriteWaterSideEconomizer(CVexlOutputFile& file, int engineVersion);

// The GROUND-LOOP-HX of the ground-source heat pump loop; only for the
// ground heat exchanger type the engine takes (5).
void WriteGroundLoopHX(CVexlOutputFile& file);
