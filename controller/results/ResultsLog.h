#pragma once
#include <exception>
#include <string>

#include "log-ini/TimeStampedLog.h"
#include "platform/File.h"

// Log lines of the records, load shapes and database access go through
// WriteLogLineQuietly and LogAbove (log-ini/TimeStampedLog.h): a log that
// cannot be written never fails the operation that logs.
namespace results_log {

// The exception text that the failure lines carry.
inline std::string ExceptionText(const std::exception& e) { return std::string("exception: ") + e.what() + "\r\n"; }

}  // namespace results_log
