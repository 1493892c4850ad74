#include "controller/identifiers/MeasureSymbolTable.h"

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"

CT08MeasureSymbolTable::~CT08MeasureSymbolTable()
{
    while (!m_aEntries.empty())
        m_aEntries.pop_back();
}

bool CT08MeasureSymbolTable::ReadSymbolDataFromCSVIntoStruct(const std::string& path)
{
    if (!FileExists(path.c_str()))
        return false;

    CTextioFile file;
    CFileException openError;
    if (!file.Open(path.c_str(), CTextioFile::modeRead, &openError)) {
        table_file::ShowWarning("Error opening file: " + path);
        return false;
    }

    bool ok = true;
    try {
        // The file is a stream of values; cells and line ends carry no meaning.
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

        int format = integer();
        int count = integer();
        if (format > 1)
            integer();
        if (count < 1)
            ok = false;

        // Group definitions ("k, header, name, value" with k 1 or 2) and their
        // member rows ("0, value, name") are read and dropped; they only tell
        // how many leading values each entry has.
        int groups = 0;
        for (int k = integer(); ok && k >= 0; k = integer()) {
            if (k > 2) {
                table_file::ShowWarning(plat::Format("\tInvalid DBID group value (%d header) on line: %d of '%s'\r\n",
                                                     k, file.GetLineNumber(), path.c_str()));
                ok = false;
                break;
            }
            if (k >= 1) {
                integer();
                text();
                integer();
                if (k > groups)
                    groups = k;
            } else {
                integer();
                text();
            }
        }

        if (ok) {
            for (int lead = integer(); lead >= 0; lead = integer()) {
                for (int i = 1; i < groups; ++i)
                    integer();
                auto entry = std::make_unique<CT08MeasureSymbolEntry>();
                entry->nGroup = integer();
                entry->sLabel = text();
                entry->nID1 = integer();
                entry->sName1 = text();
                entry->nID2 = integer();
                entry->sName2 = text();
                entry->nID3 = integer();
                entry->sName3 = text();
                m_aEntries.push_back(std::move(entry));
            }
            ok = !m_aEntries.empty();
        }
    } catch (CTextioException* e) {
        // The reader's callers construct it without catching: report and fail.
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, e->m_strMessage));
        e->Delete();
        ok = false;
    } catch (CFileException* e) {
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, e->GetErrorMessage()));
        e->Delete();
        ok = false;
    }
    file.Abort();
    return ok;
}

bool CT08MeasureSymbolTable::GetMeasureSymbolIDs(int group, const std::string& name1, const std::string& name2,
                                                 const std::string& name3, int& id1, int& id2, int& id3) const
{
    for (const auto& entry : m_aEntries) {
        if (entry->nGroup == group && plat::EqualsNoCase(entry->sName1, name1) &&
            plat::EqualsNoCase(entry->sName2, name2) && plat::EqualsNoCase(entry->sName3, name3)) {
            id1 = entry->nID1;
            id2 = entry->nID2;
            id3 = entry->nID3;
            return true;
        }
    }
    return false;
}
