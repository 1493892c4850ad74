#pragma once
#include <string>

#include "result-reader/Aggregation.h"
#include "result-reader/Ostrel.h"
#include "result-reader/ReaderSupport.h"
#include "result-reader/ReportList.h"
#include "result-reader/Results.h"
#include "result-reader/SummaryFile.h"

namespace ostrel {

// The library's state from load to unload, and the work behind each export.
// The exports hold one instance; tests make their own.
class COstrelApp {
public:
    ReaderSettings settings;
    ReportListState reportList;
    CNHKeyObjectArray keyObjects;
    SummaryCache summaryCache;
    AggregationContext aggregation;

    int LoadNHRList(const char* folder) { return LoadNHRListFile(settings, reportList, folder); }
    int LoadNHK(const char* projectPath) { return LoadNHKData(settings, keyObjects, projectPath); }
    int GetNumItemsLengthTypeAndKeyIDs(int resultId, int* items, int* totalLength, int* valueType, int* firstKey,
                                       int* secondKey) const;
    int GetComponentName(int typeId, int componentType, int n, char* buffer, int size, int* typeOut) const;
    int GetResultFileVersion(const char* path, char* buffer, int size) {
        return ReadResultFileVersion(settings, summaryCache, path, buffer, size);
    }

    // The result file's path for a base name and file type; 0 or a negative code.
    int MakeResultFileName(std::string& path, const char* baseName, int fileType, const char* folder);
    // Fills the value block from the file; 1, or 0 when the file could not be read.
    int ReadResultValues(const std::string& path, ResultsRequest& request);

    int GetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                        const char* keyName, const char* itemName);
    int GetMultipleResult(const char* folder, const char* baseName, int fileType, float* values, int count, int n,
                          ResultRequestEntry* entries);
    int ReadSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId, int variableId,
                               float* values, int count, const char* componentName, const char* filterPath,
                               const ResultsFilter* filter, HourlySeriesKey* reference);
    int ReadMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values, int count,
                                 int n, HourlySeriesKey* keys, const char* filterPath, const ResultsFilter* filter,
                                 HourlySeriesKey* reference);

private:
    // Sets filter 0 of an hourly request (from the file, else the record, else
    // the default) and reads it; false when the filter file or the result file
    // cannot be read.
    bool ReadHourlyRequest(const std::string& path, ResultsRequest& request, const char* filterPath,
                           const ResultsFilter* filter);
};

}  // namespace ostrel
