/*
 * Writes the hourly electric demand reports: a time-of-use schedule taken from one rate record, a
 * REPORT-BLOCK for each meter or system, and the HOURLY-REPORT commands that list those blocks.
 * WriteDemandHourlyReports settles the option, the rate and the meter names before it writes a
 * command, so bad input ends the call with no output. The schedule comes next, because the reports
 * refer to it by name. Block names pass through NameComponent, and the same strings fill the
 * report's list, so the two agree.
 */
#include "wizard-converter/systems/DemandReports.h"

#include <algorithm>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/systems/RateSchedules.h"

namespace {

const char kScheduleName[] = "Tresk Demand Season Sched";
const char kSchedulePrefix[] = "Tresk Demand Seas";
// Report blocks of one hourly report, three variables each.
constexpr int kSystemsPerReport = 60 / 3;

// The meter names of TreskProto: NumMeters of them, a missing first one
// standing for the building meter "EM1". False, with nothing to report on,
// when the names do not add up to NumMeters.
bool ReadMeterNames(const CVexlOutputFile& file, std::vector<std::string>& names) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    int numMeters = 0;
    if (!ReadWizardInt(ids.TreskProto_NumMeters, numMeters)) {
        ReportConversionMessage(file,
                                "Error:  The number of electric meters for the demand hourly reports is missing;\n"
                                "no demand hourly report is written.");
        return false;
    }
    int error = 0;
    const NvbPropertyType* type = Nvx_GetPropertyTypeFromDBID(ids.TreskProto_ElecMeterNames, error);
    // Reading stops at the number of values the property holds, so the ids stay inside its array.
    // With NumMeters 5 and 3 values, at most 3 names are read and the final count test fails. An
    // unknown property type counts as 0 values.
    const int held = std::min(numMeters, type ? type->m_iNumValues : 0);
    for (int i = 0; i < held; ++i) {
        std::string name;
        if (ReadWizardString(ids.TreskProto_ElecMeterNames + i, name) && !name.empty()) {
            names.push_back(std::move(name));
            continue;
        }
        // Only the first slot has a default. An empty later slot shortens the list: with NumMeters
        // 3 and an empty second name, 2 names remain and the function returns false.
        if (i == 0) names.emplace_back("EM1");
    }
    return numMeters >= 1 && static_cast<int>(names.size()) == numMeters;
}

void WriteReportBlock(CVexlOutputFile& file, const std::string& name, const std::string& variableType,
                      const std::vector<float>& variables) {
    VexlCommand block(file, "REPORT-BLOCK", name);
    block.Quoted("VARIABLE-TYPE", variableType);
    block.NumberList("VARIABLE-LIST", variables.data(), static_cast<int>(variables.size()), 0, -1);
}

void WriteHourlyReport(CVexlOutputFile& file, const std::string& name, std::string& scheduleName,
                       const std::vector<std::string>& blocks) {
    VexlCommand report(file, "HOURLY-REPORT", name);
    // The alias replaces the caller's string, so when several reports share the schedule, each
    // later one starts from the name the report before it used.
    scheduleName = file.Context().ScheduleAlias(scheduleName);
    report.Quoted("REPORT-SCHEDULE", scheduleName);
    report.StringList("REPORT-BLOCK", blocks, static_cast<int>(blocks.size()), 0);
}

}  // namespace

void WriteDemandHourlyReports(CVexlOutputFile& file, int resultOption, int rateIndex,
                              const std::vector<std::string>& systemNames) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    if (rateIndex < 0 || rateIndex >= Nvx_GetNumObjects(ids.ERateWiz, 0, 0)) return;

    std::vector<float> variables;
    switch (resultOption) {
        case 1:
            variables = {20};
            break;
        case 2:
            variables = {5, 8};
            break;
        case 3:
            variables = {47, 49, 210};
            break;
        default:
            return;
    }
    std::vector<std::string> meters;
    // Option 3 does not use the meter names, yet they must still read correctly for its reports to
    // be written.
    if (!ReadMeterNames(file, meters)) return;

    // ReadRateSecondSeason is given property ids but no record index, so the rate's record has to
    // be made the active one first.
    Nvx_SetActiveObjectIndex(ids.ERateWiz, rateIndex, 0, 0);
    const RateSecondSeason season = ReadRateSecondSeason({ids.ERateWiz_HaveSecSeason, ids.ERateWiz_SecSeasStartMoDa,
                                                          ids.ERateWiz_SecSeasEndMoDa},
                                                         false);
    int hours1[kTimeOfUsePeriods] = {}, hours2[kTimeOfUsePeriods] = {};
    // Reports on a schedule that was not written would stop the engine.
    if (!WriteTimeOfUseSchedule({.file = file,
                                 .scheduleName = kScheduleName,
                                 .prefix = kSchedulePrefix,
                                 .twoSeasons = season.hasSecondSeason,
                                 .b = season.b,
                                 .c = season.c,
                                 .hours1 = hours1,
                                 .hours2 = hours2,
                                 .onOffForm = 1}))
        return;

    std::string scheduleName = kScheduleName;
    std::vector<std::string> blocks;
    // Meter blocks all go into one report. The grouping by kSystemsPerReport further down applies
    // to systems only.
    if (resultOption != 3) {
        for (const std::string& meter : meters) {
            blocks.push_back(NameComponent(file, "REPORT-BLOCK", plat::Format("Tresk Demand HRB - %s", meter.c_str())));
            WriteReportBlock(file, blocks.back(), meter, variables);
        }
        WriteHourlyReport(file, "Tresk Demand Hrly Rpt", scheduleName, blocks);
        return;
    }
    int report = 0;
    // With 45 systems the groups are 0-19, 20-39 and 40-44, which become reports 1, 2 and 3. An
    // empty system list writes no report, although the schedule has been written by then.
    for (size_t first = 0; first < systemNames.size(); first += kSystemsPerReport) {
        // Each report lists only the blocks of its own group.
        blocks.clear();
        const size_t end = std::min(systemNames.size(), first + kSystemsPerReport);
        for (size_t i = first; i < end; ++i) {
            // Named as written: blocks of systems alike in their first 26
            // characters would share one name.
            blocks.push_back(NameComponent(file, "REPORT-BLOCK", plat::Format("HRB - %s", systemNames[i].c_str())));
            WriteReportBlock(file, blocks.back(), systemNames[i], variables);
        }
        WriteHourlyReport(file, plat::Format("Tresk Demand Hrly Rpt %d", ++report), scheduleName, blocks);
    }
}
