/*
 * Registers the engine's stream factories and implements three of them; each returns null for a
 * protocol it does not handle. Zip and buffered streams are wrapped in a 4096-byte read buffer.
 */
#include "runtime/stream_protocols.h"

#include "platform/embedded_files.h"
#include "platform/filesystem.h"
#include "runtime/abstract_path.h"
#include "runtime/zip_stream.h"

namespace vantor {

namespace {

constexpr int kStreamBufferSize = 4096;

} // namespace

void InitializeStreamProtocols() {
    static bool done = false;
    // The static flag keeps a second call from registering the factories twice.
    if (done) return;
    done = true;
    RegisterStreamFactory(MakeRef<TIncbinStreamFactory>());
    RegisterStreamFactory(MakeRef<TAbstractStreamFactory>());
    RegisterStreamFactory(MakeRef<TZipStreamFactory>());
    RegisterStreamFactory(MakeRef<TBufferedStreamFactory>());
}

Ref<TStream> TAbstractStreamFactory::CreateStream(const std::string& url,
                                                  const std::string& protocol, const std::string&,
                                                  bool, bool) {
    if (protocol != "abstract") return nullptr;
    const std::string text = LowerAscii(url);
    const size_t sep = text.find("::");
    // Everything after "::" is the key, e.g. "abstract::Grass.PNG" looks up "grass.png";
    // "abstract::" alone opens nothing.
    const std::string key = sep == std::string::npos ? "" : text.substr(sep + 2);
    if (key.empty()) return nullptr;
    const std::string location = FindAbstractName(key);
    if (location.empty()) return nullptr;
    // The indexed location, which may be a "zip::" one, is opened for reading through ReadStream.
    return ReadStream(location);
}

Ref<TStream> TZipStreamFactory::CreateStream(const std::string&, const std::string& protocol,
                                             const std::string& path, bool, bool writeable) {
    // Packages are only read; a writeable request gets no stream.
    if ((protocol != "zip" && protocol != "zip?") || writeable) return nullptr;
    const size_t sep = path.find("//");
    if (sep == std::string::npos) return nullptr;
    const std::string entry = path.substr(sep + 2);
    // The package is the text before the first "//" and the entry everything after it.
    if (Ref<TZipStream> stream = TZipStream::Open(path.substr(0, sep), entry)) {
        return MakeRef<TBufferedStream>(Ref<TStream>(stream), kStreamBufferSize);
    }
    return protocol == "zip?" ? ReadStream(entry) : nullptr;
}

Ref<TStream> TBufferedStreamFactory::CreateStream(const std::string&, const std::string& protocol,
                                                  const std::string& path, bool readable,
                                                  bool writeable) {
    if (protocol != "buf") return nullptr;
    // The inner stream is opened with the same read and write flags; when it fails, so does this
    // one.
    Ref<TStream> inner = OpenStream(path, readable, writeable);
    if (!inner) return nullptr;
    return MakeRef<TBufferedStream>(inner, kStreamBufferSize);
}

} // namespace vantor
