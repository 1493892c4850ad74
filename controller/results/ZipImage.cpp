/*
 * Builds one-entry zip archives in memory with libzip and reads entry 0 back out of such an image.
 * Build lets libzip write into a growable buffer source and then copies the bytes out; WriteFile
 * puts that image on disk, and ExtractFirstEntry goes the other way. Most of the care goes into
 * ownership: libzip takes over a source only when the call that receives it succeeds, so each
 * failure path frees what was not taken.
 */
#include "controller/results/ZipImage.h"

#include <zip.h>

#include <memory>

#include "platform/TextFile.h"

namespace zipimage {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Returns a copy because the text belongs to err; it has to be made before zip_error_fini.
std::string ErrorText(zip_error_t* err) {
    return zip_error_strerror(err);
}

// Discarding closes the archive without writing anything, which suits one opened only for reading.
struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct SourceFreer {
    void operator()(zip_source_t* src) const { zip_source_free(src); }
};

}  // namespace

bool Build(const std::string& entryName, std::string_view data, std::string& image,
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
    // ZIP_TRUNCATE starts a new archive instead of parsing the still empty buffer as an existing
    // one.
    zip_t* za = zip_open_from_source(target.get(), ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(target.get());  // the reference the failed open did not take
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);

    // libzip keeps a pointer to the data and does not copy it, so the data has to stay alive until
    // zip_close has read it.
    zip_source_t* entry = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_int64_t index = entry ? zip_file_add(za, entryName.c_str(), entry, ZIP_FL_ENC_GUESS) : -1;
    if (index < 0) {
        if (entry) zip_source_free(entry);
        SetError(error, zip_strerror(za));
        zip_discard(za);
        return false;
    }
    // Compression and writing happen inside zip_close. If it fails, za still exists and must be
    // discarded; after success za is gone and may not be used.
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kCompressionLevel) != 0 ||
        zip_close(za) != 0) {
        SetError(error, zip_strerror(za));
        zip_discard(za);
        return false;
    }

    zip_source_t* src = target.get();
    if (zip_source_open(src) != 0) {
        SetError(error, zip_error_strerror(zip_source_error(src)));
        return false;
    }
    // The size is known only after writing, so it is found by seeking to the end, and the read
    // then starts again from 0.
    bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
    zip_int64_t size = ok ? zip_source_tell(src) : -1;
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

// The image is complete before path is touched, so a failed build leaves an existing file alone.
bool WriteFile(const std::string& path, const std::string& entryName, std::string_view data,
               std::string* error) {
    std::string image;
    if (!Build(entryName, data, image, error)) return false;
    if (!plat::WriteFileBytesAtomic(path, image)) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

ExtractStatus ExtractFirstEntry(const void* image, std::size_t size, CZipAutoBuffer& data,
                                std::string* error) {
    data.clear();
    zip_error_t err;
    zip_error_init(&err);
    // The source refers to the caller's bytes, which therefore must not change or go away during
    // the call.
    zip_source_t* src = zip_source_buffer_create(image, size, 0, &err);
    if (!src) {
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return ExtractStatus::NotAnArchive;
    }
    std::unique_ptr<zip_t, ArchiveCloser> za(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!za) {
        zip_source_free(src);
        SetError(error, ErrorText(&err));
        zip_error_fini(&err);
        return ExtractStatus::NotAnArchive;
    }
    zip_error_fini(&err);

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        SetError(error, zip_strerror(za.get()));
        return ExtractStatus::NoEntry;
    }
    zip_file_t* zf = zip_fopen_index(za.get(), 0, 0);
    if (!zf) {
        SetError(error, zip_strerror(za.get()));
        return ExtractStatus::NoEntry;
    }
    data.resize(static_cast<size_t>(st.size));
    // An empty entry skips this read but not the next one, so its end is checked as well.
    zip_int64_t got = st.size ? zip_fread(zf, data.data(), st.size) : 0;
    // One byte more must give the end: that is where the entry's CRC is checked.
    char extra;
    zip_int64_t tail = got == static_cast<zip_int64_t>(st.size) ? zip_fread(zf, &extra, 1) : -1;
    // With 10 bytes declared and 7 delivered, got is 7 and tail is set to -1. A longer entry gives
    // a tail of 1. Both count as ShortRead, and the partial data is dropped.
    if (got != static_cast<zip_int64_t>(st.size) || tail != 0) {
        SetError(error, zip_file_strerror(zf));
        zip_fclose(zf);
        data.clear();
        return ExtractStatus::ShortRead;
    }
    zip_fclose(zf);
    return ExtractStatus::Ok;
}

}  // namespace zipimage
