/*
 * Parses the report list and the key object file into arrays and answers lookups in them. The Load
 * functions build the path and turn the outcome into result codes; the Read functions clear the
 * target, fill it in file order and turn a thrown CException into a message box and 0. Pointers
 * from the lookups belong to the arrays and die with the next reread. m_nLoaded is set only after
 * a complete read of the report list, and its Find answers null before that.
 */
#include "result-reader/ReportList.h"

#include <cstring>

#include "common/InputTextFile.h"
#include "platform/Messages.h"
#include "platform/StringUtil.h"

namespace ostrel {

void CNHRListFileArray::RemoveAll() {
    for (Group& g : m_Groups) {
        g.entries.clear();
        g.reportNumbers.SetSize(0);
        g.firstEntries.SetSize(0);
    }
    m_nLoaded = 0;
}

// For 2005012 the group is 2 and the report number 2005; the run index then gives the place where
// the scan starts.
const CNHRListEntry* CNHRListFileArray::Find(int resultId) const {
    int group = resultId / 1000000;
    if (!m_nLoaded || group < 1 || group > 3) return nullptr;
    const Group& g = m_Groups[group - 1];
    int start = 0;
    for (int i = 0; i < g.reportNumbers.m_nSize; ++i) {
        if (g.reportNumbers.m_pData[i] == resultId / 1000) {
            start = g.firstEntries.m_pData[i];
            break;
        }
    }
    // The scan runs to the end of the group, not of the run, so an entry in a later run of the
    // same report is found too.
    for (size_t i = static_cast<size_t>(start); i < g.entries.size(); ++i)
        if (g.entries[i]->m_nResultID == resultId) return g.entries[i].get();
    return nullptr;
}

const CNHKeyObject* CNHKeyObjectArray::Find(int typeId) const {
    for (const auto& o : m_Objects)
        if (o->m_nTypeID == typeId) return o.get();
    return nullptr;
}

int CNHKeyObjectArray::CountComponents(int typeId, int componentType) const {
    const CNHKeyObject* o = Find(typeId);
    if (!o) return -1;
    int count = 0;
    for (const auto& c : o->m_Components)
        if (componentType == -1 || c->m_nComponentType == componentType) ++count;
    return count;
}

const CNHKeyObjectName* CNHKeyObjectArray::Component(int typeId, int componentType, int n) const {
    const CNHKeyObject* o = Find(typeId);
    if (!o) return nullptr;
    for (const auto& c : o->m_Components) {
        if (componentType != -1 && c->m_nComponentType != componentType) continue;
        if (n-- == 0) return c.get();
    }
    return nullptr;
}

namespace {

void OpenDefinitionFile(const ReaderSettings& settings, const std::string& path, CInputTextFile& file) {
    OpenWithRetry(settings, path, [&] { return file.Open(path, 1, nullptr, ';') != 0; });
}

}  // namespace

int ReadNHRListFile(const ReaderSettings& settings, const std::string& path, CNHRListFileArray& list) {
    list.RemoveAll();
    CInputTextFile file;
    try {
        OpenDefinitionFile(settings, path, file);
        int previousReport = 0;
        bool any = false;
        std::int32_t id = file.ReadLong();
        // The first id outside 1000000 to 3999999 ends the list; no fields are read for it.
        while (id / 1000000 >= 1 && id / 1000000 <= 3) {
            auto entry = std::make_unique<CNHRListEntry>();
            entry->m_nResultID = id;
            // Fields() walks the members after the id as an array, so their order in the struct
            // must stay the order of the file.
            for (int f = 0; f < CNHRListEntry::kFieldCount; ++f) entry->Fields()[f] = file.ReadLong();
            // A total length (length x items) beyond 32 bits is no list the engine wrote.
            std::int64_t total = std::int64_t(entry->m_nLength) * entry->m_nItemCount;
            if (total > INT32_MAX || total < INT32_MIN)
                throw new CFileException(CFileException::genericException, -1, path);
            auto& group = list.m_Groups[id / 1000000 - 1];
            // The quotient keeps the group digit, so going from 1007003 to 2007001 also starts a
            // run: 1007 against 2007.
            if (!any || id / 1000 != previousReport) {
                group.reportNumbers.SetAtGrow(group.reportNumbers.m_nSize, id / 1000);
                // Taken before the push_back below, the size is the index the new entry will get.
                group.firstEntries.SetAtGrow(group.firstEntries.m_nSize, static_cast<int>(group.entries.size()));
            }
            any = true;
            previousReport = id / 1000;
            group.entries.push_back(std::move(entry));
            id = file.ReadLong();
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        MessageBox("Unexpected Error Reading NHRList File: " + path, "Ostrel.dll: ReadNHRListFile()",
                   MB_OK | MB_ICONERROR);
        // Entries read before the failure stay in the list, but m_nLoaded is still 0, so Find
        // ignores them.
        return 0;
    }
    list.m_nLoaded = 1;
    return 1;
}

int LoadNHRListFile(const ReaderSettings& settings, ReportListState& state, const char* folder) {
    std::string dir = folder ? folder : "";
    if (!state.list.m_nLoaded && dir.empty()) return -12;
    // The two are joined without a separator, so folder must end with one.
    std::string path = dir + "NHRList.txt";
    if (state.list.m_nLoaded) {
        FileStamp now;
        if (ReadFileStamp(path, now) && now == state.stamp) return 0;
    }
    if (FileExists(path) && ReadNHRListFile(settings, path, state.list)) {
        if (!ReadFileStamp(path, state.stamp)) state.stamp = {};
        return 0;
    }
    return -13;
}

int ReadNHKFile(const ReaderSettings& settings, const std::string& path, CNHKeyObjectArray& list) {
    list.RemoveAll();
    CInputTextFile file;
    try {
        OpenDefinitionFile(settings, path, file);
        std::string token;
        file.ReadToken(token, false, false);
        // A block is KEYOBJ, type id, quoted name, component count, then a quoted name and a type
        // per component. Another token ends the reading without an error.
        while (token == "KEYOBJ") {
            auto object = std::make_unique<CNHKeyObject>();
            object->m_nTypeID = file.ReadLong();
            file.ReadQuotedString(object->m_strName, false);
            object->m_strName = plat::ToLower(object->m_strName);
            int count = file.ReadLong();
            for (int i = 0; i < count; ++i) {
                auto component = std::make_unique<CNHKeyObjectName>();
                file.ReadQuotedString(component->m_strName, false);
                component->m_nComponentType = file.ReadLong();
                component->m_nTypeID = object->m_nTypeID;
                object->m_Components.push_back(std::move(component));
            }
            list.m_Objects.push_back(std::move(object));
            file.ReadToken(token, false, false);
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        AfxMessageBox("Unexpected Error Reading NHK File: " + path, MB_OK);
        // Objects completed before the failure stay in the list; only this 0 tells the caller that
        // it is incomplete.
        return 0;
    }
    return 1;
}

int LoadNHKData(const ReaderSettings& settings, CNHKeyObjectArray& list, const char* projectPath) {
    std::string path = std::string(projectPath ? projectPath : "") + ".NHK";
    if (!FileExists(path)) return -1;
    return ReadNHKFile(settings, path, list) ? 0 : -2;
}

int CopyName(const std::string& name, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    // The strict comparison keeps room for the zero: a 10-character name and size 8 copy 7
    // characters and answer 7.
    size_t n = name.size() < static_cast<size_t>(size) ? name.size() : static_cast<size_t>(size) - 1;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace ostrel
