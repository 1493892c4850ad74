#pragma once
#include <string>

class CQzVexlHVACInfo;
class CVexlShellFloor;
class CVexlShellInfo;

// The zone holding the ducts of a system with duct losses: the largest
// served plenum, attic or multi-level zone of the floor that the HVAC section
// writes, else the shell's largest roof zone when its roof zones are written
// (roofZonesWritten). Empty when none qualifies.
void FindDuctZoneName(std::string& ductZoneName, const CQzVexlHVACInfo& record, CVexlShellInfo& shell,
                      const CVexlShellFloor& floor, int ductLossZoneKind, int shellIndex, int floorKind, int attic,
                      int floorIndex, bool roofZonesWritten);
