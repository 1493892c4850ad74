#pragma once
#include <string>

#include "wizard-converter/core/VexlWriter.h"

// The custom utility rates of the wizard: each rate record becomes one
// UTILITY-RATE command, after the flag schedules and BLOCK-CHARGE commands
// that price it.

// Every ERateWiz record, in record order; the last one is left active.
// engineVersion 1 writes the older dialect.
void WriteElectricUtilityRates(int engineVersion, CVexlOutputFile& file);
// The active FRateWiz record.
void WriteGasUtilityRates(CVexlOutputFile& file);

// Replaces name by its first characters and a number 1 to 9999, cut so that it
// has at most maxLength characters, the first for which folder + name +
// extension is no file. 1 when found; 0 with the name unchanged when every
// candidate exists, or when the name could leave the folder or hold a control
// character.
int MakeUniqueFileName(const std::string& folder, std::string& name, const std::string& extension, int maxLength);
