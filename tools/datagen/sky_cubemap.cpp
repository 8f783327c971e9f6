/*
 * Writes each of the six faces as an ordinary 2D DDS through the engine writer, keeps the first
 * face's header, joins every face's pixel data in face order, and marks the header as a mipmapped
 * cube map with all faces. CubeDirection gives the lookup direction for a texel of a face.
 */
#include "sky_cubemap.h"

#include "assets/dds_header.h"
#include "assets/dds_writer.h"
#include "assets/image_save.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The face as a 2D DDS file's bytes, written through a scratch file.
std::string FaceFile(const vantor::TPixmap& face, const std::string& scratch) {
    // SaveDDS reports success as 1; any other result leaves the bytes empty, which SaveCubeDDS
    // rejects.
    const bool saved =
        vantor::SaveDDS(face, scratch, vantor::DDS_UNCOMPRESSED, vantor::DDS_MIPMAPS) == 1;
    std::string bytes = saved ? ReadAll(scratch) : std::string();
    std::error_code ignored;
    // The scratch file is removed whether or not the save worked, and a failed removal is ignored.
    std::filesystem::remove(scratch, ignored);
    return bytes;
}

} // namespace

vantor::TVec3 CubeDirection(int face, float s, float t) {
    // a and b span -1..1; face 0's centre (0.5, 0.5) gives (1, 0, 0), and its top row (t = 0)
    // gives b = -1, so y = +1.
    const float a = 2 * s - 1, b = 2 * t - 1;
    switch (face) {
    case 0:
        return {1, -b, -a};
    case 1:
        return {-1, -b, a};
    case 2:
        return {a, 1, b};
    case 3:
        return {a, -1, -b};
    case 4:
        return {a, -b, 1};
    default:
        return {-a, -b, -1};
    }
}

bool SaveCubeDDS(const TCubeFaces& faces, const std::string& path) {
    std::string header, data;
    for (int f = 0; f < 6; ++f) {
        // Face 0 sets the size: each face must have that width and be square.
        if (!faces[f] || faces[f]->width != faces[0]->width || faces[f]->height != faces[f]->width)
            return false;
        const std::string file = FaceFile(*faces[f], path + ".face");
        // A file no longer than the header has no pixels; this also catches an empty result from a
        // failed save.
        if (file.size() <= size_t(vantor::DDS_DATA_OFFSET)) return false;
        if (f == 0) header = file.substr(0, vantor::DDS_DATA_OFFSET);
        data += file.substr(vantor::DDS_DATA_OFFSET);
    }
    vantor::IDDSInfo info;
    // The +4 skips the "DDS " magic; only face 0's header is used, because all faces share one
    // size and format.
    info.Read(reinterpret_cast<const uint8_t*>(header.data()) + 4);
    constexpr uint32_t kCapsMipmap = 0x400000, kAllFaces = 0xfc00;
    info.ddsCaps[0] |= vantor::DDSCAPS_COMPLEX | kCapsMipmap;
    // The second caps word is replaced rather than added to.
    info.ddsCaps[1] = vantor::DDSCAPS2_CUBEMAP | kAllFaces;
    std::string out = "DDS ";
    info.Write(out);
    return vantor::WriteBytes(path, out + data) == 1;
}

} // namespace datagen
