// Height maps read from memory: raw samples of a 64 × 64 terrain and PNG
// images. Whatever is read must fill the samples exactly or change nothing.
#include "fuzz_support.h"

#include "platform/memory_stream.h"
#include "terrain/heightmap_file.h"
#include "terrain/heightmap_image.h"

#include <vector>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Guarded([&] {
        TMemoryStream stream(data, int64_t(size));
        std::vector<std::uint16_t> samples(64 * 64, 0x1234);
        std::string message;
        const bool read = ReadRawSamples(stream, samples.data(), 64 * 64, &message);
        fuzz::Require(read == (size == 64 * 64 * 2), "a raw map of the wrong size was read");
        fuzz::Require(read || !message.empty(), "a refused raw map has no message");
        if (Ref<TPixmap> image = DecodeHeightImage(data, size))
            fuzz::Require(image->width >= 1 && image->height >= 1 &&
                              image->width <= kMaxHeightImageSide &&
                              image->pixels.size() == size_t(image->width) * image->height,
                          "an image of a bad size was decoded");
    });
    return 0;
}
