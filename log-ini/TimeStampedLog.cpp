/*
 * Formats time stamps and appends stamped lines to logs, either through a CFile that the caller
 * owns or through a stream that the log object owns. For CFile logs, StartLogAtEnd comes first to
 * limit the size and move to the end, and then lines are written by a call that lets write errors
 * through or by a quiet one that swallows them. LogAbove puts a level test before the quiet call.
 * The stream log sends each line through Put, which adds the stamp and the line end.
 */
#include "log-ini/TimeStampedLog.h"

#include <cstdint>

#include "platform/StringUtil.h"

std::string FormatLogTimeStamp(std::time_t when) { return plat::FormatTime("%Y-%b-%d %H:%M:%S - ", when); }

bool CLogWriter::WriteLogLine(std::string message, CFile* log) {
    if (!log) return true;
    std::string line = FormatLogTimeStamp(plat::GetClock().Now()) + message;
    log->Write(line.data(), static_cast<unsigned>(line.size()));
    return true;
}

bool WriteLogLineQuietly(CFile* log, const std::string& message, std::time_t when) {
    if (!log || !log->IsOpen()) return false;
    const std::string line = FormatLogTimeStamp(when) + message;
    try {
        log->Write(line.data(), static_cast<unsigned>(line.size()));
    } catch (CFileException* e) {
        // CFile throws its exceptions by pointer, so whoever catches one must release it with
        // Delete.
        e->Delete();
        return false;
    }
    return true;
}

bool LogAbove(int level, int threshold, CFile* log, const std::string& message, std::time_t when) {
    // The comparison is strict: level 2 with threshold 2 writes nothing. The log is not touched
    // when the level is too low.
    return level > threshold && WriteLogLineQuietly(log, message, when);
}

unsigned long GetTickCountMs() {
    timespec ts{};
    // This clock also counts the time the system spends suspended.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so the count restarts at 0 after 4294967296 ms, about 49.7
    // days.
    return static_cast<std::uint32_t>(ms);
}

// The system's default English formats; the C locale keeps the names English.
std::string FormatLongDate(std::time_t when) { return plat::FormatTime("%A, %B %-d, %Y", when); }
std::string FormatLongTime(std::time_t when) { return plat::FormatTime("%-I:%M:%S %p", when); }

// Append mode sends each write to the end of the file, and binary mode keeps the CR LF pairs
// exactly as Put makes them.
CTimeStampedLog::CTimeStampedLog(std::string path)
    : m_stream(path, std::ios::in | std::ios::out | std::ios::app | std::ios::binary) {}

CTimeStampedLog::CTimeStampedLog(std::string path, std::string text, bool withDateTime)
    : CTimeStampedLog(std::move(path)) {
    if (withDateTime) {
        std::time_t now = plat::GetClock().Now();
        Put(FormatLongDate(now) + " : " + FormatLongTime(now), text);
    } else {
        WriteLine(std::move(text));
    }
}

CTimeStampedLog::~CTimeStampedLog() { Close(); }

void CTimeStampedLog::Put(const std::string& stamp, const std::string& text) {
    if (!m_stream.is_open() || !m_stream) return;
    // A text-mode stream: every line feed goes out as CR LF.
    m_stream << plat::ReplaceAll(stamp + " : " + text + "\n", "\n", "\r\n");
    // Flushing after each line hands it to the system at once, so it is not lost if the program
    // ends abruptly.
    m_stream.flush();
}

void CTimeStampedLog::WriteLine(std::string text) { Put(std::to_string(GetTickCountMs()), text); }

// May be called repeatedly, and the destructor calls it again. Lines written after closing are
// dropped by the check in Put.
void CTimeStampedLog::Close() {
    if (m_stream.is_open()) {
        m_stream.flush();
        m_stream.close();
    }
}

void StartLogAtEnd(CFile& log, const std::string& path, std::int64_t maxBytes) {
    try {
        // A log of exactly maxBytes is kept; only a longer one is emptied.
        if (log.GetLength() > maxBytes) {
            log.Abort();
            log.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite);
        }
        // Reopening can fail by returning false without throwing, so the file is tested before the
        // seek.
        if (log.IsOpen()) log.SeekToEnd();
    } catch (CFileException* e) {
        e->Delete();
        log.Abort();
    }
}
