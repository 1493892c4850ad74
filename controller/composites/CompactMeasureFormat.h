#pragma once
#include <string>

#include "controller/results/Global.h"

// The compact measure format: energyimpacts rows made from the annual
// records of annual_sim and annual_wtd, with the columns that the
// configuration table convert_annual_to_energyimpacts names. The members of
// CWeightImpacts of the same names call these with the weighter's CGlobal,
// log and level; a line of threshold n is written when the level is above n.
namespace compact_format {

// All four steps, in one transaction that is committed only when every step
// succeeded (otherwise energyimpacts stays as it was): the rows of both
// annual tables, then their compact-format columns. Without a store: one log
// line, false.
bool ConvertT08ToCompactMsrFormat(CGlobal* global, CFile* log, int logLevel);

// One energyimpacts row per row of annualTable whose techid names a
// technology (an existing row replaced whole).
bool InsertEnergyImpactTableRows(CGlobal* global, CFile* log, int logLevel, const std::string& annualTable);

// Sets the compact-format columns of the energyimpacts rows of annualTable's
// impacts from the conversion rows. A conversion row whose names are not
// columns of their tables is logged and left out, and makes the result false.
bool UpdateEnergyImpactTableRows(CGlobal* global, CFile* log, int logLevel, const std::string& annualTable);

}  // namespace compact_format
