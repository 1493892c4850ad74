/*
 * Holds table rows as parallel arrays, turns them into maps from field name to value text and
 * combines rows by weighted sums. The field types decide, in field order, whether the next value
 * comes from the texts or from the numbers, so both value arrays must be filled in that order.
 * CAnnualRecord stores this choice as kinds when it is built; CImpactsTableRecord works it out
 * from the types at each conversion. Size mismatches are found at conversion, not when values are
 * set.
 */
#include "controller/results/AnnualRecord.h"

#include "controller/identifiers/StringConstants.h"
#include "controller/results/ResultsLog.h"
#include "platform/StringUtil.h"

namespace {

// The size check keeps a short type such as "FLO" from matching; longer ones are cut, so
// "FLOAT(12,4)" is tested as "FLOA".
bool SamePrefix4(const std::string& type, const std::string& keyword) {
    return type.size() >= 4 && plat::EqualsNoCase(type.substr(0, 4), keyword.substr(0, 4));
}

}  // namespace

bool IsNumericFieldType(const std::string& type) {
    return SamePrefix4(type, DatabaseNames::TypeFloat) || SamePrefix4(type, DatabaseNames::TypeDecimal);
}

// Six digits follow the point, so 0.1234567 becomes "0.123457" and finer detail is lost in the
// maps.
std::string FormatFieldValue(double value) { return plat::Format("%f", value); }

// ---------------------------------------------------------------- CAnnualRecord

CAnnualRecord::CAnnualRecord() = default;

// One kind is stored per type, whatever the number of names; GetStringFieldIndex and ConvertToMap
// compare the two sizes before they pair them.
CAnnualRecord::CAnnualRecord(std::vector<std::string> fieldTypes, std::vector<std::string> fieldNames)
    : m_vecFieldNames(std::move(fieldNames)) {
    for (const auto& type : fieldTypes) {
        if (IsNumericFieldType(type)) {
            m_vecFieldKinds.push_back(1);
            ++m_nFloatFieldCount;
        } else {
            m_vecFieldKinds.push_back(0);
            ++m_nStringFieldCount;
        }
    }
}

int CAnnualRecord::GetFieldIndex(std::string fieldName) const {
    for (size_t i = 0; i < m_vecFieldNames.size(); ++i)
        if (m_vecFieldNames[i] == fieldName) return static_cast<int>(i);
    return -1;
}

int CAnnualRecord::GetStringFieldIndex(std::string fieldName) const {
    if (m_vecFieldKinds.size() != m_vecFieldNames.size()) return -1;
    int textPosition = 0;
    for (size_t i = 0; i < m_vecFieldNames.size(); ++i) {
        // Numeric fields are passed over before the name is compared and do not advance the
        // position: with kinds 0, 1, 0 the third field has text position 1.
        if (m_vecFieldKinds[i] == 1) continue;
        if (m_vecFieldNames[i] == fieldName) return textPosition;
        ++textPosition;
    }
    return -1;
}

std::map<std::string, std::string> CAnnualRecord::ConvertToMap(CFile* logFile, int logLevel) {
    std::map<std::string, std::string> fields;
    const size_t count = m_vecFieldNames.size();
    // Only the total of the values is compared: two texts and three numbers also pass for kinds
    // that ask for three texts and two numbers, which is why the loop below checks each position.
    const bool complete = count != 0 && count == m_vecFieldKinds.size() &&
                          count == m_vecStringValues.size() + m_vecFloatValues.size();
    if (!complete) {
        if (logLevel > 1) {
            // The first two texts are taken as id and ImpactID, so both must exist before the
            // message can name them.
            if (m_vecStringValues.size() >= 2)
                m_strMessage = plat::Format(
                    "Failed CAnnualRecord::ConvertToMap,Field Types/FieldNames arrays different "
                    "size Writing  to id = %s  ImpactID= %s  \r\n",
                    m_vecStringValues[0].c_str(), m_vecStringValues[1].c_str());
            else
                m_strMessage =
                    "Failed AnnualRecord::ConvertToMap,Field Types/FieldNames arrays different "
                    "size Writing  to ImpactID Unknown   \r\n";
            WriteLogLineQuietly(logFile, m_strMessage);
        }
        return fields;
    }
    // A complete record may still pair its kinds with values of the other
    // kind; never read past either array.
    size_t textPos = 0, numberPos = 0;
    for (size_t i = 0; i < count; ++i) {
        if (m_vecFieldKinds[i] == 1) {
            if (numberPos < m_vecFloatValues.size())
                fields[m_vecFieldNames[i]] = FormatFieldValue(m_vecFloatValues[numberPos]);
            // The position moves on even when no value was there; such a field is left out of the
            // map.
            ++numberPos;
        } else {
            if (textPos < m_vecStringValues.size()) fields[m_vecFieldNames[i]] = m_vecStringValues[textPos];
            ++textPos;
        }
    }
    return fields;
}

void CAnnualRecord::SetStringValues(std::vector<std::string> values) { m_vecStringValues = std::move(values); }

void CAnnualRecord::SetFloatValues(std::vector<double> values) { m_vecFloatValues = std::move(values); }

// ---------------------------------------------------------- CImpactsTableRecord

CImpactsTableRecord::CImpactsTableRecord() = default;

// Surplus names are dropped. With fewer names than types the types stay whole, and the size check
// in WriteFloatsAndStringsIntoRecordFieldsMap then returns false.
CImpactsTableRecord::CImpactsTableRecord(const CStringArray& fieldTypes, const CStringArray& fieldNames)
    : m_saFieldTypes(fieldTypes) {
    const size_t n = std::min(fieldTypes.size(), fieldNames.size());
    m_saFieldNames.assign(fieldNames.begin(), fieldNames.begin() + static_cast<long>(n));
}

bool CImpactsTableRecord::Clear() {
    ClearValues();
    m_saFieldTypes.clear();
    m_saFieldNames.clear();
    return true;
}

bool CImpactsTableRecord::ClearValues() {
    m_saStringValues.clear();
    m_aFloatValues.clear();
    m_saFurtherTexts.clear();
    m_RecordFieldsMap.clear();
    return true;
}

bool CImpactsTableRecord::WriteFloatsAndStringsIntoRecordFieldsMap(CFile* logFile, int logLevel) {
    const size_t count = m_saFieldNames.size();
    if (count != m_saFieldTypes.size() || count != m_saStringValues.size() + m_aFloatValues.size()) {
        if (logLevel > 1 && m_saStringValues.size() >= 2)
            WriteLogLineQuietly(logFile, plat::Format("Failed WriteFloatsAndStringsIntoRecordFieldsMap,Field "
                                                      "Types/FieldNames arrays different size Writing  to id "
                                                      "= %s  ImpactID= %s   \r\n",
                                                      m_saStringValues[0].c_str(), m_saStringValues[1].c_str()));
        return false;
    }
    // Walk both value arrays first so that a type list that disagrees with the
    // values leaves the map untouched instead of reading past an array.
    std::vector<std::pair<const std::string*, std::string>> entries;
    entries.reserve(count);
    size_t textPos = 0, numberPos = 0;
    for (size_t i = 0; i < count; ++i) {
        if (IsNumericFieldType(m_saFieldTypes[i])) {
            // The totals matched, but the types ask for more numbers than there are; this ends
            // without a log line.
            if (numberPos >= m_aFloatValues.size()) return false;
            entries.emplace_back(&m_saFieldNames[i], FormatFieldValue(m_aFloatValues[numberPos++]));
        } else {
            if (textPos >= m_saStringValues.size()) return false;
            entries.emplace_back(&m_saFieldNames[i], m_saStringValues[textPos++]);
        }
    }
    // Reached only when every field has found its value. Entries under other names already in the
    // map stay, and of two equal names the later value wins.
    for (auto& [name, value] : entries) m_RecordFieldsMap[*name] = std::move(value);
    return true;
}

// With weight 0.5 and other values 2 and 4, a record holding 10 and 20 becomes 11 and 22, while an
// empty one becomes 1 and 2. The string values are not touched.
bool CImpactsTableRecord::AddWeightedFloatField(const CImpactsTableRecord& other, double weight, CFile* logFile,
                                                int logLevel) {
    // An empty input is only logged; the steps below still run and leave this record without
    // numbers.
    if (other.m_aFloatValues.empty())
        LogAbove(logLevel, 1, logFile,
                 plat::Format("Failed AddWeightedFloatField,Input float field zero size(), Input "
                              "ImpactID = %s   \r\n",
                              other.m_saStringValues.empty() ? "ImpactID Unknown" : other.m_saStringValues[0].c_str()));
    if (m_aFloatValues.size() == other.m_aFloatValues.size()) {
        for (size_t i = 0; i < m_aFloatValues.size(); ++i) {
            const double product = weight * other.m_aFloatValues[i];
            m_aFloatValues[i] = m_aFloatValues[i] + product;
        }
        return true;
    }
    // An empty record is the normal start of a sum, so only a real mismatch is logged before the
    // old numbers are replaced.
    if (!m_aFloatValues.empty() && logLevel > 1) {
        if (m_saStringValues.size() >= 2)
            WriteLogLineQuietly(logFile, plat::Format("Failed AddWeightedFloatField,Field Types/FieldNames "
                                                      "arrays different size Writing  to id = %s  ImpactID= "
                                                      "%s   \r\n",
                                                      m_saStringValues[0].c_str(), m_saStringValues[1].c_str()));
        else
            WriteLogLineQuietly(logFile,
                                "Failed AddWeightedFloatField,Field Types/FieldNames arrays "
                                "different size Writing  to ImpactID Unknown   \r\n");
    }
    // Equal sizes have already returned, so other cannot be this same record and clearing does not
    // empty the input.
    m_aFloatValues.clear();
    for (double v : other.m_aFloatValues) m_aFloatValues.push_back(weight * v);
    return true;
}

bool CImpactsTableRecord::CopyStringFields(const CImpactsTableRecord& other, CFile* logFile, int logLevel) {
    // The old texts are gone even when the call then fails, and other must be a different record,
    // as its texts are read after this.
    m_saStringValues.clear();
    if (!other.m_saStringValues.empty()) {
        m_saStringValues = other.m_saStringValues;
        return true;
    }
    LogAbove(logLevel, 1, logFile, "Failed CopyStringFields,zero size input StringFields To copy   \n");
    return false;
}

bool CImpactsTableRecord::ReplaceNonIdenticalStringFieldVals(const CImpactsTableRecord& other, CString replacement,
                                                             CFile* logFile, int logLevel) {
    if (m_saStringValues.size() != other.m_saStringValues.size()) {
        LogAbove(logLevel, 1, logFile,
                 "Failed ReplaceNonIdenticalStringFieldVals,different size input "
                 "StringFields To compare   \n");
        return false;
    }
    if (m_saStringValues.empty()) {
        LogAbove(logLevel, 1, logFile,
                 "Failed ReplaceNonIdenticalStringFieldVals,zero size input "
                 "StringFields To compare   \n");
        return false;
    }
    // Applied to several records in turn, this keeps the texts they share: "A", "Z1" against "B",
    // "Z1" with replacement "ALL" gives "ALL", "Z1", and the replaced text stays "ALL" in later
    // calls with the same replacement.
    for (size_t i = 0; i < m_saStringValues.size(); ++i)
        if (m_saStringValues[i] != other.m_saStringValues[i]) m_saStringValues[i] = replacement;
    return true;
}

// Case is ignored here, while CAnnualRecord::GetFieldIndex needs an exact match.
int CImpactsTableRecord::GetFieldIndex(CString fieldName) const {
    for (size_t i = 0; i < m_saFieldNames.size(); ++i)
        if (plat::EqualsNoCase(m_saFieldNames[i], fieldName)) return static_cast<int>(i);
    return -1;
}
