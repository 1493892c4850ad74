/*
 * Fills the application's symbol and hourly series tables, from a binary cache when it matches its
 * source files and from the text file otherwise. LoadSymbolData takes each table in turn: it
 * stamps the sources with CurrentHeader, tries ReadCache and falls back on ParseSymbolTextFile,
 * which writes a new cache for the next load. The header kept in the table ties these steps
 * together, since it is saved with the cache and compared on reading. A separate function maps
 * report block types to the symbol types of their results.
 */
#include "language-extension/SymbolData.h"

#include "common/InputTextFile.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace tolvane {
namespace {

struct KindFiles {
    const char* cacheKey;
    const char* cacheDefault;
    const char* textKey;
    const char* textDefault;
    const char* unexpected;
};

// The row index is the kind number: 0 for symbols, 1 for hourly series. LoadSymbolData chooses the
// table by the same number, so the order must not change.
const KindFiles kKinds[2] = {
    {"SymbolsFile", "Symbols.bin", "SymbolsTextFile", "Symbols.txt", "Unexpected error Reading Symbols Data"},
    {"HourlySeriesFile", "HourlySeries.bin", "HourlySeriesTextFile", "HourlySeries.txt",
     "Unexpected error Reading Hourly Results Series Data"},
};

// The header the sources have now; false when a status cannot be read.
bool CurrentHeader(const std::string& folder, const std::string& textName, const std::string& keyName,
                   SymbolCacheHeader& h) {
    h.textFile = textName;
    h.keyFile = keyName;
    return plat::GetFileStamp(plat::JoinPath(folder, textName), h.textTime, h.textSize) &&
           plat::GetFileStamp(plat::JoinPath(folder, keyName), h.keyTime, h.keySize);
}

// Fills the table from a current cache; a stale or damaged one counts as absent.
bool ReadCache(CVexlSymArray& table, const std::string& cachePath, const SymbolCacheHeader& current, int kind) {
    CArchive ar;
    if (!CArchive::LoadFile(cachePath, ar)) return false;
    try {
        table.SerializeTable(ar, kind);
    } catch (CArchiveException* e) {
        e->Delete();
        // The exception can come halfway through the table. What was read so far has to go, or the
        // text parse would add its symbols on top.
        table.DeleteContents();
        return false;
    }
    // The stored header arrives together with the symbols, so the comparison has to wait until the
    // table is read.
    if (table.m_header == current) return true;
    table.DeleteContents();
    return false;
}

// 1 when the cache was written or the table does not fit it; 0 when it
// cannot be written.
int WriteSymbolCache(CVexlSymArray& table, const std::string& cachePath, int kind) {
    CArchive ar;
    try {
        // The table is put into the archive before any file is touched, so a table that does not
        // fit leaves the cache file as it was.
        table.SerializeTable(ar, kind);
    } catch (CArchiveException* e) {
        // Counts or values beyond 16 bits: the text is parsed at each load.
        e->Delete();
        return 1;
    }
    return ar.SaveFile(cachePath) ? 1 : 0;
}

int ParseSymbolTextFile(CVexlSymArray& table, const std::string& folder, const std::string& textName,
                        const std::string& keyName, const std::string& cachePath, int showErrors, int kind) {
    CInputTextFile in;
    try {
        if (!in.Open(plat::JoinPath(folder, textName), 1)) return 0;
        std::string tag, name;
        in.ReadQuotedString(tag, true);
        // Searching backwards from position 0 is a test for a prefix, so text after the end mark
        // does no harm. Each record is a tag, a type, a value and a name; the tag only decides
        // whether to go on and is not stored.
        while (tag.rfind("END_SYMBOL_TABLE", 0) != 0) {
            const int type = in.ReadLong();
            const int value = in.ReadLong();
            in.ReadQuotedString(name, false);
            table.ForType(type).AddSymbol(name.c_str(), value);
            in.ReadQuotedString(tag, true);
        }
        in.Close();
        // The stamp must be in the table before the cache is written, or the next load would find
        // a header that does not match.
        if (!CurrentHeader(folder, textName, keyName, table.m_header)) return 0;
        return WriteSymbolCache(table, cachePath, kind);
    } catch (CQzFileException* e) {
        // File trouble is shown only on request, while the unexpected kinds below bring up a
        // message box regardless of showErrors. A caught exception pointer is deleted here because
        // the handler owns it.
        if (showErrors) ShowQzFileException(e, "File Exception");
        e->Delete();
    } catch (CFileException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        MessageBox(kKinds[kind].unexpected, plat::AppCaption(), MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBox(kKinds[kind].unexpected, plat::AppCaption(), MB_OK | MB_ICONERROR);
    }
    return 0;
}

}  // namespace

int LoadSymbolData(CTolvaneApp& app, int showErrors, const char* folder) {
    app.engineFolder = folder ? folder : app.paths.GetIniPathString("paths", "SimvraPath", "", true);
    app.symbols.DeleteContents();
    app.hourlySeries.DeleteContents();
    // The key file is not parsed here, but its time and size are part of both headers, so a change
    // to it makes both caches stale.
    const std::string keyName = app.paths.GetIniPathString("files", "VexlKeyFile", "", false);
    int loaded = 0;
    for (int kind = 0; kind < 2; ++kind) {
        CVexlSymArray& table = kind == 0 ? app.symbols : app.hourlySeries;
        const KindFiles& k = kKinds[kind];
        const std::string cachePath =
            plat::JoinPath(app.engineFolder, app.paths.GetIniPathString("files", k.cacheKey, k.cacheDefault, false));
        const std::string textName = app.paths.GetIniPathString("files", k.textKey, k.textDefault, false);
        SymbolCacheHeader current;
        // When the sources cannot be stamped the cache is not tried, as there is nothing to
        // compare it with. One table failing does not keep the other from loading, but the result
        // is 1 only when both did.
        if (CurrentHeader(app.engineFolder, textName, keyName, current) && ReadCache(table, cachePath, current, kind))
            ++loaded;
        else if (ParseSymbolTextFile(table, app.engineFolder, textName, keyName, cachePath, showErrors, kind))
            ++loaded;
    }
    return loaded == 2 ? 1 : 0;
}

// Several block types lead to one result type: 10 and 2010 both give 2010. A type without a match
// gives 0.
int RepBlockTypeToResultSymType(int t) {
    switch (t) {
        case 10:
        case 2010:
            return 2010;
        case 19:
        case 2019:
            return 2019;
        case 20:
        case 1020:
            return 1020;
        case 50:
        case 1050:
            return 1050;
        case 55:
        case 1055:
            return 1055;
        case 68:
            return 2068;
        case 69:
            return 2069;
        case 70:
        case 1070:
            return 1070;
        case 92:
            return 2092;
        case 114:
        case 2114:
            return 2114;
        case 150:
        case 2150:
            return 2150;
        case 152:
        case 2152:
            return 2152;
        case 153:
        case 1153:
            return 1153;
        // 1114 keeps its own number while 114 goes to 2114, so the thousands cannot simply be
        // stripped and added again.
        case 1114:
            return 1114;
        default:
            break;
    }
    // Here the result type is the block type plus 2000, so 61 gives 2061; numbers already in the
    // upper ranges pass through unchanged.
    if ((t >= 61 && t <= 67) || (t >= 85 && t <= 88)) return t + 2000;
    if ((t >= 2061 && t <= 2067) || (t >= 2085 && t <= 2088)) return t;
    if (t >= 5000 && t <= 5003) return 5000;
    return 0;
}

}  // namespace tolvane
