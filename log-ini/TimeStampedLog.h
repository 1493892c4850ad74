#pragma once
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "platform/File.h"

// The stamp in front of every controller log line: local time as
// "%Y-%b-%d %H:%M:%S - " with English month names under any locale.
std::string FormatLogTimeStamp(std::time_t when);

// Writes one stamped line into a log file that the caller opened.
class CLogWriter {
public:
    // Writes the stamp and the message in one write, adding no line end
    // (messages carry their own "\r\n"). Always true; a failed write throws
    // the file's CFileException*. A null log writes nothing.
    bool WriteLogLine(std::string message, CFile* log);
};

// The same line for logs that must never stop the work: a log that is missing,
// not open or failing loses the line and nothing else. False when not written.
bool WriteLogLineQuietly(CFile* log, const std::string& message, std::time_t when = plat::GetClock().Now());

// Readies a log that the caller opened (without truncating) at path: one
// longer than maxBytes is opened again empty, for reading and writing with the
// same sharing; then writing goes to its end. A failure leaves it closed.
void StartLogAtEnd(CFile& log, const std::string& path, std::int64_t maxBytes);

// The log level rule: a line goes to the log, quietly, only when the caller's
// level is above the line's threshold. False when not written.
bool LogAbove(int level, int threshold, CFile* log, const std::string& message, std::time_t when = plat::GetClock().Now());

// A small appending log stream. Lines end in CR LF and begin with the tick
// count, or (the first line of the three-argument form) with the long date and
// the time. A file that cannot be opened drops every line silently.
class CTimeStampedLog {
public:
    explicit CTimeStampedLog(std::string path);
    CTimeStampedLog(std::string path, std::string text, bool withDateTime);
    ~CTimeStampedLog();
    CTimeStampedLog(const CTimeStampedLog&) = delete;
    CTimeStampedLog& operator=(const CTimeStampedLog&) = delete;

    void WriteLine(std::string text);
    void Close();

private:
    void Put(const std::string& stamp, const std::string& text);
    std::ofstream m_stream;
};

// Milliseconds since the system started, wrapping at 2^32 as a Windows tick
// count does.
unsigned long GetTickCountMs();
// The long date and the time of the date-and-time form, e.g.
// "Friday, March 5, 2010" and "2:03:59 PM".
std::string FormatLongDate(std::time_t when);
std::string FormatLongTime(std::time_t when);
