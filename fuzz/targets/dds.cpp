// DDS textures: the layout check on the bytes alone, then the loader without
// a GL context (reading the stream, checking, no upload).
#include "fuzz_support.h"

#include "assets/dds_header.h"
#include "assets/dds_layout.h"
#include "assets/dds_loader.h"

using namespace vantor;

namespace {

// Every level the layout promises lies inside the file's data.
void CheckLayout(const uint8_t* data, size_t size, int quality, int maxsize) {
    TDDSLayout layout;
    std::string overrun;
    if (LayoutDDS(data, size, quality, maxsize, &layout, &overrun) != DDS_OK) return;
    const size_t datasize = size - DDS_DATA_OFFSET;
    fuzz::Require(!layout.levels.empty() && layout.uploaded > 0, "a layout without levels");
    fuzz::Require(layout.width <= maxsize && layout.height <= maxsize,
                  "a level beyond the size limit");
    for (const TDDSLevel& level : layout.levels)
        fuzz::Require(level.size <= datasize && level.offset <= datasize - level.size,
                      "a level outside the file's data");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    for (int quality : {0, 1, 3})
        for (int maxsize : {64, 16384})
            CheckLayout(data, size, quality, maxsize);
    fuzz::ServeMemoryFile("texture.dds", data, size);
    fuzz::Guarded([] { TDDSTextureLoader().Load(fuzz::MemoryFile("texture.dds")); });
    return 0;
}
