/*
 * Declares the C interface through which callers fetch results, along with the fixed-size records
 * they pass in and out. COstrelApp does the work: it loads the report list, builds the file name,
 * reads the file and copies values into the caller's float array. Callers provide the arrays and
 * records, so field order and sizes are part of the interface. Value reads return a count of
 * values or a negative code, and records with a status field can report on single entries.
 */
#pragma once
#include <cstdint>

// The exports of libOstrel.so and the records its callers lay out.

// One entry of Osr_GetMultipleResult (88 bytes).
struct ResultRequestEntry {
    // Looked up in the report list. For a single result it also picks the file type: id / 1000000
    // - 1.
    std::int32_t resultId;
    std::int32_t status;  // written: 0 or a negative code
    char keyName[40];
    char itemName[40];
};
// 4 + 4 + 40 + 40 bytes. Callers pass arrays of these, so another size would shift each entry
// after the first.
static_assert(sizeof(ResultRequestEntry) == 88);

// One hourly series of the multiple hourly exports, or the reference series (52 bytes).
struct HourlySeriesKey {
    // Report id, variable id and component name together identify a series in the file.
    std::int32_t reportId;
    std::int32_t variableId;
    // Set to 0 by the multiple hourly reads; the single hourly read leaves the reference's status
    // as it was.
    std::int32_t status;
    char componentName[40];
};
static_assert(sizeof(HourlySeriesKey) == 52);

// The filter of an hourly series: 61 words. Word 0 is the version, words 1 to
// 13 a name of at most 48 characters, words 14 to 60 the filter's settings.
struct ResultsFilter {
    // Words 14 and 15 steer the hourly read: 0 and 5 together mean the whole year without
    // aggregation.
    std::int32_t word[61];
};
static_assert(sizeof(ResultsFilter) == 244);

extern "C" {
int Osr_MakeJulian(int year, int month, int day, int leapFlag);
int Osr_GetDayOfWeek(int year, int month, int day, int leapFlag);
int Osr_VexlCommandToNHKID(int command);
int Osr_NHKIDToVexlCommand(int typeId);
int Osr_LoadNHRList(const char* folder);
int Osr_GetNumItemsAndKeyIDs(int resultId, int* items, int* firstKeyId, int* secondKeyId);
// Returns 0 for an id the list does not have and leaves the outputs alone. Outputs may be null;
// totalLength is the entry's length times its item count.
int Osr_GetNumItemsLengthTypeAndKeyIDs(int resultId, int* items, int* totalLength, int* valueType, int* firstKeyId,
                                       int* secondKeyId);
int Osr_LoadNHKData(const char* projectPath);
int Osr_GetNumComponents(int typeId, int componentType);
int Osr_GetComponentName(int typeId, int componentType, int n, char* buffer, int size);
// -1 stands for an unknown type, -2 for a type without such a component; typeOut is written only
// when the component is found.
int Osr_GetComponentNameAndType(int typeId, int componentType, int n, char* buffer, int size, int* typeOut);
int Osr_GetResultFileSimvraVersion(const char* path, char* buffer, int size);
int Osr_GetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                        const char* keyName, const char* itemName);
// The accepted entries must agree in item count, or the call fails as a whole. Rejected entries
// carry their code in status and do not count in the returned number.
int Osr_GetMultipleResult(const char* folder, const char* baseName, int fileType, float* values, int count, int n,
                          ResultRequestEntry* entries);
// A null filter means the default filter, and a null reference means no coincident values.
int Osr_GetSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId, int variableId,
                              float* values, int count, const char* componentName, const ResultsFilter* filter,
                              HourlySeriesKey* reference);
int Osr_GetSingleFilteredHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                      int variableId, float* values, int count, const char* componentName,
                                      const char* filterPath, HourlySeriesKey* reference);
// The array is shared out evenly: count 10 with n 3 gives 3 values for each series and returns 9.
int Osr_GetMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values, int count, int n,
                                HourlySeriesKey* keys, const ResultsFilter* filter, HourlySeriesKey* reference);
int Osr_GetMultipleFilteredHourlyResult(const char* folder, const char* baseName, int fileType, float* values,
                                        int count, int n, HourlySeriesKey* keys, const char* filterPath,
                                        HourlySeriesKey* reference);
int Osr_GetWeatherFileHeader(const char* path, char* buffer);

// Second entry points for callers that need them; same work and results.
int Osr_VBVexlCommandToNHKID(int command);
int Osr_VBNHKIDToVexlCommand(int typeId);
int Osr_VBLoadNHRList(const char* folder);
int Osr_VBGetNumItemsAndKeyIDs(int resultId, int* items, int* firstKeyId, int* secondKeyId);
int Osr_VBLoadNHKData(const char* projectPath);
int Osr_VBGetNumComponents(int typeId, int componentType);
int Osr_VBGetComponentName(int typeId, int componentType, int n, char* buffer, int size);
int Osr_VBGetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                          const char* keyName, const char* itemName);
int Osr_VBGetMultipleResult(const char* folder, const char* baseName, int fileType, float* values, int count, int n,
                            ResultRequestEntry* entries);
// Always the default filter.
int Osr_VBGetSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId, int variableId,
                                float* values, int count, const char* componentName, HourlySeriesKey* reference);
int Osr_VBGetSingleFilteredHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                        int variableId, float* values, int count, const char* componentName,
                                        const char* filterPath, HourlySeriesKey* reference);
int Osr_VBGetMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values, int count,
                                  int n, HourlySeriesKey* keys, const ResultsFilter* filter,
                                  HourlySeriesKey* reference);
int Osr_VBGetMultipleFilteredHourlyResult(const char* folder, const char* baseName, int fileType, float* values,
                                          int count, int n, HourlySeriesKey* keys, const char* filterPath,
                                          HourlySeriesKey* reference);
}
