#pragma once
// A layer's billboard atlases: loaded from the DDS files beside its model
// (or under "Materials/Billboards"), otherwise rendered from the model's last
// level of detail and saved there for later runs.

#include <string>

namespace vantor {

struct TVegetationLayer;

// The folder that takes atlases a model's own folder cannot (a package),
// relative to the working directory.
inline constexpr const char* kBillboardFallbackFolder = "Materials/Billboards";

// The atlas file for a layer path and an ending ("_billboard.dds" or
// "_billboarddot3.dds"): beside the model, or in the fallback folder.
std::string BillboardTexturePath(const std::string& modelpath, const std::string& ending,
                                 bool fallback);
// Loads or makes both atlases once; false when they are still missing.
bool EnsureBillboardTextures(TVegetationLayer& layer);

} // namespace vantor
