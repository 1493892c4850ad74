/*
 * Builds the value lists and number tables of run identifiers, and splits an ID text into fields
 * that are checked against those lists. The constructor fills them; the parser and the selection
 * methods then share the same CNameField members, so a parse overwrites the value and index that a
 * selection set. Codes for existing vintages and utility zones are not listed at first and must be
 * added before an ID that uses them will parse. Adding or removing codes leaves the number tables
 * alone.
 */
#include "controller/identifiers/RunID.h"

#include <stdexcept>
#include <utility>

#include "controller/identifiers/StringConstants.h"
#include "platform/StringUtil.h"

namespace mv = MeasureVocabulary;

namespace {

// Holds "Ex" besides the four codes of m_saExistingVintageCodes, so adding and removing handle
// five codes.
const std::vector<std::string>& ExistingVintageCodesToAdd() {
    static const std::vector<std::string> codes = {mv::ExVintEx, mv::ExVintPGx, mv::ExVintSCx, mv::ExVintSDx,
                                                   mv::ExVintSGx};
    return codes;
}

const std::vector<std::string>& UtilityZonesToAdd() {
    static const std::vector<std::string> codes = {mv::UtilPGE, mv::UtilSCE, mv::UtilSDGE, mv::UtilSCG};
    return codes;
}

void FillField(CNameField& field, const std::vector<std::string>& values) {
    for (const std::string& v : values) field.AddValue(v);
}

}  // namespace

// The vintage numbers are derived from the list, so m_cVintage must be filled before its table is
// built; the other tables take their numbers from a counter or from fixed values.
CRunID::CRunID() {
    m_saExistingVintageCodes = {mv::ExVintPGx, mv::ExVintSCx, mv::ExVintSDx, mv::ExVintSGx};
    m_saUtilityCodes = {mv::UtilPGE, mv::UtilSCE, mv::UtilSDGE, mv::UtilSCG};

    // Building types with their names, in vocabulary order.
    const std::pair<const std::string&, const std::string&> buildings[] = {
        {mv::BldgAsm, mv::BldgNameAsm}, {mv::BldgEPr, mv::BldgNameEPr}, {mv::BldgESe, mv::BldgNameESe},
        {mv::BldgECC, mv::BldgNameECC}, {mv::BldgEUn, mv::BldgNameEUn}, {mv::BldgGro, mv::BldgNameGro},
        {mv::BldgHsp, mv::BldgNameHsp}, {mv::BldgNrs, mv::BldgNameNrs}, {mv::BldgHtl, mv::BldgNameHtl},
        {mv::BldgMtl, mv::BldgNameMtl}, {mv::BldgMBT, mv::BldgNameMBT}, {mv::BldgMLI, mv::BldgNameMLI},
        {mv::BldgOfL, mv::BldgNameOfL}, {mv::BldgOfS, mv::BldgNameOfS}, {mv::BldgRSD, mv::BldgNameRSD},
        {mv::BldgRFF, mv::BldgNameRFF}, {mv::BldgRt3, mv::BldgNameRt3}, {mv::BldgRtL, mv::BldgNameRtL},
        {mv::BldgRtS, mv::BldgNameRtS}, {mv::BldgSCn, mv::BldgNameSCn}, {mv::BldgSUn, mv::BldgNameSUn},
        {mv::BldgWRf, mv::BldgNameWRf}, {mv::BldgSFM, mv::BldgNameSFM}, {mv::BldgMFM, mv::BldgNameMFM},
        {mv::BldgDMO, mv::BldgNameDMO}, {mv::BldgERC, mv::BldgNameERC}, {mv::BldgAGH, mv::BldgNameAGH},
    };
    // Zero-based place in the table above: "Asm" at 0 gets number 1, "MFM" at 23 gets 24, and
    // "DMO" at 24 gets 26. Inserting a building renumbers those after it.
    int position = 0;
    for (const auto& [code, name] : buildings) {
        m_cBldgType.AddValue(code);
        // Number 25 belongs to no code: the codes after the 24th move up by one.
        m_mapBldgTypeToInt[code] = position < 24 ? position + 1 : position + 2;
        m_mapBldgTypeToName[code] = name;
        ++position;
    }

    for (int zone = 1; zone <= 16; ++zone) {
        std::string code = plat::Format("%02d", zone);
        m_cClimateZone.AddValue(code);
        m_mapClimateZoneToInt[code] = zone;
    }
    // These keys are the label texts, such as "PGE Existing", not the utility codes that
    // AddUtilityClimateZones lists. Number 17 is left unused.
    m_mapClimateZoneToInt[mv::LabelPGEExisting] = 18;
    m_mapClimateZoneToInt[mv::LabelSCEExisting] = 19;
    m_mapClimateZoneToInt[mv::LabelSDGEExisting] = 20;
    m_mapClimateZoneToInt[mv::LabelSCGExisting] = 21;

    FillField(m_cVintage, {mv::Vint75, "85", "96", "03", mv::Vint07, mv::Vint11, mv::VintN5, mv::VintN8, mv::VintM72,
                           mv::VintM85, mv::VintM00, mv::VintM06});
    // List positions become numbers 1 to 12, "75" giving 1 and "M06" giving 12. The codes below
    // start at 14, so the list has room for one more vintage before the numbers collide.
    for (size_t i = 0; i < m_cVintage.m_saValues.size(); ++i)
        m_mapVintageToInt[m_cVintage.m_saValues[i]] = static_cast<int>(i) + 1;
    m_mapVintageToInt[mv::ExVintPGx] = 14;
    m_mapVintageToInt[mv::ExVintSCx] = 15;
    m_mapVintageToInt[mv::ExVintSDx] = 16;
    m_mapVintageToInt[mv::ExVintSGx] = 17;

    m_mapMobHomVintToInt[mv::VintM72] = 1;
    m_mapMobHomVintToInt[mv::VintM85] = 2;
    m_mapMobHomVintToInt[mv::VintM00] = 3;
    m_mapMobHomVintToInt[mv::VintM06] = 5;

    FillField(m_cHVAC,
              {mv::HvacAC, mv::HvacHP, mv::HvacER, mv::HvacGF, mv::HvacDXGF, mv::HvacPKHP, mv::HvacWLHP, mv::HvacPSZE,
               mv::HvacEHNC, mv::HvacGFNC, mv::HvacPVAV, mv::HvacSVAV, mv::HvacPVVE, mv::HvacSVVE, mv::HvacDXGFNS, ""});
    FillField(m_cTstat, {"1", "2", "3", "4", "5", mv::TstatWt, ""});
    FillField(m_cSchedule, {"1", "2", "3", "A", ""});
    FillField(m_cCase, {mv::CaseCAv, mv::CaseC05, mv::CaseC08, mv::CaseMAv, mv::CaseMsr});
    FillField(m_cTechID,
              {"T08-RE-Appl-EffCW-1p8mef-sml-ElecDHW-gasCDryer", "T08-RE-Appl-EffCW-2p0mef-sml-ElecDHW-gasCDryer",
               "T08-RE-Appl-EffCW-2p2mef-sml-ElecDHW-gasCDryer", "T08-RE-Appl-EffCW-1p8mef-sml-gasDHW-ElecCDryer"});
    FillField(m_cUtility, {mv::UtilPGE, mv::UtilSCE, mv::UtilSDGE, mv::UtilSCG});
}

// Compares whole texts and returns the first match from start on; a negative start counts as 0,
// and a start past the end gives -1.
int CRunID::FindIndexNoCase(const std::string& value, const std::vector<std::string>& list, int start) const {
    for (size_t i = start < 0 ? 0 : static_cast<size_t>(start); i < list.size(); ++i)
        if (plat::EqualsNoCase(list[i], value)) return static_cast<int>(i);
    return -1;
}

// The list entry has to contain value, not the reverse, and letter case counts here.
int CRunID::FindIndexContaining(const std::string& value, const std::vector<std::string>& list, int start) const {
    for (size_t i = start < 0 ? 0 : static_cast<size_t>(start); i < list.size(); ++i)
        if (list[i].find(value) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Cuts the building type off the front, then takes one dash-ended field per pass and lets its
// first letter choose the list to search. Parsing stops at the first failing field. Tagged fields
// that are not reached keep what an earlier parse or selection left in them.
bool CRunID::ParseRunIDFields(const std::string& id, bool failUnlistedMeasure, bool containsMeasure) {
    bool ok = true;
    m_nNumFields = 0;
    // An empty text names no run.
    if (id.empty()) return false;
    std::string rest = id;

    size_t dash = rest.find('-');
    m_cBldgType.m_sValue = dash == std::string::npos ? std::string() : rest.substr(0, dash);
    m_cBldgType.m_nIndex = FindIndexNoCase(m_cBldgType.m_sValue, m_cBldgType.m_saValues, 0);
    // An unlisted building type does not fail the parse.
    if (dash != std::string::npos) rest.erase(0, dash + 1);
    m_nNumFields = 1;

    // Value and index are stored even when the lookup fails, so after a false result the rejected
    // text can still be read, with index -1.
    auto lookUp = [&](CNameField& field, const std::string& value) {
        field.m_sValue = value;
        field.m_nIndex = FindIndexNoCase(value, field.m_saValues, 0);
        return field.m_nIndex >= 0;
    };

    while (ok && m_nNumFields < 18 && !rest.empty()) {
        dash = rest.find('-');
        // The building type is counted too, so 7 means that six tagged fields came before; the
        // tail then runs the count up to 18 and the result stays true.
        if (dash == std::string::npos) {
            // Text after the last dash is never parsed; the loop only counts on.
            if (m_nNumFields < 7) ok = false;
            ++m_nNumFields;
            continue;
        }
        std::string field = rest.substr(0, dash);
        char tag = field.empty() ? '\0' : field[0];
        std::string value = field.empty() ? std::string() : field.substr(1);
        switch (tag) {
            case 'w':
                ok = lookUp(m_cClimateZone, value);
                break;
            case 'v': {
                // Mobile-home vintages are written without their "M" in a DMO run ID.
                std::string lookupText = m_cBldgType.m_sValue == MeasureVocabulary::BldgDMO ? "M" + value : value;
                // The value stays as written while the index points at the prefixed entry: "v85"
                // gives index 9 ("M85") for "DMO" and index 1 ("85") for other buildings.
                m_cVintage.m_sValue = value;
                m_cVintage.m_nIndex = FindIndexNoCase(lookupText, m_cVintage.m_saValues, 0);
                ok = m_cVintage.m_nIndex >= 0;
                break;
            }
            case 'h':
                ok = lookUp(m_cHVAC, value);
                break;
            case 't':
                ok = lookUp(m_cTstat, value);
                break;
            case 'c':
                // Both cases are stored as "Msr", so the parsed value no longer tells which one
                // the ID named.
                if (plat::EqualsNoCase(value, mv::CaseM05) || plat::EqualsNoCase(value, mv::CaseM08))
                    value = mv::CaseMsr;
                // "CB8" is not in the list, so it is accepted with index -1; code that uses the
                // index must allow for that.
                ok = lookUp(m_cCase, value) || plat::EqualsNoCase(value, mv::CaseCB8);
                break;
            case 'm': {
                // The measure is the rest of the ID after its tag, dashes included.
                m_cTechID.m_sValue = rest.substr(rest.find('m') + 1);
                // The stored value lacks the prefix that the listed TechIDs start with. With
                // containsMeasure, "RE-Appl-EffCW-1p8mef" is looked up as
                // "T08-RE-Appl-EffCW-1p8mef", which entries 0 and 3 contain, and index 0 results.
                std::string lookupText = "T08-" + m_cTechID.m_sValue;
                m_cTechID.m_nIndex = containsMeasure ? FindIndexContaining(lookupText, m_cTechID.m_saValues, 0)
                                                     : FindIndexNoCase(lookupText, m_cTechID.m_saValues, 0);
                if (m_cTechID.m_nIndex < 0 && failUnlistedMeasure) ok = false;
                rest.clear();
                break;
            }
            default:
                // Schedules, upper-case tags and unknown tags set nothing.
                break;
        }
        if (!rest.empty()) rest.erase(0, dash + 1);
        ++m_nNumFields;
    }
    return ok;
}

bool CRunID::GetSelectedValues(std::vector<std::string>& out, const CNameField& field) const {
    out.clear();
    for (size_t i = 0; i < field.m_saValues.size(); ++i)
        if (i < field.m_abSelected.size() && field.m_abSelected[i]) out.push_back(field.m_saValues[i]);
    return true;
}

bool CRunID::GetAllValues(std::vector<std::string>& out, const CNameField& field) const {
    out = field.m_saValues;
    return true;
}

// Sets one more flag without clearing the others, so selections add up, while m_nIndex and
// m_sValue show only the latest.
bool CRunID::SelectValue(CNameField& field, int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t and
    // return false instead of throwing.
    if (index >= 0 && static_cast<size_t>(index) >= field.m_saValues.size()) return false;
    if (index < 0) throw std::invalid_argument("CNameField: negative value index");
    field.m_abSelected.at(index) = true;
    field.m_nIndex = index;
    field.m_sValue = field.m_saValues[index];
    return true;
}

bool CRunID::DeselectValue(CNameField& field, int index) {
    if (index >= 0 && static_cast<size_t>(index) >= field.m_saValues.size()) return false;
    if (index < 0) throw std::invalid_argument("CNameField: negative value index");
    field.m_abSelected.at(index) = false;
    return true;
}

void CRunID::AddMissing(CNameField& field, const std::vector<std::string>& codes) {
    for (const std::string& code : codes)
        if (FindIndexNoCase(code, field.m_saValues, 0) < 0) field.AddValue(code);
}

// Value and flag are erased at the same position to keep the two lists in step. Later entries move
// down by one, so look up an index again after this call.
void CRunID::RemovePresent(CNameField& field, const std::vector<std::string>& codes) {
    for (const std::string& code : codes) {
        int index = FindIndexNoCase(code, field.m_saValues, 0);
        if (index < 0) continue;
        field.m_saValues.erase(field.m_saValues.begin() + index);
        if (static_cast<size_t>(index) < field.m_abSelected.size())
            field.m_abSelected.erase(field.m_abSelected.begin() + index);
    }
}

// Until this has run, an ID with "vPGx" fails to parse, because the constructor lists only the
// twelve regular vintages.
bool CRunID::AddExistingVintageCodes() {
    AddMissing(m_cVintage, ExistingVintageCodesToAdd());
    return true;
}

bool CRunID::RemoveExistingVintageCodes() {
    RemovePresent(m_cVintage, ExistingVintageCodesToAdd());
    return true;
}

// Lets a field such as "wPGE" pass the zone lookup, which the constructor sets up with "01" to
// "16" only.
bool CRunID::AddUtilityClimateZones() {
    AddMissing(m_cClimateZone, UtilityZonesToAdd());
    return true;
}

bool CRunID::RemoveUtilityClimateZones() {
    RemovePresent(m_cClimateZone, UtilityZonesToAdd());
    return true;
}
