/*
 * Reads the payload of a VERTEXARRAY or INDICEARRAY block from TGmfData into a TSurface. Each
 * reader first takes its header integers. It then requires the stated count times the element size
 * to equal exactly the bytes left in the block before copying anything into the surface.
 */
#include "assets/gmf_arrays.h"

#include "assets/gmf_format.h"
#include "assets/gmf_node.h"
#include "geometry/surface.h"

#include <bit>

namespace vantor {

// The banks take the file's bytes as they are: both are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

int AttributeOf(int kind, const TSurface& surface) {
    switch (kind) {
    case 1:
        return ATTRIB_POSITION;
    case 2:
        return ATTRIB_NORMAL;
    case 3:
        // A second texture-coordinate block goes to the second set when the first set is already
        // filled.
        return surface.texcoordarray[0] ? ATTRIB_TEXCOORD1 : ATTRIB_TEXCOORD0;
    case 4:
        return ATTRIB_COLOR;
    case 5:
        return ATTRIB_TANGENT;
    case 6:
        return ATTRIB_BINORMAL;
    case 7:
        return ATTRIB_BONEINDEX;
    default:
        // Only kind 8 reaches this case, because ReadGmfVertexArray skips kinds without a layout
        // before calling this.
        return ATTRIB_BONEWEIGHT;
    }
}

} // namespace

bool ReadGmfVertexArray(TGmfData& data, TSurface& surface) {
    const int count = data.Int();
    const int kind = data.Int();
    const int type = data.Int();
    const int elements = data.Int();
    if (data.Failed() || count < 0 || count > kMaxSurfaceVertices || elements < 0) return false;
    // Computed in 64 bits; for example, 100 positions of three floats need 100 * 3 * 4 = 1200
    // bytes.
    const int64_t bytes = int64_t{count} * elements * GmfTypeSize(type);
    if (bytes != data.Remaining()) return false;
    const TGmfLayout* layout = GmfLayout(kind);
    // Unknown kinds are consumed, so the block is still read to its end.
    if (!layout) return data.Skip(bytes);
    if (type != layout->type || elements != layout->elements) return false;

    // A later block of a kind replaces the earlier one.
    TVertexArray& array = surface.ReplaceArray(AttributeOf(kind, surface), size_t(bytes));
    return data.Bytes(array.data.data(), bytes);
}

bool ReadGmfIndexArray(TGmfData& data, TSurface& surface) {
    const int count = data.Int();
    data.Int(); // the primitive: always a triangle list
    const int type = data.Int();
    if (data.Failed() || count < 0 || count % 3 != 0) return false;
    if (type != GMF_TYPE_BYTE && type != GMF_TYPE_SHORT && type != GMF_TYPE_INT) return false;
    const int size = GmfTypeSize(type);
    if (int64_t{count} * size != data.Remaining()) return false;

    auto indices = MakeRef<TElementArray>(surface.Mode, COMPONENT_UNSIGNED_SHORT);
    indices->data.resize(2 * static_cast<size_t>(count));
    if (type == GMF_TYPE_SHORT) {
        // Short indices are copied as they are, which the little-endian assertion above allows.
        if (!data.Bytes(indices->data.data(), 2 * int64_t{count})) return false;
    } else {
        // Surfaces hold 16-bit indices only.
        std::vector<std::uint8_t> raw(static_cast<size_t>(count) * size);
        if (!data.Bytes(raw.data(), static_cast<int64_t>(raw.size()))) return false;
        for (int i = 0; i < count; ++i) {
            std::uint32_t v = 0;
            // Bytes are assembled low byte first: stored bytes 34 12 00 00 give 0x1234.
            for (int b = size - 1; b >= 0; --b)
                v = (v << 8) | raw[static_cast<size_t>(i) * size + b];
            if (v > 0xFFFF) return false;
            indices->Set(i, static_cast<int>(v));
        }
    }
    surface.indicearray = indices;
    return true;
}

} // namespace vantor
