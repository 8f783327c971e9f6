/*
 * Serialises a plain entity description into GMF blocks. TGmfBuilder turns each entity, surface
 * and property list into an in-memory TBlock tree and clears its ok flag on any input the loader
 * would reject or read back differently. WriteBlock then emits each header followed by the block's
 * data, then its children depth-first. Nothing reaches the stream unless the whole build
 * succeeded.
 */
#include "assets/gmf_writer.h"

#include "assets/gmf_format.h"
#include "geometry/surface.h"
#include "platform/stream.h"

namespace vantor {

namespace {

// A block is built in memory first: its header needs its data size and its
// child count before anything of it is written.
struct TBlock {
    explicit TBlock(int id) : id(id) {}
    int id;
    Ref<TMemoryStream> data = MakeRef<TMemoryStream>();
    std::vector<TBlock> children;
};

class TGmfBuilder {
  public:
    // Stays true until some input cannot be written faithfully. The tree is still built in full,
    // so Build reports a single result at the end.
    bool ok = true;

    TBlock Entity(const TGmfEntity& e) {
        // The kind's numeric value is written directly as the block id. A bone also stores its
        // index, which must lie in the range the loader accepts.
        TBlock b(e.kind);
        Matrix(*b.data, e.matrix);
        if (e.kind == GMF_BONE) {
            if (e.boneIndex < 0 || e.boneIndex >= kGmfMaxBones) ok = false;
            b.data->WriteInt(e.boneIndex);
        } else if (e.kind != GMF_NODE && e.kind != GMF_MESH) {
            ok = false;
        }
        if (!e.properties.empty()) b.children.push_back(Properties(e.properties));
        if (e.aabb) {
            TBlock box(GMF_BLOCK_AABB);
            for (int i = 0; i < kGmfAABBFloats; ++i)
                box.data->WriteFloat(e.aabb->Pointer()[i]);
            b.children.push_back(std::move(box));
        }
        // Surfaces come before keys and children: bones look for the nearest
        // mesh that already has surfaces.
        for (const TGmfSurface& s : e.surfaces)
            b.children.push_back(Surface(s));
        if (!e.keys.empty()) {
            TBlock keys(GMF_BLOCK_ANIMATIONKEYS);
            keys.data->WriteInt(static_cast<int>(e.keys.size()));
            for (const TMat4& m : e.keys)
                Matrix(*keys.data, m);
            b.children.push_back(std::move(keys));
        }
        for (const TGmfEntity& child : e.children)
            b.children.push_back(Entity(child));
        return b;
    }

  private:
    static void Matrix(TStream& out, const TMat4& m) {
        for (int i = 0; i < 16; ++i)
            out.WriteFloat(m.Pointer()[i]);
    }

    // Strings end at a zero byte or a line feed, and carriage returns vanish:
    // text holding any of them would not read back.
    void String(TStream& out, const std::string& text) {
        // The explicit length keeps the zero byte in the set; a C string literal would end before
        // it.
        if (text.find_first_of(std::string("\0\n\r", 3)) != std::string::npos) ok = false;
        out.WriteString(text);
        out.WriteByte(0);
    }

    TBlock Properties(const TGmfProperties& properties) {
        TBlock b(GMF_BLOCK_PROPERTIES);
        b.data->WriteInt(static_cast<int>(properties.size()));
        for (const auto& [key, value] : properties) {
            String(*b.data, key);
            String(*b.data, value);
        }
        return b;
    }

    // The vertex count of the array, or -1 when its data does not fit its layout.
    static int VertexCount(const TGmfVertexArray& a, const TGmfLayout& layout) {
        const size_t n = layout.Floats() ? a.floats.size() : a.bytes.size();
        const bool other = layout.Floats() ? !a.bytes.empty() : !a.floats.empty();
        // With floats and 3 elements per vertex, 9 floats give 3 vertices, while 10 floats, or any
        // stray bytes, give -1.
        if (other || n % layout.elements != 0) return -1;
        const size_t count = n / layout.elements;
        return count <= static_cast<size_t>(kMaxSurfaceVertices) ? static_cast<int>(count) : -1;
    }

    TBlock VertexArray(const TGmfVertexArray& a, int count, const TGmfLayout& layout) {
        TBlock b(GMF_BLOCK_VERTEXARRAY);
        for (int v : {count, a.kind, layout.type, layout.elements})
            b.data->WriteInt(v);
        if (layout.Floats()) {
            for (float f : a.floats)
                b.data->WriteFloat(f);
        } else {
            b.data->Write(a.bytes.data(), static_cast<int64_t>(a.bytes.size()));
        }
        return b;
    }

    TBlock Surface(const TGmfSurface& s) {
        TBlock b(GMF_BLOCK_SURFACE);
        int vertices = -1;
        for (const TGmfVertexArray& a : s.arrays) {
            const TGmfLayout* layout = GmfLayout(a.kind);
            const int count = layout ? VertexCount(a, *layout) : -1;
            // Every array must match the vertex count of the first accepted one. An array that
            // does not match is left out of the block and makes the build fail.
            if (count < 0 || (vertices >= 0 && count != vertices)) {
                ok = false;
                continue;
            }
            vertices = count;
            b.children.push_back(VertexArray(a, count, *layout));
        }
        if (!s.indices.empty()) {
            if (s.indices.size() % 3 != 0) ok = false;
            TBlock indices(GMF_BLOCK_INDICEARRAY);
            for (int v : {static_cast<int>(s.indices.size()), 4 /* GL_TRIANGLES */,
                          static_cast<int>(GMF_TYPE_SHORT)})
                indices.data->WriteInt(v);
            for (std::uint16_t i : s.indices) {
                // With no valid array, vertices stays -1, so any index fails this test.
                if (i >= vertices) ok = false;
                indices.data->WriteShort(i);
            }
            b.children.push_back(std::move(indices));
        }
        if (!s.properties.empty()) b.children.push_back(Properties(s.properties));
        return b;
    }
};

bool WriteBlock(TStream& out, const TBlock& b) {
    const std::string& bytes = b.data->Bytes();
    // The order is id, child count and data size, then the data. This matches what ReadBlock
    // expects, and && stops at the first failed write.
    bool ok = out.WriteInt(b.id) && out.WriteInt(static_cast<int>(b.children.size())) &&
              out.WriteInt(static_cast<int>(bytes.size())) &&
              out.Write(bytes.data(), static_cast<int64_t>(bytes.size())) ==
                  static_cast<int64_t>(bytes.size());
    for (const TBlock& child : b.children)
        ok = ok && WriteBlock(out, child);
    return ok;
}

// The FILE block holding root; false when root cannot be written faithfully.
bool Build(const TGmfEntity& root, TBlock& file) {
    TGmfBuilder builder;
    file.data->WriteInt(kGmfVersion);
    file.children.push_back(builder.Entity(root));
    return builder.ok;
}

} // namespace

bool WriteGMF(const TGmfEntity& root, TStream& stream) {
    TBlock file(GMF_BLOCK_FILE);
    // Building first means an invalid description writes nothing to the stream.
    return Build(root, file) && WriteBlock(stream, file);
}

bool SaveGMF(const TGmfEntity& root, const std::string& path) {
    TBlock file(GMF_BLOCK_FILE);
    // The description is checked before any stream is opened at the path. The result reflects only
    // WriteBlock, not Close.
    if (!Build(root, file)) return false;
    Ref<TStream> stream = WriteStream(path);
    if (!stream) return false;
    const bool ok = WriteBlock(*stream, file);
    stream->Close();
    return ok;
}

} // namespace vantor
