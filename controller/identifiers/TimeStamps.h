#pragma once
#include <ctime>
#include <string>

#include "controller/identifiers/WindowInterfaces.h"

// The current local time as a database time stamp, "%Y-%m-%d %H:%M:%S".
std::string GetTimeStampText();

// False when the first stamp is earlier than the second, else true. Year,
// month, day, hour and minute are compared; stamps within one minute count as
// equal, which errs towards treating stored results as out of date.
bool IsTimeStampNotOlder(std::string first, std::string second);

// Fields of comma-separated values in lines ended by CR LF. position is 0
// before the first field and -1 once no line end follows.
// The float reader leaves position on the comma or CR that ended the field.
float ParseNextFloatToken(const std::string& text, int& position);
// The string reader moves position past that comma, or past the CR LF.
std::string ParseNextStringToken(const std::string& text, int& position);

// Three lines: elapsed time, estimated remaining time and finish time, from a
// start time in seconds of time() and the counts done and in all.
std::string GetTimeEstimateText(int startTime, int doneCount, int totalCount);
std::string GetTimeEstimateTextAt(std::time_t now, int startTime, int doneCount, int totalCount);

// Writes the run counts into the first three rows (five columns) of the list;
// false without a list.
bool ShowRunTotalsInListCtrl(CRunList* list, std::string currentName, std::string previousName, int count1, int count2,
                             int count3, int count4, int count5, int count6, int count7, int count8, int count9);
