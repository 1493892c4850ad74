#pragma once
#include <string>
#include <vector>

#include "result-reader/Results.h"

namespace ostrel {

constexpr int kWeatherRecordBytes = 6208;
constexpr int kWeatherRecords = 24;
constexpr int kWeatherDataBytes = 6144;

// The data bytes of the 24 records; false unless all 24 are whole.
bool ReadWeatherBlock(const std::string& path, std::string& block);
// hours values of variable 1..4 from the start hour of a 365-day year.
void UnpackWeather(int startHour, int hours, int variable, float* out, const std::string& block);
// The year of the first record, 0 when it cannot be read.
int GetWeatherFileYear(const std::string& path);
int ReadWeatherFile(ResultsRequest& request, const ResultsFile& file);
// The first record into buffer; its year, or -1.
int GetWeatherFileHeader(const char* path, char* buffer);

// Fills filter from a Filter Data file; throws the text file's exceptions.
void ReadFilterDataFile(ResultsFilter& filter, const std::string& path);

}  // namespace ostrel
