// Terrain alpha maps read without a GL context: the texture loader, then
// the size check for a 4 × 4 terrain's map and the pixels taken from the
// waiting level. Whatever is read fills the map exactly.
#include "fuzz_support.h"

#include "terrain/terrain_alphamap.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("alpha.dds", data, size);
    for (int resolution : {4, 64}) {
        const std::vector<std::uint8_t> rgba =
            ReadAlphaMap(fuzz::MemoryFile("alpha.dds"), resolution);
        fuzz::Require(rgba.empty() || rgba.size() == size_t(resolution) * resolution * 4,
                      "an alpha map that does not fill the terrain was read");
    }
    fuzz::RemoveMemoryFile("alpha.dds");
    return 0;
}
