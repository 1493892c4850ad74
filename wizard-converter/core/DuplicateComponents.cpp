/*
 * Remembers the components already registered, so that an equal one can go under the earlier name.
 * A FindOrAdd call builds a binary key, uses m_index to narrow the search and compares
 * floating-point values within a tolerance. On a match it returns 1 and overwrites name with the
 * registered one; otherwise it returns 0 and leaves name alone, normally after storing a new
 * entry. The index holds positions in m_entries, so entries are only appended, and both containers
 * are emptied together.
 */
#include "wizard-converter/core/DuplicateComponents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fenmark::dup {

// The fixed width keeps neighbouring numbers apart: 1 then 23 differs from 12 then 3, which plain
// digits would merge. The bytes may include zeros, hence the explicit size in append.
KeyText& KeyText::Int(std::int64_t v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    m_text.append(bytes, sizeof v);
    return *this;
}

// The length goes first so that the texts "ab", "c" and "a", "bc" give different keys.
KeyText& KeyText::Text(const std::string& s) {
    Int(static_cast<std::int64_t>(s.size()));
    m_text += s;
    return *this;
}

}  // namespace fenmark::dup

namespace {

using fenmark::dup::Buckets;
using fenmark::dup::KeyText;

// These are absolute differences, not fractions of the value compared.
constexpr double kScheduleTolerance = 0.0001;
constexpr double kResistanceTolerance = 0.0001;
constexpr double kLayerTolerance = 0.001;

// The comparison is strict, so a difference equal to the tolerance is no match. NaN matches
// nothing, and neither do two equal infinities, whose difference is NaN.
bool Within(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

// The cell of width w that holds v: two values closer than w lie in the same
// or neighbouring cells. Saturates far out (neighbours stay neighbours).
std::int64_t Cell(double v, double w) {
    // Converting a double outside the 64-bit range is undefined. This limit stays inside it and
    // leaves room for the cell - 1 and cell + 1 of the search. NaN would pass through the clamp,
    // so callers test isfinite first.
    constexpr double kLimit = 4.0e18;
    const double c = std::floor(v / w);
    return static_cast<std::int64_t>(std::clamp(c, -kLimit, kLimit));
}

// The smallest entry number of the buckets of cells c-1, c and c+1 (under the
// exact prefix) that passes equal; -1 when none does.
template <typename Equal>
int FirstInNeighbourCells(const Buckets& index, const KeyText& prefix, std::int64_t cell, Equal&& equal) {
    // Buckets list entry numbers in ascending order, so a bucket can be left once its numbers
    // reach best. If entry 4 passed in the first cell and the next holds 2 and 7, then 2 is still
    // tested but 7 is not. The result is the earliest registered match, as a scan of all entries
    // would give.
    int best = -1;
    for (std::int64_t c = cell - 1; c <= cell + 1; ++c) {
        // Int appends to the object it is called on, so each cell needs its own copy of the
        // prefix.
        auto it = index.find(KeyText(prefix).Int(c).Get());
        if (it == index.end()) continue;
        for (int n : it->second) {
            if (best >= 0 && n >= best) break;
            if (equal(n)) {
                best = n;
                break;
            }
        }
    }
    return best;
}

// Never negative and never above limit or available: count 12 with limit 10 and 8 available gives
// 8, and count -1 gives 0. The inner minimum makes a large size fit an int before the cast.
int ClampCount(int count, int limit, std::size_t available) {
    return std::max(0, std::min({count, limit, static_cast<int>(std::min<std::size_t>(available, 1u << 30))}));
}

}  // namespace

// ---- day schedules --------------------------------------------------------

int CDuplicateComponentArray_DaySched::FindOrAdd(std::string& name, int keyA, int keyB,
                                                 std::span<const float> values) {
    // Too few values: nothing is stored, yet the caller gets the same 0 as for a new schedule.
    if (values.size() < 24) return 0;
    // The sum only narrows the search, since different schedules can share one; the hours are
    // compared afterwards. With cells 0.00252 wide, sums 12.0 and 12.002 fall in cells 4761 and
    // 4762, which is why neighbours are searched too.
    double sum = 0;
    for (int h = 0; h < 24; ++h) sum += values[h];
    // Values each within the tolerance give sums within 24 tolerances.
    constexpr double kSumCell = 24 * kScheduleTolerance * 1.05;
    const KeyText prefix = KeyText().Int(keyA).Int(keyB);
    const bool indexable = std::isfinite(sum);  // a NaN or infinite value never matches
    if (indexable) {
        const int found = FirstInNeighbourCells(m_index, prefix, Cell(sum, kSumCell), [&](int n) {
            const auto& e = *m_entries[static_cast<std::size_t>(n)];
            for (int h = 0; h < 24; ++h)
                if (!Within(values[h], e.m_fHourlyValues[h], kScheduleTolerance)) return false;
            return true;
        });
        if (found >= 0) {
            name = m_entries[static_cast<std::size_t>(found)]->m_strName;
            return 1;
        }
    }
    auto e = std::make_unique<CDuplicateComponent_DaySched>();
    e->m_strName = name;
    e->m_iKeyA = keyA;
    e->m_iKeyB = keyB;
    std::copy_n(values.begin(), 24, e->m_fHourlyValues);
    if (indexable)
        m_index[KeyText(prefix).Int(Cell(sum, kSumCell)).Get()].push_back(static_cast<int>(m_entries.size()));
    // This comes after the index took size() as the entry's number. In the reverse order the index
    // would point one past the entry.
    m_entries.push_back(std::move(e));
    return 0;
}

void CDuplicateComponentArray_DaySched::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    // Numbers left in the index would refer to entries that are gone.
    m_index.clear();
}

// ---- week schedules -------------------------------------------------------

namespace {

// All ten slots take part, the unused ones as empty texts, so equal keys mean equal entries and
// need no further comparison.
KeyText WeekKey(int keyA, int keyB, const std::string& type, const std::string (&names)[10]) {
    KeyText k;
    k.Int(keyA).Int(keyB).Text(type);
    for (const std::string& n : names) k.Text(n);
    return k;
}

}  // namespace

int CDuplicateComponentArray_WeekSched::FindOrAdd(std::string& name, int keyA, int keyB, const std::string& type,
                                                  std::span<const std::string> daySchedNames, int count) {
    // The limit of 10 is the size of the entry's array, which copy_n below would otherwise
    // overrun.
    const int n = ClampCount(count, 10, daySchedNames.size());
    auto e = std::make_unique<CDuplicateComponent_WeekSched>();
    e->m_strName = name;
    e->m_iKeyA = keyA;
    e->m_iKeyB = keyB;
    e->m_strType = type;
    std::copy_n(daySchedNames.begin(), n, e->m_strDaySchedNames);
    const std::string key = WeekKey(keyA, keyB, type, e->m_strDaySchedNames).Get();

    int found = -1;
    // With fewer than ten names, only the first n slots count. Three names can match an entry
    // registered with ten if its first three agree, and with none the two keys and the type decide
    // alone.
    if (n == 10) {
        if (auto it = m_index.find(key); it != m_index.end()) found = it->second;
    } else {
        // Fewer names compare a prefix: rare (the writers give ten), so scan.
        for (std::size_t i = 0; i < m_entries.size() && found < 0; ++i) {
            const auto& r = *m_entries[i];
            if (r.m_iKeyA != keyA || r.m_iKeyB != keyB || r.m_strType != type) continue;
            if (std::equal(r.m_strDaySchedNames, r.m_strDaySchedNames + n, daySchedNames.begin()))
                found = static_cast<int>(i);
        }
    }
    if (found >= 0) {
        name = m_entries[static_cast<std::size_t>(found)]->m_strName;
        return 1;
    }
    // The key cannot be present yet: an entry with the same ten slots would have been found by
    // either search above. Were it present, emplace would keep the old number.
    m_index.emplace(key, static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(e));
    return 0;
}

void CDuplicateComponentArray_WeekSched::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    m_index.clear();
}

// ---- annual schedules -----------------------------------------------------

int CDuplicateComponentArray_AnnSched::FindOrAdd(std::string& name, int keyA, int keyB, const std::string& type,
                                                 std::span<const std::string> weekSchedNames,
                                                 std::span<const int> endMonths, std::span<const int> endDays,
                                                 int count) {
    // The shortest of the three spans bounds the periods, as each period reads one element from
    // each.
    const int n = ClampCount(count, 31, std::min({weekSchedNames.size(), endMonths.size(), endDays.size()}));
    KeyText key;
    // The count is part of the key, so a schedule never matches one that merely begins with the
    // same periods. Everything here is compared exactly, so finding the key is enough.
    key.Int(keyA).Int(keyB).Text(type).Int(n);
    for (int i = 0; i < n; ++i) key.Text(weekSchedNames[i]).Int(endMonths[i]).Int(endDays[i]);

    if (auto it = m_index.find(key.Get()); it != m_index.end()) {
        auto& e = *m_entries[static_cast<std::size_t>(it->second)];
        // The alias must be recorded before name is overwritten below, because LookUpAlias later
        // starts from the name the caller came with.
        e.m_aliasNames.push_back(name);
        auto [alias, fresh] = m_aliases.emplace(name, it->second);
        // One name can become an alias of several entries, and the lowest number wins: after entry
        // 5, a match with entry 2 moves the alias to 2, and a later one with 7 leaves it there.
        if (!fresh) alias->second = std::min(alias->second, it->second);
        name = e.m_strName;
        return 1;
    }
    auto e = std::make_unique<CDuplicateComponent_AnnSched>();
    e->m_strName = name;
    e->m_iKeyA = keyA;
    e->m_iKeyB = keyB;
    e->m_strType = type;
    e->m_iNumPeriods = n;
    // All 31 slots are filled, the unused ones with an empty name and -1 for month and day.
    for (int i = 0; i < 31; ++i) {
        e->m_strWeekSchedNames[i] = i < n ? weekSchedNames[i] : std::string();
        e->m_iEndMonths[i] = i < n ? endMonths[i] : -1;
        e->m_iEndDays[i] = i < n ? endDays[i] : -1;
    }
    m_index.emplace(key.Get(), static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(e));
    return 0;
}

// One step only: the name found is not looked up again. A name without an alias stays unchanged
// and gives false.
bool CDuplicateComponentArray_AnnSched::LookUpAlias(std::string& name) const {
    auto it = m_aliases.find(name);
    if (it == m_aliases.end()) return false;
    name = m_entries[static_cast<std::size_t>(it->second)]->m_strName;
    return true;
}

void CDuplicateComponentArray_AnnSched::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    m_index.clear();
    // Aliases hold entry numbers as well, so they must go together with the entries.
    m_aliases.clear();
}

// ---- resistive materials --------------------------------------------------

int CDuplicateComponentArray_ResistMaterial::FindOrAdd(std::string& name, float resistance) {
    const bool indexable = std::isfinite(resistance);
    const KeyText prefix;
    if (indexable) {
        // The cell is as wide as the tolerance, so matching values are at most one cell apart:
        // 0.49996 and 0.50004 lie in cells 4999 and 5000 and still meet.
        const int found = FirstInNeighbourCells(m_index, prefix, Cell(resistance, kResistanceTolerance), [&](int n) {
            return Within(resistance, m_entries[static_cast<std::size_t>(n)]->m_fResistance, kResistanceTolerance);
        });
        if (found >= 0) {
            name = m_entries[static_cast<std::size_t>(found)]->m_strName;
            return 1;
        }
    }
    // Only values that matched nothing are stored, so comparisons are with registered values and
    // closeness does not chain. After 1.0, the value 1.00008 takes its name and is not stored;
    // 1.00016 is then too far from 1.0 and gets its own entry.
    auto e = std::make_unique<CDuplicateComponent_ResistMaterial>();
    e->m_strName = name;
    e->m_fResistance = resistance;
    if (indexable)
        m_index[KeyText(prefix).Int(Cell(resistance, kResistanceTolerance)).Get()].push_back(
            static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(e));
    return 0;
}

void CDuplicateComponentArray_ResistMaterial::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    m_index.clear();
}

// ---- layer sets -----------------------------------------------------------

int CDuplicateComponentArray_ConsLayers::FindOrAdd(std::string& name, std::span<const std::string> materialNames,
                                                   int materialCount, float layerSetNumber,
                                                   std::span<const float> layerValues, int valueCount) {
    // A negative count, or one above the names given, skips the search, so such a set is
    // registered anew with the names it has.
    const bool complete = materialCount >= 0 && static_cast<std::size_t>(materialCount) <= materialNames.size();
    const int nMaterials = ClampCount(materialCount, 1 << 30, materialNames.size());
    const int nValues = ClampCount(valueCount, 1 << 30, layerValues.size());
    // The layer set number and the values stay out of the key because they are compared within a
    // tolerance. One key can therefore lead to several entries.
    KeyText key;
    key.Int(nMaterials).Int(nValues);
    for (int i = 0; i < nMaterials; ++i) key.Text(materialNames[i]);

    if (complete) {
        if (auto it = m_index.find(key.Get()); it != m_index.end()) {
            for (int n : it->second) {
                const auto& e = *m_entries[static_cast<std::size_t>(n)];
                // All numbers at or below zero count as the same, so -1 matches 0 although they
                // differ by more than the tolerance.
                const bool numbersEqual = (layerSetNumber <= 0 && e.m_fLayerSetNumber <= 0) ||
                                          Within(layerSetNumber, e.m_fLayerSetNumber, kLayerTolerance);
                if (!numbersEqual) continue;
                bool valuesEqual = true;
                // The entry has exactly nValues values, because that count is part of the key it
                // was found under.
                for (int v = 0; v < nValues && valuesEqual; ++v)
                    valuesEqual = Within(layerValues[v], e.m_layerValues[static_cast<std::size_t>(v)], kLayerTolerance);
                if (!valuesEqual) continue;
                name = e.m_strName;
                return 1;
            }
        }
    }
    auto e = std::make_unique<CDuplicateComponent_ConsLayers>();
    e->m_strName = name;
    e->m_fLayerSetNumber = layerSetNumber;
    e->m_materialNames.assign(materialNames.begin(), materialNames.begin() + nMaterials);
    e->m_layerValues.assign(layerValues.begin(), layerValues.begin() + nValues);
    // The first use of a key creates its bucket. Appending keeps the numbers ascending, so the
    // search above meets the earliest entry first.
    m_index[key.Get()].push_back(static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(e));
    return 0;
}

void CDuplicateComponentArray_ConsLayers::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    m_index.clear();
}

// ---- constructions and glass types ----------------------------------------

namespace {

// The sorted keyword names, or nothing when a name recurs.
bool DistinctSorted(std::span<const std::string> names, std::vector<std::string>& sorted) {
    // sorted is filled in either case, and the return value tells whether the names are distinct.
    // Sorting brings equal names side by side, where adjacent_find sees them.
    sorted.assign(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Sorted names make the key independent of the order in which keywords were given: "A", "B" and
// "B", "A" share one. The values are left for Equal to compare.
KeyText KeywordSetKey(int kind, const std::string& type, const std::string& second,
                      const std::vector<std::string>& sortedNames) {
    KeyText k;
    k.Int(kind).Text(type).Text(second).Int(static_cast<std::int64_t>(sortedNames.size()));
    for (const std::string& n : sortedNames) k.Text(n);
    return k;
}

}  // namespace

// Looks up each new keyword by name in the entry, so order does not matter. The tolerances are the
// new component's, one for each keyword; entries keep none. Differing counts mean not equal.
template <typename Entry>
bool CDuplicateComponentArray_KeywordSet<Entry>::Equal(const Entry& e, int kind, const std::string& type,
                                                       const std::string& second, std::span<const std::string> names,
                                                       std::span<const float> values,
                                                       std::span<const float> tolerances) const {
    if (e.m_iKind != kind || e.m_strType != type || e.m_strSecond != second) return false;
    if (values.size() != names.size() || tolerances.size() != names.size() || e.m_keywordNames.size() != names.size())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto at = std::find(e.m_keywordNames.begin(), e.m_keywordNames.end(), names[i]);
        if (at == e.m_keywordNames.end()) return false;
        const float registered = e.m_keywordValues[static_cast<std::size_t>(at - e.m_keywordNames.begin())];
        if (!Within(values[i], registered, tolerances[i])) return false;
    }
    return true;
}

template <typename Entry>
int CDuplicateComponentArray_KeywordSet<Entry>::FindOrAdd(std::string& name, int kind, const std::string& type,
                                                          const std::string& second,
                                                          std::span<const std::string> keywordNames,
                                                          std::span<const float> values,
                                                          std::span<const float> tolerances) {
    std::vector<std::string> sorted;
    const bool distinct = DistinctSorted(keywordNames, sorted);
    const std::string key = KeywordSetKey(kind, type, second, sorted).Get();
    auto equal = [&](int n) {
        return Equal(*m_entries[static_cast<std::size_t>(n)], kind, type, second, keywordNames, values, tolerances);
    };

    int found = -1;
    if (distinct) {
        // Distinct names can only equal an entry with exactly the same distinct
        // names; entries that name a keyword twice never equal them.
        if (auto it = m_index.find(key); it != m_index.end())
            for (int n : it->second)
                if (equal(n)) {
                    found = n;
                    break;
                }
    } else {
        // With a repeated name the key cannot narrow the search. Equal finds "A", "A" in an entry
        // holding "A", "B" when both values fit that entry's "A", though their keys differ. Every
        // entry is therefore tried, the earliest first.
        for (std::size_t n = 0; n < m_entries.size() && found < 0; ++n)
            if (equal(static_cast<int>(n))) found = static_cast<int>(n);
    }
    if (found >= 0) {
        name = m_entries[static_cast<std::size_t>(found)]->m_strName;
        return 1;
    }
    auto e = std::make_unique<Entry>();
    e->m_strName = name;
    e->m_iKind = kind;
    e->m_strType = type;
    e->m_strSecond = second;
    // The names are stored in the order given, not sorted, since the values go by the same order.
    e->m_keywordNames.assign(keywordNames.begin(), keywordNames.end());
    e->m_keywordValues.assign(values.begin(), values.end());
    // An entry naming a keyword twice can only equal a new one that does too,
    // and those are compared with every entry.
    if (distinct) m_index[key].push_back(static_cast<int>(m_entries.size()));
    m_entries.push_back(std::move(e));
    return 0;
}

template <typename Entry>
void CDuplicateComponentArray_KeywordSet<Entry>::DeleteContents() {
    while (!m_entries.empty()) m_entries.pop_back();
    m_index.clear();
}

// The member bodies are defined in this source file, so other files can link only to the
// instantiations made here. A further entry type needs its own instantiation and the same member
// names that FindOrAdd fills.
template class CDuplicateComponentArray_KeywordSet<CDuplicateComponent_Construction>;
template class CDuplicateComponentArray_KeywordSet<CDuplicateComponent_GlassType>;
