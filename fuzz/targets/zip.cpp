// Zip packages as the file system meets them: indexed from their folder,
// then each entry opened, read to its length, sought back and forward, and
// loaded through the index by the reader of its kind, as the demo loads its
// data from packages. Built twice: without a password, and
// (VANTOR_FUZZ_ZIP_PASSWORD) with "secret" stored for the package.
#include "fuzz_support.h"

#include "assets/dds_loader.h"
#include "assets/gmf_loader.h"
#include "assets/material_loader.h"
#include "geometry/mesh.h"
#include "platform/filesystem.h"
#include "render/shader.h"
#include "runtime/abstract_path.h"
#include "runtime/zip_package.h"
#include "runtime/zip_stream.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

using namespace vantor;

namespace {

// Enough for every seed; a bomb is read no further than this.
constexpr int64_t kReadLimit = 1 << 20;
constexpr size_t kEntryLimit = 16;

// The CRC the package states for an entry found as the engine finds it.
bool StatedCrc(const std::string& package, const std::string& entry, uint32_t* crc) {
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    if (!archive) return false;
    const zip_int64_t index = zip_name_locate(archive, entry.c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    const bool ok = index >= 0 && zip_stat_index(archive, zip_uint64_t(index), 0, &st) == 0 &&
                    (st.valid & ZIP_STAT_CRC);
    *crc = st.crc;
    zip_discard(archive);
    return ok;
}

// Reads up to `count` bytes as a reader that stops at a length does.
std::string ReadUpTo(TStream& stream, int64_t count) {
    std::string bytes;
    char chunk[4096];
    while (int64_t(bytes.size()) < count) {
        const int64_t want = std::min<int64_t>(sizeof chunk, count - int64_t(bytes.size()));
        const int64_t got = stream.Read(chunk, want);
        fuzz::Require(got <= want, "a read gave more bytes than asked for");
        if (got <= 0) break;
        bytes.append(chunk, size_t(got));
    }
    return bytes;
}

void ReadEntry(const std::string& package, const std::string& entry) {
    Ref<TZipStream> stream = TZipStream::Open(package, entry);
    if (!stream) return;
    const int64_t size = stream->Size();
    const std::string bytes = ReadUpTo(*stream, std::min(size, kReadLimit));
    fuzz::Require(stream->Pos() == int64_t(bytes.size()), "the position is not the bytes read");
    uint32_t crc = 0;
    if (int64_t(bytes.size()) == size && entry.find("::") == std::string::npos &&
        StatedCrc(package, entry, &crc))
        fuzz::Require(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())) ==
                          crc,
                      "an entry read to its length with a wrong CRC gave no error");
    stream->Seek(int64_t(bytes.size()) / 2);
    ReadUpTo(*stream, 64);
    stream->Seek(int64_t(bytes.size()));
    stream->Seek(0);
    ReadUpTo(*stream, 64);
}

// The entry found through the index and read by the reader of its kind.
void LoadIndexed(const std::string& entry) {
    const std::string location = FindAbstractName(LowerAscii(StripDir(entry)));
    if (location.empty()) return;
    const std::string ext = LowerAscii(ExtractExt(location));
    if (ext == "gmf") {
        if (Ref<TMesh> mesh = TGMFMeshLoader().Load(location)) mesh->Free();
    } else if (ext == "dds") {
        TDDSTextureLoader().Load(location);
    } else if (ext == "mat") {
        LoadMaterialMat(location);
    } else if (ext == "vert" || ext == "frag" || ext == "glsl") {
        ProcessShaderIncludes(location);
        IncludeFailed = 0;
    } else if (Ref<TStream> stream = ReadStream(location)) {
        ReadUpTo(*stream, kReadLimit);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    const std::string package = fuzz::WriteTempFile("package.pak", data, size);
#ifdef VANTOR_FUZZ_ZIP_PASSWORD
    static const bool stored = (SetZipStreamPassword(package, "secret"), true);
    (void)stored;
#endif
    std::vector<std::string> entries;
    if (!ListZipEntries(package, &entries)) return 0;
    ClearAbstractPaths();
    RegisterAbstractPath(ExtractDir(package));
    entries.resize(std::min(entries.size(), kEntryLimit));
    for (const std::string& entry : entries) {
        fuzz::Guarded([&] { ReadEntry(package, entry); });
        fuzz::Guarded([&] { LoadIndexed(entry); });
    }
    ClearAbstractPaths();
    fuzz::Require(fuzz::WorldEntities() == 0, "a model load left entities in the world");
    return 0;
}
