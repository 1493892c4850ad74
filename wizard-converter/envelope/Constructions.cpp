/*
 * Turns ConsWiz objects into MATERIAL, LAYERS and CONSTRUCTION commands. The array loads the
 * objects and keeps those that can be expressed as layers, then has each write itself in order of
 * reference: resistance materials, the layer set that lists them, and the construction that names
 * the layer set. With reuse on, registries in the file's context may replace a name by that of an
 * equal component, so later steps must use the updated names. Shell writers look up a written name
 * after that, which is why writing has to come before FindByWizardName.
 */
#include "wizard-converter/envelope/Constructions.h"

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"

namespace {

// Longer names are cut and numbered so that "<name> Lyr" and the layer
// materials' names stay within 32 characters.
constexpr std::size_t kMaxWrittenName = 26;
// 23 characters, a dash and a two-digit number make 26 again. The suffixes " Lyr", " FRV" and "
// M10" add four, which gives 30.
constexpr std::size_t kCutWrittenName = 23;

// Per-layer properties are addressed as base id plus layer index, as in the reads of
// LoadFromWizard.
bool UserEntered(int id, int element) { return Nvx_GetBDDataStatus(id + element, -1, 0, 0) == 7; }

}  // namespace

CVexlConstruction::~CVexlConstruction() = default;

// Once usable drops to 0 it stays 0, though the loop goes on through the remaining layers. An
// object that returns 0 may be partly filled and is not meant to be written; the array discards
// it.
int CVexlConstruction::LoadFromWizard(int objectIndex) {
    const auto& ids = WizardDatabaseIDs;
    m_iWritten = 0;
    m_iThicknessOverride = 0;
    m_sName.clear();
    m_sWrittenName.clear();
    m_sLayersName.clear();
    m_saMaterialNames.clear();
    m_iNumLayers = 0;
    int usable = 1;

    int error = 0;
    const NvbObject* object = Nvx_GetObject(ids.ConsWiz, error, objectIndex, 0, 0);
    if (!object) return 0;
    // The reads below name no object, so the active one has to be set before them.
    Nvx_SetActiveObjectIndex(ids.ConsWiz, objectIndex, 0, 0);
    m_sName = object->Name();

    // A 30-character name of object index 4 becomes its first 23 characters plus "-5". The number
    // keeps apart long names that begin alike.
    m_sWrittenName = m_sName.size() <= kMaxWrittenName
                         ? m_sName
                         : plat::Format("%s-%d", m_sName.substr(0, kCutWrittenName).c_str(), objectIndex + 1);
    m_sLayersName = m_sWrittenName + " Lyr";

    float value = 0.0f;
    // For these properties -1 means not given: an unread or out-of-range value becomes -1, which
    // the range tests in WriteConstruction then skip. An absorptance of exactly 0 or 1 counts as
    // not given, whereas a roughness of 1 or 6 is kept.
    m_fAbsorptance = ReadWizardFloat(ids.ConsWiz_Absorptance, value) && value > 0.0f && value < 1.0f ? value : -1.0f;
    m_fRoughness = ReadWizardFloat(ids.ConsWiz_Roughness, value) && value >= 1.0f && value <= 6.0f ? value : -1.0f;
    m_fUEffective = ReadWizardFloat(ids.ConsWiz_UEffective, value) && value > 0.0f ? value : -1.0f;
    m_fFictInsRVal = ReadWizardFloat(ids.ConsWiz_FictInsRVal, value) && value > 0.0f ? value : -1.0f;
    ReadWizardInt(ids.ConsWiz_SurfaceType, m_iSurfaceType);

    // Other types end here, before any layer is read, and are not usable.
    if (!ReadWizardInt(ids.ConsWiz_Type, m_iType) || m_iType != 1) return 0;
    m_fInsideFilmRes = ReadWizardFloat(ids.ConsWiz_InsideFilmRes, value) && value > 0.0f ? value : -1.0f;

    // i counts the wizard's layer slots and n the layers kept. If slot 1 is unreadable, slot 2 is
    // stored at index 1. n advances together with m_saMaterialNames, so the layer arrays and the
    // names share one index.
    int& n = m_iNumLayers;
    for (int i = 0; i < kMaxConstructionLayers; ++i) {
        int matType = 0;
        if (!ReadWizardInt(ids.ConsWiz_MatType + i, matType)) continue;
        m_iMatType[n] = matType;
        if (matType == 1) {
            ReadWizardInt(ids.ConsWiz_MatLibType + i, m_iLibType[n]);
            ReadWizardFloat(ids.ConsWiz_MatThickness + i, m_fThickness[n]);
            ReadWizardFloat(ids.ConsWiz_MatConductivity + i, m_fConductivity[n]);
            ReadWizardFloat(ids.ConsWiz_MatDensity + i, m_fDensity[n]);
            ReadWizardFloat(ids.ConsWiz_MatSpecificHeat + i, m_fSpecificHeat[n]);
            ReadWizardFloat(ids.ConsWiz_MatResistance + i, m_fResistance[n]);
            ReadWizardString(ids.ConsWiz_MatVexlLibEntry + i, m_sLibEntry[n]);
            // The entry is the name under which LAYERS refers to the material, so a layer without
            // one cannot be written.
            if (m_sLibEntry[n].empty()) usable = 0;
            if (m_iLibType[n] == 1) {
                // A library material is referred to by name alone, which leaves no place for a
                // changed conductivity, density or specific heat. A changed thickness is fine
                // because LAYERS can carry a THICKNESS list.
                if (UserEntered(ids.ConsWiz_MatConductivity, i) || UserEntered(ids.ConsWiz_MatDensity, i) ||
                    UserEntered(ids.ConsWiz_MatSpecificHeat, i)) {
                    usable = 0;
                } else {
                    if (UserEntered(ids.ConsWiz_MatThickness, i))
                        m_iThicknessOverride = 1;
                    else
                        m_fThickness[n] = -1.0f;
                    // The slot counts as kept from here on; without the increment the next layer
                    // would overwrite it.
                    m_saMaterialNames.push_back(m_sLibEntry[n]);
                    ++n;
                }
            } else if (m_iLibType[n] == 2) {
                // An entered resistance would be lost in a reference by name, so it rules out the
                // construction.
                if (UserEntered(ids.ConsWiz_MatResistance, i)) {
                    usable = 0;
                } else {
                    m_fThickness[n] = -1.0f;
                    m_saMaterialNames.push_back(m_sLibEntry[n]);
                    ++n;
                }
            } else {
                usable = 0;
            }
        } else if (matType == 2) {
            usable = 0;
        } else if (matType == 3) {
            ReadWizardFloat(ids.ConsWiz_MatResistance + i, m_fResistance[n]);
            // A layer without positive resistance is passed over, and the construction stays
            // usable.
            if (m_fResistance[n] > 0.0f) {
                m_iLibType[n] = -3;
                // Its resistance says all: written as the default thickness.
                m_fThickness[n] = -1.0f;
                // Numbered by kept position, so the third kept layer of "Wall A" is "Wall A M3".
                // The -3 set above tells WriteConstruction to write a MATERIAL of this name.
                m_saMaterialNames.push_back(plat::Format("%s M%d", m_sWrittenName.c_str(), n + 1));
                ++n;
            }
        }
    }
    return usable;
}

void WriteResistanceMaterial(CVexlOutputFile& file, std::string& name, float resistance, bool reuse) {
    // With reuse off the registry is neither searched nor extended. When nothing equal is found
    // the command must follow, since later constructions may refer to this name.
    if (reuse && file.Context().registries.resistiveMaterials.FindOrAdd(name, resistance)) return;
    VexlCommand material(file, "MATERIAL", name);
    material.Symbol("TYPE", "RESISTANCE");
    material.Number("RESISTANCE", resistance);
}

void WriteLayersConstruction(CVexlOutputFile& file, std::string& name, int kind, const std::string& layersName,
                             const std::vector<std::string>& keywords, const std::vector<float>& values,
                             const std::vector<float>& tolerances, bool reuse) {
    if (reuse && file.Context().registries.constructions.FindOrAdd(name, kind, "LAYERS", layersName, keywords, values,
                                                                   tolerances))
        return;
    VexlCommand construction(file, "CONSTRUCTION", name);
    construction.Symbol("TYPE", "LAYERS");
    construction.Quoted("LAYERS", layersName);
    // values must be at least as long as keywords, because both are read with the same index.
    for (std::size_t k = 0; k < keywords.size(); ++k) construction.Number(keywords[k].c_str(), values[k]);
}

void CVexlConstruction::WriteConstruction(CVexlOutputFile& file) {
    if (m_iWritten || m_sWrittenName.empty() || m_sLayersName.empty() || m_iType != 1 || m_iNumLayers < 1) return;
    // Starts at 0, which means no reuse, as the result of the read is not checked.
    float prevent = 0.0f;
    ReadWizardFloat(WizardDatabaseIDs.MainWiz_PreventDupComps, prevent);
    const bool reuse = prevent > 0.5f;

    // This loop has to run before the extra layer is inserted below, since m_iLibType and
    // m_fResistance match the names by index only until then. A reused material's name replaces
    // the entry in place, so LAYERS lists the right one.
    int layers = static_cast<int>(m_saMaterialNames.size());
    for (int i = 0; i < layers; ++i)
        if (m_iLibType[i] == -3 && !m_saMaterialNames[static_cast<std::size_t>(i)].empty())
            WriteResistanceMaterial(file, m_saMaterialNames[static_cast<std::size_t>(i)], m_fResistance[i], reuse);

    std::vector<float> thicknesses(m_fThickness, m_fThickness + layers);
    // The extra resistance becomes one more layer and is left out when all ten places are taken.
    if (m_fFictInsRVal > 0.0f && layers < kMaxConstructionLayers) {
        std::string name = plat::Format("%s FRV", m_sWrittenName.c_str());
        WriteResistanceMaterial(file, name, m_fFictInsRVal, reuse);
        // In the middle of the layers.
        const int at = (layers + 1) / 2;
        // Three layers give position 2, between the second and third; a single layer gives 1,
        // after it. Names and thicknesses must be inserted at the same position to stay paired.
        m_saMaterialNames.insert(m_saMaterialNames.begin() + at, name);
        thicknesses.insert(thicknesses.begin() + at, -1.0f);
        ++layers;
        ++m_iNumLayers;
    }

    // Thicknesses are written only after an override, so otherwise a count of 0 is passed for the
    // comparison.
    const int thicknessCount = m_iThicknessOverride ? layers : 0;
    if (!(reuse && file.Context().registries.layerSets.FindOrAdd(m_sLayersName, m_saMaterialNames, layers,
                                                                 m_fInsideFilmRes, thicknesses, thicknessCount))) {
        VexlCommand layerSet(file, "LAYERS", m_sLayersName);
        if (m_fInsideFilmRes > 0.0f) layerSet.Number("INSIDE-FILM-RES", m_fInsideFilmRes);
        layerSet.StringList("MATERIAL", m_saMaterialNames, layers, 0);
        if (m_iThicknessOverride) layerSet.NumberList("THICKNESS", thicknesses.data(), layers, 0, -1, -1.0f);
    }

    std::vector<std::string> keywords;
    std::vector<float> values, tolerances;
    if (m_fAbsorptance > 0.0f && m_fAbsorptance < 1.0f) {
        keywords.emplace_back("ABSORPTANCE");
        values.push_back(m_fAbsorptance);
        tolerances.push_back(0.001f);
    }
    if (m_fRoughness >= 1.0f && m_fRoughness <= 6.0f) {
        keywords.emplace_back("ROUGHNESS");
        values.push_back(m_fRoughness);
        tolerances.push_back(0.01f);
    }
    // Reuse may change m_sWrittenName, and FindByWizardName hands out the changed name.
    WriteLayersConstruction(file, m_sWrittenName, m_iType, m_sLayersName, keywords, values, tolerances, reuse);
    m_iWritten = 1;
}

CVexlConstructionArray::~CVexlConstructionArray() = default;

int CVexlConstructionArray::LoadConsWizConstructions(int, std::string&, long) {
    // Destroys the constructions loaded before, so pointers obtained from FindByName end here.
    m_Constructions.clear();
    const int objects = Nvx_GetNumObjects(WizardDatabaseIDs.ConsWiz, 0, 0);
    for (int i = 0; i < objects; ++i) {
        try {
            auto construction = std::make_unique<CVexlConstruction>();
            if (construction->LoadFromWizard(i) == 1) m_Constructions.push_back(std::move(construction));
        } catch (const std::exception&) {
            // That object is left out; the others still load.
        }
    }
    return static_cast<int>(m_Constructions.size());
}

void CVexlConstructionArray::WriteConstructions(CVexlOutputFile& file) {
    if (m_Constructions.empty()) return;
    file.WriteNewLine();
    file.WriteLine("$ ----------------------------------------------------------------");
    file.WriteLine("$ CONSTRUCTION commands corresponding to ConsWiz components");
    file.WriteLine("$ ----------------------------------------------------------------");
    for (const auto& construction : m_Constructions) construction->WriteConstruction(file);
}

int CVexlConstructionArray::FindByWizardName(const char* name, std::string& writtenName, float& effectiveU) {
    if (!name) return 0;
    for (const auto& c : m_Constructions)
        if (c->m_iWritten && c->m_sName == name) {
            writtenName = c->m_sWrittenName;
            effectiveU = c->m_fUEffective;
            return 1;
        }
    return 0;
}

// Also finds constructions not written yet. The array keeps ownership of the result.
CVexlConstruction* CVexlConstructionArray::FindByName(const char* name) {
    if (!name) return nullptr;
    for (const auto& c : m_Constructions)
        if (c->m_sName == name) return c.get();
    return nullptr;
}
