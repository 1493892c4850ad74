/*
 * Fills the keyword tables from a binary key file, or from a cache stamped with the version and
 * the key file's time and size. LoadVexlKeyFile tries ReadCache first; on a miss ParseVexlKeyFile
 * reads the file through ReadRecords, and WriteVexlKeyCache stores the result for the next load.
 * The key file is a run of records, a 4-byte length before and after the data: one that is
 * skipped, a header with the counts, then the entries.
 */
#include "keyword-reader/KeyFile.h"

#include <cstring>

#include "platform/Archive.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace pallit {
namespace {

// Entry sizes are in bytes, but the header is counted in 4-byte words, so the shortest header
// accepted is 11 * 4 = 44 bytes.
constexpr std::int64_t kSymbolEntry = 64, kKeywordEntry = 64, kCommandEntry = 96, kHeaderWords = 11;

// Reads the key file's records with every length checked against what is left.
class RecordReader {
public:
    // Keeps a reference, not a copy: the string must outlive the reader.
    explicit RecordReader(const std::string& bytes) : bytes_(bytes) {}
    // Copies the bytes because the position need not be aligned for an int. On failure neither v
    // nor the position changes.
    bool Int32(std::int32_t& v) {
        if (Left() < 4) return false;
        std::memcpy(&v, bytes_.data() + pos_, 4);
        pos_ += 4;
        return true;
    }
    bool Skip(std::int64_t n) {
        if (n < 0 || n > Left()) return false;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    // Cannot wrap, since Int32 and Skip never move pos_ past the end.
    std::int64_t Left() const { return static_cast<std::int64_t>(bytes_.size() - pos_); }
    const char* Here() const { return bytes_.data() + pos_; }

private:
    const std::string& bytes_;
    size_t pos_ = 0;
};

std::int32_t WordAt(const char* entry, int offset) {
    std::int32_t v;
    std::memcpy(&v, entry + offset, 4);
    return v;
}

// A blank-padded field: cut to its width (and at a NUL), leading blanks and
// trailing white space removed.
std::string FieldAt(const char* entry, int offset, int width) {
    const char* field = entry + offset;
    std::string text(field, strnlen(field, static_cast<size_t>(width)));
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return plat::TrimRight(text.substr(first));
}

void ReadSymbol(const char* e, CVexlSym& s) {
    s.m_strName = FieldAt(e, 0, 32);
    s.m_lSymbolType = WordAt(e, 32);
    s.m_lValue = WordAt(e, 44);
}

// The symbol type is kept just for keyword types that have one; for others the word at 36 is
// ignored and 0 stored.
void ReadKeyword(const char* e, CVexlKey& k) {
    k.m_strName = FieldAt(e, 0, 16);
    k.m_strShortName = FieldAt(e, 16, 8);
    k.m_lUnits = WordAt(e, 24);
    k.m_lType = WordAt(e, 28);
    k.m_lArraySize = WordAt(e, 32);
    k.m_lSymbolType = KeywordTypeHasSymbol(k.m_lType) ? WordAt(e, 36) : 0;
}

void ReadCommand(const char* e, CVexlCom& c) {
    c.m_strName = FieldAt(e, 0, 16);
    c.m_strShortName = FieldAt(e, 16, 8);
    c.m_lFirstKeyword = WordAt(e, 32);
    c.m_lNumKeywords = WordAt(e, 36);
    c.m_lSymbolType = WordAt(e, 40);
    c.m_lMaxOccurrences = WordAt(e, 44);
    c.m_lParentClass = WordAt(e, 72);
    c.m_lRequiredParentClass = WordAt(e, 76);
    c.m_lKeywordSets = WordAt(e, 92);
}

// Fills the tables; false when a length or count does not fit the file.
bool ReadRecords(const std::string& bytes, VexlTables& t, int& firstRecordSound) {
    RecordReader in(bytes);
    std::int32_t l1, trailer1, l2;
    // A first length of 0 or less means no data to skip, but the trailing length must still be
    // there. With l1 = 80 this takes 4 + 80 + 4 = 88 bytes.
    if (!in.Int32(l1) || !in.Skip(l1 > 0 ? l1 : 0) || !in.Int32(trailer1)) return false;
    // A mismatch only lowers the flag; reading goes on and the tables can still be filled.
    firstRecordSound = trailer1 == l1 ? 1 : 0;

    // Both bounds come before the copy below, which takes 44 bytes whatever the record's length.
    if (!in.Int32(l2) || l2 < kHeaderWords * 4 || l2 > in.Left()) return false;
    std::int32_t words[kHeaderWords];
    std::memcpy(words, in.Here(), sizeof words);
    std::int32_t trailer;
    if (!in.Skip(l2) || !in.Int32(trailer)) return false;
    const std::int64_t ns = words[1], kl = words[3], kf = words[4], nc = words[5];

    std::int32_t l3;
    if (!in.Int32(l3)) return false;
    // kl may be kf - 1, which gives nk = 0, a file without keywords.
    if (ns < 0 || nc < 0 || kl < kf - 1) return false;
    t.firstKeyword = static_cast<std::int32_t>(kf);
    t.lastKeyword = static_cast<std::int32_t>(kl);
    if (l3 <= 0) return true;
    const std::int64_t nk = kl - kf + 1;
    const std::int64_t need = ns * kSymbolEntry + nk * kKeywordEntry + nc * kCommandEntry;
    // Checked once for all entries, so the loops can read without tests. Two symbols, three
    // keywords and one command need 128 + 192 + 96 = 416 bytes.
    if (need > l3 || need > in.Left()) return false;
    for (std::int64_t i = 0; i < ns; ++i, in.Skip(kSymbolEntry)) ReadSymbol(in.Here(), t.symbols.Add());
    for (std::int64_t i = 0; i < nk; ++i, in.Skip(kKeywordEntry)) ReadKeyword(in.Here(), t.keywords.Add());
    for (std::int64_t i = 0; i < nc; ++i, in.Skip(kCommandEntry)) ReadCommand(in.Here(), t.commands.Add());
    return true;  // the trailing length of the last record is not needed
}

// Fills the tables from a current cache; false when it is missing, stale or damaged.
bool ReadCache(VexlTables& tables, const std::string& keyFile, const std::string& version,
               const std::string& cacheFile) {
    CArchive ar;
    std::int64_t time;
    std::int32_t size;
    if (!CArchive::LoadFile(cacheFile, ar) || !plat::GetFileStamp(keyFile, time, size)) return false;
    try {
        std::string storedVersion;
        std::int64_t storedTime = 0;
        std::int32_t storedSize = 0;
        // Same order and widths as WriteVexlKeyCache writes; change both together.
        ar >> storedVersion >> storedTime >> storedSize;
        if (!plat::EqualsNoCase(storedVersion, version) || storedTime != time || storedSize != size) return false;
        tables.Serialize(ar);
        return true;
    } catch (CArchiveException* e) {
        // The exception is thrown by pointer, so it has to be deleted here. Clearing drops entries
        // read before the failure.
        e->Delete();
        tables.Clear();
        return false;
    }
}

}  // namespace

int ParseVexlKeyFile(VexlTables& tables, const std::string& keyFile, bool& parsed) {
    tables.Clear();
    std::string bytes;
    int sound = 0;
    parsed = plat::ReadFileBytes(keyFile, bytes) && ReadRecords(bytes, tables, sound);
    if (!parsed) {
        // ReadRecords may have set firstKeyword and lastKeyword before the size check failed.
        tables.Clear();
        return 0;
    }
    return sound;
}

bool WriteVexlKeyCache(VexlTables& tables, const std::string& keyFile, const std::string& version,
                       const std::string& cacheFile) {
    std::int64_t time;
    std::int32_t size;
    if (!plat::GetFileStamp(keyFile, time, size)) return false;
    CArchive ar;
    try {
        ar << version << time << size;
        tables.Serialize(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        return false;
    }
    return ar.SaveFile(cacheFile);
}

int LoadVexlKeyFile(VexlTables& tables, const std::string& keyFile, const std::string& version,
                    const std::string& cacheFile) {
    try {
        tables.Clear();
        if (ReadCache(tables, keyFile, version, cacheFile)) return 1;
        bool parsed = false;
        int result = ParseVexlKeyFile(tables, keyFile, parsed);
        // Only a parsed file is cached, so a failed read never leaves a cache of empty tables. The
        // result is ignored: without a cache the next load just parses again.
        if (parsed) WriteVexlKeyCache(tables, keyFile, version, cacheFile);
        return result;
    } catch (...) {
        // Only memory can run out here; the host gets empty tables, not a crash.
        tables.Clear();
        return 0;
    }
}

}  // namespace pallit
