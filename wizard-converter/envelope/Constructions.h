#pragma once
#include <memory>
#include <string>
#include <vector>

#include "outside/interfaces/CObject.h"
#include "wizard-converter/core/VexlWriter.h"

// Layered constructions the user defined as ConsWiz objects: loaded when they
// can be written as layers of library and resistance materials, written once
// (MATERIAL, LAYERS, CONSTRUCTION), and found by name by the shell writers.

constexpr int kMaxConstructionLayers = 10;

class CVexlConstruction : public CObject {
public:
    ~CVexlConstruction() override;

    // 1 when the ConsWiz object can be written as a layered construction.
    int LoadFromWizard(int objectIndex);
    // Writes the construction once, reusing equal components already
    // written when MainWiz PreventDupComps asks for it.
    void WriteConstruction(CVexlOutputFile& file);

    int m_iWritten = 0;
    int m_iThicknessOverride = 0;  // a library layer's thickness was entered by the user
    std::string m_sName;
    std::string m_sWrittenName;
    std::string m_sLayersName;
    std::vector<std::string> m_saMaterialNames;  // one per kept layer
    int m_iType = -1;
    int m_iSurfaceType = 0;
    float m_fAbsorptance = -1.0f;
    float m_fRoughness = -1.0f;
    float m_fInsideFilmRes = -1.0f;
    int m_iNumLayers = 0;
    int m_iMatType[kMaxConstructionLayers] = {};
    int m_iLibType[kMaxConstructionLayers] = {};  // -3: a layer given by its resistance
    float m_fThickness[kMaxConstructionLayers] = {};
    float m_fConductivity[kMaxConstructionLayers] = {};
    float m_fDensity[kMaxConstructionLayers] = {};
    float m_fSpecificHeat[kMaxConstructionLayers] = {};
    float m_fResistance[kMaxConstructionLayers] = {};
    std::string m_sLibEntry[kMaxConstructionLayers];
    float m_fUEffective = -1.0f;
    float m_fFictInsRVal = -1.0f;
};

// A MATERIAL of TYPE RESISTANCE and a CONSTRUCTION of TYPE LAYERS. With reuse
// an equal one already written is kept instead and name becomes its name.
void WriteResistanceMaterial(CVexlOutputFile& file, std::string& name, float resistance, bool reuse);
void WriteLayersConstruction(CVexlOutputFile& file, std::string& name, int kind, const std::string& layersName,
                             const std::vector<std::string>& keywords, const std::vector<float>& values,
                             const std::vector<float>& tolerances, bool reuse);

class CVexlConstructionArray : public CObject {
public:
    ~CVexlConstructionArray() override;

    // Keeps every ConsWiz object that loads; their number.
    int LoadConsWizConstructions(int appendMessages, std::string& messageText, long wizardType);
    void WriteConstructions(CVexlOutputFile& file);
    // A written construction of that ConsWiz name: its written name and
    // effective U-value (-1.0 when none).
    int FindByWizardName(const char* name, std::string& writtenName, float& effectiveU);
    CVexlConstruction* FindByName(const char* name);

    std::vector<std::unique_ptr<CVexlConstruction>> m_Constructions;
};
