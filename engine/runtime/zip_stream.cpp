#include "runtime/zip_stream.h"

#include <algorithm>
#include <zip.h>

#include "platform/filesystem.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/zip_passwords.h"

namespace vantor {

namespace {

// Texts named after the zlib codes the package reader reports.
std::string ZipErrorText(const zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
        return "Zip data error";
    case ZIP_ER_MEMORY:
        return "Zip memory error";
    case ZIP_ER_ZLIB:
        switch (zip_error_code_system(error)) {
        case -2:
            return "Zip stream error";
        case -3:
            return "Zip data error";
        case -4:
            return "Zip memory error";
        case -5:
            return "Zip buffer error";
        case -6:
            return "Zip version error";
        }
        break;
    }
    return "Zip file error";
}

bool IsPasswordError(const zip_error_t* error) {
    const int code = zip_error_code_zip(error);
    return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD;
}

// Deflate spends at least two bits on a 258-byte match.
constexpr zip_uint64_t kDeflateMaxRatio = 1032;
// Traditional encryption puts this header before the data.
constexpr zip_uint64_t kTradPkwareHeader = 12;

// Whether the compressed data can hold the size the entry states: a reader
// of a whole file trusts that size, so a package of a few bytes must not
// claim gigabytes. Only the methods whose expansion is bounded are read.
bool HonestSize(const zip_stat_t& st) {
    constexpr zip_uint64_t needed =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & needed) != needed) return false;
    zip_uint64_t data = st.comp_size;
    if (st.encryption_method == ZIP_EM_TRAD_PKWARE) {
        if (data < kTradPkwareHeader) return false;
        data -= kTradPkwareHeader;
    }
    switch (st.comp_method) {
    case ZIP_CM_STORE:
        return st.size <= data;
    case ZIP_CM_DEFLATE:
        return st.size / kDeflateMaxRatio <= data;
    default:
        return false;
    }
}

} // namespace

Ref<TZipStream> TZipStream::Open(const std::string& package, const std::string& entry) {
    Ref<TZipStream> stream(new TZipStream);
    int error = 0;
    stream->archive_ = zip_open(ResolveCase(package).c_str(), ZIP_RDONLY, &error);
    if (!stream->archive_) return nullptr;

    const size_t sep = entry.find("::");
    const std::string name = sep == std::string::npos ? entry : entry.substr(sep + 2);
    const zip_int64_t index = zip_name_locate(stream->archive_, name.c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(stream->archive_, zip_uint64_t(index), 0, &st) != 0 ||
        !HonestSize(st)) {
        return nullptr;
    }
    stream->index_ = zip_uint64_t(index);
    stream->size_ = int64_t(st.size);
    // libzip decrypts the traditional method only; handed a password for an
    // entry flagged with another, it fails and leaks what it had set up.
    switch (st.encryption_method) {
    case ZIP_EM_NONE:
        break;
    case ZIP_EM_TRAD_PKWARE:
        stream->password_ = FindZipPassword(package);
        break;
    default:
        return nullptr;
    }
    stream->package_ = package;
    stream->crc_ = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    stream->encrypted_ = st.encryption_method != ZIP_EM_NONE;
    if (!stream->Open_()) {
        if (IsPasswordError(zip_get_error(stream->archive_))) stream->Fail("Zip data error", true);
        return nullptr;
    }
    return stream;
}

TZipStream::~TZipStream() {
    Close();
}

bool TZipStream::Open_() {
    if (!archive_) return false;
    file_ = password_.empty() ? zip_fopen_index(archive_, index_, 0)
                              : zip_fopen_index_encrypted(archive_, index_, 0, password_.c_str());
    pos_ = 0;
    finished_ = false;
    if (!file_) return false;
    // No reader reads an empty entry, and libzip checks no CRC for one: an
    // empty entry's CRC is 0.
    if (size_ == 0) {
        finished_ = true;
        if (crc_ != 0) Fail("Zip data error");
    }
    return true;
}

int64_t TZipStream::Read(void* buffer, int64_t count) {
    if (!file_ || finished_ || count <= 0) return 0;
    const zip_int64_t n = zip_fread(file_, buffer, zip_uint64_t(count));
    if (n < 0) Fail(ZipErrorText(zip_file_get_error(file_)));
    pos_ += n;
    if (pos_ >= size_) Finish();
    return n;
}

void TZipStream::Finish() {
    finished_ = true;
    // libzip checks the CRC when a read meets the end of the data, which a
    // reader that stops at the entry's size never asks for.
    char extra;
    const zip_int64_t n = zip_fread(file_, &extra, 1);
    if (n < 0) Fail(ZipErrorText(zip_file_get_error(file_)));
    if (n > 0) Fail("Zip data error");
}

void TZipStream::Fail(const std::string& text, bool refused) {
    if (encrypted_ && text == "Zip data error") {
        const std::string hint = ZipPasswordHint(package_, refused);
        AppLog(hint, LOG_WARNING);
        RuntimeError(text, hint);
    }
    RuntimeError(text);
}

int64_t TZipStream::Write(const void*, int64_t) {
    RuntimeError("Stream is not writeable");
}

int64_t TZipStream::Seek(int64_t pos) {
    if (pos == pos_ || !file_) return pos_;
    if (pos < pos_) {
        zip_fclose(file_);
        file_ = nullptr;
        if (!Open_()) return pos_;
    }
    char discard[1024];
    while (pos_ < pos) {
        const int64_t want = std::min<int64_t>(sizeof discard, pos - pos_);
        if (Read(discard, want) <= 0) break;
    }
    return pos_;
}

void TZipStream::Close() {
    if (file_) zip_fclose(file_);
    if (archive_) zip_discard(archive_);
    file_ = nullptr;
    archive_ = nullptr;
}

} // namespace vantor
