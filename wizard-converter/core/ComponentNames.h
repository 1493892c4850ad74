#pragma once
#include <string>
#include <vector>

// Names of the components the converter writes: at most 32 characters, with
// the affixes a shell or HVAC component asks for and the project-wide ones.

struct ConversionNaming;

// The prefix and suffix one shell or HVAC record asks for; its owner assigns
// them, with the naming of the conversion the record belongs to.
class CNamePrefixSuffix {
public:
    // This record's prefix and suffix, then the project-wide ones, each only
    // where its flag is nonzero.
    void ApplyToName(std::string& name, int usePrefix, int useSuffix) const;

    std::string m_strPrefix;
    std::string m_strSuffix;
    // The conversion's project-wide affixes and custom names; none when null.
    ConversionNaming* m_pNaming = nullptr;
    // false for the project's own affixes, which no record owns
    // (ConversionNaming::ProjectOnly).
    bool m_bRecord = true;
};

// The custom names handed out in this conversion, each with the key of the
// space or zone that got it.
struct CustomZoneNameRegistry {
    std::vector<std::string> names;
    std::vector<int> keys;
};

// How one conversion names its components: the project-wide affixes, read
// by the conversion entry as it starts, and the custom space and zone names
// handed out.
struct ConversionNaming {
    ConversionNaming() {
        projectOnly_.m_pNaming = this;
        projectOnly_.m_bRecord = false;
    }
    ConversionNaming(const ConversionNaming&) = delete;
    ConversionNaming& operator=(const ConversionNaming&) = delete;

    std::string prefix;
    std::string suffix;
    CustomZoneNameRegistry customZoneNames;

    // The affixes of a name no record owns: the project's, as the flags say.
    const CNamePrefixSuffix& ProjectOnly() const { return projectOnly_; }

private:
    CNamePrefixSuffix projectOnly_;
};

// Adds one affix in place, cut so that the name keeps at most 32 characters;
// a name of 32 or more gets nothing.
void AddNamePrefixOrSuffix(std::string& name, const std::string& affix, bool isPrefix);
// With a record: its prefix and suffix and both project-wide affixes, whatever
// the flags. With the project's alone (ConversionNaming::ProjectOnly): the
// project-wide prefix and suffix as the flags say. Null: none.
void ApplyComponentNamePrefixSuffix(std::string& name, const CNamePrefixSuffix* affixes, int usePrefix,
                                    int useSuffix);
// The characters suffixes will add: the project-wide suffix and the record's
// (0 for null).
int GetNameSuffixLength(const CNamePrefixSuffix* affixes);

// An affix as read, cleaned once by the writer core's rule for quoted names
// (every name it goes into is then clean), and said once: what names the
// affix for the message, as "component name prefix of shell 'Hall'".
void CleanNameAffix(std::string& affix, const std::string& what, int appendMessages, std::string& messageText);

// The prefix a shell after the first takes when it carries no affix of its
// own, so that two shells never write their components under one name:
// "S2 ", "S3 ", ... by the shell's index from 0 (at most 4 characters, as
// the affix budget allows, through index 98).
std::string DefaultShellPrefix(int shellIndex);

// "North", "NNW", ... "NNE" by the database's orientation number 0..15;
// "" outside.
const char* OrientationWord(int orientation);

// What a space or zone name reads of its zone record.
struct ZoneNameRecord {
    int objectIndex = -1;  // the object its custom names are read under
    double angle = 0.0;    // radians
};

// Builds a space or zone name and its tag (the name piece without its closing
// parenthesis, which surface names continue): " (floor.number" with
// plainNumbering, " (floor.<orientation>number" for a perimeter zone (facing
// the record's angle less 180 degrees and orientationOffset), else
// " (floor.Cnumber". The affixes go on; with customName 1 a custom name the
// user gave this space or zone ("Spc", "Zn", "Plnm", "Pl Zn"; zoneGroup
// negative below grade) replaces the whole name, handed out through the
// affixes' conversion naming.
struct ZoneNaming {
    const CNamePrefixSuffix* affixes;
    ZoneNameRecord zone;
    const char* floorLabel;
    int number;
    const char* kind;
    int plainNumbering = 0;
    int perimeter = 0;
    float orientationOffset = 0.0f;
    int customName = 0;
    int zoneGroup;
};
void MakeZoneName(const ZoneNaming& naming, std::string& name, std::string& tag);

// -1: not handed out; 0: handed out to key; 1: handed out to another key.
int FindCustomZoneName(const CustomZoneNameRegistry& names, const std::string& name, int key);
// Element magnitude - 1 of the custom-name property for the record's object:
// true when it was read and no other key holds it yet; name is then that.
bool GetCustomZoneName(CustomZoneNameRegistry& names, std::string& name, const ZoneNameRecord& zone, int key,
                       int magnitude, int propertyId);
