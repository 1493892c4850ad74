#pragma once
#include <string>
#include <vector>

#include "wizard-converter/core/VexlWriter.h"

// Hourly reports of electric demand that run only in period 2 of a custom
// electric rate's time-of-use schedule. resultOption 1 or 2 reports each
// meter of TreskProto (its variables 20, or 5 and 8), 3 each system in
// systemNames (47, 49 and 210), in reports of up to 20 blocks. rateIndex is
// the ERateWiz record whose time of use is taken. Nothing is written for any
// other option, a rate index outside the records, or meter names that do not
// add up to NumMeters.
void WriteDemandHourlyReports(CVexlOutputFile& file, int resultOption, int rateIndex,
                              const std::vector<std::string>& systemNames);
