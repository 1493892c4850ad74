/*
 * Joins stamp and message into one string for a single write, and turns a file exception into
 * false.
 */
#include "controller/runs/RunLog.h"

#include "controller/identifiers/TimeStampedLog.h"
#include "platform/File.h"

bool WriteRunLogLine(CFile* log, const std::string& message, std::time_t when) {
    if (!log || !log->IsOpen()) return false;
    const std::string line = FormatLogTimeStamp(when) + message;
    try {
        log->Write(line.data(), static_cast<unsigned>(line.size()));
    } catch (CFileException* e) {
        // The exception arrives by pointer, so the handler frees it.
        e->Delete();
        return false;
    }
    return true;
}
