#pragma once
#include <string>

class CQzVexlHVACInfo;
class CVexlShellFloor;
class CVexlShellInfo;

// 1 when a zone group of the floor kind (all kinds when negative) and column
// (all when negative) on the shell's floors is served by the system record.
int HasZoneGroupServedBy(const CVexlShellInfo& shell, const CQzVexlHVACInfo* system, int floorKind, int column);

// The zone holding the ducts of a system with duct losses: the largest
// served plenum, attic or multi-level zone of the floor, else the shell's
// largest roof zone. Empty when none qualifies.
void FindDuctZoneName(std::string& ductZoneName, const CQzVexlHVACInfo& record, CVexlShellInfo& shell,
                      const CVexlShellFloor& floor, int ductLossZoneKind, int shellIndex, int floorKind, int attic,
                      int zoneNumberBase, int floorIndex);
