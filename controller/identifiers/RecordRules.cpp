/*
 * Classifies the case and calculation-type texts of measure records by comparing them with the
 * shared vocabulary; one table of base cases serves both the index lookup and the spelling lookup.
 */
#include "controller/identifiers/RecordRules.h"

#include <array>

#include "controller/identifiers/StringConstants.h"
#include "platform/StringUtil.h"

namespace {

// Each position here is the index that BaseCaseIndex returns, so "C08" gives 2; moving an entry
// redirects every per-case array access.
const std::array<const std::string*, 4> kBaseCases = {&MeasureVocabulary::CaseCAv, &MeasureVocabulary::CaseC05,
                                                      &MeasureVocabulary::CaseC08, &MeasureVocabulary::CaseMAv};

}  // namespace

int BaseCaseIndex(const std::string& baseCase) {
    for (size_t i = 0; i < kBaseCases.size(); ++i)
        if (baseCase == *kBaseCases[i]) return static_cast<int>(i);
    return -1;
}

std::string RecordCaseOf(const std::string& runCase) {
    // The table does not hold "CB8", so without this test it would come back unchanged.
    if (plat::EqualsNoCase(runCase, MeasureVocabulary::CaseCB8)) return MeasureVocabulary::CaseC05;
    for (const std::string* baseCase : kBaseCases)
        if (plat::EqualsNoCase(runCase, *baseCase)) return *baseCase;
    return runCase;
}

bool IsStandardCalcType(const std::string& calcType) {
    return plat::EqualsNoCase(calcType, MeasureVocabulary::CalcStandard) ||
           plat::EqualsNoCase(calcType, MeasureVocabulary::CalcNone) ||
           plat::EqualsNoCase(calcType, MeasureVocabulary::CalcDirMult);
}
