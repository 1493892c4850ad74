/*
 * Turns a shell's wizard answers into one activity area record per zone group, together with the
 * schedules built for it, and answers searches over several shells by combining what their
 * assignments return. Loading takes the activity areas first, then the zone group records, then
 * the table from floor kind and column to record; schedules come last because they draw on the
 * computed totals. The shell's floor records and zone group list have to be in place before that.
 * Some wizard reads name no object, so they depend on which ShellWiz or HVACWiz object is active.
 */
#include <new>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/model/ExteriorProfiles.h"
#include "wizard-converter/model/WizardSchedules.h"

// The activity areas and zone groups of a shell, the schedules built for its
// zone groups, and the searches over the zone groups of all shells.

namespace {

// The ShellWiz property assigning a zone group to each column of a floor kind.
int ZoneGroupRowProperty(int floorKind) {
    // The result is the id for column 0; LoadActivityAreas adds the column number to reach the
    // others. A kind outside the five gives 0.
    const auto& ids = WizardDatabaseIDs;
    switch (floorKind) {
        case kFloorBottomBelowGrade:
            return ids.ShellWiz_BotBelowZnGrp;
        case kFloorBelowGrade:
            return ids.ShellWiz_MidBelowZnGrp;
        case kFloorGround:
            return ids.ShellWiz_GroundZnGrp;
        case kFloorMiddle:
            return ids.ShellWiz_MidAboveZnGrp;
        case kFloorTop:
            return ids.ShellWiz_TopAboveZnGrp;
        default:
            return 0;
    }
}

// ShellWiz PreventDupComps as a duplicate check.
int ShellDuplicateCheck() {
    // The value is an int, so the 0.5 threshold means that 1 or more turns the check on, while 0
    // and below leave it off.
    int prevent = 0;
    ReadWizardInt(WizardDatabaseIDs.ShellWiz_PreventDupComps, prevent);
    return prevent > 0.5 ? 1 : 0;
}

constexpr int kZoneGroupScheduleType = 7;
constexpr int kInfiltrationScheduleType = 4;
constexpr int kProcessScheduleKey = 2;

}  // namespace

int CVexlShellInfo::LoadActivityAreas(const ZoneGroupSystemLookup& systems, int mode) {
    const auto& ids = WizardDatabaseIDs;
    CQzWizActAreaAssignments& assignments = m_ActAreaAssignments;
    // Old assignments and old schedules are dropped up front, so a load that returns 0 further
    // down leaves what it had filled so far, not the previous result.
    assignments.DeleteContents();
    m_pZoneGroupSchedules.reset();
    const int zoneGroups = m_iaZoneGroups.m_nSize;
    assignments.m_iNumColumns = m_iZonesPerFloor;
    assignments.m_iNumZoneGroups = zoneGroups;

    CQzWizSchedule wizardSchedule;
    wizardSchedule.LoadFromWizard(kShellWizardSchedule);

    // The slot number travels with the entry, so an unused slot between two used ones does not
    // renumber the later one. A slot counts when both reads succeed and type and percent are above
    // 0.
    for (int slot = 0; slot < kActAreaSlots; ++slot) {
        int type = 0;
        float percent = 0.0f;
        if (ReadElementInt(ids.ShellWiz_ActAreaType, slot, type) &&
            ReadElementFloat(ids.ShellWiz_Percent, slot, percent) && type > 0 && percent > 0.0f)
            assignments.AddActArea(slot, type, percent, m_fTotalFloorArea, mode);
    }

    try {
        // With no zone groups the schedule pointer stays null; the loops over zone groups then
        // have nothing to visit and do not touch it.
        assignments.AllocateAASpaces(zoneGroups);
        if (zoneGroups > 0)
            m_pZoneGroupSchedules = std::make_unique<CQzWizAASpaceSchedules[]>(static_cast<std::size_t>(zoneGroups));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Record i, schedule set i and entry i of m_iaZoneGroups belong to the same zone group, and
    // the later loops rely on that shared position.
    for (int i = 0; i < zoneGroups; ++i) {
        const int object = m_iaZoneGroups.m_pData[i];
        float area = 0.0f;
        ReadWizardFloat(ids.ZnGrpWiz_TotalArea, area, object);
        CQzWizAASpace& record = assignments.m_pAASpaces[i];
        if (!record.LoadFromDatabase(object, area, assignments)) return 0;
        // The record keeps the address of this shell's member, so the shell must outlive the
        // records and stay where it is in memory.
        record.m_pNameAffixes = &m_NameAffix;
    }

    try {
        assignments.CreateIndexTable(m_iZonesPerFloor);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The assignment property depends on the floor kind alone, so several records of one kind
    // write the same table entries again with the same values.
    for (int f = 0; f < m_Floors.GetSize(); ++f) {
        const CVexlShellFloor* floor = m_Floors.GetAt(f);
        if (!floor || floor->m_iNumFloors < 1) continue;
        const int property = ZoneGroupRowProperty(floor->m_iKind);
        const int columns = std::min(m_iZonesPerFloor, PropertyElementCount(property));
        for (int c = 0; c < columns; ++c) {
            NvbObject* object = nullptr;
            if (!Nvx_SetDataObject(property + c, object, -1, -1, 0, 0) || !object) continue;
            const int index = Nvx_GetObjectIndex(ids.ZnGrpWiz, object, 0);
            for (int i = 0; i < zoneGroups; ++i)
                if (index >= 0 && assignments.m_pAASpaces[i].m_iObjectIndex == index) {
                    // What is stored is the position in m_pAASpaces, not the database index: with
                    // zone groups at objects 4, 7 and 9, a column assigned to object 7 gets 1.
                    assignments.SetIndex(floor->m_iKind, c, i);
                    break;
                }
        }
    }

    const int duplicateCheck = ShellDuplicateCheck();
    for (int i = 0; i < zoneGroups; ++i) {
        CQzWizAASpace& record = assignments.m_pAASpaces[i];
        CQzWizAASpaceSchedules& schedules = m_pZoneGroupSchedules[i];
        // A zone group without area gets no totals and no zone group schedules here, yet it still
        // goes on to the system step below.
        if (record.m_fArea > 0.0f) {
            record.ComputeTotals();
            if (mode < 1)
                for (int s = 0; s < 3; ++s) {
                    CQzVexlSchedule& schedule = schedules.m_ZoneGroupSchedules[s];
                    schedule.BuildZoneGroupSchedule(&m_NameAffix, record, wizardSchedule, s);
                    schedule.m_iDuplicateCheck = duplicateCheck;
                    schedule.m_iType = kZoneGroupScheduleType;
                    schedule.m_iIndex = s;
                }
        }
        if (mode >= 1 || !systems) continue;
        ZoneGroupSystem system;
        if (!systems(record.m_iObjectIndex, system)) continue;
        // The thermostats and infiltration read the serving system's own
        // HVACWiz object, not whichever was active last.
        if (system.m_iObjectIndex >= 0) Nvx_SetActiveObjectIndex(ids.HVACWiz, system.m_iObjectIndex, 0, 0);
        schedules.LoadSystemSchedules(record, system.m_iSystemNumber, wizardSchedule);
        // Reaching the minimum is enough: with a minimum of 0.5, a fraction of exactly 0.5 gives
        // 1.
        const float residential = m_fMinResVentFrac <= record.m_fResidentialVentAreaFraction ? 1.0f : 0.0f;
        CQzVexlSchedule& infiltration = schedules.m_InfiltrationSchedule;
        // Takes the first zone group schedule as an input, so it has to follow the loop that
        // builds the three.
        infiltration.BuildInfiltrationSchedule(&m_NameAffix, record, wizardSchedule, system.m_iSystemNumber,
                                               system.m_pFanSchedule, schedules.m_ZoneGroupSchedules[0], residential);
        infiltration.m_iDuplicateCheck = duplicateCheck;
        infiltration.m_iType = kInfiltrationScheduleType;
        infiltration.m_iIndex = 0;
    }
    return 1;
}

void CVexlShellInfo::LoadDHWProcessProfile(CWizExteriorEnduseHourlyProfile& profile) {
    const auto& ids = WizardDatabaseIDs;
    // The profile is loaded by property id without naming a shell, so this shell is made active
    // for it and the former one is put back at the end. When none was active before, this shell
    // stays active.
    const int active = Nvx_GetActiveObjectIndex(ids.ShellWiz, 0);
    if (active != m_iObjectIndex) MakeActive();
    profile.LoadProfile(0, "DHW Proc", 1.0f, ids.ShellWiz_DHWShape, 0.0f, 0, 0);
    // Has to run before the former shell is active again, or the setting would be read from that
    // shell.
    profile.m_iDuplicateCheck = ShellDuplicateCheck();
    profile.m_iType = kProcessScheduleKey;
    profile.m_iIndex = kProcessScheduleKey;
    if (active >= 0 && active != m_iObjectIndex) Nvx_SetActiveObjectIndex(ids.ShellWiz, active, 0, 0);
}

// Compares the best record of each shell by occupants; a tie keeps the earlier shell's record, and
// the result is null when no shell offers one. The record stays with its shell's assignments, so
// the pointer should not be kept across another LoadActivityAreas.
CQzWizAASpace* CVexlShellInfoArray::GetMaxOccupancyAASpacePtr(int selector) {
    CQzWizAASpace* best = nullptr;
    for (const auto& shell : m_Shells) {
        if (!shell) continue;
        CQzWizAASpace* candidate = shell->m_ActAreaAssignments.GetMaxOccupancyAASpace(selector);
        if (candidate && (!best || candidate->m_fOccupants > best->m_fOccupants)) best = candidate;
    }
    return best;
}

int CVexlShellInfoArray::FindLargestDHWZnGrpZoneName(int hotWaterSystem, int zoneKind, int nonResidential,
                                                     std::string& name) {
    // The area and the name are handed from shell to shell, so the best so far carries over. The
    // start of -1 lies below any real area, including 0.
    float bestArea = -1.0f;
    int found = 0;
    for (const auto& shell : m_Shells)
        if (shell && shell->m_ActAreaAssignments.FindLargestDHWZnGrpZoneName(hotWaterSystem, zoneKind,
                                                                             nonResidential != 0, name, bestArea))
            found = 1;
    return found;
}

float CVexlShellInfoArray::LoadDHWZnGrpFloatArrays(int hotWaterSystem, CIntArray& objectIndexes, CFloatArray& values,
                                                   std::vector<CQzWizAASpace*>& records, int propertyId, long element) {
    // The outputs are emptied once, ahead of the loop, because the shells are all given the same
    // arrays; emptying them per shell would lose what earlier shells had added.
    objectIndexes.SetSize(0);
    values.SetSize(0);
    records.clear();
    records.shrink_to_fit();
    float sum = 0.0f;
    for (const auto& shell : m_Shells)
        if (shell)
            sum += shell->m_ActAreaAssignments.LoadDHWZnGrpFloatArrays(hotWaterSystem, objectIndexes, values, records,
                                                                       propertyId, static_cast<int>(element));
    return sum;
}
