#pragma once
#include <string>
#include <vector>

class VexlCommand;

// Code-compliance keywords ("C-" names) of glass types and constructions. The
// glass keywords go into the WINDOW being written. The message arguments are
// the callers' usual pair; these writers report nothing.

// Of window type 0..2 (ShellWiz GP_ properties); a type above 2 writes nothing.
void WriteGlassComplianceKeywords(VexlCommand& glass, int windowType);
// Of door entry 0..2 (ShellWiz DGP_ properties); an entry above 2 writes nothing.
void WriteDoorGlassComplianceKeywords(VexlCommand& glass, int doorEntry);
// Of the shell's standard skylights (ShellWiz SGP_ properties).
void WriteShellSkylightComplianceKeywords(VexlCommand& glass);
// Of one SkyTypWiz object.
void WriteSkyTypeComplianceKeywords(VexlCommand& glass, int skyTypeObject);

// Appends, for construction kind 0..13, each compliance keyword whose value
// reads and lies above -999 with its value and the tolerance two
// constructions may differ by, then C-USE-TABLE = 1 when any was found.
void GetConstructionComplianceKeywords(int constructionKind, std::vector<std::string>& keywords,
                                       std::vector<float>& values, std::vector<float>& tolerances,
                                       std::string& messageText, int appendMessages);
