#pragma once
#include <optional>
#include <string>

#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/RunID.h"

// The applicability rules that the run controller and the weighter share:
// a measure record's flags looked up by the codes of a run-ID vocabulary,
// codes compared without regard to case.

// Sector indices of a TechID (its parser's sector list "R", "N", "A", "I").
constexpr int kResidentialSector = 0;
constexpr int kNonResidentialSector = 1;

// The sector index of the record's TechID; -1 when it has none.
int MeasureSectorIndex(const MeasureStruct& measure);

// The building-type number of the vocabulary's number map; 0 when the code is
// not in the vocabulary.
int BuildingTypeNumber(const CRunID& ids, const std::string& bldgType);

// "SFM", "MFM" or "DMO".
bool IsResidentialBuildingType(const std::string& bldgType);

// The record's flag for the building type, or nullopt when there is no
// record, the code is not in the vocabulary or the TechID's sector rules the
// building type out (a residential measure only on residential buildings and
// the reverse; other sectors and TechIDs without one have no restriction).
std::optional<int> MeasureBuildingTypeFlag(const CRunID& ids, const MeasureStruct* measure,
                                           const std::string& bldgType);

// An empty HVAC code applies; otherwise the record's flag, looked up among the
// residential HVAC codes (positions 0 to 3) or the non-residential ones (4 to 14).
bool MeasureHVACApplies(const CRunID& ids, const MeasureStruct* measure, const std::string& hvac, bool residential);
