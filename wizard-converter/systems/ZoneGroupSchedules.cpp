/*
 * Writes the schedules that zone groups and shells need beside their end-use schedules:
 * thermostats and infiltration for a zone group, infiltration profiles for a system, and the hot
 * water process schedule of a shell. The last two also store the schedule names, in the system
 * record and in the shell, for commands that refer to them.
 */
#include "wizard-converter/systems/ZoneGroupSchedules.h"

#include <string>

#include "platform/StringUtil.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlWriter.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/model/HVACInfo.h"
#include "wizard-converter/model/HourlyProfiles.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/SystemSchedules.h"
#include "wizard-converter/systems/ProfileSchedules.h"

void WriteZoneGroupSystemSchedules(CVexlOutputFile& file, const CQzWizAASpaceSchedules& schedules) {
    WriteSchedule(file, schedules.m_CoolingSchedule);
    WriteSchedule(file, schedules.m_HeatingSchedule);
    WriteSchedule(file, schedules.m_InfiltrationSchedule);
}

// On a failure, the schedules already written and the names already stored for earlier zone groups
// remain.
int WriteZoneGroupProfiles(CVexlOutputFile& file, CQzVexlHVACInfo& record, const CWizHourlyProfiles* fanProfiles,
                           CVexlShellInfoArray* shells) {
    const WizardDatabaseIDRecord& ids = WizardDatabaseIDs;
    for (const int zoneGroup : record.m_ZoneGroups) {
        CVexlShellInfo* shell = shells ? shells->GetShellByChildZoneGroupIdx(zoneGroup) : nullptr;
        if (!shell) return 0;
        CNamePrefixSuffix affixes;
        affixes.m_strPrefix = plat::Format("ZG%d-", zoneGroup);
        affixes.m_pNaming = record.m_NameAffix.m_pNaming;
        // A system with an HVAC type above 0 starts at half the infiltration. A zone group whose
        // residential ventilation share reaches the shell's minimum gets the full amount again; an
        // unknown zone group counts as a share of 0.
        float fraction = record.m_iHVACSysType > 0 ? 0.5f : 1.0f;
        const CQzWizAASpace* zoneGroupRecord = shell->m_ActAreaAssignments.FindAASpaceByObjectIndex(zoneGroup);
        if ((zoneGroupRecord ? zoneGroupRecord->m_fResidentialVentAreaFraction : 0.0f) >= shell->m_fMinResVentFrac)
            fraction = 1.0f;
        // The system type is read from the active object, so the record's own must be made active
        // first.
        record.MakeActive();
        int systemType = 0;
        ReadWizardInt(ids.HVACWiz_SystemType + record.m_iSystemIndex, systemType);
        CWizHourlyProfiles profiles;
        if (!profiles.LoadInfiltrationProfiles(&affixes, systemType, record.m_iSystemIndex, fanProfiles,
                                               &shell->m_ShadeProfile, fraction, record.m_iObjectIndex))
            return 0;
        // Profile 0 is the perimeter and profile 1 the core. One name goes to both lists per zone
        // group, which keeps the lists in step.
        record.m_PerimInfilSchNames.push_back(profiles.m_Profiles[0].m_strScheduleName);
        record.m_CoreInfilSchNames.push_back(profiles.m_Profiles[1].m_strScheduleName);
        WriteSchedules(profiles, file, &affixes);
    }
    return 1;
}

void WriteDHWProcessSchedule(CVexlOutputFile& file, CVexlShellInfo& shell) {
    if (!shell.m_sDHWProcessSchedule.empty()) return;
    CWizExteriorEnduseHourlyProfile profile;
    shell.LoadDHWProcessProfile(profile);
    // The shell's name stays empty here, so a later call tries again.
    if (profile.m_strScheduleName.empty()) return;
    WriteSchedule(file, profile, &shell.m_NameAffix);
    // The name the writer gave it: with the affixes, or that of an equal
    // schedule written before.
    std::string name = profile.m_strScheduleName;
    // The local profile name is taken without affixes, while the alias is looked up by the full
    // name.
    ApplyComponentNamePrefixSuffix(name, &shell.m_NameAffix, 1, 1);
    shell.m_sDHWProcessSchedule = file.Context().ScheduleAlias(name);
}
