/*
 * Helpers the readers share: opening a file with retries, taking its time and size to detect a
 * change, and cutting fixed-width text.
 */
#include "result-reader/ReaderSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/File.h"

namespace ostrel {

void OpenWithRetry(const ReaderSettings& settings, const std::string& path, const std::function<bool()>& tryOpen) {
    for (int attempt = 1; attempt <= settings.openAttempts; ++attempt) {
        if (tryOpen()) return;
        struct stat st {};
        // A file that vanishes after the first attempt still uses up the remaining ones.
        if (attempt == 1 && ::stat(path.c_str(), &st) != 0) break;
        // With the defaults, 20 failed attempts sleep 19 times, 9.5 seconds in all.
        if (attempt < settings.openAttempts && settings.retryWaitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(settings.retryWaitMs));
    }
    throw new CFileException(CFileException::genericException, -1, path);
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = st.st_size;
    return true;
}

std::string FixedText(const char* text, std::size_t max) {
    if (!text) return {};
    // strnlen stops at max, so the field needs no terminating zero.
    return std::string(text, strnlen(text, max));
}

}  // namespace ostrel
