#pragma once
#include <string>

#include "controller/identifiers/MeasureList.h"

// The run controller's tests that the weightings need. The property sheet
// hands its controller over once (CWeightImpacts::SetApplicability); without
// one a weighting logs and returns false.
class IWeightingApplicability {
public:
    virtual ~IWeightingApplicability() = default;
    virtual bool CheckBldgHVACApplicability(const std::string& bldgType, const std::string& hvac) = 0;
    virtual bool CheckVintageApplicability(const MeasureStruct* pMeasure, const std::string& vintage,
                                           bool standardVintages) = 0;
    virtual bool IsCaseVintageCombinationValid(const std::string& vintage, const std::string& caseCode) = 0;
    virtual std::string ResolveCaseCode(const MeasureStruct* pMeasure, const std::string& caseCode,
                                        const std::string& bldgType, const std::string& vintage,
                                        bool& resolvedToCB8) = 0;
};
