/*
 * Derives a run's file paths from the form inputs and tells which needed inputs are still lacking.
 * Paths are worked out anew from the state on each call, so a changed data root or file name takes
 * effect at once. MissingInputs checks the same paths that the path functions return, and
 * CheckInputsReady is just the test that its list is empty.
 */
#include "loadshape/core/RunFiles.h"

namespace curvato {

bool HasFolderPart(const std::string& path) { return path.find('/') != std::string::npos; }

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "a/b.csv" gives "a/", and
    // "b.csv" gives an empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UnderDataRoot(const ProcessorState& state, const std::string& path) {
    // The two parts are joined as they are, hence the root's trailing "/". With root "data/",
    // "m.csv" becomes "data/m.csv" while "run/m.csv" stays unchanged.
    return HasFolderPart(path) ? path : state.inputs.edDataRootDir + path;
}

std::string BaseHourlyPath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edBaseHourly); }

std::string MeasureHourlyPath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edMeasHourly); }

std::string OutputFolder(const ProcessorState& state) { return FolderPart(MeasureHourlyPath(state)); }

std::string ReferencePath(const ProcessorState& state) { return UnderDataRoot(state, state.inputs.edReferenceFN); }

}  // namespace curvato

#include "platform/Paths.h"

namespace curvato {

bool CheckInputsReady(const ProcessorState& state) { return MissingInputs(state).empty(); }

std::vector<std::string> MissingInputs(const ProcessorState& state) {
    const FormInputs& in = state.inputs;
    std::vector<std::string> missing;
    const auto file = [&missing](const char* what, const std::string& path) {
        if (!plat::FileExists(path)) missing.push_back(std::string(what) + (path.empty() ? " (none given)" : " " + path));
    };
    const auto text = [&missing](const char* what, const std::string& value) {
        if (value.empty()) missing.push_back(std::string(what) + " (empty)");
    };
    const auto hourlyFiles = [&] {
        file("base hourly file", BaseHourlyPath(state));
        file("measure hourly file", MeasureHourlyPath(state));
    };
    // The order of the checks is the order of the texts in the result. Each check adds its own
    // text, so the caller gets all the gaps of a calculation type at once.
    switch (state.CalcType) {
        case kCalcStandard:
        case kCalcDirMult:
            hourlyFiles();
            file("day type definition file", in.edDayDef);
            file("hourly report definition file", in.edHrlyRep);
            text("ImpactID", in.edImpactID);
            break;
        case kCalcScale:
            file("reference annual file", ReferencePath(state) + ".annual.csv");
            text("scale basis", in.edScaleBasis);
            text("ImpactID", in.edImpactID);
            break;
        case kCalcCopy:
            file("reference annual file", ReferencePath(state) + ".annual.csv");
            text("ImpactID", in.edImpactID);
            break;
        // Without a calculation there are no day types to define, and an ImpactID is not asked
        // for.
        case kCalcNone:
            hourlyFiles();
            file("hourly report definition file", in.edHrlyRep);
            break;
        // CalcType is a plain byte, so it can hold a number outside the enum; such a value counts
        // as a missing input.
        default:
            missing.push_back("a processing type");
            break;
    }
    return missing;
}

}  // namespace curvato
