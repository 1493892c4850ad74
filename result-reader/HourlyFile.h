#pragma once
#include <string>
#include <vector>

#include "result-reader/Aggregation.h"
#include "result-reader/ReaderSupport.h"
#include "result-reader/Results.h"

namespace ostrel {

// Reads an hourly report file's header, series directory and data records
// (kept in file.data) and builds its hour map; 1, or 0 when the file cannot
// be read, its year lies outside 1900 to 2050, a size disagrees or it has no
// series.
int PrepareHourlyFile(const ReaderSettings& settings, ResultsFile& file);
// The file's series number for the series' report id, variable id and
// component name (case-sensitive), or -1.
int FindSeriesInFile(const ResultsFile& file, const ResultsSeries& series);
// hours values of series number from the start hour; a series the file does
// not have reads as zeros, hours without a record as -99999.
void ReadHourlyValues(const ResultsFile& file, int startHour, int hours, int series, std::vector<float>& out);
// The hourly read of a request (reference series, filters, coincident values).
int ReadHourlyFile(AggregationContext& ctx, ResultsRequest& request, const ResultsFile& file);

}  // namespace ostrel
