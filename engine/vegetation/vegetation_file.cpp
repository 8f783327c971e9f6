/*
 * Converts between the instance file's bytes and placement matrices, and moves them between a file
 * and a tree layer. Parse and Format handle whole strings of records through the byte helpers
 * below, so the file's byte order does not depend on the host. Load reads the whole stream, parses
 * it and then feeds the tree; Save formats the layer and writes it in one call.
 */
#include "vegetation/vegetation_file.h"

#include "platform/stream.h"
#include "runtime/log.h"
#include "vegetation/quadtree.h"

#include <cstdint>
#include <cstring>

namespace vantor {

namespace {

// Assembles the four bytes lowest first and copies the bits into a float, so the bytes 00 00 80 3F
// read as 1.0 on any host.
float FloatLE(const unsigned char* p) {
    const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                               std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The inverse of FloatLE: output byte b holds bits 8b to 8b+7 of the float's bit pattern.
void PutFloatLE(float f, char* p) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<char>(bits >> (8 * b) & 0xff);
}

} // namespace

bool ParseVegetationInstances(const std::string& bytes, std::vector<TMat4>* out,
                              std::string* message) {
    // A length such as 130 leaves 2 spare bytes and is refused without touching out; 0 bytes is
    // accepted as zero records.
    if (bytes.size() % kVegetationRecordBytes != 0) {
        if (message)
            *message = "Vegetation instance data of " + std::to_string(bytes.size()) +
                       " bytes is not a whole number of " + std::to_string(kVegetationRecordBytes) +
                       "-byte records.";
        return false;
    }
    const size_t count = bytes.size() / kVegetationRecordBytes;
    out->resize(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t r = 0; r < count; ++r) {
        float* m = (*out)[r].Pointer();
        for (int k = 0; k < 16; ++k)
            m[k] = FloatLE(p + r * kVegetationRecordBytes + k * 4);
    }
    return true;
}

std::string FormatVegetationInstances(const std::vector<TMat4>& matrices) {
    std::string bytes(matrices.size() * kVegetationRecordBytes, '\0');
    for (size_t r = 0; r < matrices.size(); ++r)
        for (int k = 0; k < 16; ++k)
            PutFloatLE(matrices[r].Pointer()[k], &bytes[r * kVegetationRecordBytes + k * 4]);
    return bytes;
}

int LoadVegetationInstances(TQuadTree& tree, const std::string& path, int layer) {
    Ref<TStream> stream = ReadStream(path);
    // Chosen before reading so that every failure has a message: a bad layer takes precedence over
    // a missing file, and Parse replaces the message when the length is wrong.
    std::string message = TQuadTree::ValidLayer(layer) ? "cannot open the file."
                                                       : "no layer " + std::to_string(layer) + ".";
    std::vector<TMat4> matrices;
    bool ok = false;
    if (stream && TQuadTree::ValidLayer(layer)) {
        const std::int64_t size = stream->Size();
        std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        ok = size >= 0 && stream->Read(bytes.data(), size) == size &&
             ParseVegetationInstances(bytes, &matrices, &message);
    }
    if (!ok) {
        AppLog("Failed to load vegetation instances \"" + path + "\": " + message, LOG_WARNING);
        return -1;
    }
    const int before = tree.InstanceCount(layer);
    // Raised only around the adds and lowered again before ClipInstances, which then trims the
    // layer's arrays.
    VegetationBulkLoading() = 1;
    for (const TMat4& m : matrices)
        tree.AddInstance(m, layer, 0);
    VegetationBulkLoading() = 0;
    tree.root->ClipInstances();
    // Counted as a difference, so instances the layer already held are not included in the result.
    return tree.InstanceCount(layer) - before;
}

bool SaveVegetationInstances(TQuadTree& tree, const std::string& path, int layer) {
    Ref<TStream> stream = WriteStream(path);
    if (!stream) return false;
    const std::string bytes = FormatVegetationInstances(tree.Instances(layer));
    return stream->Write(bytes.data(), std::int64_t(bytes.size())) == std::int64_t(bytes.size());
}

} // namespace vantor
