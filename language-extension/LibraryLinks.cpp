// A library's entries copied into the compiler's library-entry table, and the
// links of components to library entries.
#include <cstring>

#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "outside/interfaces/Cantrel.h"
#include "platform/Paths.h"

using tolvane::TheApp;

namespace {

// 32 characters fill eight 4-byte words, which is why a table record has its symbol type at word 8
// and its line at word 9.
constexpr std::size_t kNameWidth = 32;

VexlStruct* Bound() { return VexlDataValid() ? TheApp().vexl : nullptr; }

// The field is padded with blanks and has no terminating zero, so it must be read by width; a
// longer name is cut to 32 characters.
void PutName(char* field, const std::string& name) {
    std::memset(field, ' ', kNameWidth);
    std::memcpy(field, name.data(), std::min(kNameWidth, name.size()));
}

// Word 0 of the table holds the entry count, and records of ten words follow from word 1. Nothing
// is written while there is no table to fill.
void FillCompilerLibraryTable(const CVexlLibrary& library, int index) {
    VexlStruct* vs = Bound();
    if (!vs || !vs->libraryTable) return;
    std::int32_t* table = vs->libraryTable;
    const int count = std::min(library.m_entries.GetSize(), kLibraryEntries);
    // Before any copy the whole table is cleared; afterwards only the slots the previous library
    // used need it. With 5 old entries and 3 new ones, slots 3 and 4 are blanked.
    int clear = TheApp().catalogue.lastCopied < 0 ? kLibraryEntries : std::max(table[0], count);
    clear = std::min(std::max(clear, 0), kLibraryEntries);
    for (int i = 0; i < std::max(count, clear); ++i) {
        std::int32_t* record = table + 1 + i * 10;
        if (i < count) {
            const CVexlLibEntry& e = *library.m_entries.m_entries[static_cast<size_t>(i)];
            PutName(reinterpret_cast<char*>(record), e.m_strName);
            record[8] = e.m_lSymbolType;
            record[9] = e.m_lLine;
        } else {
            PutName(reinterpret_cast<char*>(record), "");
            record[8] = record[9] = 0;
        }
    }
    // The old count in word 0 is read above to find how far to clear, so the new one may be stored
    // only now.
    table[0] = count;
    table[kLibraryTableWords - 1] = 0;
    TheApp().catalogue.lastCopied = index;
}

// Answers 1 whenever the library exists, even if CantrelInitLibFileIfNew answers zero and the
// table keeps its present contents.
int CopyLibrary(int index, const std::string& path) {
    CVexlLibrary* library = nullptr;
    if (!VexlLib_GetLibrary(&library, index, 0)) return 0;
    if (CantrelInitLibFileIfNew(path.c_str())) FillCompilerLibraryTable(*library, index);
    return 1;
}

// The component's symbol record, null when it has none.
VexlSymbolRecord* SymbolOf(int command, int reference) {
    VexlStruct* vs = Bound();
    if (!vs) return nullptr;
    // Symbol indexes count from 1 while the array starts at 0, so index 1 is symbols[0]; an index
    // outside 1 to numSymbols gives null.
    const int s = VexlComRefToSymbolIndex(command, reference, 0, -1, -1, -1);
    return s >= 1 && s <= vs->numSymbols ? &vs->symbols[s - 1] : nullptr;
}

}  // namespace

extern "C" {

int* VexlExt_GetLibraryTable() {
    VexlStruct* vs = Bound();
    return vs ? vs->libraryTable : nullptr;
}

// Answers the library's index, or -1 when there is no compiler data or no such library; index 0 is
// a valid answer.
int LoadVexlLibraryInfo(const char* fileName, const char* folder) {
    return plat::NoThrow(-1, [&] {
        if (!Bound()) return -1;
        CVexlLibrary* library = nullptr;
        const int index = VexlLib_GetLibraryByFilename(&library, fileName, folder);
        if (index < 0) return -1;
        CopyLibrary(index, fileName);  // the folder + file name it was found by
        return index;
    });
}

int LoadVexlLibraryInfoFromIndex(int index, const char* folder) {
    return plat::NoThrow(0, [&] {
        if (!Bound()) return 0;
        // This one takes its default folder from "Tolvane.INI".
        const std::string base = folder ? folder : TheApp().paths.GetIniPathString("paths", "SimvraPath", "", true);
        // Fetched here only for its file name, which completes the path; CopyLibrary looks the
        // library up again by index.
        CVexlLibrary* library = nullptr;
        if (!VexlLib_GetLibrary(&library, index, 0)) return 0;
        return CopyLibrary(index, plat::JoinPath(base, library->m_strFileName));
    });
}

// With checkOnly it answers 1 at the first element of status 3 or 4 and changes nothing. Otherwise
// it clears the symbol's link, changes the status of all such elements and answers 1 even if there
// were none.
int VexlExt_CheckForOrBreakLibLink(int command, int checkOnly, int reference) {
    VexlSymbolRecord* symbol = SymbolOf(command, reference);
    if (!symbol) return 0;
    // A check leaves what it checks alone.
    if (!checkOnly) {
        ++TheApp().compilerEdits;
        symbol->libraryLink = 0;
    }
    const int first = VexlExpGetFirstKeyword(command, reference);
    for (int k = first; first > 0 && k < first + VexlExpGetNumKeywords(command); ++k) {
        for (int e = 0; e < VexlExpGetNumArrayElems(k); ++e) {
            const int status = CantrelGetVexlDataType(command, k, e, reference, 0);
            if (status != 3 && status != 4) continue;
            if (checkOnly) return 1;
            // Status 3 becomes 5 and 4 becomes 6, so a later check no longer finds these elements.
            VexlExpSetVexlDataType(command, k, e, reference, status + 2);
        }
    }
    return checkOnly ? 0 : 1;
}

// A name appends a link record and points the symbol at it; a null name unlinks the symbol and
// puts the reserved value into its elements of status 3 or 4.
int VexlExt_StoreLibLinkData(int command, int reference, const char* name, int userLink, int includeType) {
    VexlStruct* vs = Bound();
    VexlSymbolRecord* symbol = SymbolOf(command, reference);
    if (!symbol) return 0;
    if (name) {
        // A name of exactly 32 characters still fits because no terminator is stored. All refusals
        // come before the first write, so a 0 leaves the data unchanged.
        if (std::strlen(name) > kNameWidth || !vs->libLinks || vs->numLibLinks < 0 ||
            vs->numLibLinks >= vs->libLinkCapacity)
            return 0;
        VexlLibLinkRecord& link = vs->libLinks[vs->numLibLinks];
        PutName(link.name, name);
        link.userLink = userLink ? 1 : 0;
        link.symbolIndex = static_cast<int>(symbol - vs->symbols) + 1;
        // The count is raised first, so link numbers start at 1 and 0 can mean no link: the record
        // in libLinks[0] is number 1.
        symbol->libraryLink = ++vs->numLibLinks;
        return 1;
    }
    symbol->libraryLink = 0;  // the link record stays
    const int first = VexlExpGetFirstKeyword(command, reference);
    // Starting one keyword later passes over TYPE, which relies on TYPE being the command's first
    // keyword.
    const int skipType = VexlExpGetTypeCommandKeywordIdx(command) && !includeType ? 1 : 0;
    for (int k = first + skipType; first > 0 && k < first + VexlExpGetNumKeywords(command); ++k) {
        for (int e = 0; e < VexlExpGetNumArrayElems(k); ++e) {
            const int status = CantrelGetVexlDataType(command, k, e, reference, 0);
            if (status != 3 && status != 4) continue;
            VexlSetData(command, k, &vs->reservedValue, reference, 0, 0, e, 5, 0, 0, 0, 0, 1, 1, 1);
        }
    }
    return 1;
}

// A nonzero count only counts the symbols with a user link; zero unlinks them and answers 0. The
// link records and numLibLinks stay as they are.
int VexlExt_GetNumOrResetUserLibLinks(int count) {
    VexlStruct* vs = Bound();
    if (!vs || !vs->libLinks) return 0;
    int n = 0;
    for (int i = 0; i < vs->numSymbols; ++i) {
        VexlSymbolRecord& s = vs->symbols[i];
        // The range test must come first, since the link number less one is used as an array
        // index.
        if (s.libraryLink < 1 || s.libraryLink > vs->numLibLinks || vs->libLinks[s.libraryLink - 1].userLink != 1)
            continue;
        if (count)
            ++n;
        else
            s.libraryLink = 0;
    }
    return count ? n : 0;
}

// The answer is the 1-based number of the link record; 0 means either no link or no symbol.
int VexlExt_GetLibLinkIndex(int command, int reference) {
    const VexlSymbolRecord* symbol = SymbolOf(command, reference);
    return symbol ? symbol->libraryLink : 0;
}

}  // extern "C"
