// The surface stream: one surface, field by field, little-endian.
#include "geometry/surface.h"

#include "geometry/mesh.h"
#include "platform/stream.h"

namespace vantor {

namespace {

constexpr int kVersion = 1;

// Floats and bytes of one bank, field by field.
void WriteBank(TStream& out, const TVertexArray& arr) {
    if (arr.type_ == COMPONENT_FLOAT) {
        const float* f = arr.Floats();
        for (size_t i = 0, n = arr.data.size() / 4; i < n; ++i)
            out.WriteFloat(f[i]);
    } else {
        out.Write(arr.data.data(), static_cast<int64_t>(arr.data.size()));
    }
}

bool ReadBank(TStream& in, TVertexArray& arr, int count) {
    arr.Resize(count);
    if (arr.type_ == COMPONENT_FLOAT) {
        float* f = arr.Floats();
        for (size_t i = 0, n = arr.data.size() / 4; i < n; ++i)
            f[i] = in.ReadFloat();
        return !in.ReadFailed();
    }
    return in.Read(arr.data.data(), static_cast<int64_t>(arr.data.size())) ==
           static_cast<int64_t>(arr.data.size());
}

// Whether the stream still holds `bytes`, checked before allocating.
bool Holds(TStream& in, int64_t bytes) {
    return bytes >= 0 && in.Size() - in.Pos() >= bytes;
}

} // namespace

int TSurface::Save(TStream* stream) const {
    if (!stream) return 0;
    auto* self = const_cast<TSurface*>(this);
    int flags = 0;
    for (int a = 0; a < ATTRIB_COUNT; ++a)
        if (self->Array(a)) flags |= AttributeBit(a);
    const int n = CountVertices();
    stream->WriteInt(kVersion);
    stream->WriteInt(flags);
    stream->WriteInt(n);
    if (n > 0)
        for (int a = 0; a < ATTRIB_COUNT; ++a)
            if (const Ref<TVertexArray>& arr = self->Array(a)) WriteBank(*stream, *arr);
    const int m = CountIndices();
    stream->WriteInt(m);
    for (int i = 0; i < m; ++i)
        stream->WriteShort(IndiceVertex(i));
    return 1;
}

int TSurface::Save(const std::string& path) const {
    Ref<TStream> stream = WriteStream(path);
    if (!stream) return 0;
    const int ok = Save(stream.get());
    stream->Close();
    return ok;
}

Ref<TSurface> TSurface::Load(TStream* in, TMesh* mesh) {
    if (!in || in->ReadInt() != kVersion || in->ReadFailed()) return nullptr;
    const int flags = in->ReadInt();
    const int n = in->ReadInt();
    if (in->ReadFailed() || n < 0 || n > kMaxSurfaceVertices) return nullptr;

    // Every other bank and every index describes positions: vertices
    // declared without them cannot make a surface.
    if (n > 0 && !(flags & AttributeBit(ATTRIB_POSITION))) return nullptr;

    // Read into a loose surface first: a damaged stream leaves the mesh alone.
    Ref<TSurface> s = MakeRef<TSurface>();
    if (n > 0)
        for (int a = 0; a < ATTRIB_COUNT; ++a) {
            if (!(flags & AttributeBit(a))) continue;
            if (!Holds(*in, static_cast<int64_t>(n) * AttributeBytes(a))) return nullptr;
            if (!ReadBank(*in, s->MakeArray(a), n)) return nullptr;
        }
    const int m = in->ReadInt();
    if (in->ReadFailed() || m < 0 || !Holds(*in, 2 * static_cast<int64_t>(m))) return nullptr;
    for (int i = 0; i < m; ++i) {
        const int v = in->ReadShort();
        if (v >= n) return nullptr;
        s->AppendIndex(v);
    }
    if (in->ReadFailed()) return nullptr;
    // A serialised collision shape may follow (flag 512): it is rebuilt from
    // the triangles instead, so updateCollisionNeeded stays set.

    TSurface* surface = mesh ? mesh->AddSurface(nullptr) : s.get();
    if (surface != s.get()) {
        for (int a = 0; a < ATTRIB_COUNT; ++a)
            surface->Array(a) = s->Array(a);
        surface->indicearray = s->indicearray;
        if (surface->indicearray) surface->indicearray->mode = surface->Mode;
    }
    surface->Lock();
    surface->UpdateAABB();
    if (mesh) {
        mesh->UpdateLocalAABB();
        mesh->UpdateAABB();
    }
    return surface;
}

Ref<TSurface> TSurface::Load(const std::string& path, TMesh* mesh) {
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return nullptr;
    Ref<TSurface> s = Load(stream.get(), mesh);
    stream->Close();
    return s;
}

} // namespace vantor
