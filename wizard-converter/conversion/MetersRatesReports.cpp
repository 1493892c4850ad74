/*
 * Appends the last commands to an already open input file and completes it, drawing on one shared
 * ConversionState for the output file, switches, folders and exterior load totals.
 * WriteMetersRatesReportsAndEnd fixes the order, since the commands land in the file in the order
 * the helpers run. Electricity and gas go through the same rate code, told apart by a RateKind
 * record. Rate problems are passed to state.Report and the conversion carries on; a failed HVAC
 * section is what makes the entry function return false.
 */
#include <vector>

#include "outside/interfaces/Norvik.h"
#include "platform/FileCopy.h"
#include "platform/StringUtil.h"
#include "wizard-converter/conversion/ConversionState.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/conversion/UserInputs.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/RoofPolygons.h"
#include "wizard-converter/systems/DemandReports.h"
#include "wizard-converter/systems/HVACComponents.h"
#include "wizard-converter/systems/UtilityRates.h"

// The end of the input file: meters, the HVAC section, utility rates (from
// the rate wizards, the engine's rate library or the user's own rate files),
// report commands and the closing commands.

namespace {

// The names EM1 and FM1 tie this function together: the meters are written under them and
// MASTER-METERS refers to them as literal text, so a rename has to be made in both places.
void WriteMeters(ConversionState& state) {
    CVexlOutputFile& file = state.file;
    const bool detail = state.enduseDetails > 0;
    const ExteriorProfileTotal* ext = state.exterior;
    int fuel = 0;
    const char* fuelSymbol = GetFuelTypeSymbol(fuel);
    bool fuelMeterWritten = false;

    // Ventilation fan power counts even without end-use details, while the exterior profiles count
    // only when enduseDetails is above 0. Gas hot water is left out because it goes on the fuel
    // meter.
    const bool somethingToMeter =
        state.ventFanKW > 0.0f ||
        (detail && (ext[kExtLighting].Present() || ext[kRemoteRefrig].Present() || ext[kDHWElec].Present()));
    if (state.switches.meters && somethingToMeter) {
        VexlCommand meter(file, "ELEC-METER", "EM1");
        meter.Symbol("TYPE", "UTILITY");
        if (detail && ext[kExtLighting].Present()) {
            meter.Number("EXTERIOR-POWER", ext[kExtLighting].total);
            meter.Quoted("EXTERIOR-SCH", file.Context().ScheduleAlias(ext[kExtLighting].scheduleName));
            meter.Symbol("EXTERIOR-EU", "EXT-USAGE");
        }
        // Three parallel lists: entry i of each describes the same interior load, so entries are
        // added only through the lambda. With remote refrigeration and fan power present but no
        // electric hot water, n is 2 and the end uses are REFRIG-DISPLAY, VENT-FANS.
        std::vector<float> powers;
        std::vector<std::string> schedules, enduses;
        auto add = [&](float power, const std::string& schedule, const char* enduse) {
            powers.push_back(power);
            schedules.push_back(schedule);
            enduses.emplace_back(enduse);
        };
        if (detail && ext[kRemoteRefrig].Present())
            add(ext[kRemoteRefrig].total, file.Context().ScheduleAlias(ext[kRemoteRefrig].scheduleName), "REFRIG-DISPLAY");
        if (detail && ext[kDHWElec].Present())
            add(ext[kDHWElec].total, file.Context().ScheduleAlias(ext[kDHWElec].scheduleName), "DOMEST-HOT-WTR");
        // The fan load uses a fixed schedule name, not one looked up through ScheduleAlias as the
        // other loads do.
        if (state.ventFanKW > 0.0f) add(state.ventFanKW, "Schedule FRACTION", "VENT-FANS");
        if (!powers.empty()) {
            const int n = static_cast<int>(powers.size());
            meter.NumberList("INTERIOR-POWER", powers.data(), n, 0, 2);
            meter.StringList("INTERIOR-SCH", schedules, n, 0);
            meter.SymbolList("INTERIOR-EU", enduses, n);
        }
    }
    // Gas hot water is metered whether or not anything electric is: its
    // schedule is written, and without the meter its load would be lost.
    if (state.switches.meters && detail && ext[kDHWGas].Present()) {
        VexlCommand meter(file, "FUEL-METER", "FM1");
        // A null fuel symbol falls back to NATURAL-GAS here, so the hot water load still gets a
        // typed meter.
        meter.Symbol("TYPE", fuelSymbol ? fuelSymbol : "NATURAL-GAS");
        meter.Number("INTERIOR-POWER", ext[kDHWGas].total);
        meter.Quoted("INTERIOR-SCH", file.Context().ScheduleAlias(ext[kDHWGas].scheduleName));
        meter.Symbol("INTERIOR-EU", "DOMEST-HOT-WTR");
        fuelMeterWritten = true;
    }
    // Without a gas hot water load FM1 is declared with its type alone, whatever the meters switch
    // says. The flag prevents a second FM1 after the one above.
    if (!fuelMeterWritten && fuel != 2 && fuelSymbol) {
        VexlCommand meter(file, "FUEL-METER", "FM1");
        meter.Symbol("TYPE", fuelSymbol);
    }
    if (state.switches.meters) {
        VexlCommand master(file, "MASTER-METERS", nullptr);
        file.Write("   MSTR-ELEC-METER = EM1", 1);
        file.Write("   MSTR-FUEL-METER = FM1", 1);
    }
}

// What differs between the electric and the gas rate.
struct RateKind {
    // Instances are filled by position in WriteMetersRatesReportsAndEnd, so the field order here
    // must match those initializer lists.
    bool electric;
    // The first three are properties read from the wizard database; wizardComponentId is the
    // component whose objects are counted to see whether wizard rates exist.
    int utilityId, rateId, rateNameId, wizardComponentId;
    const char* extension;  // ".ert" or ".grt"
    const char* word;       // "electric" or "gas"
    // Property name shown in the warning when the utility is not set.
    const char* utilityProperty;
};

// A user rate name becomes part of a path and of an include line: it names a
// file in the user's rate folder and nothing else.
bool IsSafeRateFileName(const std::string& name) {
    if (name == "." || name == "..") return false;
    if (name.find("..") != std::string::npos) return false;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and be
    // refused as control characters. An empty name passes, so the caller tests for that first.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// Each failed step reports and returns before the include line is written, so the input file never
// includes a rate file that was not copied. For "My Rate" and ".ert", the source is "My Rate.ert",
// the target "My_Rate.ert" and the line "##include My_Rate.ert".
void CopyUserRateFile(ConversionState& state, const RateKind& kind, int utilityObject) {
    std::string name;
    ReadWizardString(kind.rateId, name, utilityObject);
    const std::string extension = kind.extension;
    if (name.empty()) {
        state.Report(plat::Format("No Vexl %s rate file (*%s) specified!", kind.word, kind.extension));
        return;
    }
    if (!IsSafeRateFileName(name)) {
        state.Report(plat::Format("ERROR:  Invalid Vexl %s rate file name:  '%s'", kind.word, name.c_str()));
        return;
    }
    // Built before the spaces are replaced below, because the user's file keeps its original name.
    // The folder is joined without a separator, so it must end with one; WriteRate has already
    // ruled out a null folder.
    const std::string source = std::string(state.userRateFolder) + name + extension;
    if (!FileExists(source)) {
        state.Report(plat::Format("The following user-specified Vexl %s rate file does not exist:\n   %s", kind.word,
                                  source.c_str()));
        return;
    }
    for (char& c : name)
        if (c == ' ') c = '_';
    // Names of up to 60 characters are used as they are; a 61-character name needs a unique one
    // from MakeUniqueFileName.
    if (name.size() > 60 && !MakeUniqueFileName(state.inputFolder, name, extension, 60)) {
        state.Report(plat::Format("Unable to find a valid, unique Vexl %s rate include file name:\n   %s", kind.word,
                                  name.c_str()));
        return;
    }
    const std::string target = state.inputFolder + name + extension;
    // Must be asked before the copy, after which the target exists either way. Only targets that
    // were not there before are added to m_CopiedFiles.
    const bool replaced = FileExists(target);
    if (plat::CopyFileAtomic(source, target, false) != 0) {
        state.Report(plat::Format("Error copying Vexl %s rate include file:\n    ", kind.word) + source +
                     "\n to:\n    " + target);
        return;
    }
    if (!replaced) state.file.m_CopiedFiles.push_back(target);
    state.file.Write("##include " + name + extension, 2);
}

// Writes a UTILITY-RATE whose command name and library entry are both the stored rate name. An
// unset rate, the value 9999 or an empty name writes nothing and reports nothing.
void WriteLibraryRate(ConversionState& state, const RateKind& kind) {
    int rate = 0;
    std::string rateName;
    if (!ReadWizardInt(kind.rateId, rate) || rate == 9999) return;
    if (!ReadWizardString(kind.rateNameId, rateName) || rateName.empty()) return;
    VexlCommand utilityRate(state.file, "UTILITY-RATE", rateName);
    utilityRate.LibraryEntry(rateName.c_str(), 2);
}

// The rate wizards' own rates; for electricity the demand hourly reports
// take their place when the prototype asks for them.
void WriteWizardRates(ConversionState& state, const RateKind& kind) {
    if (!kind.electric) {
        WriteGasUtilityRates(state.file);
        return;
    }
    // The -1 defaults matter when there is not exactly one TreskProto object: the season test
    // below then fails and the ordinary electric rates are written.
    int resultOption = -1, seasonFlag = -1;
    if (Nvx_GetNumObjects(WizardDatabaseIDs.TreskProto, 0, 0) == 1) {
        ReadWizardInt(WizardDatabaseIDs.TreskProto_DemandResultOpt, resultOption);
        ReadWizardInt(WizardDatabaseIDs.TreskProto_DemandSeasonFlag, seasonFlag);
    }
    const int rates = Nvx_GetNumObjects(kind.wizardComponentId, 0, 0);
    // The season flag must be below the number of rate objects: with 2 rates, 0 and 1 can select
    // the demand reports, while 2 falls back to the ordinary rates. A result option of 0 also
    // does.
    if (resultOption != 0 && seasonFlag >= 0 && seasonFlag < rates)
        WriteDemandHourlyReports(state.file, resultOption, seasonFlag, state.sharedStrings);
    else
        WriteElectricUtilityRates(state.engineVersion, state.file);
}

// Picks one source from the utility value. Anything not handled by the earlier branches ends at
// the library rate, including 0 without a user rate folder and -1 without wizard rate objects.
void WriteRate(ConversionState& state, const RateKind& kind) {
    int utility = 0;
    if (!ReadWizardInt(kind.utilityId, utility)) {
        state.Report(plat::Format("Warning:  MainWiz %s is not set; no %s utility rate is written.",
                                  kind.utilityProperty, kind.word));
        return;
    }
    // 9999 means no rate is written, and unlike an unset utility it gives no warning.
    if (utility == 9999) return;
    const bool wizardRates = Nvx_GetNumObjects(kind.wizardComponentId, 0, 0) > 0;
    if (utility == 0 && state.userRateFolder) {
        int rate = 0;
        if (!ReadWizardInt(kind.rateId, rate, utility)) return;
        // With utility 0 the rate number decides: 1001 copies a user file, 1 to 1000 uses the
        // wizard rates if there are any, and 0 or less writes nothing. The library is not tried
        // afterwards.
        if (rate > 1000)
            CopyUserRateFile(state, kind, utility);
        else if (rate >= 1 && wizardRates)
            WriteWizardRates(state, kind);
        return;
    }
    if (utility == -1 && wizardRates) {
        WriteWizardRates(state, kind);
        return;
    }
    WriteLibraryRate(state, kind);
}

void WriteReportCommands(ConversionState& state) {
    CVexlOutputFile& file = state.file;
    const char* save = GetHourlyReportFormatSymbol();
    for (const char* command : {"LOADS-REPORT", "SYSTEMS-REPORT", "PLANT-REPORT", "ECONOMICS-REPORT"}) {
        // The first letter is enough to tell the four commands apart. ECONOMICS-REPORT gets no
        // HOURLY-DATA-SAVE line and, as the last block, passes 2 instead of 1 with its terminator.
        const bool economics = command[0] == 'E';
        file.Write(command, 1);
        file.Write("   VERIFICATION    =(ALL-VERIFICATION)", 1);
        file.Write("   SUMMARY         =(ALL-SUMMARY)", 1);
        if (!economics && save) WriteSymbolKeyword(file, "HOURLY-DATA-SAVE", save);
        file.Write("   ..", economics ? 2 : 1);
    }
}

// An unset option, or one of 0 or less, writes no report; a missing name only falls back to the
// default library entry.
void WriteHourlyReport(ConversionState& state) {
    int option = 0;
    if (!ReadWizardInt(WizardDatabaseIDs.MainWiz_HrlyRptOption, option) || option <= 0) return;
    std::string name;
    if (!ReadWizardString(WizardDatabaseIDs.MainWiz_HrlyRptName, name) || name.empty()) name = "Hourly Report";
    VexlCommand report(state.file, "HOURLY-REPORT", name);
    report.LibraryEntry(name.c_str(), 2);
}

// Without an include folder every include step is skipped. Callers pass writeLines as 1 while the
// input file is still being written and 0 once it is complete.
void WriteIncludes(ConversionState& state, int includeId, int writeLines) {
    if (!state.includeFolder) return;
    WriteVexlIncludeFiles(includeId, writeLines, state.includeFolder, state.inputFolder, state.file);
}

bool WriteHVACSection(ConversionState& state) {
    const float a = state.residentialArea;
    // Keeps the fractions below from dividing zero by zero. With both areas 0, b becomes 1 and the
    // fractions are 0 and 1; with 3000 residential and 1000 other they are 0.75 and 0.25.
    const float b = a == 0.0f && state.otherArea == 0.0f ? 1.0f : state.otherArea;
    // Gives null for an absent profile. Otherwise the pointer refers to the string inside state,
    // so that string must not change while the section is in use.
    auto scheduleOf = [&](ExteriorProfileIndex k) {
        return state.exterior[k].Present() ? state.exterior[k].scheduleName.c_str() : nullptr;
    };
    HVACSectionContext section;
    section.file = &state.file;
    section.engineVersion = state.engineVersion;
    section.shells = &state.shells;
    section.records = &state.hvac;
    section.compliance = state.project.compliance;
    section.residentialFloorArea = a;
    section.residentialAreaFraction = a / (a + b);
    section.nonResidentialAreaFraction = b / (a + b);
    section.nonResidentialDHWSchedule = scheduleOf(kDHWEqpNRes);
    section.residentialDHWSchedule = scheduleOf(kDHWEqpRes);
    section.enduseDetails = state.enduseDetails;
    section.applicabilityTable = state.applicableSystemTable;
    section.detailedDXTable = state.systemDXTable;
    section.systemNames = &state.sharedStrings;
    return WriteHVACComponents(section) != 0;
}

}  // namespace

// Returns false only when the HVAC section fails; the closing commands are then not written and
// Complete is not called. With the HVAC switch off, both include steps around that section still
// run.
bool WriteMetersRatesReportsAndEnd(ConversionState& state) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    WriteMeters(state);
    WriteIncludes(state, ids.MainWiz_VexlInc_PreHVAC, 1);
    // An HVAC section cut short leaves an input file that would not run.
    if (state.switches.allHVAC && !WriteHVACSection(state)) return false;
    WriteIncludes(state, ids.MainWiz_VexlInc_PostHVAC, 1);
    if (state.switches.utilityRates) {
        WriteRate(state, {true, ids.MainWiz_ElecUtility, ids.MainWiz_ElecRate, ids.MainWiz_ElecRateName, ids.ERateWiz,
                          ".ert", "electric", "ElecUtility"});
        WriteRate(state, {false, ids.MainWiz_GasUtility, ids.MainWiz_GasRate, ids.MainWiz_GasRateName, ids.FRateWiz,
                          ".grt", "gas", "GasUtility"});
    }
    if (state.switches.nonHourlyReports) WriteReportCommands(state);
    if (state.switches.hourlyReports) WriteHourlyReport(state);
    // These three close the input, so every command has to be written before them.
    state.file.Write("END ..", 1);
    state.file.Write("COMPUTE ..", 1);
    state.file.Write("STOP ..", 1);
    // Renamed into place by the entry, together with the end-use detail file.
    state.file.Complete();
    // Runs after Complete, hence the 0: no more lines belong in the finished input file.
    WriteIncludes(state, ids.MainWiz_VexlInc_Others, 0);
    return true;
}
