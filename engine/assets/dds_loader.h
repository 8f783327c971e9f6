#pragma once
// Reads DDS files: DXT1/3/5 or 24/32-bit pixels, 2D or cube map, with mip
// chains; the texture quality drops the largest levels of large textures.

#include "assets/texture_loader.h"

namespace vantor {

class TDDSTextureLoader : public TTextureLoader {
  public:
    TDDSTextureLoader() { extension = "dds"; }
    // Null for unreadable, truncated, unsupported or oversized files. An
    // uncompressed 2D file whose level ends past its data raises a run-time
    // error naming the level's offset, its size and the data size.
    Ref<TTextureReference> Load(const std::string& path) override;
};

} // namespace vantor
