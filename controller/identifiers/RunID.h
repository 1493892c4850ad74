#pragma once
#include <map>
#include <string>
#include <vector>

#include "controller/identifiers/NameField.h"
#include "controller/identifiers/TechID.h"

// The vocabulary of every run-identifier field, the number tables keyed by
// its codes, and the run-ID parser. Each user constructs its own.
//
// A run ID is the building-type code followed by "-<tag><value>" fields:
// w climate zone, v vintage, h HVAC, t thermostat, s schedule, c case and,
// last, m the TechID without its "T08-" prefix (dashes included).
class CRunID {
public:
    CRunID();
    virtual ~CRunID() = default;

    // Sets the value and index of each field the ID holds. False when a
    // looked-up field is not listed, when fewer than six tagged fields are
    // followed by a dash, or (with failUnlistedMeasure) the measure is unlisted.
    bool ParseRunIDFields(const std::string& id, bool failUnlistedMeasure, bool containsMeasure);

    int FindIndexNoCase(const std::string& value, const std::vector<std::string>& list, int start) const;
    int FindIndexContaining(const std::string& value, const std::vector<std::string>& list, int start) const;

    bool GetSelectedValues(std::vector<std::string>& out, const CNameField& field) const;
    bool GetAllValues(std::vector<std::string>& out, const CNameField& field) const;
    // False when index is not below the number of values; a negative index
    // throws std::invalid_argument.
    bool SelectValue(CNameField& field, int index);
    bool DeselectValue(CNameField& field, int index);

    bool AddExistingVintageCodes();
    bool RemoveExistingVintageCodes();
    bool AddUtilityClimateZones();
    bool RemoveUtilityClimateZones();

    int m_nNumFields = 0;
    std::vector<std::string> m_saExistingVintageCodes;
    std::vector<std::string> m_saUtilityCodes;
    CNameField m_cBldgType;
    CNameField m_cClimateZone;
    CNameField m_cVintage;
    CNameField m_cHVAC;
    CNameField m_cTstat;
    CNameField m_cSchedule;
    CNameField m_cCase;
    CNameField m_cTechID;
    CNameField m_cUtility;
    std::map<std::string, int> m_mapBldgTypeToInt;
    std::map<std::string, int> m_mapClimateZoneToInt;
    std::map<std::string, int> m_mapVintageToInt;
    std::map<std::string, int> m_mapMobHomVintToInt;
    std::map<std::string, std::string> m_mapBldgTypeToName;
    CTechID m_cTechIDParser;

private:
    void AddMissing(CNameField& field, const std::vector<std::string>& codes);
    void RemovePresent(CNameField& field, const std::vector<std::string>& codes);
};
