/*
 * Packs a list of files into a zip archive with libzip. Each entry is added from its file on disk
 * under its stored name, set to deflate at level 9, and encrypted when a password is given. libzip
 * writes the archive only at zip_close, so any failure discards it and leaves no file at the path.
 */
#include "package_zip.h"

#include <zip.h>

#include <cstdio>

namespace datagen {

namespace {

bool AddEntry(zip_t* archive, const TPackageEntry& entry, const std::string& password) {
    // Offset 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file(archive, entry.file.c_str(), 0, -1);
    if (!source) return false;
    const zip_int64_t index =
        zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // Once zip_file_add succeeds the archive owns the source, so the source is freed here only
    // when adding fails.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0)
        return false;
    return password.empty() || zip_file_set_encryption(archive, zip_uint64_t(index),
                                                       ZIP_EM_TRAD_PKWARE, password.c_str()) == 0;
}

} // namespace

bool WritePackage(const std::filesystem::path& path, const std::vector<TPackageEntry>& entries,
                  const std::string& password) {
    std::error_code ignored;
    // Removing the old package first means an empty list or any later failure leaves nothing at
    // the path.
    std::filesystem::remove(path, ignored);
    if (entries.empty()) return false;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const TPackageEntry& entry : entries)
        if (!AddEntry(archive, entry, password)) {
            std::fprintf(stderr, "datagen: cannot pack %s: %s\n", entry.file.c_str(),
                         zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
    // The files are read and compressed here.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "datagen: cannot write %s: %s\n", path.c_str(), zip_strerror(archive));
        zip_discard(archive);
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

} // namespace datagen
