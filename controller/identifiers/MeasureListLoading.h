#pragma once
#include <array>
#include <functional>
#include <string>

#include "controller/identifiers/MeasureList.h"
#include "controller/identifiers/NameField.h"

// How the run controller and the weighter read their two measure lists at
// start, and which TechIDs they offer for runs.

// Which phases ("0" to "3") are run, by phase number.
using IncludedPhases = std::array<bool, 4>;

// True when the measure's phase (the column after its TechID) is exactly one
// of "0" to "3" and that phase is included.
bool IsIncludedPhase(const MeasureStruct& measure, const IncludedPhases& included);

struct MeasureListFiles {
    CMeasureList& residential;
    std::string residentialPath;
    CMeasureList& nonResidential;
    std::string nonResidentialPath;
};

// Reads the residential list, then the non-residential one, and makes
// techIDs hold the TechIDs of their measures of an included phase, in list
// order. The lists' own lines go to listLog (may be null); a failure inside
// a read goes to writeLine as "Measure List <path> : <reason>"; a list that
// reads nothing is shown ("Called LoadTechIDs Failed").
void LoadMeasureLists(const MeasureListFiles& files, const IncludedPhases& included, CFile* listLog,
                      const std::function<void(const std::string&)>& writeLine, CNameField& techIDs);
