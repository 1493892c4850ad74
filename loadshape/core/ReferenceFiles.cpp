/*
 * Fetches an earlier impact's output into memory, from the .csv file or else from the zip, and
 * cuts such a text into lines.
 */
#include "loadshape/core/ReferenceFiles.h"

#include "loadshape/core/Messages.h"
#include "loadshape/core/RunFiles.h"
#include "platform/zip/Zip.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace curvato {

ReferenceStatus LoadReferenceText(const std::string& stem, std::string& text) {
    const std::string csv = stem + ".csv";
    // A .csv file that exists settles the result: when it cannot be read, the zip is not tried.
    if (plat::FileExists(csv))
        return CanOpenFile(csv) && plat::ReadFileBytes(csv, text) ? ReferenceStatus::Loaded
                                                                  : ReferenceStatus::Unreadable;
    const std::string zip = stem + ".zip";
    if (!plat::FileExists(zip)) return ReferenceStatus::Missing;
    std::string error;
    return plat::ReadZipEntry(zip, NamePart(csv), text, &error) ? ReferenceStatus::Loaded : ReferenceStatus::Unreadable;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The next start is fixed before end steps back over the "\r". "a\r\n\nb" gives "a", ""
        // and "b"; a final line break adds no empty line.
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

}  // namespace curvato
