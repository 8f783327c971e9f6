#pragma once
// Material loaders by file extension; "mat" text files are the engine's own.

#include "assets/material.h"

#include <string>

namespace vantor {

class TMaterialLoader {
  public:
    virtual ~TMaterialLoader() = default;
    virtual Ref<TMaterialReference> Load(const std::string& path) = 0;

    std::string extension;
};

class TMatMaterialLoader : public TMaterialLoader {
  public:
    TMatMaterialLoader() { extension = "mat"; }
    Ref<TMaterialReference> Load(const std::string& path) override;
};

// Reads a ".mat" file into a new, uncached reference; null when the file
// cannot be opened.
Ref<TMaterialReference> LoadMaterialMat(const std::string& path);

// Start-up: registers the "mat" loader and builds the stipple mask.
void InitializeMaterials();

} // namespace vantor
