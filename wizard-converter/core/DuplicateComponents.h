#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// Registries of the schedules, resistive materials, layer sets, constructions
// and glass types already written in this conversion (each conversion holds
// its own: ConversionContext.h). A writer asks before it
// writes one: FindOrAdd answers nonzero and hands back the name of an equal
// component written earlier (the first one registered wins), or registers the
// new one under its own name and answers 0.
//
// The entries keep their registration order; lookups go through indexes keyed
// on what equality requires to be exact, so a conversion with many components
// does not compare each new one with every earlier one.

namespace fenmark::dup {

// Exact fields packed into one hashable text.
class KeyText {
public:
    KeyText& Int(std::int64_t v);
    KeyText& Text(const std::string& s);
    const std::string& Get() const { return m_text; }

private:
    std::string m_text;
};

// Entries of registration order sorted into buckets; each bucket lists entry
// numbers in ascending order.
using Buckets = std::unordered_map<std::string, std::vector<int>>;

}  // namespace fenmark::dup

class CDuplicateComponent_DaySched {
public:
    virtual ~CDuplicateComponent_DaySched() = default;

    std::string m_strName;
    int m_iKeyA = 0;
    int m_iKeyB = 0;
    float m_fHourlyValues[24] = {};
};

class CDuplicateComponent_WeekSched {
public:
    virtual ~CDuplicateComponent_WeekSched() = default;

    std::string m_strName;
    int m_iKeyA = 0;
    int m_iKeyB = 0;
    std::string m_strType;
    std::string m_strDaySchedNames[10];
};

class CDuplicateComponent_AnnSched {
public:
    virtual ~CDuplicateComponent_AnnSched() = default;

    std::string m_strName;
    int m_iKeyA = 0;
    int m_iKeyB = 0;
    std::string m_strType;
    int m_iNumPeriods = 0;
    std::string m_strWeekSchedNames[31];
    int m_iEndMonths[31] = {};
    int m_iEndDays[31] = {};
    std::vector<std::string> m_aliasNames;
};

class CDuplicateComponent_ResistMaterial {
public:
    virtual ~CDuplicateComponent_ResistMaterial() = default;

    std::string m_strName;
    float m_fResistance = 0;
};

class CDuplicateComponent_ConsLayers {
public:
    virtual ~CDuplicateComponent_ConsLayers() = default;

    std::string m_strName;
    float m_fLayerSetNumber = 0;
    std::vector<std::string> m_materialNames;
    std::vector<float> m_layerValues;
};

class CDuplicateComponent_Construction {
public:
    virtual ~CDuplicateComponent_Construction() = default;

    std::string m_strName;
    int m_iKind = 0;
    std::string m_strType;
    std::string m_strSecond;
    std::vector<std::string> m_keywordNames;
    std::vector<float> m_keywordValues;
};

class CDuplicateComponent_GlassType : public CDuplicateComponent_Construction {};

class CDuplicateComponentArray_DaySched {
public:
    virtual ~CDuplicateComponentArray_DaySched() = default;
    // values: the 24 hourly values; fewer than 24 never match and are not
    // registered (answers 0).
    int FindOrAdd(std::string& name, int keyA, int keyB, std::span<const float> values);
    void DeleteContents();
    const std::vector<std::unique_ptr<CDuplicateComponent_DaySched>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CDuplicateComponent_DaySched>> m_entries;
    fenmark::dup::Buckets m_index;  // keys and the cell of the values' sum
};

class CDuplicateComponentArray_WeekSched {
public:
    virtual ~CDuplicateComponentArray_WeekSched() = default;
    // Compares the first count (at most 10, at most as many as given) names.
    int FindOrAdd(std::string& name, int keyA, int keyB, const std::string& type,
                  std::span<const std::string> daySchedNames, int count);
    void DeleteContents();
    const std::vector<std::unique_ptr<CDuplicateComponent_WeekSched>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CDuplicateComponent_WeekSched>> m_entries;
    std::unordered_map<std::string, int> m_index;  // all ten names exact: first entry
};

class CDuplicateComponentArray_AnnSched {
public:
    virtual ~CDuplicateComponentArray_AnnSched() = default;
    // count: periods, at most 31 and at most as many as each list gives. A
    // schedule equals a registered one only with the same number of periods.
    int FindOrAdd(std::string& name, int keyA, int keyB, const std::string& type,
                  std::span<const std::string> weekSchedNames, std::span<const int> endMonths,
                  std::span<const int> endDays, int count);
    // Replaces an alias by the name of the schedule it was found equal to.
    bool LookUpAlias(std::string& name) const;
    void DeleteContents();
    const std::vector<std::unique_ptr<CDuplicateComponent_AnnSched>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CDuplicateComponent_AnnSched>> m_entries;
    std::unordered_map<std::string, int> m_index;    // exact fields: first entry
    std::unordered_map<std::string, int> m_aliases;  // alias: first entry listing it
};

class CDuplicateComponentArray_ResistMaterial {
public:
    virtual ~CDuplicateComponentArray_ResistMaterial() = default;
    int FindOrAdd(std::string& name, float resistance);
    void DeleteContents();
    const std::vector<std::unique_ptr<CDuplicateComponent_ResistMaterial>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CDuplicateComponent_ResistMaterial>> m_entries;
    fenmark::dup::Buckets m_index;  // cell of the resistance
};

class CDuplicateComponentArray_ConsLayers {
public:
    virtual ~CDuplicateComponentArray_ConsLayers() = default;
    // materialCount larger than the names given never matches and registers
    // the names given.
    int FindOrAdd(std::string& name, std::span<const std::string> materialNames, int materialCount,
                  float layerSetNumber, std::span<const float> layerValues, int valueCount);
    void DeleteContents();
    const std::vector<std::unique_ptr<CDuplicateComponent_ConsLayers>>& Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CDuplicateComponent_ConsLayers>> m_entries;
    fenmark::dup::Buckets m_index;  // material names and the number of layer values
};

// Constructions and glass types: equal kind, TYPE and second text, and every
// keyword of the new one found among the registered one's keywords (in any
// order) with a value within that keyword's tolerance (strict).
template <typename Entry>
class CDuplicateComponentArray_KeywordSet {
public:
    virtual ~CDuplicateComponentArray_KeywordSet() = default;
    int FindOrAdd(std::string& name, int kind, const std::string& type, const std::string& second,
                  std::span<const std::string> keywordNames, std::span<const float> values,
                  std::span<const float> tolerances);
    void DeleteContents();
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return m_entries; }

private:
    bool Equal(const Entry& e, int kind, const std::string& type, const std::string& second,
               std::span<const std::string> names, std::span<const float> values,
               std::span<const float> tolerances) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    fenmark::dup::Buckets m_index;  // kind, texts and the keyword names, when distinct
};

class CDuplicateComponentArray_Construction
    : public CDuplicateComponentArray_KeywordSet<CDuplicateComponent_Construction> {};
class CDuplicateComponentArray_GlassType : public CDuplicateComponentArray_KeywordSet<CDuplicateComponent_GlassType> {};
