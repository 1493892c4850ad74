/*
 * Works out values for the form from plain strings and numbers: an ID from two file names, a path
 * cut to fit its field, the weights of a preset and the help text. The functions share no state
 * and call one another nowhere, so tests can run them without a window.
 */
#include "loadshape/form/FormRules.h"

#include "loadshape/core/RunFiles.h"

namespace curvato {

std::optional<std::string> GuessImpactID(const std::string& baseFile, const std::string& measureFile) {
    const std::string base = NamePart(baseFile);
    const std::string measure = NamePart(measureFile);
    auto classAt = [](const std::string& name) -> std::optional<size_t> {
        const size_t c = name.find("-c");
        const size_t m = name.find("-m");
        // With "-c" before "-m", at least two characters follow "-c", so the substr calls at
        // position + 2 below stay inside the name.
        if (c == std::string::npos || m == std::string::npos || c >= m) return std::nullopt;
        return c;
    };
    const auto p = classAt(base);
    const auto q = classAt(measure);
    if (!p || !q) return std::nullopt;
    // "Res-w03-c01-mILtg.csv" with a measure class of 02 gives "Res-w03-" + "b01" + "-e02"; the
    // next line adds "-mILtg.csv" and the cut at the first dot leaves "Res-w03-b01-e02-mILtg".
    std::string id = base.substr(0, *p + 1) + "b" + base.substr(*p + 2, 2) + "-e" + measure.substr(*q + 2, 2);
    if (*p + 4 < base.size()) id += base.substr(*p + 4);
    const size_t dot = id.find('.');
    if (dot != std::string::npos) id.resize(dot);
    return id;
}

std::string StoredHourlyPath(const std::string& chosenPath, const std::string& dataRoot) {
    std::string stored = chosenPath;
    // The match is exact, letter case included, and a path shorter than the root never matches.
    if (!dataRoot.empty() && chosenPath.compare(0, dataRoot.size(), dataRoot) == 0)
        stored = chosenPath.substr(dataRoot.size());
    // The limit counts bytes after the root is gone, so stripping can save a long path from being
    // cut.
    if (stored.size() > 255) stored.resize(255);
    return stored;
}

std::array<std::string, 5> WeightPreset(int item) {
    switch (item) {
        case 0:
            return {"0.0", "0.0", "1.00", "0.0", "0.0"};
        case 2:
            return {"0.0", "0.333", "0.333", "0.333", "0.0"};
        case 3:
            return {"0.10", "0.15", "0.50", "0.15", "0.10"};
        case 4:
            return {"0.10", "0.20", "0.40", "0.20", "0.10"};
        // Item 1 lands here, and so does an index outside 0 to 4, such as -1 for no selection.
        default:
            return {"0.0", "0.25", "0.50", "0.25", "0.0"};
    }
}

std::string InformationText() {
    return "This program reads the hourly output of the simulation engine for a base run and a "
           "measure run and creates hourly measure impact results.\n"
           "\n"
           "Command line parameters (the calculation types that need each):\n"
           "  1  Calculation Type: Smooth, Scale, Copy, DirMult or None (all)\n"
           "  2  Direct End-Use is Applicable, NONE when not (all)\n"
           "  3  DayTypeDefinitionFile (Smooth, DirMult)\n"
           "  4  ReportDefinitionFile (Smooth, DirMult, None)\n"
           "  5  DataFilesRootDir (all)\n"
           "  6  BaseHourlyDataFile (Smooth, DirMult, None)\n"
           "  7  MeasureHourlyDataFile (Smooth, DirMult, None)\n"
           "  8  ImpactID (all)\n"
           "  9  LoadShapeID (all)\n"
           " 10  Reference ImpactID, na when none (Scale, Copy)\n"
           " 11  Scale Basis (Scale)\n"
           "\n"
           "Options after the parameters:\n"
           "  /nozip     CSV results only, no zip file\n"
           "  /delcsv    move the CSV results into the zip file\n"
           "  /loadonly  load the parameters into the form and wait\n"
           "  /logdem    write the demand comparison log\n"
           "\n"
           "Check the settings file Curvato.ini for further parameters.";
}

}  // namespace curvato
