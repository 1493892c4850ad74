/*
 * Reads the two measure lists and collects the TechIDs of their included-phase measures into one
 * field. A failed read is reported but does not stop the load: records read before the failure
 * stay in their list and are still offered.
 */
#include "controller/identifiers/MeasureListLoading.h"

#include "platform/File.h"
#include "platform/Messages.h"

namespace {

void ReadList(CMeasureList& list, const std::string& path, CFile* listLog,
              const std::function<void(const std::string&)>& writeLine) {
    // Stays 0 when the read throws, so an exception leads to the message box as well as the
    // written line.
    int read = 0;
    try {
        read = list.ReadMeasureListCSVFile(path, listLog);
    } catch (...) {
        writeLine("Measure List " + path + " : " + CurrentExceptionText() + "\r\n");
    }
    if (!read) AfxMessageBox("Called LoadTechIDs Failed");
}

void AddPhaseTechIDs(const CMeasureList& list, const IncludedPhases& included, CNameField& techIDs) {
    for (const auto& measure : list.m_aMeasures)
        if (IsIncludedPhase(*measure, included)) techIDs.AddValue(measure->sTechID);
}

}  // namespace

bool IsIncludedPhase(const MeasureStruct& measure, const IncludedPhases& included) {
    const std::string& phase = measure.sText03;
    return phase.size() == 1 && phase[0] >= '0' && phase[0] <= '3' && included[static_cast<size_t>(phase[0] - '0')];
}

void LoadMeasureLists(const MeasureListFiles& files, const IncludedPhases& included, CFile* listLog,
                      const std::function<void(const std::string&)>& writeLine, CNameField& techIDs) {
    ReadList(files.residential, files.residentialPath, listLog, writeLine);
    // Values and flags are parallel by index, so both are emptied together before the first
    // AddValue.
    techIDs.m_saValues.clear();
    techIDs.m_abSelected.clear();
    AddPhaseTechIDs(files.residential, included, techIDs);
    ReadList(files.nonResidential, files.nonResidentialPath, listLog, writeLine);
    AddPhaseTechIDs(files.nonResidential, included, techIDs);
}
