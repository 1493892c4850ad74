#include "wizard-converter/conversion/FenmarkEntry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/conversion/ConversionState.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/conversion/GlassTypesAndConstructions.h"
#include "wizard-converter/conversion/SkylightsPolygonsShades.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/systems/SystemLibrary.h"

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReplaceFileExtension(const std::string& path, const std::string& extension) {
    // The extension is the file name's own: a dot in a folder name is no
    // extension.
    const std::size_t nameStart = path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return path + extension;
    return path.substr(0, dot) + extension;
}

namespace {

// The message of a file the conversion cannot create: the wizard's text, then
// what the system said of it.
// The renames of the replaced files on disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UnableToCreate(const std::string& path, const CFileException& failure) {
    std::string text = plat::Format("Error:  Unable to create Vexl input file '%s'.", path.c_str());
    switch (failure.m_lOsError) {
        case -1: return text;
        case ENOENT: return text + "\nIts folder does not exist.";
        case ENOTDIR: return text + "\nA file stands where its folder should be.";
        case EISDIR: return text + "\nA folder of that name is in its place.";
        case EACCES:
        case EPERM: return text + "\nPermission denied: the file or its folder may not be written.";
        default: return text + "\n" + std::strerror(static_cast<int>(failure.m_lOsError)) + ".";
    }
}

void ReadProjectNameAffixes(ConversionState& state) {
    ConversionNaming& naming = state.file.Context().naming;
    const int id = WizardDatabaseIDs.Project_CompNamePfxSfx;
    ReadWizardString(id, naming.prefix);
    ReadWizardString(id + 1, naming.suffix);
    CleanNameAffix(naming.prefix, "project's component name prefix", state.file.m_nAppendMessages,
                   state.file.m_strMessageText);
    CleanNameAffix(naming.suffix, "project's component name suffix", state.file.m_nAppendMessages,
                   state.file.m_strMessageText);
    if (naming.prefix.size() + naming.suffix.size() > 4)
        state.Report(
            "Warning:  The sum of the lengths of the component name prefix and\nsuffix strings exceeds 4 characters.  "
            "This may cause some component names\nto exceed their maximum length of 32 characters.");
}

bool SwitchIsOn(int id) {
    float value = 0.0f;
    if (!ReadWizardFloat(id, value)) return true;
    return value > 0.5f;
}

void ReadSettings(ConversionState& state) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    float version = 0.0f;
    if (ReadWizardFloat(ids.Project_SimvraVersion, version) && std::isfinite(version) && std::fabs(version) < 1e6f)
        state.engineVersion = static_cast<int>(std::lround(version));
    ConversionSwitches& s = state.switches;
    s.buildingShades = SwitchIsOn(ids.MainWiz_WriteToSim_BldgShds);
    s.shells = SwitchIsOn(ids.MainWiz_WriteToSim_Shells);
    s.meters = SwitchIsOn(ids.MainWiz_WriteToSim_Meters);
    s.allHVAC = SwitchIsOn(ids.MainWiz_WriteToSim_AllHVAC);
    s.utilityRates = SwitchIsOn(ids.MainWiz_WriteToSim_UtilRts);
    s.nonHourlyReports = SwitchIsOn(ids.MainWiz_WriteToSim_NHrlyRpts);
    s.hourlyReports = SwitchIsOn(ids.MainWiz_WriteToSim_HrlyRpts);
    ReadWizardInt(ids.MainWiz_EnduseDetails, state.enduseDetails);
    int defaultMechanism = 0;  // read as the wizard keeps it; nothing uses it
    ReadWizardInt(ids.MainWiz_DefaultMechanism, defaultMechanism);
}

void WriteEnduseFormatLines(CInputTextFile& file) {
    file.Write("; Format:", 1);
    file.Write(";   SPACE,   <space name>,   AirCompElec, MotorElec, ProcElec,   MiscGas, CookGas, ProcGas,   "
               "<AirCompESched>, <MotorESched>, <ProcESched>,   <MiscGSched>, <CookGSched>, <ProcGSched>",
               1);
}

// Each space of a floor names a space, a zone and its walls (about eight
// names): room for them up front, so that the component-names map is not
// rehashed again and again as a large building is written.
std::size_t ExpectedComponentNames(CVexlShellInfoArray& shells) {
    constexpr std::size_t kNamesPerSpace = 8, kMostNames = std::size_t{1} << 22;
    std::size_t names = 0;
    for (int s = 0; s < shells.NumShells() && names < kMostNames; ++s)
        if (const CVexlShellInfo* shell = shells.GetShell(s))
            names += static_cast<std::size_t>(shell->m_Floors.GetSize()) * shell->m_Spaces.size() * kNamesPerSpace;
    return std::min(names, kMostNames);
}

void ReportOccupancyReview(ConversionState& state, std::string& text, int count, const char* everySpace) {
    if (count <= 0) return;
    if (count > 15) text = everySpace;
    state.Report(text);
}

// A zone group no system serves is not written: its spaces and zones are
// left out. Says which, by name; false when no zone group is served at all,
// so that the input file would hold no SPACE.
bool ReportUnservedZoneGroups(ConversionState& state) {
    bool anyServed = false;
    for (const auto& shell : state.shells.m_Shells) {
        if (!shell) continue;
        for (int i = 0; i < shell->m_iaZoneGroups.m_nSize; ++i) {
            const int object = shell->m_iaZoneGroups.m_pData[i];
            if (state.hvac.FindByZoneGroup(object)) {
                anyServed = true;
                continue;
            }
            int error = 0;
            const NvbObject* zoneGroup = Nvx_GetObject(WizardDatabaseIDs.ZnGrpWiz, error, object, 0, 0);
            state.Report(
                plat::Format("Warning:  Zone group '%s' of shell '%s' is served by no HVAC system; its "
                             "spaces and zones are not written.",
                             zoneGroup ? zoneGroup->Name().c_str() : "", shell->m_sName.c_str()));
        }
    }
    return anyServed;
}

// Steps after the catalog; the files are dropped unless the conversion runs
// to its end.
int Convert(const char* inputFilePath, const char* userRateFolder, std::string& messageText, int appendMessages,
            const char* windowReportFolder, const char* includeFolder, FmkApplicableSystemTable* applicableSystemTable,
            FmkSystemDXTable* systemDXTable) {
    ConversionContext context;
    CVexlOutputFile file(context, appendMessages, messageText);
    ConversionState state(file);
    // Unless the conversion runs to its end, what it copied into the project
    // folder goes, as its files do: the folder is left as it was found.
    struct CopiedFiles {
        std::vector<std::string>& paths;
        bool keep = false;
        ~CopiedFiles() {
            if (keep) return;
            for (const std::string& path : paths) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            }
        }
    } copied{file.m_CopiedFiles};
    state.inputFilePath = inputFilePath;
    state.userRateFolder = userRateFolder;
    state.includeFolder = includeFolder;
    state.applicableSystemTable = applicableSystemTable;
    state.systemDXTable = systemDXTable;
    ReadProjectNameAffixes(state);

    state.inputFolder = FolderOfPath(state.inputFilePath);
    CFileException failure;
    if (!file.Open(state.inputFilePath, 0, &failure)) {
        state.Report(UnableToCreate(state.inputFilePath, failure));
        return 0;
    }

    ReadSettings(state);
    CInputTextFile enduseFile;
    if (state.enduseDetails > 0) {
        const std::string enduseFilePath = ReplaceFileExtension(state.inputFilePath, ".xeu");
        if (!enduseFile.Open(enduseFilePath, 0, &failure)) {
            state.Report(UnableToCreate(enduseFilePath, failure));
            file.Abort();
            return 0;
        }
        WriteEnduseFormatLines(enduseFile);
        state.enduseFile = &enduseFile;
    }
    auto dropFiles = [&] {
        file.Abort();
        if (state.enduseFile) enduseFile.Abort();
        return 0;
    };
    auto abortConversion = [&](const std::string& message) {
        state.Report(message);
        return dropFiles();
    };

    state.project = WriteProjectLevelCommands(file, state.inputFolder, includeFolder, state.engineVersion);

    ReadWizardInt(WizardDatabaseIDs.MainWiz_WizardType, state.wizardType);
    state.shells.UseNaming(context.naming);
    if (state.shells.InitShellInfoArray(appendMessages, messageText, state.wizardType) < 1)
        return abortConversion("Error:  No ShellWiz components exist.");
    if (state.hvac.LoadHVACInfo(context.naming, state.engineVersion, appendMessages, messageText, &state.shells,
                                state.wizardType, state.enduseDetails) < 1)
        return abortConversion("Error:  No HVACWiz components exist." + state.hvac.m_strNotLoaded);
    if (state.switches.shells && !ReportUnservedZoneGroups(state))
        return abortConversion(
            "Error:  No zone group is served by an HVAC system; the input file would hold no SPACE.");
    // Every writer after this reads the shells' space numbers and names.
    for (int s = 0; s < state.shells.NumShells(); ++s)
        if (CVexlShellInfo* shell = state.shells.GetShell(s)) PlanShellSpaces(*shell);
    file.m_ComponentNames.reserve(ExpectedComponentNames(state.shells));

    GlassAndConstructionSettings settings;
    settings.compliance = state.project.compliance > 0 && state.engineVersion != 1;
    settings.reportFolder = windowReportFolder ? windowReportFolder : "";
    if (!settings.reportFolder.empty() && settings.reportFolder.back() != '/') settings.reportFolder += '/';
    settings.inputFolder = state.inputFolder;
    settings.wizardType = state.wizardType;
    WriteGlassTypesAndConstructions(file, state.shells, state.constructions, state.switches.shells, settings);

    if (state.switches.shells) {
        PositionSkylights(state.shells, state.inputFilePath, appendMessages, messageText);
        WritePolygons(file, state.shells);
    }
    if (state.switches.buildingShades) WriteBuildingShades(file);

    WriteSchedulesFloorsAndSpaces(state);
    if (!WriteMetersRatesReportsAndEnd(state)) return dropFiles();
    // Both files whole on disk before either replaces its earlier one, then
    // the two renames one right after the other: a stop between them leaves
    // a new ".xeu" beside the earlier input file, never a new input file
    // beside an earlier ".xeu". The folder is synced once both stand.
    if (state.enduseFile) enduseFile.Complete();
    file.Complete();
    if (state.enduseFile) enduseFile.Close();
    file.Close();
    SyncFolder(state.inputFolder);

    ReportOccupancyReview(state, state.title24Review, state.title24Count,
                          "All spaces should be reviewed for appropriate Title 24 occupancy type selections.");
    ReportOccupancyReview(state, state.ashraeReview, state.ashraeCount,
                          "All spaces should be reviewed for appropriate ASHRAE 90.1 occupancy type selections.");
    copied.keep = true;
    return 1;
}

}  // namespace

int Fmk_WizardToVexlFile(const char* inputFilePath, const char* userRateFolder, std::string& messageText,
                         int appendMessages, const char* windowReportFolder, const char* includeFolder,
                         FmkApplicableSystemTable* applicableSystemTable, FmkSystemDXTable* systemDXTable) {
    const std::string path = inputFilePath ? inputFilePath : "";
    try {
        std::string catalogMessage;
        if (!EnsureNorvikDatabaseIDs(catalogMessage)) {
            ReportConversionMessage(appendMessages, messageText, catalogMessage);
            return 0;
        }
        if (path.empty()) {
            ReportConversionMessage(appendMessages, messageText, "Error:  Unable to create Vexl input file ''.");
            return 0;
        }
        return Convert(path.c_str(), userRateFolder, messageText, appendMessages, windowReportFolder, includeFolder,
                       applicableSystemTable, systemDXTable);
    } catch (...) {
        // Nothing may leave the export; the files were dropped as the stack
        // unwound, so an earlier input file stays as it was.
        const std::string why = CurrentExceptionText();
        try {
            ReportConversionMessage(appendMessages, messageText,
                                    plat::Format("Error:  Unable to create Vexl input file '%s'.\n%s", path.c_str(),
                                                 why.c_str()));
        } catch (...) {
        }
        return 0;
    }
}
