#pragma once
#include <string>
#include <vector>

// Numbered per-PC selection files ("QltSel1.ini", ...): one share of the run
// vocabulary each, written into a shared folder and claimed by the PCs.

// Writes the files of layout formatType (0, 1 or 2) from the given
// vocabularies, numbered from 1 and stopping before number maxCount. True when
// every file of the layout was written; false when the numbering ran out or a
// file failed (reported in a message box; files written before stay). Any
// other layout writes nothing, is reported, and gives true.
bool WriteSelectionIniFiles(const std::string& folder, const std::string& baseName, int maxCount, int formatType,
                            const std::vector<std::string>& buildingTypes, const std::vector<std::string>& climateZones,
                            const std::vector<std::string>& vintages);

// Moves the lowest-numbered file (1 to 119) of the shared folder into the local
// folder and answers its bare name; empty when none could be claimed. The claim
// is one rename inside the shared folder, so two PCs never take the same file.
std::string ClaimSelectionIniFile(const std::string& sharedFolder, const std::string& baseName,
                                  const std::string& localFolder);
