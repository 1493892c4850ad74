#pragma once
#include <string>
#include <vector>

class CVexlOutputFile;
class CVexlShellInfo;
class CVexlShellInfoArray;
class CVexlConstructionArray;

// The GLASS-TYPE commands of the skylight types and of each shell's windows,
// doors and skylights, then the MATERIAL, LAYERS and CONSTRUCTION commands of
// the construction wizard and of each shell. Later commands refer to these by
// the names in the shell records; where an equal command was written before,
// the registries hand back its name and the record takes it.

// The keywords of one command in order, with the values and the tolerances
// the registries compare them by.
struct VexlKeywordList {
    std::vector<std::string> names;
    std::vector<float> values;
    std::vector<float> tolerances;

    void Add(const char* keyword, float value, float tolerance);
};

// What the conversion hands the glass type and construction writers.
struct GlassAndConstructionSettings {
    // Compliance keywords go into glass types (MainWiz Compliance above 0 and
    // an engine version other than 1).
    bool compliance = false;
    // The window program's reports, and the input file's folder where their
    // glass types are imported to; both end with "/".
    std::string reportFolder;
    std::string inputFolder;
    long wizardType = 0;  // MainWiz WizardType
};

// "name" = GLASS-TYPE with TYPE, GLASS-TYPE-CODE (when code is not empty) and
// the keywords.
void WriteGlassTypeCommand(CVexlOutputFile& file, const std::string& name, const char* type, const std::string& code,
                           const VexlKeywordList& keywords);

// Empties the skylight glass type lists, then writes or records the glass
// type of each SkyTypWiz object in use.
void WriteSkylightTypeGlassTypes(CVexlOutputFile& file, const GlassAndConstructionSettings& settings);

// The shell's window, door and skylight glass types; the shell's object must
// be the active one. Glass types whose report cannot be imported leave their
// valid flag 0 and are not written.
void WriteShellGlassTypes(CVexlOutputFile& file, CVexlShellInfo& shell, int shellIndex,
                          const GlassAndConstructionSettings& settings);

// The shell's constructions of kinds 0 to 12 and its plenum floor; the
// shell's object must be the active one. userConstructions: the loaded
// ConsWiz constructions that custom constructions are found among.
void WriteShellConstructions(CVexlOutputFile& file, CVexlShellInfo& shell, CVexlConstructionArray& userConstructions);

// The whole phase: skylight types always; with writeShells the glass types of
// every shell, the ConsWiz constructions (loaded into userConstructions) and
// the constructions of every shell.
void WriteGlassTypesAndConstructions(CVexlOutputFile& file, CVexlShellInfoArray& shells,
                                     CVexlConstructionArray& userConstructions, bool writeShells,
                                     const GlassAndConstructionSettings& settings);
