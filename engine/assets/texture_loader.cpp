#include "assets/texture_loader.h"

#include "assets/dds_loader.h"
#include "assets/loader_registry.h"
#include "assets/raw_texture_loader.h"
#include "platform/stream.h"

namespace vantor {

bool TTextureLoader::ReadFileBytes(const std::string& path, std::string* bytes) {
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return false;
    // No texture GL can hold comes near this; a larger claim is a broken stream.
    constexpr int64_t limit = int64_t(1) << 32;
    const bool ok = stream->ReadRest(bytes, limit);
    stream->Close();
    return ok;
}

void RegisterTextureLoaders() {
    TLoaderRegistry<TTextureLoader>::Register("dds", std::make_shared<TDDSTextureLoader>());
    auto raw = std::make_shared<TRAWTextureLoader>();
    for (const char* ext : {"raw", "r16", "r32"})
        TLoaderRegistry<TTextureLoader>::Register(ext, raw);
}

} // namespace vantor
