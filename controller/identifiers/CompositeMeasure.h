#pragma once
#include <map>
#include <string>
#include <vector>

class CFile;

// A composite measure: a weighted sum of existing impacts, read from its
// definition file. Format 1 defines a new ImpactID; formats 2 and 3 an
// hourly output CSV file with five header lines (format 3 adds the scope).
class CCompositeMeasure {
public:
    CCompositeMeasure() = default;
    ~CCompositeMeasure() = default;

    // True when the definition was read. A missing file, an unsupported
    // version, a blank new ImpactID or output name and a malformed file each
    // show a message and give false.
    bool ReadCompositeMeasureFile(const std::string& path);
    // Writes the header lines and one value per line into m_strOutputCsvFile.
    // The file is replaced only when every line was written; false otherwise.
    bool WriteCompositeCSVOutputFile(std::vector<double>& values, CFile* log, int errorAction);

    bool m_bImpactIDComposite = false;
    bool m_bEndUse = false;
    bool m_bWholeBuilding = false;
    std::string m_strOutputCsvFile;
    std::string m_strNewImpactID;
    std::string m_strNewImpactText;
    int m_nFormatVersion = 0;  // 0 until a definition has been read
    std::map<std::string, double> m_mapMemberWeights;
    std::map<std::string, std::string> m_mapMemberTexts;
    std::vector<std::string> m_saMemberIDs;
    std::vector<std::string> m_saMemberTexts;
    std::vector<std::string> m_saHeaderLines;
    std::vector<float> m_vecMemberWeights;

private:
    enum class ReadResult { Read, Refused };
    ReadResult ReadDefinition(class CTextioFile& file, const std::string& path);
};
