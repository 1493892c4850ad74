/*
 * Builds the names components are written under and fits affixes into the length limit.
 * MakeZoneName composes a name and its tag, passes the name through the affix functions and may
 * then replace it with a custom name from the database. Affixes end up in AddNamePrefixOrSuffix,
 * which cuts what no longer fits, so the order of the calls decides which affix survives. Custom
 * names handed out are kept in the conversion's CustomZoneNameRegistry, which ties a name to the
 * first key that got it.
 */
#include "wizard-converter/core/ComponentNames.h"

#include <algorithm>
#include <numbers>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

void AddNamePrefixOrSuffix(std::string& name, const std::string& affix, bool isPrefix) {
    const size_t limit = kMaxComponentNameLength;
    // This return also keeps the unsigned subtraction below from wrapping round to a huge count.
    if (name.size() >= limit) return;
    // In place: most names have room for their affixes.
    const size_t count = std::min(affix.size(), limit - name.size());
    // The front of the affix is kept on either side. With a limit of 32, a name of 30 characters
    // and the prefix "S2 " have room for 2, so "S2" goes on without its blank.
    if (isPrefix)
        name.insert(0, affix, 0, count);
    else
        name.append(affix, 0, count);
}

namespace {

// The order in which affixes go on: a later one is cut before an earlier one.
void ApplyAffixes(std::string& name, const CNamePrefixSuffix& affixes, bool prefix, bool suffix, bool projectPrefix,
                  bool projectSuffix) {
    if (prefix && !affixes.m_strPrefix.empty()) AddNamePrefixOrSuffix(name, affixes.m_strPrefix, true);
    if (suffix && !affixes.m_strSuffix.empty()) AddNamePrefixOrSuffix(name, affixes.m_strSuffix, false);
    const ConversionNaming* project = affixes.m_pNaming;
    if (!project) return;
    // Going on last puts the project's affixes outermost: record prefix "S2 " and project prefix
    // "P-" turn "Wall" into "P-S2 Wall".
    if (projectPrefix && !project->prefix.empty()) AddNamePrefixOrSuffix(name, project->prefix, true);
    if (projectSuffix && !project->suffix.empty()) AddNamePrefixOrSuffix(name, project->suffix, false);
}

}  // namespace

void CNamePrefixSuffix::ApplyToName(std::string& name, int usePrefix, int useSuffix) const {
    ApplyAffixes(name, *this, usePrefix != 0, useSuffix != 0, usePrefix != 0, useSuffix != 0);
}

void ApplyComponentNamePrefixSuffix(std::string& name, const CNamePrefixSuffix* affixes, int usePrefix,
                                    int useSuffix) {
    if (!affixes) return;
    if (affixes->m_bRecord)
        ApplyAffixes(name, *affixes, true, true, true, true);
    else
        ApplyAffixes(name, *affixes, false, false, usePrefix != 0, useSuffix != 0);
}

int GetNameSuffixLength(const CNamePrefixSuffix* affixes) {
    if (!affixes) return 0;
    // Counts the suffixes at full length. AddNamePrefixOrSuffix may add fewer characters when the
    // name is nearly full.
    size_t length = affixes->m_strSuffix.size();
    if (affixes->m_pNaming) length += affixes->m_pNaming->suffix.size();
    return static_cast<int>(length);
}

namespace {

// By the orientation number the database gives for an angle.
const char* const kOrientationShort[16] = {"N", "NNW", "NW", "WNW", "W", "WSW", "SW", "SSW",
                                           "S", "SSE", "SE", "ESE", "E", "ENE", "NE", "NNE"};
const char* const kOrientationLong[16] = {"North", "NNW", "NW", "WNW", "West", "WSW", "SW", "SSW",
                                          "South", "SSE", "SE", "ESE", "East", "ENE", "NE", "NNE"};

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

const char* OrientationWord(int orientation) {
    return orientation >= 0 && orientation < 16 ? kOrientationLong[orientation] : "";
}

namespace {

// The CustomZone property of a kind of space or zone, 0 for kinds without
// custom names.
int CustomNameProperty(const std::string& kind, bool belowGrade) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    if (kind == "Spc") return belowGrade ? ids.CustomZone_CustName_BlwGrd : ids.CustomZone_CustName_AbvGrd;
    if (kind == "Zn") return belowGrade ? ids.CustomZone_CustName_BlwGrdZn : ids.CustomZone_CustName_AbvGrdZn;
    if (kind == "Plnm") return belowGrade ? ids.CustomZone_CustName_BGPlnm : ids.CustomZone_CustName_AGPlnm;
    if (kind == "Pl Zn") return belowGrade ? ids.CustomZone_CustName_BGPlnmZn : ids.CustomZone_CustName_AGPlnmZn;
    return 0;
}

}  // namespace

void MakeZoneName(const ZoneNaming& p, std::string& name, std::string& tag) {
    const std::string floor = Text(p.floorLabel), kindText = Text(p.kind);
    if (p.plainNumbering) {
        tag = plat::Format(" (%s.%d", floor.c_str(), p.number);
        name = kindText + tag + ")";
    } else if (p.perimeter) {
        // An angle of 1.5 pi with no offset gives 90 degrees. The result is not brought into
        // 0..360 first: an angle of 0 goes to the database as -180.
        double degrees = p.zone.angle * 180.0 / std::numbers::pi - 180.0 - p.orientationOffset;
        // The database answers 0..15; anything else is taken modulo 16
        // rather than read past the tables.
        int orientation = ((Nvx_AzimuthToOrientation(degrees) % 16) + 16) % 16;
        // The tag takes the short word and the name the long one: floor "1", orientation 0, number
        // 3 and kind "Spc" give " (1.N3" and "North Perim Spc (1.N3)".
        tag = plat::Format(" (%s.%s%d", floor.c_str(), kOrientationShort[orientation], p.number);
        name = std::string(kOrientationLong[orientation]) + " Perim " + kindText + tag + ")";
    } else {
        tag = plat::Format(" (%s.C%d", floor.c_str(), p.number);
        name = "Core " + kindText + tag + ")";
    }
    // Only the name gets affixes. The tag stays as built, even when a custom name replaces the
    // name below.
    ApplyComponentNamePrefixSuffix(name, p.affixes, 1, 1);
    if (p.customName != 1 || p.plainNumbering || !p.affixes || !p.affixes->m_pNaming) return;
    int property = CustomNameProperty(kindText, p.zoneGroup < 0);
    if (property == 0) return;
    // Group -3 reads element 2 of the below-grade property. Group 0 gives magnitude 0, which is
    // refused. The result can be ignored because on false the name built above stands.
    GetCustomZoneName(p.affixes->m_pNaming->customZoneNames, name, p.zone, p.number,
                      p.zoneGroup < 0 ? -p.zoneGroup : p.zoneGroup, property);
}

int FindCustomZoneName(const CustomZoneNameRegistry& names, const std::string& name, int key) {
    // names and keys run in parallel, so one index serves both. The first match settles it, since
    // GetCustomZoneName adds a name only after this search found none.
    for (size_t i = 0; i < names.names.size(); ++i)
        if (names.names[i] == name) return names.keys[i] == key ? 0 : 1;
    return -1;
}

bool GetCustomZoneName(CustomZoneNameRegistry& names, std::string& name, const ZoneNameRecord& zone, int key,
                       int magnitude, int propertyId) {
    if (magnitude < 1 || propertyId < 1) return false;
    std::string value;
    // An empty text counts as none: it would leave the component unnamed.
    if (!ReadWizardString(propertyId + magnitude - 1, value, zone.objectIndex) || value.empty())
        return false;
    // The same key may ask again and gets its name without a second entry. For another key the
    // caller's name stays untouched.
    switch (FindCustomZoneName(names, value, key)) {
        case -1:
            names.names.push_back(value);
            names.keys.push_back(key);
            name = value;
            return true;
        case 0:
            name = value;
            return true;
        default:
            return false;
    }
}

std::string DefaultShellPrefix(int shellIndex) { return plat::Format("S%d ", shellIndex + 1); }

// CleanDelimitedText returns a new string and notes its changes in mends. Both calls must be given
// the same delimiter, or the message would describe a different character from the one replaced.
void CleanNameAffix(std::string& affix, const std::string& what, int appendMessages, std::string& messageText) {
    TextMends mends;
    std::string cleaned = CleanDelimitedText(affix, '"', &mends);
    ReportTextMends(appendMessages, messageText, "The " + what, mends, '"');
    affix = std::move(cleaned);
}
