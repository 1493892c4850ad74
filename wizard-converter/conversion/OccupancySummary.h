#pragma once
#include <vector>

class CVexlOutputFile;

// Which occupancy and schedule-type tables a review uses: the two Title 24
// vintages and ASHRAE 90.1.
enum OccupancyTableSet { kOccTablesT1 = 0, kOccTablesT2 = 1, kOccTablesA = 2 };

// Writes the occupancy summary comment block of one space: one line per
// activity-area entry and the area sum. Entries of a minor schedule type are
// moved to the dominant one (their occupancy codes mapped) and entries of
// equal occupancy code merged; the three lists are changed in place. Answers
// 1 when the space passes, 0 when its occupancy types should be reviewed
// (another schedule type above a tenth of the dominant one's area).
int WriteOccupancySummary(CVexlOutputFile& file, std::vector<float>& areas, std::vector<int>& scheduleTypes,
                          std::vector<int>& occupancyCodes, OccupancyTableSet tables);

// The occupancy code an entry of schedule type ownType takes when it is moved
// to the dominant type: T1 codes, and T2 codes (arguments in their own order).
// -1 where the move has no code.
int MapOccTypeToScheduleType(int dominantType, int occupancyCode, int ownType);
int MapOccTypeToScheduleType2(int occupancyCode, int ownType, int dominantType);
