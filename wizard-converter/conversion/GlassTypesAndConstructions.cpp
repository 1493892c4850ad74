/*
 * Writes the GLASS-TYPE, LAYERS and CONSTRUCTION commands of the input file from the wizard's
 * skylight types and shells. Skylight types come first; then each shell is made active for its
 * glass types, the user's own constructions are written once for the building, and a second pass
 * over the shells writes their constructions, which may name those of the user. What was written
 * is left in the shell records as names and flags, and for skylight types in the conversion
 * context. With reuse on, the context's registries hold what went before, and a component equal to
 * an earlier one takes its name instead of being written again, so names must be read back after a
 * write.
 */
#include "wizard-converter/conversion/GlassTypesAndConstructions.h"

#include <functional>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/ComplianceKeywords.h"
#include "wizard-converter/envelope/Constructions.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/Facets.h"
#include "wizard-converter/envelope/ReportGlassImport.h"
#include "wizard-converter/model/ShellInfo.h"

namespace {

const WizardDatabaseIDRecord& Ids() { return WizardDatabaseIDs; }

// Glass category codes: a glass type imported from a window program report,
// and one given by its shading coefficient.
constexpr int kReportCategory = 98;
constexpr int kShadingCoefCategory = 99;

// Registry kinds of glass types.
constexpr int kWindowGlass = 0;
// The kind goes to the registry with the glass type's other data, so that windows, skylights and
// doors are told apart there.
constexpr int kSkylightGlass = 1;
constexpr int kDoorGlass = 2;

// Window and door glass is read for entries 0 to 2; the shell's name and flag arrays for both must
// hold at least this many.
constexpr int kGlassEntries = 3;

// The plenum floor's construction kind.
constexpr int kPlenumFloorKind = 13;

// Reads one glass property of its source; false when no value is held.
using GlassRead = std::function<bool(int id, float& value)>;

// The properties of one glass source in keyword order.
struct GlassProperties {
    // Ten ids of one type, filled by position where the structure is built: two of them swapped
    // would still compile and write one property under another's keyword, so a new field must be
    // added at the same place in each list.
    int shadingCoef, glassCond, visTrans, windowType, productType, numPanes, airSpace, lowECoat, tint, frameType;
    // The shell's window and door frame codes are taken whatever they hold.
    bool frameWheneverRead;
};

// The value starts at 0, so reuse is off unless the property gives a number above 0.5, such as 1.
bool IsReuseOn(int preventId) {
    float prevent = 0.0f;
    ReadWizardFloat(preventId, prevent);
    return prevent > 0.5f;
}

// Relies on names and values having the same length, and keeps the order in which the keywords
// were added.
void WriteNumbers(VexlCommand& command, const VexlKeywordList& keywords) {
    for (std::size_t k = 0; k < keywords.names.size(); ++k)
        command.Number(keywords.names[k].c_str(), keywords.values[k]);
}

// Builds the keywords for glass given by its shading coefficient. The reader hides whether the ids
// stand for elements of a shell's array or for properties of one object, so shells and skylight
// types share this code.
VexlKeywordList GlassKeywords(const GlassProperties& p, const GlassRead& read, bool compliance) {
    VexlKeywordList list;
    float value = 0.0f;
    read(p.shadingCoef, value);
    // SHADING-COEF is added whatever the read returned, since the type "SHADING-COEF" is built on
    // it. Conductance and transmittance below are added only when above zero: a coefficient of
    // 0.57 with a conductance of 0 gives SHADING-COEF alone.
    list.Add("SHADING-COEF", value, 0.0001f);
    if (value = 0.0f; read(p.glassCond, value) && value > 0.0f) list.Add("GLASS-CONDUCT", value, 0.0001f);
    if (value = 0.0f; read(p.visTrans, value) && value > 0.0f) list.Add("VIS-TRANS", value, 0.0001f);
    // The C- keywords below are for compliance runs only; without compliance two equal glasses
    // that differ just in these codes count as one for the registry.
    if (!compliance) return list;
    struct Row {
        const char* keyword;
        int id;
        float tolerance;
        bool wheneverRead;
    };
    // Codes are compared within 0.1, which keeps neighbouring whole numbers apart, while the air
    // space, a measure, needs 0.0001.
    const Row rows[] = {
        {"C-TYPE", p.windowType, 0.1f, false},
        {"C-PRODUCT-TYPE", p.productType, 0.1f, false},
        {"C-NUM-PANES", p.numPanes, 0.1f, false},
        {"C-AIR-SPACE", p.airSpace, 0.0001f, false},
        {"C-LOW-E-COATING", p.lowECoat, 0.1f, false},
        {"C-TINT", p.tint, 0.1f, false},
        {"C-FRAME-TYPE", p.frameType, 0.1f, p.frameWheneverRead},
    };
    // Zero is a valid code here, unlike the conductance above, and a negative one is left out. The
    // frame type of windows and doors is the exception: with frameWheneverRead set, -1 would be
    // written too.
    for (const Row& row : rows)
        if (value = 0.0f; read(row.id, value) && (row.wheneverRead || value >= 0.0f))
            list.Add(row.keyword, value, row.tolerance);
    return list;
}

// The element is captured by value, so the reader stays valid after this function returns.
GlassRead ElementReader(int element) {
    return [element](int id, float& value) { return ReadElementFloat(id, element, value); };
}

// A skylight type passes its own object index; the shell's skylight passes -1 and so depends on
// the shell having been made active.
GlassRead ObjectReader(int objectIndex) {
    return [objectIndex](int id, float& value) { return ReadWizardFloat(id, value, objectIndex); };
}

// Writes the glass type, or takes the name of an equal one written before.
// banner: written before the first glass type of the shell.
void WriteOrReuseGlassType(CVexlOutputFile& file, std::string& name, int registryKind, const char* type,
                           const std::string& code, const VexlKeywordList& keywords, bool reuse,
                           const std::function<void()>& banner) {
    // The registry is asked only with reuse on; with reuse off the glass type is not entered there
    // either, so it cannot be matched later on.
    if (reuse && file.Context().registries.glassTypes.FindOrAdd(name, registryKind, type, code, keywords.names,
                                                                keywords.values, keywords.tolerances))
        return;
    // Called only once a command is certain to follow, so that a shell whose glass types are all
    // reused gets no heading without content.
    banner();
    WriteGlassTypeCommand(file, name, type, code, keywords);
}

// One window or door glass entry source.
struct GlassEntrySource {
    // Picks the kind of report import, while registryKind below it is the kind used for the reuse
    // registry; the two must describe the same use of the glass.
    ReportGlassKind reportKind;
    int registryKind;
    // Property ids, not values; each is read at the element of the glass entry.
    int category, code, libraryCode, product, frame;
    GlassProperties properties;
    // Point into the shell record's own arrays, one element for each entry: the shell must outlive
    // this source, and writing through them is how the results reach the windows and doors.
    std::string* names;
    int* valid;
};

// Works in three steps: settle whether the entry is valid, choose its type and keywords, then
// write or reuse it. The flag may be set to 1 early and taken back when no type can be chosen.
void WriteGlassEntry(CVexlOutputFile& file, const GlassEntrySource& source, int j, int category, std::string code,
                     int shellIndex, const GlassAndConstructionSettings& settings, bool reuse,
                     const std::function<void()>& banner) {
    // The windows and doors name the glass type only while its flag says it
    // was written.
    source.valid[j] = 0;
    // For a report category the import decides: its result becomes the flag, and a zero ends the
    // entry before any name or command is touched. Other categories start as valid.
    if (category == kReportCategory)
        source.valid[j] = ImportReportGlassType(source.reportKind, code, shellIndex, j, settings.reportFolder.c_str(),
                                                settings.inputFolder.c_str(), file);
    else
        source.valid[j] = 1;
    if (!source.valid[j]) return;

    const char* type = nullptr;
    std::string typeCode;
    VexlKeywordList keywords;
    if (category == kShadingCoefCategory) {
        type = "SHADING-COEF";
        keywords = GlassKeywords(source.properties, ElementReader(j), settings.compliance);
    } else {
        // An imported glass is named by its report code. When that is empty, and for library
        // categories, the library code of the entry is used instead; category 5, for example,
        // ignores the code argument altogether.
        if (category == kReportCategory && !code.empty())
            typeCode = code;
        else if (!ReadElementString(source.libraryCode, j, typeCode))
            typeCode.clear();
        if (!typeCode.empty()) {
            type = "GLASS-TYPE-CODE";
            if (settings.compliance) {
                float value = 0.0f;
                // Product and frame codes are taken here whatever they hold, negative ones
                // included; the shell's skylight below asks for zero or more.
                if (ReadElementFloat(source.product, j, value)) keywords.Add("C-PRODUCT-TYPE", value, 0.1f);
                if (value = 0.0f; ReadElementFloat(source.frame, j, value)) keywords.Add("C-FRAME-TYPE", value, 0.1f);
            }
        }
    }
    // Reached when neither a shading coefficient nor a code was found. The flag goes back to 0,
    // since otherwise a window or door would name a glass type the file does not define.
    if (!type) {
        source.valid[j] = 0;
        return;
    }
    // The shell's own name element is passed, so with reuse it ends up holding the earlier glass
    // type's name.
    WriteOrReuseGlassType(file, source.names[j], source.registryKind, type, typeCode, keywords, reuse, banner);
}

// Writes the one glass type of a shell's skylights, or nothing. The name is cleared first and set
// as the last step, so that an early return leaves it empty and an empty name means no skylight
// glass type.
void WriteShellSkylightGlassType(CVexlOutputFile& file, CVexlShellInfo& shell, int shellIndex,
                                 const GlassAndConstructionSettings& settings, bool reuse,
                                 const std::function<void()>& banner) {
    const auto& ids = Ids();
    shell.m_sSkyGlassTypeName.clear();
    int custom = 0, option = 0, category = 0;
    float coverage = 0.0f;
    std::string glassType;
    // Values 0 and 2 go on; another value, or none, leaves the skylight glass to be given
    // elsewhere or not at all.
    if (!ReadWizardInt(ids.ShellWiz_CustomSkylights, custom) || (custom != 0 && custom != 2)) return;
    if (!ReadWizardInt(ids.ShellWiz_SkyltOption, option) || option <= 0) return;
    // Written as a negated comparison so that a coverage that is not a number is turned away along
    // with zero and negative ones.
    if (!ReadWizardFloat(ids.ShellWiz_SkyltCoverage, coverage) || !(coverage > 0.0f)) return;
    if (!ReadWizardInt(ids.ShellWiz_GlazingCategory, category) ||
        (category != kReportCategory && category != kShadingCoefCategory))
        return;
    // The property must be readable for both categories, but only the shading coefficient needs it
    // filled, as it becomes the component's name.
    if (!ReadWizardString(ids.ShellWiz_SkyltGlassType, glassType)) return;
    if (category == kShadingCoefCategory && glassType.empty()) return;

    // Imported glass has the same base name in each shell; the shell's affix is applied before the
    // name is compared or written.
    std::string name = category == kReportCategory ? std::string("Skylight GT") : glassType;
    shell.m_NameAffix.ApplyToName(name, 1, 1);

    const char* type = nullptr;
    std::string code;
    VexlKeywordList keywords;
    if (category == kReportCategory) {
        // The entry index is 0 because a shell has a single skylight glass type, where windows and
        // doors have three entries.
        shell.m_iSkyGlassTypeOK = ImportReportGlassType(kReportGlassSkylight, code, shellIndex, 0,
                                                        settings.reportFolder.c_str(), settings.inputFolder.c_str(),
                                                        file);
        if (!shell.m_iSkyGlassTypeOK) return;
        type = "GLASS-TYPE-CODE";
        if (settings.compliance) {
            float value = 0.0f;
            if (ReadWizardFloat(ids.ShellWiz_SGP_T24ProdType, value) && value >= 0.0f)
                keywords.Add("C-PRODUCT-TYPE", value, 0.1f);
            if (value = 0.0f; ReadWizardFloat(ids.ShellWiz_SGP_T24FrameType, value) && value >= 0.0f)
                keywords.Add("C-FRAME-TYPE", value, 0.1f);
        }
    } else {
        type = "SHADING-COEF";
        const GlassProperties p{ids.ShellWiz_SGP_VexlShadingCoef, ids.ShellWiz_SGP_VexlGlassCond,
                                ids.ShellWiz_SGP_VexlVisualTrans, ids.ShellWiz_SGP_T24WindowType,
                                ids.ShellWiz_SGP_T24ProdType,     ids.ShellWiz_SGP_T24NumPanes,
                                ids.ShellWiz_SGP_T24AirSpace,     ids.ShellWiz_SGP_T24LowECoat,
                                ids.ShellWiz_SGP_T24Tint,         ids.ShellWiz_SGP_T24FrameType,
                                false};
        keywords = GlassKeywords(p, ObjectReader(-1), settings.compliance);
    }
    WriteOrReuseGlassType(file, name, kSkylightGlass, type, code, keywords, reuse, banner);
    // Stored only now, because the call above may have replaced the name with that of an equal
    // glass type.
    shell.m_sSkyGlassTypeName = name;
}

// --- Constructions ---

// The ShellWiz properties of one construction kind; 0 where the kind has none.
struct ConstructionKind {
    // All are property ids. The codes and values arrays run in parallel, one element for each
    // layer; with a layer count of 0, element 0 of values is the resistance of the whole
    // construction. The ids that can be 0 are absorptance, roughness, insulation and finish, and
    // they are tested before they are read.
    int layerCount, absorptance, roughness, insulation, values, finish, codes;
    bool complianceTable;
    const char* materialTag;  // resistive layers are "<tag> Cons Mat <n> (<R>)"
};

// The braces fill ConstructionKind by position, so the ids must stay in the order of its fields.
// Kinds 1 and 2 read the same properties and differ only in the tag; kinds 11 and 12 take the
// layers of kinds 5 and 6 and put a finish in front. The default branch serves kind 12, so a new
// kind needs its own case.
ConstructionKind KindProperties(int k) {
    const auto& i = Ids();
    switch (k) {
    case 0:
        return {i.ShellWiz_ExtConsNumLayers, i.ShellWiz_VertExtAbsorp, i.ShellWiz_VertExtRough,
                i.ShellWiz_EWallFictInsRVal, i.ShellWiz_ExtConsRValue, i.ShellWiz_ExtWallConsLayer,
                i.ShellWiz_ExtConsLayer,     true,                     "EWall"};
    case 1:
    case 2:
        return {i.ShellWiz_RoofConsNumLayers, i.ShellWiz_RoofAbsorp,    i.ShellWiz_RoofRough,
                i.ShellWiz_RoofFictInsRVal,   i.ShellWiz_RoofConsRValue, i.ShellWiz_ExtRoofConsLayer,
                i.ShellWiz_RoofConsLayer,     true,                      k == 1 ? "Roof" : "ResRf"};
    case 3: return {i.ShellWiz_CeilConsNumLayers, 0, 0, 0, i.ShellWiz_CeilConsRValue, 0, i.ShellWiz_CeilConsLayer, false, "Ceilg"};
    case 4: return {i.ShellWiz_IntWConsNumLayers, 0, 0, 0, i.ShellWiz_IntWConsRValue, 0, i.ShellWiz_IntWConsLayer, false, "IWall"};
    case 5: return {i.ShellWiz_IFlrConsNumLayers, 0, 0, 0, i.ShellWiz_IFlrConsRValue, 0, i.ShellWiz_IFlrConsLayer, false, "IFlr"};
    case 6: return {i.ShellWiz_GFlrConsNumLayers, 0, 0, 0, i.ShellWiz_GFlrConsRValue, 0, i.ShellWiz_GFlrConsLayer, true, "UFlr"};
    case 7: return {i.ShellWiz_UndWConsNumLayers, 0, 0, 0, i.ShellWiz_UndWConsRComb, 0, i.ShellWiz_UndWConsLayer, false, "UWall"};
    case 8:
        return {i.ShellWiz_AFlrConsNumLayers, 0, 0, i.ShellWiz_AFlrFictInsRVal, i.ShellWiz_AFlrConsRValue, 0,
                i.ShellWiz_AFlrConsLayer,     false, "AFlr"};
    case 9: return {i.ShellWiz_GFSHLConsNumLayers, 0, 0, 0, i.ShellWiz_GFSHLConsRValue, 0, i.ShellWiz_GFSHLConsLayer, true, "GFSHL"};
    case 10: return {i.ShellWiz_IFSHLConsNumLayers, 0, 0, 0, i.ShellWiz_IFSHLConsRValue, 0, i.ShellWiz_IFSHLConsLayer, true, "IFSHL"};
    case 11:
        return {i.ShellWiz_IFlrConsNumLayers, 0, 0, 0, i.ShellWiz_IFlrConsRValue, i.ShellWiz_GFSHLFinConsLayer,
                i.ShellWiz_IFlrConsLayer,     false, "IFlSP"};
    default:
        return {i.ShellWiz_GFlrConsNumLayers, 0, 0, 0, i.ShellWiz_GFlrConsRValue, i.ShellWiz_IFSHLFinConsLayer,
                i.ShellWiz_GFlrConsLayer,     false, "UFlSP"};
    }
}

constexpr int kConstructionKindsWritten = 13;  // kinds 0 to 12; the plenum floor follows

// Library materials are codes 1 to 1000; resistive layers 1010 and 1011.
bool IsLibraryMaterial(int code) { return code >= 1 && code <= 1000; }
bool IsResistiveLayer(int code) { return code == 1010 || code == 1011; }

// The name is the shell's stored one and may become that of an equal set written before. The
// CONSTRUCTION command must therefore be built after this call, or it could name a LAYERS set that
// is not in the file.
void WriteLayers(CVexlOutputFile& file, std::string& name, const std::vector<std::string>& materials, bool reuse) {
    const int count = static_cast<int>(materials.size());
    if (reuse && file.Context().registries.layerSets.FindOrAdd(name, materials, count, -1.0f, {}, 0)) return;
    VexlCommand layers(file, "LAYERS", name);
    layers.StringList("MATERIAL", materials, count, 0);
}

// type "U-VALUE" or "LAYERS" (then with the layers name).
void WriteConstructionCommand(CVexlOutputFile& file, std::string& name, int kind, const char* type,
                              const std::string& layersName, const VexlKeywordList& keywords, bool reuse) {
    // The kind is handed over negated, 4 as -4, together with the layers name. Two constructions
    // with equal layers can match only because WriteLayers has already given both the same layers
    // name.
    if (reuse && file.Context().registries.constructions.FindOrAdd(name, -kind, type, layersName, keywords.names,
                                                                   keywords.values, keywords.tolerances))
        return;
    VexlCommand construction(file, "CONSTRUCTION", name);
    construction.Symbol("TYPE", type);
    // A U-value construction passes an empty layers name and gets no LAYERS keyword.
    if (!layersName.empty()) construction.Quoted("LAYERS", layersName);
    WriteNumbers(construction, keywords);
}

// A construction the user picked from the construction wizard: the shell's
// construction of that kind takes its written name.
bool UseCustomConstruction(CVexlShellInfo& shell, int k, CVexlConstructionArray& userConstructions) {
    // Returns true when the kind is settled and nothing more is to be written for it. A missing
    // switch, name or match returns false instead, and the caller goes on to the shell's own
    // layers or U-value.
    const auto& ids = Ids();
    int element = 0, nameId = 0;
    // Only walls, roofs and ground floors can be picked by the user. The element is the place of
    // the surface in the shared switch array: 0 for roofs, 1 for walls, 2 for ground floors. Both
    // roof kinds follow the same pick.
    switch (k) {
    case 0: element = 1, nameId = ids.ShellWiz_VertExtCustCons; break;
    case 1:
    case 2: element = 0, nameId = ids.ShellWiz_RoofCustCons; break;
    case 6: element = 2, nameId = ids.ShellWiz_GrndFlrCustCons; break;
    default: return false;
    }
    int use = 0;
    std::string wizardName, writtenName;
    float effectiveU = -1.0f;
    if (!ReadElementInt(ids.ShellWiz_UseCustCons, element, use) || use <= 0) return false;
    if (!ReadWizardString(nameId, wizardName) || wizardName.empty()) return false;
    if (userConstructions.m_Constructions.empty()) return false;
    // Needs the user constructions to be loaded and written already, since the shell takes the
    // name under which the construction stands in the file and not the wizard's name.
    if (!userConstructions.FindByWizardName(wizardName.c_str(), writtenName, effectiveU) || writtenName.empty())
        return false;
    shell.m_sConsNames[k] = writtenName;
    shell.m_bCustomCons[k] = true;
    // Marked as written although no command is issued here: the definition is already in the file,
    // and without the mark the shell would be warned of a missing construction.
    shell.m_bConsWritten[k] = true;
    return true;
}

// Callers pass -1 for a value that was not given. An absorptance of 0 is a real value and is
// written, a roughness of 0 is not. The compliance keywords are appended straight to the three
// vectors, which must stay equal in length.
void AddSurfaceKeywords(CVexlOutputFile& file, VexlKeywordList& keywords, int k, float absorptance, float roughness) {
    if (absorptance >= 0.0f) keywords.Add("ABSORPTANCE", absorptance, 0.001f);
    if (roughness > 0.0f) keywords.Add("ROUGHNESS", roughness, 0.01f);
    if (KindProperties(k).complianceTable)
        GetConstructionComplianceKeywords(k, keywords.names, keywords.values, keywords.tolerances,
                                          file.m_strMessageText, file.m_nAppendMessages);
}

void WriteUValueConstruction(CVexlOutputFile& file, CVexlShellInfo& shell, int k, const ConstructionKind& kind,
                             float absorptance, float roughness, bool reuse) {
    // Attic floors and slabs are not written by their U-value.
    if (k == 8 || k == 9 || k == 10) return;
    // The values array holds resistances, as for the layers and the soil
    // constructions: the conductance is their inverse.
    float r = 0.0f;
    if (!ReadElementFloat(kind.values, 0, r)) {
        int error = 0;
        const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(kind.values, error);
        ReportConversionMessage(file, plat::Format("Error retrieving construction U-Value from Norvik!\nShellWiz object "
                                             "'%s' has no value for %s[0].",
                                             shell.m_sName.c_str(), type ? type->m_sName.c_str() : "?"));
        return;
    }
    // A resistance of zero or less has no usable inverse. The construction is left out and its
    // written flag stays false, which lets the later check warn of it where the shell needs it.
    if (!(r > 0.0f)) return;
    const float u = 1.0f / r;
    VexlKeywordList keywords;
    // A resistance of 20 gives a U-value of 0.05 and a tolerance of 0.00005. The tolerance scales
    // with the value, so that well insulated constructions are not taken as equal too easily.
    keywords.Add("U-VALUE", u, u / 1000.0f);
    AddSurfaceKeywords(file, keywords, k, absorptance, roughness);
    WriteConstructionCommand(file, shell.m_sConsNames[k], k, "U-VALUE", "", keywords, reuse);
    shell.m_bConsWritten[k] = true;
}

// The finish layer's library material, or empty.
std::string FinishLayer(int id) {
    // The same property is read twice, as a number to see that it stands for a library material
    // and then as a string for that material's name. Kinds without a finish have id 0 and return
    // empty here.
    int code = 0;
    std::string name;
    if (id <= 0 || !ReadWizardInt(id, code) || !IsLibraryMaterial(code)) return {};
    if (!ReadWizardString(id, name)) return {};
    return name;
}

// Collects the material names in layer order, writing resistive materials on the way so that each
// is defined before the LAYERS command names it. For kind 0 with codes 120, 1010 (resistance 11)
// and 300, the list is the first library name, "EWall Cons Mat 2 (11)" with the shell's affix, and
// the last library name.
void WriteLayeredConstruction(CVexlOutputFile& file, CVexlShellInfo& shell, int k, const ConstructionKind& kind,
                              int layerCount, float absorptance, float roughness, bool reuse) {
    std::vector<std::string> materials;
    const std::string finish = FinishLayer(kind.finish);
    if (!finish.empty()) materials.push_back(finish);

    // A count past the layer codes held would read other properties.
    const int layers = std::min(layerCount, PropertyElementCount(kind.codes));
    for (int i = 0; i < layers; ++i) {
        int code = 0;
        // A layer that cannot be read is passed over and the others are kept; the plenum floor, by
        // contrast, stops at its first gap.
        if (!ReadElementInt(kind.codes, i, code)) continue;
        if (IsResistiveLayer(code)) {
            float r = 0.0f;
            if (!ReadElementFloat(kind.values, i, r) || !(r > 0.0f)) continue;
            // The number is the layer's place in the wizard, counted from 1, not its place in the
            // list: a skipped layer before it does not change the name.
            std::string name = plat::Format("%s Cons Mat %d (%g)", kind.materialTag, i + 1, static_cast<double>(r));
            shell.m_NameAffix.ApplyToName(name, 1, 1);
            WriteResistanceMaterial(file, name, r, reuse);
            materials.push_back(name);
        } else if (IsLibraryMaterial(code)) {
            std::string name;
            if (!ReadElementString(kind.codes, i, name) || name.empty()) continue;
            // The finish already stands at the front, so a first layer of the same material is
            // dropped rather than counted twice. The same material deeper in the construction is
            // kept.
            if (i == 0 && !finish.empty() && name == finish) continue;
            materials.push_back(name);
        } else {
            // A code outside both ranges, such as 0 or 1005, is reported and skipped, and the
            // construction is still written from the layers that remain.
            ReportConversionMessage(file, plat::Format("Error Loading Construction Layer!  '%s', layer #%d, ID %d",
                                                       shell.m_sLayersNames[k].c_str(), i + 1, code));
        }
    }
    // Extra insulation goes only into a construction that has other layers; it does not make one
    // by itself.
    if (!materials.empty() && kind.insulation > 0) {
        float r = 0.0f;
        if (ReadWizardFloat(kind.insulation, r) && r > 0.0f) {
            std::string name = shell.m_sMaterialNames[k];
            WriteResistanceMaterial(file, name, r, reuse);
            // Rounds the middle up: one layer puts the insulation at index 1, behind it; two
            // layers also at 1, between them; three at 2. It is thus never the first layer.
            const std::size_t at = (materials.size() + 1) / 2;
            materials.insert(materials.begin() + static_cast<std::ptrdiff_t>(at), name);
        }
    }
    // Under a supply plenum, kinds 11 and 12 end with the shell's plenum floor insulation,
    // provided that it is both switched on and named.
    if (!materials.empty() && (k == 11 || k == 12) && shell.m_iZoneHasSupPlenum > 0 &&
        shell.m_iPlnmFlrInsLayer > 0 && !shell.m_sPlnmFlrInsLayer.empty())
        materials.push_back(shell.m_sPlnmFlrInsLayer);
    // No command is issued and the written flag stays false, so that no surface is given a
    // construction without layers.
    if (materials.empty()) {
        ReportConversionMessage(file, plat::Format("Construction '%s' has no usable layers and is not written.",
                                                   shell.m_sConsNames[k].c_str()));
        return;
    }

    WriteLayers(file, shell.m_sLayersNames[k], materials, reuse);
    VexlKeywordList keywords;
    AddSurfaceKeywords(file, keywords, k, absorptance, roughness);
    WriteConstructionCommand(file, shell.m_sConsNames[k], k, "LAYERS", shell.m_sLayersNames[k], keywords, reuse);
    shell.m_bConsWritten[k] = true;
}

// Settles one kind in a fixed order: the user's pick wins, then the layer count chooses between a
// U-value and layers.
void WriteShellConstruction(CVexlOutputFile& file, CVexlShellInfo& shell, int k,
                            CVexlConstructionArray& userConstructions, bool reuse) {
    // Kind 2 exists only for shells with a separate roof construction; otherwise its flag stays
    // false.
    if (k == 2 && !shell.m_iSepRoofCons) return;
    if (UseCustomConstruction(shell, k, userConstructions)) return;
    const ConstructionKind kind = KindProperties(k);
    int layerCount = 0;
    // Without a layer count the kind counts as not given, which differs from a count of 0: that
    // one asks for the U-value. A negative count writes nothing.
    if (!ReadWizardInt(kind.layerCount, layerCount)) return;
    // The -1 marks a value as not given and stays for kinds whose property id is 0, so
    // AddSurfaceKeywords leaves the keyword out.
    float absorptance = -1.0f, roughness = -1.0f;
    if (kind.absorptance > 0) ReadWizardFloat(kind.absorptance, absorptance);
    if (kind.roughness > 0) ReadWizardFloat(kind.roughness, roughness);
    if (layerCount == 0)
        WriteUValueConstruction(file, shell, k, kind, absorptance, roughness, reuse);
    else if (layerCount > 0)
        WriteLayeredConstruction(file, shell, k, kind, layerCount, absorptance, roughness, reuse);
}

// Kind 13 has its own reader because its layers are library materials only, without resistances,
// finish or surface keywords. Shells with no supply plenum skip it.
void WritePlenumFloorConstruction(CVexlOutputFile& file, CVexlShellInfo& shell, bool reuse) {
    if (shell.m_iZoneHasSupPlenum <= 0) return;
    const int id = Ids().ShellWiz_PlnmFlrConsLayer;
    std::vector<std::string> materials;
    for (int i = 0; i < 10; ++i) {
        float code = 0.0f;
        std::string name;
        // The list ends at the first empty element: codes 12, 40, 0, 7 give two materials, and the
        // 7 is not looked at.
        if (!ReadElementFloat(id, i, code) || !(code > 0.5f)) break;
        if (!ReadElementString(id, i, name) || name.empty()) break;
        materials.push_back(name);
    }
    if (materials.empty()) {
        ReportConversionMessage(file, plat::Format("Construction '%s' has no usable layers and is not written.",
                                                   shell.m_sConsNames[kPlenumFloorKind].c_str()));
        return;
    }
    WriteLayers(file, shell.m_sLayersNames[kPlenumFloorKind], materials, reuse);
    WriteConstructionCommand(file, shell.m_sConsNames[kPlenumFloorKind], kPlenumFloorKind, "LAYERS",
                             shell.m_sLayersNames[kPlenumFloorKind], {}, reuse);
    shell.m_bConsWritten[kPlenumFloorKind] = true;
}

}  // namespace

// The three vectors are read by a common index, so keywords should be added through here and not
// to one vector alone.
void VexlKeywordList::Add(const char* keyword, float value, float tolerance) {
    names.emplace_back(keyword);
    values.push_back(value);
    tolerances.push_back(tolerance);
}

// Writes without asking the registry; callers that want reuse go through WriteOrReuseGlassType
// first.
void WriteGlassTypeCommand(CVexlOutputFile& file, const std::string& name, const char* type, const std::string& code,
                           const VexlKeywordList& keywords) {
    VexlCommand glassType(file, "GLASS-TYPE", name);
    glassType.Symbol("TYPE", type);
    if (!code.empty()) glassType.Quoted("GLASS-TYPE-CODE", code);
    WriteNumbers(glassType, keywords);
}

// Leaves, for each skylight type with usable glass, its object index and the glass type's name in
// the context. The list is cleared at the start, and a type that is skipped has no entry, so
// whoever looks one up must allow for its absence.
void WriteSkylightTypeGlassTypes(CVexlOutputFile& file, const GlassAndConstructionSettings& settings) {
    std::vector<SkylightGlassType>& written = file.Context().skylightGlassTypes;
    written.clear();
    const auto& ids = Ids();
    const bool reuse = IsReuseOn(ids.MainWiz_PreventDupComps);
    const int objects = Nvx_GetNumObjects(ids.SkyTypWiz, 0, 0);
    for (int i = 0; i < objects; ++i) {
        int category = 0;
        float area = 0.0f;
        if (!ReadWizardInt(ids.SkyTypWiz_GlazingCategory, category, i) || category <= 0) continue;
        // Types with no more than 0.5 of assigned area count as unused and get no glass type.
        if (!ReadWizardFloat(ids.SkyTypWiz_AssignedArea, area, i) || !(area > 0.5f)) continue;
        int error = 0;
        const NvbObject* object = Nvx_GetObject(ids.SkyTypWiz, error, i, 0, 0);
        if (!object || object->m_sName.empty()) continue;
        if (category == kReportCategory) continue;

        std::string glassType;
        // A library glass is recorded by its name with no command written for it. Where the name
        // is missing, the type falls through to its shading coefficient, as category 99 does.
        if (category != kShadingCoefCategory && ReadWizardString(ids.SkyTypWiz_SkyltGlassType, glassType, i) &&
            !glassType.empty()) {
            written.push_back({i, glassType});
            continue;
        }
        std::string name = object->m_sName;
        const GlassProperties p{ids.SkyTypWiz_SGP_VexlShadingCoef, ids.SkyTypWiz_SGP_VexlGlassCond,
                                ids.SkyTypWiz_SGP_VexlVisualTrans, ids.SkyTypWiz_SGP_T24WindowType,
                                ids.SkyTypWiz_SGP_T24ProdType,     ids.SkyTypWiz_SGP_T24NumPanes,
                                ids.SkyTypWiz_SGP_T24AirSpace,     ids.SkyTypWiz_SGP_T24LowECoat,
                                ids.SkyTypWiz_SGP_T24Tint,         ids.SkyTypWiz_SGP_T24FrameType,
                                false};
        const VexlKeywordList keywords = GlassKeywords(p, ObjectReader(i), settings.compliance);
        const std::string objectName = object->m_sName;
        WriteOrReuseGlassType(file, name, kSkylightGlass, "SHADING-COEF", "", keywords, reuse,
                              [&] { WriteComponentBanner(file, "GLASS-TYPE", "SkyTypWiz", objectName.c_str()); });
        // Recorded after the write, so that the entry holds the earlier name when an equal glass
        // type was reused.
        written.push_back({i, name});
    }
}

// Handles windows, then doors, then the skylight, all under one heading that appears with the
// first command any of them writes.
void WriteShellGlassTypes(CVexlOutputFile& file, CVexlShellInfo& shell, int shellIndex,
                          const GlassAndConstructionSettings& settings) {
    const auto& ids = Ids();
    const bool reuse = IsReuseOn(ids.ShellWiz_PreventDupComps);
    bool bannerWritten = false;
    // Captures local variables by reference, so it may be called only while this function runs.
    const std::function<void()> banner = [&] {
        if (bannerWritten) return;
        WriteComponentBanner(file, "GLASS-TYPE", "ShellWiz", shell.m_sName.c_str());
        bannerWritten = true;
    };

    const GlassEntrySource windows{
        kReportGlassWindow,
        kWindowGlass,
        ids.ShellWiz_GTCCategory,
        ids.ShellWiz_GlassTypeCode,
        ids.ShellWiz_LibGlassTypeCode,
        ids.ShellWiz_T24WinProduct,
        ids.ShellWiz_T24WinFrame,
        {ids.ShellWiz_GP_VexlShadingCoef, ids.ShellWiz_GP_VexlGlassCond, ids.ShellWiz_GP_VexlVisualTrans,
         ids.ShellWiz_GP_T24WindowType, ids.ShellWiz_GP_T24ProductType, ids.ShellWiz_GP_T24NumPanes,
         ids.ShellWiz_GP_T24AirSpace, ids.ShellWiz_GP_T24LowECoat, ids.ShellWiz_GP_T24Tint, ids.ShellWiz_T24WinFrame,
         true},
        shell.m_sWinGlassTypeNames,
        shell.m_iWinGlassTypeOK};
    for (int j = 0; j < kGlassEntries; ++j) {
        int category = 0;
        std::string code;
        // Both properties must be readable and the category above zero. Otherwise the flag is
        // cleared here, as WriteGlassEntry, which would do it, is not reached.
        if (!ReadElementInt(windows.category, j, category) || !ReadElementString(windows.code, j, code) ||
            category <= 0) {
            windows.valid[j] = 0;
            continue;
        }
        WriteGlassEntry(file, windows, j, category, code, shellIndex, settings, reuse, banner);
    }

    const GlassEntrySource doors{
        kReportGlassDoor,
        kDoorGlass,
        ids.ShellWiz_DGTCCategory,
        ids.ShellWiz_DGlassTypeCode,
        ids.ShellWiz_DLibGlassTypeCode,
        ids.ShellWiz_T24DoorProduct,
        ids.ShellWiz_T24DoorFrame,
        {ids.ShellWiz_DGP_VexlShadingCoef, ids.ShellWiz_DGP_VexlGlassCond, ids.ShellWiz_DGP_VexlVisualTrans,
         ids.ShellWiz_DGP_T24WindowType, ids.ShellWiz_DGP_T24ProductType, ids.ShellWiz_DGP_T24NumPanes,
         ids.ShellWiz_DGP_T24AirSpace, ids.ShellWiz_DGP_T24LowECoat, ids.ShellWiz_DGP_T24Tint,
         ids.ShellWiz_T24DoorFrame, true},
        shell.m_sDoorGlassTypeNames,
        shell.m_iDoorGlassTypeOK};
    for (int j = 0; j < kGlassEntries; ++j) {
        int doorType = 0, category = 0;
        std::string code;
        // Cleared before the checks, so that each way of skipping a door below leaves it without a
        // glass type.
        doors.valid[j] = 0;
        if (!ReadElementInt(ids.ShellWiz_DoorType, j, doorType) || !ReadElementString(doors.code, j, code)) continue;
        // Opaque doors have no glass type, even if a glass category is held for them.
        if (doorType <= 0 || !Fmk_DoorTypeIsGlass(doorType)) continue;
        if (!ReadElementInt(doors.category, j, category) || category <= 0) continue;
        WriteGlassEntry(file, doors, j, category, code, shellIndex, settings, reuse, banner);
    }

    WriteShellSkylightGlassType(file, shell, shellIndex, settings, reuse, banner);
}

// The surfaces whose construction the file does not define are left out, and
// the shell's kinds it would need say so once (a shell whose surfaces cannot
// need a kind says nothing of it).
void ReportUnwrittenConstructions(const CVexlOutputFile& file, CVexlShellInfo& shell) {
    // Floors above and below grade are added up: one of each makes 2, so an interior floor is
    // expected between them, while a single floor needs none.
    const float floors = shell.m_fFlrsAboveGrade + shell.m_fFlrsBelowGrade;
    // A plenum needs both a height above 0.1 and at least one space that has it; either alone
    // gives no plenum floor to warn about.
    const bool supplyPlenums = shell.m_fSupplyPlenumHt > 0.1f &&
                               std::any_of(shell.m_Spaces.begin(), shell.m_Spaces.end(), [](const auto& space) {
                                   return space && space->m_iSupplyPlenum > 0;
                               });
    // Pairs a kind with the test of whether this shell has such surfaces. Kinds 2, 3, 8, 11 and 12
    // are not in the table, so their absence is not reported.
    const struct {
        int kind;
        bool needed;
        const char* what;
        const char* surfaces;
    } kinds[] = {
        {0, true, "Exterior wall", "exterior walls"},
        {1, shell.m_iHasExposedRoof != 0, "Roof", "roofs"},
        {4, shell.m_iZonesPerFloor > 1, "Interior wall", "interior walls"},
        {5, floors > 1.0f, "Interior floor", "interior floors"},
        {7, shell.m_fFlrsBelowGrade > 0.0f, "Underground wall", "walls below grade"},
        {6, shell.m_iGrndFlrExposure >= 0 && shell.m_iGrndFlrExposure <= 5, "Ground floor", "ground floor"},
        {9, shell.m_fGrndFlrPTSlabHt > 0.01f, "Ground floor slab edge", "ground floor slab edges"},
        {10, shell.m_fIntFlrPTSlabHt > 0.01f && floors > 1.0f, "Interior floor slab edge",
         "interior floor slab edges"},
        {kPlenumFloorKind, supplyPlenums, "Supply plenum floor", "floors over supply plenums"},
    };
    // Soil constructions stand for ground floors on the ground and walls
    // below grade that give no layers.
    const auto soil = [&](int kind) {
        // The count must have been read and be 0. A ground floor with exposure 0 and no layers is
        // thus silent, while the same floor with exposure 3, or with no count at all, is warned
        // of.
        int layers = 0;
        return (kind == 7 || (kind == 6 && shell.m_iGrndFlrExposure == 0)) &&
               ReadWizardInt(KindProperties(kind).layerCount, layers) && layers == 0;
    };
    for (const auto& k : kinds)
        if (k.needed && !shell.m_bConsWritten[k.kind] && !soil(k.kind))
            ReportConversionMessage(file, plat::Format("Warning:  %s construction of shell '%s' is not given; its %s %s "
                                                 "not written.",
                                                 k.what, shell.m_sName.c_str(), k.surfaces,
                                                 k.kind == 6 ? "is" : "are"));
}

// The flags are cleared before the first kind and judged after the last one, so the report must
// stay at the end: run earlier, it would warn of constructions still to come.
void WriteShellConstructions(CVexlOutputFile& file, CVexlShellInfo& shell, CVexlConstructionArray& userConstructions) {
    const bool reuse = IsReuseOn(Ids().ShellWiz_PreventDupComps);
    WriteComponentBanner(file, "CONSTRUCTION", "ShellWiz", shell.m_sName.c_str());
    std::fill(std::begin(shell.m_bConsWritten), std::end(shell.m_bConsWritten), false);
    shell.m_bConsTracked = true;
    for (int k = 0; k < kConstructionKindsWritten; ++k)
        WriteShellConstruction(file, shell, k, userConstructions, reuse);
    // Kept out of the loop, since KindProperties has no entry for kind 13 and would return those
    // of kind 12.
    WritePlenumFloorConstruction(file, shell, reuse);
    ReportUnwrittenConstructions(file, shell);
}

void WriteGlassTypesAndConstructions(CVexlOutputFile& file, CVexlShellInfoArray& shells,
                                     CVexlConstructionArray& userConstructions, bool writeShells,
                                     const GlassAndConstructionSettings& settings) {
    // Done even when the shells are switched off, as skylight types belong to the building and not
    // to a shell.
    WriteSkylightTypeGlassTypes(file, settings);
    if (!writeShells) return;
    for (int s = 0; s < shells.NumShells(); ++s) {
        CVexlShellInfo* shell = shells.GetShell(s);
        if (!shell) continue;
        // The reads that follow name no object and depend on the active shell; without this a
        // shell would be written with another one's values.
        shell->MakeActive();
        WriteShellGlassTypes(file, *shell, s, settings);
    }
    // Must come before the second pass, where UseCustomConstruction looks up the written names;
    // this is why the shells are gone through twice.
    userConstructions.LoadConsWizConstructions(file.m_nAppendMessages, file.m_strMessageText, settings.wizardType);
    userConstructions.WriteConstructions(file);
    for (int s = 0; s < shells.NumShells(); ++s) {
        CVexlShellInfo* shell = shells.GetShell(s);
        if (!shell) continue;
        shell->MakeActive();
        WriteShellConstructions(file, *shell, userConstructions);
    }
}
