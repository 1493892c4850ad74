#pragma once
#include <exception>
#include <string>

#include "shared/TimeStampedLog.h"
#include "platform/File.h"

// Log lines of the records, load shapes and database access: each is written
// through WriteLogLine only when the caller's level is above the line's
// threshold.
namespace results_log {

// A log that cannot be written never fails the operation that logs.
inline void Line(CFile* log, const std::string& text) {
    try {
        CLogWriter().WriteLogLine(text, log);
    } catch (CFileException* e) {
        e->Delete();
    }
}

inline void Above(int level, int threshold, CFile* log, const std::string& text) {
    if (level > threshold) Line(log, text);
}

// The exception text that the failure lines carry.
inline std::string ExceptionText(const std::exception& e) {
    return std::string("exception: ") + e.what() + "\r\n";
}

}  // namespace results_log
