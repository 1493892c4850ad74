#include "loadshape/core/RunFiles.h"

namespace curvato {

bool HasFolderPart(const std::string& path) { return path.find('/') != std::string::npos; }

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UnderDataRoot(const ProcessorState& state, const std::string& path) {
    return HasFolderPart(path) ? path : state.inputs.edDataRootDir + path;
}

std::string BaseHourlyPath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edBaseHourly); }

std::string MeasureHourlyPath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edMeasHourly); }

std::string OutputFolder(const ProcessorState& state) { return FolderPart(MeasureHourlyPath(state)); }

std::string ReferencePath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edReferenceFN); }

}  // namespace curvato

#include "platform/Paths.h"

namespace curvato {

bool CheckInputsReady(const ProcessorState& state) {
    const FormInputs& in = state.inputs;
    const bool hourlyFiles = plat::FileExists(BaseHourlyPath(state)) && plat::FileExists(MeasureHourlyPath(state));
    const bool referenceAnnual = plat::FileExists(ReferencePath(state) + ".annual.csv");
    switch (state.CalcType) {
        case kCalcStandard:
        case kCalcDirMult:
            return hourlyFiles && plat::FileExists(in.edDayDef) && plat::FileExists(in.edHrlyRep) &&
                   !in.edImpactID.empty();
        case kCalcScale:
            return referenceAnnual && !in.edScaleBasis.empty() && !in.edImpactID.empty();
        case kCalcCopy:
            return referenceAnnual && !in.edImpactID.empty();
        case kCalcNone:
            return hourlyFiles && plat::FileExists(in.edHrlyRep);
        default:
            return false;
    }
}

}  // namespace curvato
