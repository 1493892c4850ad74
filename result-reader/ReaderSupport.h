#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace ostrel {

// How hard the readers try to open a file another program may still hold.
struct ReaderSettings {
    int openAttempts = 20;
    int retryWaitMs = 500;
};

// Calls tryOpen up to openAttempts times, waiting between attempts; gives up
// at once when the first attempt fails on a file that does not exist. Throws
// CFileException* (generic) when no attempt succeeded.
void OpenWithRetry(const ReaderSettings& settings, const std::string& path, const std::function<bool()>& tryOpen);

// A file's modification time (to the nanosecond) and size.
struct FileStamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// Copies at most max characters of a caller's fixed-width text field.
std::string FixedText(const char* text, std::size_t max);

}  // namespace ostrel
