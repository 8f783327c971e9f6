#pragma once
// Texture loaders by file extension, registered at engine start-up.

#include "assets/texture.h"

#include <string>

namespace vantor {

class TTextureLoader {
  public:
    virtual ~TTextureLoader() = default;
    virtual Ref<TTextureReference> Load(const std::string& path) = 0;

    std::string extension;

  protected:
    // The whole file; false when it cannot be opened or reads short.
    static bool ReadFileBytes(const std::string& path, std::string* bytes);
};

// "dds" and the raw height maps "raw", "r16", "r32".
void RegisterTextureLoaders();

} // namespace vantor
