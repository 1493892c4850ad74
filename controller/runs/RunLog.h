#pragma once
#include <ctime>
#include <string>

class CFile;

// Writes one stamped log line ("%Y-%b-%d %H:%M:%S - " and the message, no
// line end added) when the log is open. A log that did not open, or a write
// that fails, loses the line and nothing else: the run goes on without it.
bool WriteRunLogLine(CFile* log, const std::string& message, std::time_t when = std::time(nullptr));
