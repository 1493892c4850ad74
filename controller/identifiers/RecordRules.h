#pragma once
#include <string>

// Rules on the case and calculation type texts of a measure record, one
// definition each for every caller.

// Position of a base case in a record's per-case arrays: "CAv", "C05", "C08",
// "MAv" give 0 to 3, compared with regard to letter case; any other text -1.
int BaseCaseIndex(const std::string& baseCase);

// The spelling of a base case that a run ID or an impact carries, as the
// record's per-case arrays know it: a base case in any letter case becomes its
// list spelling, and "CB8" (code cases run together) becomes "C05", whose
// texts its runs take. Any other text comes back unchanged.
std::string RecordCaseOf(const std::string& runCase);

// "Standard", "None" and "DirMult", compared without regard to letter case:
// the calculations simulated in batches and given definition files and
// hourly inputs. Every other text (the empty one included) works from a
// reference impact.
bool IsStandardCalcType(const std::string& calcType);
