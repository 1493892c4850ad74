/*
 * Reads the symbol table from a CSV file and looks up the three symbol IDs of a measure by its
 * group and names. The file is taken as a stream of values: a short header, a block of group rows,
 * then the entry rows, with each of the two blocks closed by a negative number. The group rows
 * matter only because they set how many leading integers an entry has.
 */
#include "controller/identifiers/MeasureSymbolTable.h"

#include "controller/identifiers/TableFileSupport.h"
#include "controller/identifiers/TextioFile.h"
#include "platform/StringUtil.h"

CT08MeasureSymbolTable::~CT08MeasureSymbolTable() {
    while (!m_aEntries.empty()) m_aEntries.pop_back();
}

bool CT08MeasureSymbolTable::ReadSymbolDataFromCSVIntoStruct(const std::string& path) {
    if (!FileExists(path.c_str())) return false;
    CTextioFile file;
    if (!table_file::OpenToRead(file, path)) return false;

    bool ok = true;
    table_file::ValueStream values(file);
    table_file::ReadError error = table_file::CatchReadErrors([&] {
        int format = values.Integer();
        int count = values.Integer();
        if (format > 1) values.Integer();
        // The count only has to be positive; the entries are not checked against it. A smaller one
        // keeps the group loop from running, and the check after that loop ends the read.
        if (count < 1) ok = false;

        // Group definitions ("k, header, name, value" with k 1 or 2) and their
        // member rows ("0, value, name") are read and dropped; they only tell
        // how many leading values each entry has.
        int groups = 0;
        for (int k = values.Integer(); ok && k >= 0; k = values.Integer()) {
            if (k > 2) {
                table_file::ShowWarning(plat::Format("\tInvalid DBID group value (%d header) on line: %d of '%s'\r\n",
                                                     k, file.GetLineNumber(), path.c_str()));
                ok = false;
                return;
            }
            if (k >= 1) {
                values.Integer();
                values.Text();
                values.Integer();
                // Keeps the highest group level seen: with levels 1 and 2 defined, groups is 2 and
                // each entry has two integers before its nGroup.
                if (k > groups) groups = k;
            } else {
                values.Integer();
                values.Text();
            }
        }
        if (!ok) return;

        // The first integer of a row is also the end test: zero or more starts an entry, a
        // negative one ends the table.
        for (int lead = values.Integer(); lead >= 0; lead = values.Integer()) {
            for (int i = 1; i < groups; ++i) values.Integer();
            auto entry = std::make_unique<CT08MeasureSymbolEntry>();
            entry->nGroup = values.Integer();
            entry->sLabel = values.Text();
            entry->nID1 = values.Integer();
            entry->sName1 = values.Text();
            entry->nID2 = values.Integer();
            entry->sName2 = values.Text();
            entry->nID3 = values.Integer();
            entry->sName3 = values.Text();
            m_aEntries.push_back(std::move(entry));
        }
        ok = !m_aEntries.empty();
    });
    file.Abort();
    if (error.raised) {
        // The end of the file before the end marker is an error too.
        table_file::ShowWarning(table_file::ReadErrorText("Error Reading symbols\r\n", path, error.message));
        return false;
    }
    return ok;
}

bool CT08MeasureSymbolTable::GetMeasureSymbolIDs(int group, const std::string& name1, const std::string& name2,
                                                 const std::string& name3, int& id1, int& id2, int& id3) const {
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
