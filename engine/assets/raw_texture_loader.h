#pragma once
// Square height maps of raw samples: "raw" and "r16" hold 16-bit unsigned
// samples, "r32" 32-bit floats, little-endian, row by row.

#include "assets/texture_loader.h"

namespace vantor {

class TRAWTextureLoader : public TTextureLoader {
  public:
    TRAWTextureLoader() { extension = "raw"; }
    // Null unless the file holds exactly side x side samples.
    Ref<TTextureReference> Load(const std::string& path) override;
    // The side of a square of `filesize` bytes of samples, or 0.
    static int SquareSide(size_t filesize, int samplebytes);
};

} // namespace vantor
