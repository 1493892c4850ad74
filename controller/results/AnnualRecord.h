#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/File.h"

// One row of an annual results table (annual_sim, annual_wtd, ...) held as
// parallel arrays: field names, which fields are numeric, the texts of the
// text fields and the numbers of the numeric fields, each in field order.

using CString = std::string;
using CStringArray = std::vector<std::string>;

// A column is numeric when the first four characters of its type equal,
// ignoring case, those of "FLOAT" or "DECIMAL" (float, FLOAT(12,4),
// decimal(10,2)); every other type, and one shorter than four, is text.
bool IsNumericFieldType(const std::string& type);

// Numeric values go back to text as "%f" in the C locale.
std::string FormatFieldValue(double value);

class CAnnualRecord {
public:
    CAnnualRecord();
    // Keeps the names and, for each type, its kind (1 numeric, 0 text).
    CAnnualRecord(std::vector<std::string> fieldTypes, std::vector<std::string> fieldNames);

    // Index of the first name equal to fieldName (case counts); -1 when none.
    int GetFieldIndex(std::string fieldName) const;
    // Position of a text field among the text fields (its string value
    // index); -1 for a numeric field, an unknown name or an incomplete record.
    int GetStringFieldIndex(std::string fieldName) const;
    // Field name to value text; empty (and a log line above level 1) when the
    // names, kinds and values do not match up.
    std::map<std::string, std::string> ConvertToMap(CFile* logFile, int logLevel);
    void SetStringValues(std::vector<std::string> values);
    void SetFloatValues(std::vector<double> values);

    std::vector<std::string> m_vecStringValues;
    std::vector<double> m_vecFloatValues;
    int m_nStringFieldCount = 0;
    int m_nFloatFieldCount = 0;
    CString m_strMessage;
    std::vector<std::string> m_vecFieldNames;
    std::vector<int> m_vecFieldKinds;  // 1 numeric, 0 text
};

class CImpactsTableRecord {
public:
    CImpactsTableRecord();
    // One field per type; names must hold at least as many entries.
    CImpactsTableRecord(const CStringArray& fieldTypes, const CStringArray& fieldNames);

    // Empty values, types, names and the map. Always true.
    bool Clear();
    // Empty values and the map; types and names stay. Always true.
    bool ClearValues();
    // Sets the map entry of every field from its value; false (map
    // unchanged) when names, types and values do not match up.
    bool WriteFloatsAndStringsIntoRecordFieldsMap(CFile* logFile, int logLevel);
    // This += weight * other, or, when the counts differ, this = weight * other
    // (how the first input of a sum starts an empty record). Always true.
    bool AddWeightedFloatField(const CImpactsTableRecord& other, double weight, CFile* logFile, int logLevel);
    // The string values become the other's; false when it has none.
    bool CopyStringFields(const CImpactsTableRecord& other, CFile* logFile, int logLevel);
    // Each string value that differs from the other's at its position becomes
    // replacement; false when the counts differ or both are empty.
    bool ReplaceNonIdenticalStringFieldVals(const CImpactsTableRecord& other, CString replacement, CFile* logFile,
                                            int logLevel);
    // Index of the first name equal ignoring case; -1 when none.
    int GetFieldIndex(CString fieldName) const;

    CStringArray m_saStringValues;
    std::vector<double> m_aFloatValues;
    std::map<std::string, std::string> m_mapSecondFields;  // kept; nothing fills it
    CStringArray m_saFieldTypes;
    CStringArray m_saFieldNames;
    CStringArray m_saFurtherTexts;  // kept; emptied by Clear and ClearValues
    std::map<std::string, std::string> m_RecordFieldsMap;
};
