/*
 * Builds, checks and reads ZIP archives through libzip. Building happens in memory, and
 * WriteSingleEntryZip stores the image that BuildSingleEntryZip made. Reading, whether by path or
 * from an image, ends in ReadOpenEntry, which accepts an entry only when its full length arrives
 * and the read past its end reports no error. Opens share one lock. Failures come back as false or
 * a status, with a text in error when the caller passed a string.
 */
#include "platform/zip/Zip.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/TextFile.h"

namespace plat {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Returns a copy, because the text belongs to err and is gone after zip_error_fini.
std::string ErrorText(zip_error_t* err) { return zip_error_strerror(err); }

std::string ArchiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

struct ArchiveCloser {
    // Discards instead of closing, so nothing is written back to an archive that was only read.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct SourceFreer {
    void operator()(zip_source_t* src) const { zip_source_free(src); }
};

// The library fills a table of the source operations it needs on its first
// open, without a lock: a second thread opening at that moment can read it
// half made and refuse a new archive as read-only. Every open goes through
// here, one at a time.
std::mutex& OpenLock() {
    static std::mutex lock;
    return lock;
}

zip_t* OpenFromSource(zip_source_t* src, int flags, zip_error_t* err) {
    const std::lock_guard<std::mutex> hold(OpenLock());
    return zip_open_from_source(src, flags, err);
}

Archive OpenArchive(const std::string& path, int flags, std::string* error) {
    int code = 0;
    zip_t* archive = nullptr;
    {
        // Held for the open alone; entries are read outside the lock.
        const std::lock_guard<std::mutex> hold(OpenLock());
        archive = zip_open(path.c_str(), flags, &code);
    }
    if (!archive) {
        // zip_open reports a bare code, so a temporary zip_error_t is needed to turn it into text.
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
    }
    return Archive(archive);
}

// Reads an open entry of size bytes whole; one read past its end is where
// libzip checks its CRC.
bool ReadOpenEntry(zip_file_t* file, zip_uint64_t size, std::string& bytes, std::string* error) {
    bytes.assign(size, '\0');
    // An empty entry skips this read but still makes the one below: with size 0, got is 0, and
    // more must be 0 as well. After a short read, more becomes -1 without another call.
    const zip_int64_t got = size ? zip_fread(file, bytes.data(), size) : 0;
    char extra;
    const zip_int64_t more = got == static_cast<zip_int64_t>(size) ? zip_fread(file, &extra, 1) : -1;
    if (got == static_cast<zip_int64_t>(size) && more == 0) return true;
    SetError(error, zip_error_strerror(zip_file_get_error(file)));
    bytes.clear();
    return false;
}

bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& bytes, std::string* error) {
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = nullptr;
    // An entry that states no size is refused, since ReadOpenEntry would have no length to hold
    // the read against. The last term assigns file, so it is set once this block is passed.
    if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(file = zip_fopen_index(archive, index, 0))) {
        SetError(error, ArchiveError(archive));
        return false;
    }
    const bool read = ReadOpenEntry(file, st.size, bytes, error);
    zip_fclose(file);
    return read;
}

}  // namespace

bool BuildSingleEntryZip(const std::string& entryName, std::string_view data, int level, std::string& image,
                         std::string* error) {
    image.clear();
    zip_error_t err;
    zip_error_init(&err);
    std::unique_ptr<zip_source_t, SourceFreer> target(zip_source_buffer_create(nullptr, 0, 0, &err));
    if (!target) {
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return false;
    }
    // The archive takes one reference on open; keep ours so that the written
    // bytes survive zip_close.
    zip_source_keep(target.get());
    zip_t* za = OpenFromSource(target.get(), ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(target.get());  // the reference the failed open did not take
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);

    // The final 0 leaves the buffer with the caller: the bytes are not copied, so data must stay
    // alive until zip_close has compressed them.
    zip_source_t* entry = zip_source_buffer(za, data.data(), data.size(), 0);
    const zip_int64_t index = entry ? zip_file_add(za, entryName.c_str(), entry, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        if (entry) zip_source_free(entry);
        SetError(error, zip_strerror(za));
        zip_discard(za);
        return false;
    }
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(std::clamp(level, 1, 9))) != 0 ||
        zip_close(za) != 0) {
        // A failed zip_close leaves za open, so it is discarded here, after its error text has
        // been read. After a successful close za no longer exists and must not be touched.
        SetError(error, zip_strerror(za));
        zip_discard(za);
        return false;
    }

    // The finished archive now lies in the kept source. Seeking to the end gives its length, and
    // it is then read from the start in one call that must deliver all of it.
    zip_source_t* src = target.get();
    if (zip_source_open(src) != 0) {
        SetError(error, zip_error_strerror(zip_source_error(src)));
        return false;
    }
    bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(src) : -1;
    ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
    if (ok) {
        image.resize(static_cast<size_t>(size));
        ok = zip_source_read(src, image.data(), static_cast<zip_uint64_t>(size)) == size;
    }
    if (!ok) {
        SetError(error, zip_error_strerror(zip_source_error(src)));
        image.clear();
    }
    zip_source_close(src);
    return ok;
}

bool WriteSingleEntryZip(const std::string& path, const std::string& entryName, std::string_view data, int level,
                         std::string* error) {
    std::string image;
    // The image is complete before path is touched, so a failed build leaves an existing file as
    // it was.
    if (!BuildSingleEntryZip(entryName, data, level, image, error)) return false;
    if (!WriteFileBytesAtomic(path, image)) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

bool TestZip(const std::string& path, const std::string& entryName, const std::string* expected, std::string* error) {
    Archive archive = OpenArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, error);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (expected && count != 1) {
        SetError(error, "the archive holds " + std::to_string(count) + " entries");
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        std::string bytes;
        // Without expected, reading every entry through is the whole test: entryName is ignored
        // and the number of entries is free.
        if (!ReadEntry(archive.get(), static_cast<zip_uint64_t>(i), bytes, error)) return false;
        if (!expected) continue;
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name || entryName != name) {
            SetError(error, "the entry is named " + std::string(name ? name : ""));
            return false;
        }
        if (bytes != *expected) {
            SetError(error, "the entry's content differs from the file zipped");
            return false;
        }
    }
    return true;
}

// Opens without the consistency check that TestZip asks for. When the archive or the entry is not
// found, bytes keeps its old content; when the read itself fails, bytes is emptied.
bool ReadZipEntry(const std::string& path, const std::string& entryName, std::string& bytes, std::string* error) {
    Archive archive = OpenArchive(path, ZIP_RDONLY, error);
    if (!archive) return false;
    const zip_int64_t index = zip_name_locate(archive.get(), entryName.c_str(), 0);
    if (index < 0) {
        SetError(error, "no entry " + entryName);
        return false;
    }
    return ReadEntry(archive.get(), static_cast<zip_uint64_t>(index), bytes, error);
}

ZipExtractStatus ExtractFirstZipEntry(const void* image, std::size_t size, std::string& data, std::string* error) {
    data.clear();
    zip_error_t err;
    zip_error_init(&err);
    // The source reads straight from image, which therefore has to stay valid until this call
    // returns.
    zip_source_t* src = zip_source_buffer_create(image, size, 0, &err);
    if (!src) {
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return ZipExtractStatus::NotAnArchive;
    }
    Archive za(OpenFromSource(src, ZIP_RDONLY, &err));
    if (!za) {
        // A failed open leaves src with us; after a successful one za owns it and frees it.
        zip_source_free(src);
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return ZipExtractStatus::NotAnArchive;
    }
    zip_error_fini(&err);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = nullptr;
    // An archive without entries ends here too, because index 0 is then out of range.
    if (zip_stat_index(za.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(file = zip_fopen_index(za.get(), 0, 0))) {
        SetError(error, zip_strerror(za.get()));
        return ZipExtractStatus::NoEntry;
    }
    const bool read = ReadOpenEntry(file, st.size, data, error);
    zip_fclose(file);
    return read ? ZipExtractStatus::Ok : ZipExtractStatus::ShortRead;
}

}  // namespace plat
