/*
 * Wraps libzip for archives that hold the load-shape data, so callers see a bool and an error text
 * instead of library types. Writing builds one deflated entry in memory order and commits it with
 * zip_close; testing and reading share OpenArchive and ReadEntry. An Archive owns the open handle
 * and discards it on each early return, which drops uncommitted changes. After a successful
 * zip_close the handle is already freed, so the writer must release it.
 */
#include "loadshape/core/ZipFiles.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace curvato {
namespace {

std::string ArchiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// zip_open hands back a bare code when there is no archive to ask, so a temporary zip_error_t
// turns it into text. The text is copied before zip_error_fini frees the storage behind it.
std::string OpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Discards rather than closes: zip_close would write pending changes, which a failed write must
// not do.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive OpenArchive(const std::string& path, int flags, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), flags, &code);
    if (!archive)
        error = OpenError(code);
    return Archive(archive);
}

// Reads one entry whole. The entry's size must be known in advance, because it sizes the buffer
// and is compared with the count read.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& bytes, std::string& error) {
    zip_stat_t st;
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = ArchiveError(archive);
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        error = ArchiveError(archive);
        return false;
    }
    bytes.assign(st.size, '\0');
    // An empty entry skips this read and counts as 0 bytes, which matches its size.
    zip_int64_t got = st.size ? zip_fread(file, bytes.data(), st.size) : 0;
    // One more read reaches the end of the entry, where its CRC is checked.
    char extra;
    zip_int64_t more = zip_fread(file, &extra, 1);
    bool ok = got == static_cast<zip_int64_t>(st.size) && more == 0;
    if (!ok)
        error = zip_error_strerror(zip_file_get_error(file));
    zip_fclose(file);
    return ok;
}

}  // namespace

bool WriteSingleEntryZip(const std::string& zipPath, const std::string& entryName,
                         const std::string& bytes, int level, std::string& error) {
    // The old archive goes first, so a failure in a later step cannot leave it looking like the
    // new one.
    std::remove(zipPath.c_str());
    Archive archive = OpenArchive(zipPath, ZIP_CREATE | ZIP_TRUNCATE, error);
    if (!archive)
        return false;
    // The last argument 0 leaves ownership of the buffer with the caller and libzip reads it
    // during zip_close, so bytes must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0);
    if (!source) {
        error = ArchiveError(archive.get());
        return false;
    }
    zip_int64_t index = zip_file_add(archive.get(), entryName.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it must be
        // freed here.
        zip_source_free(source);
        error = ArchiveError(archive.get());
        return false;
    }
    if (zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(std::clamp(level, 1, 9))) != 0) {
        error = ArchiveError(archive.get());
        return false;
    }
    // zip_close writes beside the target and renames, so a failure leaves
    // nothing at zipPath.
    if (zip_close(archive.get()) != 0) {
        error = ArchiveError(archive.get());
        return false;
    }
    // Without this the deleter would discard a handle that zip_close has freed.
    archive.release();
    return true;
}

bool TestZip(const std::string& zipPath, const std::string& entryName, const std::string* expected,
             std::string& error) {
    Archive archive = OpenArchive(zipPath, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!archive)
        return false;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Without expected content the count and names are not checked, and the loop just reads what
    // is there.
    if (expected && count != 1) {
        error = "the archive holds " + std::to_string(count) + " entries";
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        std::string bytes;
        if (!ReadEntry(archive.get(), static_cast<zip_uint64_t>(i), bytes, error))
            return false;
        if (expected) {
            const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
            if (!name || entryName != name) {
                error = "the entry is named " + std::string(name ? name : "");
                return false;
            }
            if (bytes != *expected) {
                error = "the entry's content differs from the file zipped";
                return false;
            }
        }
    }
    return true;
}

bool ReadZipEntry(const std::string& zipPath, const std::string& entryName, std::string& bytes,
                  std::string& error) {
    Archive archive = OpenArchive(zipPath, ZIP_RDONLY, error);
    if (!archive)
        return false;
    // Flags 0 ask for an exact match of the full name, letter case included.
    zip_int64_t index = zip_name_locate(archive.get(), entryName.c_str(), 0);
    if (index < 0) {
        error = "no entry " + entryName;
        return false;
    }
    return ReadEntry(archive.get(), static_cast<zip_uint64_t>(index), bytes, error);
}

}  // namespace curvato
