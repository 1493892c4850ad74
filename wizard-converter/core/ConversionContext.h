#pragma once
#include <string>
#include <vector>

#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/DuplicateComponents.h"

// What one conversion keeps from one writer to the next: the registries of
// components written, the project's naming, the names of what the HVAC
// section writes. Made empty for each conversion and dropped with it, so two
// conversions one after another share nothing; the writers reach it through
// the output file they write (CVexlOutputFile::Context), the shells through
// their array. Only the catalog of database ids (WizardDatabaseIDs.h) is
// process-wide.

// The registries a writer asks before it writes a component (DuplicateComponents.h).
struct ComponentRegistries {
    CDuplicateComponentArray_DaySched daySchedules;
    CDuplicateComponentArray_WeekSched weekSchedules;
    CDuplicateComponentArray_AnnSched annualSchedules;
    CDuplicateComponentArray_ResistMaterial resistiveMaterials;
    CDuplicateComponentArray_ConsLayers layerSets;
    CDuplicateComponentArray_Construction constructions;
    CDuplicateComponentArray_GlassType glassTypes;
};

// A skylight type that names a library glass type: its SkyTypWiz object
// index and the glass type name written for it.
struct SkylightGlassType {
    int object = -1;
    std::string name;
};

// Loop names by loop kind, shared by the HVAC, loop and plant writers while
// the HVAC components are written; empty outside that.
constexpr int kLoopKinds = 12;
struct LoopNameTable {
    std::string loops[kLoopKinds];
    std::string operationSchedules[kLoopKinds];
    std::string pumps[kLoopKinds];
    std::string residentialComplianceDHW;
};

class ConversionContext {
public:
    ConversionContext() = default;
    // The records' affixes point into it.
    ConversionContext(const ConversionContext&) = delete;
    ConversionContext& operator=(const ConversionContext&) = delete;

    ComponentRegistries registries;
    // The project-wide affixes and the custom names handed out.
    ConversionNaming naming;
    // Skylight types whose glass type a library gives, in SkyTypWiz order.
    std::vector<SkylightGlassType> skylightGlassTypes;
    // CURVE-FIT names written.
    std::vector<std::string> writtenCurveNames;
    LoopNameTable loopNames;

    // The name a schedule is written under: that of an equal schedule
    // written before it, when there was one.
    std::string ScheduleAlias(std::string name) const {
        if (!name.empty()) registries.annualSchedules.LookUpAlias(name);
        return name;
    }

    // Affixes for a name no shell or HVAC record owns: the project's alone.
    const CNamePrefixSuffix* ProjectAffixes() const { return &naming.ProjectOnly(); }
};
