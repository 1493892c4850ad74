#pragma once
#include <string>

class CVexlOutputFile;

// One DW-HEATER: the water heater of a hot water loop of kind 7
// (non-residential), 8 (residential) or 9 (per system), from the DHWWiz
// object dhwIndex. fuelCode 1 is electric, above 1 gas, below 1 writes
// nothing. share is the part of the component's heater this command stands
// for. heaterName, loopName and zoneName may be null.
void WriteWaterHeater(int kind, CVexlOutputFile& file, int engineVersion, int fuelCode, float share,
                      const char* heaterName, const char* loopName, const char* zoneName, int dhwIndex);
