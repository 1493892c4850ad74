#pragma once
#include <string>

class CFile;

// Copies a result folder into the copy destination, as the old XCOPY commands
// did: all files, or only the thermostat-weighted ones by their masks; only
// newer or missing files, or all; existing files overwritten without asking;
// no sub-folders. Done in-process, so that a failed copy is seen and reported.
class CDirCopier {
public:
    // True when every file was copied; false at the first failure, which is
    // logged when level is above 0. The command each step stands for is logged
    // when level is above 4.
    bool CopyDirs(const std::string& sSourceDir, const std::string& sDestDir, CFile* log, int level, bool newerOnly,
                  bool tstatWeightedOnly);

    std::string m_strMessage;
};

// Windows wildcard match of a file name, ignoring case: "?" is one character,
// "*" any run of characters, and a trailing "*.*" matches names without a dot.
bool MatchesFileMask(const std::string& name, const std::string& mask);
