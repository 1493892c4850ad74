/*
 * Decides whether a measure record applies to a building type or an HVAC code. Codes are first
 * located in the run-ID vocabulary without regard to case, and the resulting number or position
 * then selects a flag of the record. For building types, the sector parsed from the TechID is
 * checked before any flag is read.
 */
#include "controller/identifiers/MeasureApplicability.h"

#include "controller/identifiers/TechID.h"
#include "platform/StringUtil.h"

int BuildingTypeNumber(const CRunID& ids, const std::string& bldgType) {
    int position = ids.FindIndexNoCase(bldgType, ids.m_cBldgType.m_saValues, 0);
    // The map is searched with the vocabulary's own spelling, so "sfm" finds the number stored
    // under "SFM".
    if (position < 0) return 0;
    auto it = ids.m_mapBldgTypeToInt.find(ids.m_cBldgType.m_saValues[position]);
    return it == ids.m_mapBldgTypeToInt.end() ? 0 : it->second;
}

int MeasureSectorIndex(const MeasureStruct& measure) {
    // Asked for every run of a selection walk: keep one parser and its code lists.
    static thread_local CTechID parser;
    // The parser is reused, so the index left by the preceding measure must be cleared; otherwise
    // a TechID that sets no sector would inherit it.
    parser.m_cSector.m_nIndex = -1;
    parser.ParseTechIDFields(measure.sTechID, true);
    return parser.m_cSector.m_nIndex;
}

bool IsResidentialBuildingType(const std::string& bldgType) {
    return plat::EqualsNoCase(bldgType, "SFM") || plat::EqualsNoCase(bldgType, "MFM") ||
           plat::EqualsNoCase(bldgType, "DMO");
}

std::optional<int> MeasureBuildingTypeFlag(const CRunID& ids, const MeasureStruct* measure,
                                           const std::string& bldgType) {
    if (!measure) return std::nullopt;
    int sector = MeasureSectorIndex(*measure);
    bool residentialBuilding = IsResidentialBuildingType(bldgType);
    if (sector == kResidentialSector && !residentialBuilding) return std::nullopt;
    if (sector == kNonResidentialSector && residentialBuilding) return std::nullopt;

    int number = BuildingTypeNumber(ids, bldgType);
    auto numberOf = [&](const char* code) {
        auto it = ids.m_mapBldgTypeToInt.find(code);
        return it == ids.m_mapBldgTypeToInt.end() ? -1 : it->second;
    };
    if (number == 0) return std::nullopt;
    if (number == numberOf("SFM")) return measure->nApplicSFM;
    if (number == numberOf("MFM")) return measure->nApplicMFM;
    if (number == numberOf("DMO")) return measure->nApplicDMO;
    // The array has 29 slots, so numbers 1 to 28 pass; 0 has already returned above.
    if (number < 0 || number >= static_cast<int>(measure->aiApplicBldgType.size())) return std::nullopt;
    return measure->aiApplicBldgType[number];
}

bool MeasureHVACApplies(const CRunID& ids, const MeasureStruct* measure, const std::string& hvac, bool residential) {
    if (hvac.empty()) return true;
    if (!measure) return false;
    int position = ids.FindIndexNoCase(hvac, ids.m_cHVAC.m_saValues, 0);
    // An unknown code has a negative position, which lies in neither range, so the array is not
    // indexed with it.
    bool inRange = residential ? (position >= 0 && position <= 3) : (position >= 4 && position <= 14);
    return inRange && measure->aiApplicHVAC[position] != 0;
}
