#pragma once
#include <string>

class CNamePrefixSuffix;
class CVexlOutputFile;

// One-day, one-week, one-year schedules of a value that does not vary in
// time. The day and week names are the annual name cut to 30 characters less
// the suffixes still to come, with "-D" and "-W"; annualName receives the
// annual name as written (affixes applied), which callers reference.

// A supply-air reset schedule (TYPE RESET-TEMP).
void WriteResetTempSchedule(CVexlOutputFile& file, const CNamePrefixSuffix* affixes, std::string& annualName,
                            float supplyLow, float supplyHigh, float outsideLow, float outsideHigh);

// A constant TEMPERATURE schedule, the value to one decimal.
void WriteTemperatureSchedule(CVexlOutputFile& file, const CNamePrefixSuffix* affixes, std::string& annualName,
                              float temperature);
