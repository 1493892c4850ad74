#pragma once
#include <string>
#include <vector>

#include "common/TypedArrays.h"
#include "platform/Export.h"

// A read-only model of the building's plant, built from the compiler data:
// circulation loops by loop type, the plant equipment, who serves or uses each
// loop, loop pumps, secondary loops under their primary and equipment pumps.
// Hosts keep its references in step after a deletion through
// DecrementReferenceIndicesFollowingDeletion.

class TRESK_EXPORT CVexlPlantEquipment {
public:
    CVexlPlantEquipment();
    virtual ~CVexlPlantEquipment();
    CVexlPlantEquipment(const CVexlPlantEquipment&) = delete;
    CVexlPlantEquipment& operator=(const CVexlPlantEquipment&) = delete;
    int IsValid() const;

    int m_iCommand = 0;
    int m_iType = 0;  // its TYPE value, 0 when none
    int m_iReference = 0;
    int m_iEquipmentIndex = -1;                 // place of its command in the equipment list
    std::vector<CVexlPlantEquipment*> m_pumps;  // not owned
};

class TRESK_EXPORT CVexlCirculationLoop {
public:
    CVexlCirculationLoop();
    virtual ~CVexlCirculationLoop();
    CVexlCirculationLoop(const CVexlCirculationLoop&) = delete;
    CVexlCirculationLoop& operator=(const CVexlCirculationLoop&) = delete;
    int IsValid() const;

    int m_iLoopType = 0;
    int m_iSubtype = 0;
    int m_iReference = 0;
    int m_iProcess = 0;  // 1 when it carries a process load or flow
    CVexlPlantEquipment* m_pPump = nullptr;
    // 0 equipment serving it, 1 systems and zones using it, 2 heat recovery,
    // 3 further equipment using it. None owned.
    std::vector<CVexlPlantEquipment*> m_assignments[4];
    std::vector<CVexlCirculationLoop*> m_secondaryLoops;  // not owned
};

class TRESK_EXPORT CVexlPlant {
public:
    // Builds the model; a failed build leaves it empty after a message.
    CVexlPlant();
    virtual ~CVexlPlant();
    CVexlPlant(const CVexlPlant&) = delete;
    CVexlPlant& operator=(const CVexlPlant&) = delete;

    int Init();
    void DeleteAll();
    // Fills assignment list `list` of the loops of type index `typeIndex`
    // (0..8) from rows of (command, keyword count, TYPE filter); the rows end
    // at the first command not above 0 and take their keyword ids in turn.
    void LoadLoopAssignments(const int* commands, const int* counts, const int* filters, const int* keywordIds,
                             int typeIndex, int list);
    CVexlPlantEquipment* GetPumpPointer(int pumpSymbol) const;
    // subtype -1: any. The number of entries.
    int GetLoopReferences(CLongArray& out, int loopType, int subtype) const;
    int GetLoops(std::vector<CVexlCirculationLoop*>& out, int loopType, int subtype) const;
    int GetEquipmentType(int command, int reference) const;
    const char* GetLoopTypeAbbreviation(int loopType) const;
    void DecrementReferenceIndicesFollowingDeletion(int reference);

    std::vector<std::string> m_loopTypeAbbreviations;
    std::vector<CVexlCirculationLoop*> m_loops[9];  // owned, per loop type 1..9
    std::vector<CVexlPlantEquipment*> m_equipment;  // owned
};
