#pragma once
// The engine's layer order, and a scan of the source tree against it: a file
// includes only its own layer and the layers below it, and only the
// renderer and the platform layer call GL.

#include <filesystem>
#include <string>
#include <vector>

namespace vantor::layercheck {

struct TViolation {
    std::string file; // relative to the engine folder
    int line = 0;
    std::string text;   // the offending line, trimmed
    std::string reason;
};

// Rank of a folder of the engine (or "vantor.h"); -1 when it has none.
int LayerRank(const std::string& folder);

// Checks one file's text, named by its path relative to the engine folder
// ("scene/world.cpp").
std::vector<TViolation> CheckSource(const std::string& relativePath, const std::string& text);

// Checks every .h and .cpp under the engine folder, and that every folder
// has a place in the order.
std::vector<TViolation> CheckEngineTree(const std::filesystem::path& engineDir);

std::string Describe(const TViolation& v);

} // namespace vantor::layercheck
