// Height-map files of a terrain: raw samples and images.
#include "terrain/terrain.h"

#include "assets/pixmap.h"
#include "platform/filesystem.h"
#include "platform/notify.h"
#include "platform/stream.h"
#include "runtime/log.h"
#include "terrain/heightmap_file.h"
#include "terrain/heightmap_image.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// The comparison is on the lower-cased extension, so "RAW" and "R16" count as raw too.
bool RawExtension(const std::string& path) {
    const std::string ext = LowerAscii(ExtractExt(path));
    return ext == "raw" || ext == "r16";
}

} // namespace

int TTerrain::LoadRaw(const std::string& source, void* buffer, std::int64_t size) {
    Ref<TStream> stream = ReadStream(source);
    if (!stream || !buffer) {
        AppLog("Failed to load heightmap \"" + source + "\": cannot open the file.", LOG_WARNING);
        return 0;
    }
    std::string message;
    // The byte size is halved into 16-bit samples; for example, 526338 bytes give 263169 samples
    // for R = 513. The reader's message goes to Notify.
    if (!ReadRawSamples(*stream, static_cast<std::uint16_t*>(buffer), size / 2, &message)) {
        Notify(message, 1);
        return 0;
    }
    return 1;
}

int TTerrain::SaveRaw(const std::string& target, const void* buffer, std::int64_t size) {
    Ref<TStream> stream = WriteStream(target);
    if (!stream || !buffer) return 0;
    return WriteRawSamples(*stream, static_cast<const std::uint16_t*>(buffer), size / 2);
}

int TTerrain::LoadHeightmap(const std::string& path) {
    if (!samples_) return 0;
    if (RawExtension(path)) {
        AppLog("Loading heightmap...");
        // Computed in 64 bits so that large resolutions cannot overflow an int.
        const std::int64_t bytes = std::int64_t(resolution) * resolution * 2;
        // Into a copy first: a failed read leaves the terrain as it was.
        std::vector<std::uint16_t> loaded(static_cast<size_t>(resolution) * resolution);
        if (!LoadRaw(path, loaded.data(), bytes)) return 0;
        SetHeightData(loaded.data());
        return 1;
    }
    // Any extension other than raw or r16 is read as an image.
    Ref<TPixmap> image = ReadHeightImage(path);
    if (!image) {
        AppLog("Failed to load heightmap \"" + path + "\": not a readable image.", LOG_WARNING);
        return 0;
    }
    SetHeightmap(*image);
    return 1;
}

int TTerrain::SaveHeightmap(const std::string& path, int) {
    // Only ".raw" is written; ".r16" and every other extension return 0, and the second argument
    // is ignored.
    if (!samples_ || LowerAscii(ExtractExt(path)) != "raw") return 0;
    return SaveRaw(path, samples_, std::int64_t(resolution) * resolution * 2);
}

void TTerrain::SetHeightmap(const TPixmap& pixmap, void (*progress)(float)) {
    if (!samples_ || pixmap.width < 1 || pixmap.height < 1) return;
    // Pixmaps that are not already PF_I8 are converted to it; PF_I8 ones are used as they are.
    const Ref<TPixmap> grey = pixmap.format == PF_I8 ? Ref<TPixmap>() : pixmap.Convert(PF_I8);
    const TPixmap& image = grey ? *grey : pixmap;
    // Maps sample i to an image column: a 1025-wide image on R = 513 gives sx = 2, so sample 10
    // reads column 20.
    const float sx = float(image.width - 1) / (resolution - 1);
    const float sy = float(image.height - 1) / (resolution - 1);
    int percent = 0;
    for (int j = 0; j < resolution; ++j) {
        // Rows are flipped: sample row 0 reads the image's bottom row.
        const int py = std::clamp(image.height - 1 - int(std::lround(j * sy)), 0, image.height - 1);
        const std::uint8_t* row = image.Row(py);
        for (int i = 0; i < resolution; ++i) {
            const int px = std::clamp(int(std::lround(i * sx)), 0, image.width - 1);
            // Multiplying by 257 spreads 0 ... 255 over the full range, so 255 becomes 65535.
            At(i, j) = static_cast<std::uint16_t>(row[px] * 257); // v / 255 × 65535
        }
        const int now = (j + 1) * 100 / resolution;
        // Progress is reported only when the whole percentage rises, so it is called at most 100
        // times.
        if (progress && now > percent) progress((percent = now) / 100.0f);
    }
    AllChanged();
}

} // namespace vantor
