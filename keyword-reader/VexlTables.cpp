/*
 * Writes the loaded key tables to an archive and reads them back, the archive's direction choosing
 * the branch in each Serialize. The keyword range goes first, then commands, keywords and symbols,
 * each table as a count followed by its records. The stream carries no field tags, so the read
 * order has to mirror the write order; a field moved on one side alone shifts whatever follows it.
 */
#include "keyword-reader/VexlTables.h"

#include "platform/Archive.h"

namespace pallit {

void CVexlCom::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_strShortName << m_lFirstKeyword << m_lNumKeywords << m_lSymbolType << m_lKeywordSets
           << m_lMaxOccurrences << m_lParentClass << m_lRequiredParentClass;
    } else {
        ar >> m_strName >> m_strShortName >> m_lFirstKeyword >> m_lNumKeywords >> m_lSymbolType >> m_lKeywordSets >>
            m_lMaxOccurrences >> m_lParentClass >> m_lRequiredParentClass;
    }
}

void CVexlKey::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_strName << m_strShortName << m_lUnits << m_lType << m_lArraySize << m_lSymbolType;
    else
        ar >> m_strName >> m_strShortName >> m_lUnits >> m_lType >> m_lArraySize >> m_lSymbolType;
}

void CVexlSym::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_strName << m_lSymbolType << m_lValue;
    else
        ar >> m_strName >> m_lSymbolType >> m_lValue;
}

template <typename T>
void CVexlArray<T>::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // A cut count would make the cache unreadable; such a table is never stored.
        if (m_items.size() > 0xFFFF) throw new CArchiveException(CArchiveException::genericException);
        ar << static_cast<std::uint16_t>(m_items.size());
        for (auto& item : m_items) item->Serialize(ar);
    } else {
        // Reading replaces the old records. If the archive throws midway, those read so far remain
        // until the caller clears them.
        RemoveAll();
        std::uint16_t count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) Add().Serialize(ar);
    }
}

// The template body is visible only here, so a further record type needs its own line or fails to
// link.
template class CVexlArray<CVexlCom>;
template class CVexlArray<CVexlKey>;
template class CVexlArray<CVexlSym>;

void VexlTables::Clear() {
    commands.RemoveAll();
    keywords.RemoveAll();
    symbols.RemoveAll();
    firstKeyword = lastKeyword = 0;
}

void VexlTables::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << firstKeyword << lastKeyword;
    else
        ar >> firstKeyword >> lastKeyword;
    commands.Serialize(ar);
    keywords.Serialize(ar);
    symbols.Serialize(ar);
}

// A load keeps a symbol word of 7 under type 4 but stores 0 under type 1, which is not listed.
bool KeywordTypeHasSymbol(std::int32_t type) {
    switch (type) {
        case 2:
        case 3:
        case 4:
        case 8:
        case 10:
        case 12:
        case 13:
        case 14:
        case 18:
        case 20:
            return true;
        default:
            return false;
    }
}

}  // namespace pallit
