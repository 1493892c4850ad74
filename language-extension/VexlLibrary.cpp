// The component-library catalogue: library files, their cache and the queries.
#include "language-extension/VexlLibrary.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "common/InputTextFile.h"
#include "keyword-reader/Pallit.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "platform/Archive.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

using tolvane::TheApp;

namespace {

// Equal to the width of the name column in an entry line, characters 15 to 46, so names read from
// a file always pass the length test in VexlLib_SaveToLibrary.
constexpr std::size_t kNameWidth = 32;
// With its closing blank the tag is 15 characters long, which is why the name column starts at
// offset 15.
constexpr const char* kEntryTag = "$LIBRARY-ENTRY ";
constexpr const char* kNameTag = "$LIBRARY-NAME ";
constexpr const char* kUnitsTag = "$UNITS ";

// Narrows a number to the 16 bits the cache has for it. Anything outside 0 to 65535 throws instead
// of being cut, and SaveCatalogue turns that into a result of 0.
std::uint16_t Word(std::int64_t v) {
    if (v < 0 || v > 0xFFFF) throw new CArchiveException(CArchiveException::genericException);
    return static_cast<std::uint16_t>(v);
}

std::string LibIniString(const std::string& section, const std::string& key) {
    return plat::GetProfileString(TheApp().paths.catalogueFile, section, key, "", 260);
}

// The folder given, else simvraPath of "VexlLib.INI" (relative to the module folder).
std::string LibraryFolder(const char* folder) {
    if (folder) return folder;
    const std::string path = LibIniString("paths", "simvraPath");
    // An absolute path is used as it stands. An empty one stays empty, which
    // VexlLib_GetLibraryByFilename tests for.
    return path.empty() || path[0] == '/' ? path : plat::JoinPath(TheApp().paths.moduleFolder, path);
}

// The order of the fields is the cache's format: category lists, key file stamp, then libraries.
// No version number is written, so a change here needs the same change in ReadCatalogue, and
// caches already on disk would no longer match.
void WriteCatalogue(CArchive& ar, tolvane::LibraryCatalogue& c) {
    ar << Word(static_cast<std::int64_t>(c.categories.size()));
    for (const CVexlComLibCatArray& a : c.categories) {
        ar << Word(a.m_nCommand) << Word(static_cast<std::int64_t>(a.m_categories.size()));
        for (const CVexlComLibCategory& cat : a.m_categories)
            ar << cat.m_strName << cat.m_values[0] << cat.m_values[1] << cat.m_values[2];
    }
    ar << c.keyTime << c.keySize << Word(static_cast<std::int64_t>(c.libraries.size()));
    for (auto& library : c.libraries) library->Serialize(ar);
}

void ReadCatalogue(CArchive& ar, tolvane::LibraryCatalogue& c) {
    // A throw further down leaves the catalogue half filled; LoadCatalogue catches it and clears
    // again.
    c.Clear();
    std::uint16_t count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        CVexlComLibCatArray a;
        std::uint16_t command = 0, categories = 0;
        ar >> command >> categories;
        a.m_nCommand = command;
        for (int k = 0; k < categories; ++k) {
            CVexlComLibCategory cat;
            ar >> cat.m_strName >> cat.m_values[0] >> cat.m_values[1] >> cat.m_values[2];
            a.m_categories.push_back(cat);
        }
        c.categories.push_back(std::move(a));
    }
    ar >> c.keyTime >> c.keySize >> count;
    for (int i = 0; i < count; ++i) {
        // The library joins the catalogue before it is read, so it has an owner even if Serialize
        // throws.
        c.libraries.push_back(std::make_unique<CVexlLibrary>());
        c.libraries.back()->Serialize(ar);
    }
}

// Takes the characters from offset from up to but not including to, cut at the line's length and
// trimmed on the right. With a length of 50, columns 47 to 63 give at most three characters, and a
// line that ends at or before from gives an empty string.
std::string Columns(const char* line, int length, int from, int to) {
    if (length <= from) return {};
    return plat::TrimRight(std::string(line + from, static_cast<size_t>(std::min(length, to) - from)));
}

// The line without its line feed.
int LineLength(const CInputTextFile& in) {
    int n = in.m_nLineLength;
    while (n > 0 && (in.m_Line[n - 1] == '\n' || in.m_Line[n - 1] == '\r')) --n;
    return n;
}

std::string LineAfter(const CInputTextFile& in, size_t tag) {
    const int n = LineLength(in);
    return static_cast<int>(tag) < n ? std::string(in.m_Line + tag, static_cast<size_t>(n) - tag) : std::string();
}

bool StartsWith(const CInputTextFile& in, const char* tag) {
    return std::strncmp(in.m_Line, tag, std::strlen(tag)) == 0;
}

// Reads lines until one starts with the tag; false at the end of the file.
bool FindLine(CInputTextFile& in, const char* tag) {
    try {
        // A new line is read before the first test, so the line already in the buffer is never
        // matched. Callers that want a search from the top must rewind first.
        do in.ReadLine();
        while (!StartsWith(in, tag));
        return true;
    } catch (CFileException* e) {
        // The end of the file arrives as an exception and is the normal way for a search to fail.
        // Other causes are passed on. The exception is thrown by pointer, so it has to be deleted
        // here.
        if (e->m_cause != CFileException::endOfFile) throw;
        e->Delete();
        return false;
    }
}

// Reads one library file into the library; CQzFileException* on a fault.
void ReadLibraryFile(CVexlLibrary& library, const std::string& path) {
    CInputTextFile in;
    if (!in.Open(path, 1)) throw new CFileException(CFileException::genericException, -1, path);
    if (!FindLine(in, kNameTag)) {
        library.m_strName = "";
        ThrowQzFileException(35, path, "", 0, 0);
    }
    library.m_strName = plat::TrimRight(LineAfter(in, std::strlen(kNameTag)));
    // Each header search starts from the top, so the name, units and entry lines may stand in any
    // order.
    in.Rewind();
    if (!FindLine(in, kUnitsTag)) ThrowQzFileException(36, path, "", in.m_nLineCount, in.m_nPos);
    // Only the first seven characters count, and anything other than ENGLISH is stored as 0.
    library.m_nEnglishUnits = LineAfter(in, std::strlen(kUnitsTag)).compare(0, 7, "ENGLISH") == 0 ? 1 : 0;
    in.Rewind();
    bool more = FindLine(in, kEntryTag);
    while (more) {
        const int line = in.m_nLineCount;
        const int length = LineLength(in);
        // The command column starts at offset 47, so a shorter line than 48 characters has no
        // command at all.
        if (length < 48) ThrowQzFileException(32, library.m_strFileName, "", line, length);
        const std::string name = Columns(in.m_Line, length, 15, 47);
        const std::string command = Columns(in.m_Line, length, 47, 63);
        // A line of 63 characters or fewer gives an empty category, which VexlLib_SaveToLibrary
        // files under index 0.
        const std::string category = Columns(in.m_Line, length, 63, 79);
        // The record borrows the text of command, so that string must live until the lookup is
        // done.
        VexlInfo info{command.c_str(), nullptr, 0, 0, 0, 0, 0, 0};
        if (!GetVexlInfo(&info, 1) || info.iCommand < 1 || info.iCommand == VEXL_NOTIMP)
            ThrowQzFileException(37, library.m_strFileName, command, line, 48);
        std::string comments[2];
        // Cleared before the reads below, so that reaching the end of the file among the comments
        // still saves this entry and then ends the loop.
        more = false;
        try {
            // Up to two "$" lines; the first other line is read and passed over.
            for (int n = 0; n < 2; ++n) {
                in.ReadLine();
                if (in.m_Line[0] != '$') break;
                comments[n] = plat::TrimRight(LineAfter(in, 1));
            }
            more = FindLine(in, kEntryTag);
        } catch (CFileException* e) {
            if (e->m_cause != CFileException::endOfFile) throw;
            e->Delete();
        }
        // VexlLib_SaveToLibrary takes an index, so the library is looked up by address. It must
        // already be in the catalogue; otherwise the index stays -1 and the save throws.
        int index = -1;
        for (size_t i = 0; i < TheApp().catalogue.libraries.size(); ++i)
            if (TheApp().catalogue.libraries[i].get() == &library) index = static_cast<int>(i);
        // The line saved is the number of the entry's tag line, taken before the comment lines
        // moved the count on.
        VexlLib_SaveToLibrary(index, info.iCommand, line, info.iSymbolType, name.c_str(), category.c_str(),
                              comments[0].c_str(), comments[1].c_str());
    }
    in.Close();
}

// Writes the catalogue's cache: 1 when written, 0 when its fixed layout cannot
// hold the catalogue (a count or number beyond 16 bits); a file that cannot be
// written raises CFileException*.
int SaveCatalogue(int refreshStamps, const char* folderArg) {
    tolvane::LibraryCatalogue& c = TheApp().catalogue;
    const std::string folder = LibraryFolder(folderArg);
    // Taking the files' present stamps lets the next load regard them as unchanged and keep the
    // cached entries.
    if (refreshStamps) {
        for (auto& library : c.libraries) {
            if (library->m_strFileName.empty()) break;
            plat::GetFileStamp(plat::JoinPath(folder, library->m_strFileName), library->m_tModified, library->m_nSize);
        }
    }
    CArchive ar;
    try {
        // The catalogue is first built in the archive and only then saved, so a number that does
        // not fit leaves the existing cache file untouched.
        WriteCatalogue(ar, c);
    } catch (CArchiveException* e) {
        e->Delete();
        return 0;
    }
    const std::string path = plat::JoinPath(folder, LibIniString("files", "vexllibbinfile"));
    // Cleared so that an older error is not reported as the cause; if the save sets none, EIO
    // stands in.
    errno = 0;
    if (!ar.SaveFile(path)) CFileException::ThrowOsError(errno ? errno : EIO, path);
    return 1;
}

// Starts from the cache, rereads the listed libraries whose stamps differ, drops those no longer
// listed and writes the cache back if anything changed. Faults leave as exceptions, which
// VexlLib_InitLibraryData turns into a result of 0.
int LoadCatalogue(int force, const char* folderArg) {
    tolvane::LibraryCatalogue& c = TheApp().catalogue;
    const std::string folder = LibraryFolder(folderArg);
    std::int64_t keyTime = 0;
    std::int32_t keySize = 0;
    // A key file without a stamp counts as 0 and 0, so the comparison with the cached stamp still
    // has defined values.
    if (!plat::GetFileStamp(plat::JoinPath(folder, LibIniString("files", "vexlkeyfile")), keyTime, keySize))
        keyTime = keySize = 0;
    CArchive cache;
    bool read = false;
    if (CArchive::LoadFile(plat::JoinPath(folder, LibIniString("files", "vexllibbinfile")), cache)) {
        try {
            ReadCatalogue(cache, c);
            read = true;
        } catch (CArchiveException* e) {
            e->Delete();  // damaged: as if there were none
        }
    }
    bool changed = false;
    if (!read) {
        c.Clear();
        // Has the cache written at the end even if no library is listed.
        force = 1;
    }
    // Entries hold command and symbol type numbers found through GetVexlInfo, so a different key
    // file stamp makes every library be read again.
    if (!read || c.keyTime != keyTime || c.keySize != keySize) {
        c.keyTime = keyTime;
        c.keySize = keySize;
        force = 1;
    }
    // All marks are cleared first; the loop sets them for listed files, and whatever remains
    // unmarked is removed afterwards.
    for (auto& library : c.libraries) library->m_bListed = false;
    // The numbering must have no gaps: with Lib1, Lib2 and Lib4 in the INI file, reading stops
    // after Lib2.
    for (int n = 1;; ++n) {
        const std::string name = LibIniString("libraries", plat::Format("Lib%d", n));
        if (name.empty()) break;
        const std::string path = plat::JoinPath(folder, name);
        if (!FileExists(path)) ThrowQzFileException(33, path, "", 0, 0);
        std::int64_t time = 0;
        std::int32_t size = 0;
        if (!plat::GetFileStamp(path, time, size)) ThrowQzFileException(34, path, "", 0, 0);
        CVexlLibrary* library = nullptr;
        for (auto& l : c.libraries)
            if (plat::EqualsNoCase(l->m_strFileName, name)) library = l.get();
        // Both time and size must match for the cached entries to be kept.
        if (library && !force && library->m_tModified == time && library->m_nSize == size) {
            library->m_bListed = true;
            continue;
        }
        if (library) {
            // The library is emptied in place and so keeps its index. The category lists are left
            // alone, because entries of other libraries refer to them by position.
            library->m_strName = " ";
            library->m_commands.SetSize(0);
            library->m_entries.DeleteContents();
        } else {
            // Must come before ReadLibraryFile, which looks for the library in the catalogue.
            c.libraries.push_back(std::make_unique<CVexlLibrary>());
            library = c.libraries.back().get();
        }
        library->m_bListed = true;
        changed = true;
        library->m_strFileName = name;
        library->m_tModified = time;
        library->m_nSize = size;
        ReadLibraryFile(*library, path);
    }
    // Runs from the end so that an erase does not move elements still to be visited. The decrement
    // inside the test keeps the unsigned index from passing below 0.
    for (size_t i = c.libraries.size(); i-- > 0;) {
        if (c.libraries[i]->m_bListed) continue;
        c.libraries.erase(c.libraries.begin() + static_cast<long>(i));
        changed = true;
    }
    // A cache that cannot be written fails the load.
    if (changed || force) SaveCatalogue(0, folder.c_str());
    return 1;
}

}  // namespace

// ---- classes

CVexlLibEntry::CVexlLibEntry()
    : m_nCommand(0),
      m_nCategory(0),
      m_lLine(0),
      m_lSymbolType(0),
      m_strName(" "),
      m_strComment1(" "),
      m_strComment2(" ") {}

CVexlLibEntry::~CVexlLibEntry() = default;

void CVexlLibEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << Word(m_nCommand) << Word(m_nCategory) << m_lLine << m_lSymbolType << m_strName << m_strComment1
           << m_strComment2;
    } else {
        // The file holds 16-bit numbers, so they are read into locals of that width before they go
        // to the members.
        std::uint16_t command = 0, category = 0;
        ar >> command >> category >> m_lLine >> m_lSymbolType >> m_strName >> m_strComment1 >> m_strComment2;
        m_nCommand = command;
        m_nCategory = category;
    }
}

CVexlLibEntryArray::CVexlLibEntryArray() = default;

// The array owns its entries and frees them here.
CVexlLibEntryArray::~CVexlLibEntryArray() { DeleteContents(); }

void CVexlLibEntryArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << Word(GetSize());
        for (CVexlLibEntry* e : m_entries) e->Serialize(ar);
    } else {
        // Reading replaces the contents, so the old entries are freed first.
        DeleteContents();
        std::uint16_t count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            // Added before it is read, so the array frees the entry even if reading it throws.
            Add(new CVexlLibEntry);
            m_entries.back()->Serialize(ar);
        }
    }
}

// Takes ownership of the entry and returns its 0-based index.
int CVexlLibEntryArray::Add(CVexlLibEntry* entry) {
    m_entries.push_back(entry);
    return GetSize() - 1;
}

// Gives the slot itself, so assigning to it replaces the pointer without freeing the old entry.
CVexlLibEntry*& CVexlLibEntryArray::ElementAt(int index) {
    if (index < 0 || index >= GetSize()) throw std::invalid_argument("library entry index out of range");
    return m_entries[static_cast<size_t>(index)];
}

CVexlLibEntry* CVexlLibEntryArray::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) throw std::invalid_argument("library entry index out of range");
    return m_entries[static_cast<size_t>(index)];
}

// Forgets the entries without freeing them, unlike DeleteContents; use it only when something else
// has taken them over.
void CVexlLibEntryArray::RemoveAll() { m_entries.clear(); }

int CVexlLibEntryArray::GetSize() const { return static_cast<int>(m_entries.size()); }

void CVexlLibEntryArray::DeleteContents() {
    for (CVexlLibEntry* e : m_entries) delete e;
    m_entries.clear();
}

CVexlLibrary::CVexlLibrary() : m_tModified(0), m_nSize(0), m_nEnglishUnits(0), m_strName(" ") {}

CVexlLibrary::~CVexlLibrary() = default;

// Both branches must keep the same field order. m_bListed is not stored, since LoadCatalogue sets
// it afresh on each load.
void CVexlLibrary::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strFileName << m_tModified << m_nSize << m_strName << Word(m_nEnglishUnits) << Word(m_commands.m_nSize);
        for (int i = 0; i < m_commands.m_nSize; ++i) ar << Word(m_commands.m_pData[i]);
        m_entries.Serialize(ar);
    } else {
        std::uint16_t english = 0, commands = 0;
        ar >> m_strFileName >> m_tModified >> m_nSize >> m_strName >> english >> commands;
        m_nEnglishUnits = english;
        // The array gets its size first because the loop writes straight into its storage.
        m_commands.SetSize(commands);
        for (int i = 0; i < commands; ++i) {
            std::uint16_t command = 0;
            ar >> command;
            m_commands.m_pData[i] = command;
        }
        m_entries.Serialize(ar);
    }
}

namespace tolvane {

// Destroys the libraries, so pointers obtained earlier from VexlLib_GetLibrary no longer hold.
void LibraryCatalogue::Clear() {
    libraries.clear();
    categories.clear();
    keyTime = 0;
    keySize = 0;
}

// Null when nothing has been filed for the command. The pointer leads into the container, and
// adding another command's list may invalidate it.
CVexlComLibCatArray* LibraryCatalogue::CategoriesOf(int command) {
    for (CVexlComLibCatArray& a : categories)
        if (a.m_nCommand == command) return &a;
    return nullptr;
}

}  // namespace tolvane

// ---- exports

extern "C" {

// The special file exception is caught ahead of the general ones because only it carries the
// details for the message. A plain CFileException gives 0 without a message, whatever showErrors
// says.
int VexlLib_InitLibraryData(int force, int showErrors, const char* folder) {
    try {
        return LoadCatalogue(force, folder);
    } catch (CQzFileException* e) {
        if (showErrors) ShowQzFileException(e, "Vexl Library File Exception");
        e->Delete();
    } catch (CFileException* e) {
        e->Delete();
    } catch (CException* e) {
        if (showErrors) MessageBox("Unknown error Reading Library Data", plat::AppCaption(), MB_OK | MB_ICONERROR);
        e->Delete();
    } catch (...) {
        if (showErrors) MessageBox("Unknown error Reading Library Data", plat::AppCaption(), MB_OK | MB_ICONERROR);
    }
    return 0;
}

int VexlLib_Init(const char* folder) { return VexlLib_InitLibraryData(0, 0, folder); }

int VexlLib_SaveLibraryBinFile(int refreshStamps, const char* folderArg) {
    return plat::NoThrow(0, [&] { return SaveCatalogue(refreshStamps, folderArg); });
}

// Files one entry and creates the command's category list or the category when missing. Returns 0
// for a null name or one over 32 characters, but throws for a library index out of range. The
// change stays in memory until the catalogue is saved.
int VexlLib_SaveToLibrary(int library, int command, std::int32_t line, std::int32_t symbolType, const char* name,
                          const char* category, const char* comment1, const char* comment2) {
    tolvane::LibraryCatalogue& c = TheApp().catalogue;
    if (!name || std::strlen(name) > kNameWidth) return 0;
    if (library < 0 || library >= static_cast<int>(c.libraries.size()))
        throw std::invalid_argument("library index out of range");
    CVexlComLibCatArray* cats = c.CategoriesOf(command);
    if (!cats) {
        c.categories.push_back({});
        cats = &c.categories.back();
        cats->m_nCommand = command;
        // Every list starts with this element, which reserves index 0 for entries without a
        // category.
        cats->m_categories.push_back({"(uncategorized)", {0, 0, 0}});
    }
    int index = 0;
    const std::string cat = category ? category : "";
    if (!cat.empty()) {
        index = -1;
        // The search starts at 1 to pass over the reserved element. In a new list, the first named
        // category therefore gets index 1.
        for (size_t i = 1; i < cats->m_categories.size() && index < 0; ++i)
            if (cats->m_categories[i].m_strName == cat) index = static_cast<int>(i);
        if (index < 0) {
            cats->m_categories.push_back({cat, {0, 0, 0}});
            index = static_cast<int>(cats->m_categories.size()) - 1;
        }
    }
    auto* entry = new CVexlLibEntry;
    entry->m_nCommand = command;
    entry->m_nCategory = index;
    entry->m_lLine = line;
    entry->m_lSymbolType = symbolType;
    entry->m_strName = name;
    entry->m_strComment1 = comment1 ? comment1 : "";
    entry->m_strComment2 = comment2 ? comment2 : "";
    CVexlLibrary& l = *c.libraries[static_cast<size_t>(library)];
    // m_commands holds each command once, however many entries use it; VexlLib_GetLibrary relies
    // on it to tell whether a library has the command.
    bool listed = false;
    for (int i = 0; i < l.m_commands.m_nSize; ++i) listed = listed || l.m_commands.m_pData[i] == command;
    if (!listed) l.m_commands.SetAtGrow(l.m_commands.m_nSize, command);
    l.m_entries.Add(entry);
    return 1;
}

// The count includes the reserved first category, so a known command gives at least 1 and an
// unknown one 0.
int VexlLib_GetNumLibCategories(int command) {
    const CVexlComLibCatArray* a = TheApp().catalogue.CategoriesOf(command);
    return a ? static_cast<int>(a->m_categories.size()) : 0;
}

int VexlLib_GetLibCategoryArray(CVexlComLibCatArray** out, int command) {
    CVexlComLibCatArray* a = TheApp().catalogue.CategoriesOf(command);
    if (out) *out = a;
    return a ? 1 : 0;
}

// A command of 0 or less skips the test for its presence. The catalogue keeps ownership of the
// library handed out.
int VexlLib_GetLibrary(CVexlLibrary** out, int library, int command) {
    tolvane::LibraryCatalogue& c = TheApp().catalogue;
    if (out) *out = nullptr;
    if (library < 0 || library >= static_cast<int>(c.libraries.size())) return 0;
    CVexlLibrary& l = *c.libraries[static_cast<size_t>(library)];
    if (command > 0) {
        bool holds = false;
        for (int i = 0; i < l.m_commands.m_nSize; ++i) holds = holds || l.m_commands.m_pData[i] == command;
        if (!holds) return 0;
    }
    if (out) *out = &l;
    return 1;
}

int VexlLib_GetLibraryByFilename(CVexlLibrary** out, const char* fileName, const char* folderArg) {
    tolvane::LibraryCatalogue& c = TheApp().catalogue;
    if (out) *out = nullptr;
    const std::string folder = LibraryFolder(folderArg);
    if (!fileName || c.libraries.empty() || folder.empty()) return -1;
    for (size_t i = 0; i < c.libraries.size(); ++i) {
        // fileName is compared with the folder and the library's name joined, so a bare file name
        // does not match when the folder is part of the path.
        if (!plat::EqualsNoCase(plat::JoinPath(folder, c.libraries[i]->m_strFileName), fileName)) continue;
        if (out) *out = c.libraries[i].get();
        return static_cast<int>(i);
    }
    return -1;
}

int VexlLib_GetNumberOfLibraries() { return static_cast<int>(TheApp().catalogue.libraries.size()); }

int VexlLib_LibCategoryHasEntries(int command, int category) {
    for (auto& l : TheApp().catalogue.libraries) {
        bool holds = false;
        for (int i = 0; i < l->m_commands.m_nSize; ++i) holds = holds || l->m_commands.m_pData[i] == command;
        if (!holds) continue;
        for (const CVexlLibEntry* e : l->m_entries.m_entries)
            if (e->m_nCategory == category) return 1;
    }
    return 0;
}

// The result counts from 1, unlike the 0-based library index, and -1 means not found. Names must
// match exactly, including case, and the command must be positive although VexlLib_GetLibrary
// would accept 0.
int VexlLib_GetLibraryEntryIndex(const char* name, int command, int library) {
    CVexlLibrary* l = nullptr;
    if (!name || !VexlLib_GetLibrary(&l, library, command) || command <= 0) return -1;
    for (int i = 0; i < l->m_entries.GetSize(); ++i) {
        const CVexlLibEntry* e = l->m_entries.m_entries[static_cast<size_t>(i)];
        if (e->m_nCommand == command && e->m_strName == name) return i + 1;
    }
    return -1;
}

int VexlLib_UNameInLibrary(const char* name, int command, int library) {
    return VexlLib_GetLibraryEntryIndex(name, command, library) > 0 ? 1 : 0;
}

}  // extern "C"
