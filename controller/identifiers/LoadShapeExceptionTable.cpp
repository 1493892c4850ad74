#include "controller/identifiers/LoadShapeExceptionTable.h"

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"

namespace {

const char kWildcardText[] = "-99";
constexpr int kWildcard = -99;

}  // namespace

CLoadShapeExceptionTable::~CLoadShapeExceptionTable()
{
    while (!m_aEntries.empty())
        m_aEntries.pop_back();
}

bool CLoadShapeExceptionTable::ReadFile(const std::string& path)
{
    if (!FileExists(path.c_str()))
        return true;

    CTextioFile file;
    CFileException openError;
    if (!file.Open(path.c_str(), CTextioFile::modeRead, &openError)) {
        table_file::ShowWarning("Error opening file: " + path);
        return false;
    }

    bool rowsAdded = false;
    bool failed = false;
    try {
        auto integer = [&file] {
            int value = static_cast<int>(file.ReadInteger(false, false));
            file.SkipToNextField(false);
            return value;
        };
        auto text = [&file] {
            std::string value = file.ReadString(true, true);
            file.SkipToNextField(false);
            return value;
        };

        for (;;) {
            auto row = std::make_unique<CLoadShapeExceptionTableEntry>();
            row->sKey1 = text();
            // A negative first value ends the table; "-99" there is the
            // wildcard, or a row matching any first key could never be read.
            if (plat::Atoi(row->sKey1) < 0 && row->sKey1 != kWildcardText)
                break;
            row->sKey2 = text();
            row->sKey3 = text();
            row->nKey1 = integer();
            row->nKey2 = integer();
            row->nKey3 = integer();
            row->sResult1 = text();
            row->sResult2 = text();
            row->sResult3 = text();
            if (row->nKey1 == 0 || row->nKey2 == 0 || row->nKey3 == 0)
                break;
            m_aEntries.push_back(std::move(row));
            rowsAdded = true;
        }
    } catch (CTextioException* e) {
        // The table's callers construct it without catching: report and fail.
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, e->m_strMessage));
        e->Delete();
        failed = true;
    } catch (CFileException* e) {
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, e->GetErrorMessage()));
        e->Delete();
        failed = true;
    }
    file.Abort();
    return rowsAdded && !failed;
}

bool CLoadShapeExceptionTable::LookupException(int key1, int key2, int key3, const std::string& sKey1,
                                               const std::string& sKey2, const std::string& sKey3,
                                               std::string& result1, std::string& result2,
                                               std::string& result3) const
{
    auto textMatches = [](const std::string& row, const std::string& given) {
        return row == given || row == kWildcardText;
    };
    auto intMatches = [](int row, int given) { return row == given || row == kWildcard; };

    for (const auto& row : m_aEntries) {
        if (textMatches(row->sKey1, sKey1) && textMatches(row->sKey2, sKey2) && textMatches(row->sKey3, sKey3) &&
            intMatches(row->nKey1, key1) && intMatches(row->nKey2, key2) && intMatches(row->nKey3, key3)) {
            result1 = row->sResult1;
            result2 = row->sResult2;
            result3 = row->sResult3;
            return true;
        }
    }
    return false;
}
