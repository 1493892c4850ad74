#include "controller/runs/DirCopier.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "log-ini/TimeStampedLog.h"
#include "platform/FileCopy.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace fs = std::filesystem;

namespace {

// The thermostat-weighted result files of a run folder: "tWt" after four, or
// after three, leading groups of three characters and a dash.
const char* const kTstatMasks[] = {R"(???-???-???-???-tWt*.*)", R"(???-???-???-tWt*.*)"};

bool MatchFrom(const char* name, const char* mask) {
    for (;; ++name, ++mask) {
        if (*mask == '*') {
            while (*mask == '*') ++mask;
            // "*.*" at the end: any rest, with or without a dot.
            if (*mask == '\0' || (mask[0] == '.' && mask[1] == '*' && mask[2] == '\0')) return true;
            for (; *name; ++name)
                if (MatchFrom(name, mask)) return true;
            return false;
        }
        if (*mask == '\0') return *name == '\0';
        if (*name == '\0') return false;
        if (*mask != '?' &&
            std::tolower(static_cast<unsigned char>(*mask)) != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
}

// Windows keeps a read-only attribute that holds for every user; here the
// missing write bits stand for it, also when running with root's rights.
bool IsReadOnly(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Copies beside the target and renames over it, keeping the source's
// modification time, so that a failed copy leaves the old file whole.
bool CopyOneFile(const fs::path& from, const fs::path& to, std::string& error) {
    if (IsReadOnly(to)) {
        error = "Access is denied (read-only file)";
        return false;
    }
    int err = plat::CopyFileAtomic(from.string(), to.string(), false);
    if (err != 0) {
        error = plat::ErrorText(err);
        return false;
    }
    return true;
}

// A missing target counts as older.
bool IsNewer(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const auto destTime = fs::last_write_time(to, ec);
    if (ec) return true;
    const auto sourceTime = fs::last_write_time(from, ec);
    return ec || sourceTime > destTime;
}

}  // namespace

bool MatchesFileMask(const std::string& name, const std::string& mask) { return MatchFrom(name.c_str(), mask.c_str()); }

bool CDirCopier::CopyDirs(const std::string& sSourceDir, const std::string& sDestDir, CFile* log, int level,
                          bool newerOnly, bool tstatWeightedOnly) {
    const std::string switches = newerOnly ? " /Y /D /Q" : " /Y /Q";
    std::vector<std::string> masks;
    if (tstatWeightedOnly)
        masks.assign(std::begin(kTstatMasks), std::end(kTstatMasks));
    else
        masks.push_back("*.*");

    auto fail = [&](const std::string& message) {
        m_strMessage = message;
        LogAbove(level, 0, log, m_strMessage);
        return false;
    };

    for (const std::string& mask : masks) {
        // The command this step stands for, as the log has always shown it.
        const std::string command = "XCOPY " + plat::JoinPath(sSourceDir, mask) + " " +
                                    plat::JoinPath(sDestDir, "*.*") + " " + switches;
        m_strMessage = plat::Format("CopyDirs CommandLine =: %s \r\n", command.c_str());
        LogAbove(level, 4, log, m_strMessage);

        if (!plat::DirectoryExists(sSourceDir))
            return fail(plat::Format("CopyDirs failed, source folder not found with sSourceDir = %s sDestDir = %s \r\n",
                                     sSourceDir.c_str(), sDestDir.c_str()));
        std::error_code ec;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(sSourceDir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeEc;
            if (it->is_regular_file(typeEc) && MatchesFileMask(it->path().filename().string(), mask))
                files.push_back(it->path());
        }
        if (ec)
            return fail(plat::Format("CopyDirs failed to read sSourceDir = %s : %s \r\n", sSourceDir.c_str(),
                                     ec.message().c_str()));
        if (files.empty()) continue;
        fs::create_directories(sDestDir, ec);
        if (ec || !plat::DirectoryExists(sDestDir) || IsReadOnly(sDestDir))
            return fail(plat::Format("CopyDirs failed to create or write sDestDir = %s : %s \r\n", sDestDir.c_str(),
                                     ec ? ec.message().c_str() : "read-only folder"));
        for (const fs::path& from : files) {
            const fs::path to = fs::path(sDestDir) / from.filename();
            if (newerOnly && !IsNewer(from, to)) continue;
            std::string error;
            if (!CopyOneFile(from, to, error))
                return fail(plat::Format("CopyDirs failed to copy %s to %s : %s \r\n", from.c_str(), to.c_str(),
                                         error.c_str()));
        }
    }
    return true;
}
