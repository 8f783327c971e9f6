/*
 * Tells which shadow-casting meshes have not changed between renders. Each render, a mesh is
 * written into 32-bit words: its matrix, colour, surfaces, materials, GPU buffer serials and bone
 * matrices. Those words are compared with the ones kept from the previous render. Anything whose
 * depth could change without showing in those words makes the mesh not comparable. A mesh counts
 * as resting only after kSettleRenders equal renders in a row. Its stamp changes on every
 * difference, so depth kept under an old stamp is never reused.
 */
#include "render/shadow_casters.h"

#include "assets/material.h"
#include "geometry/mesh.h"
#include "render/gpu_arrays.h"
#include "render/shader.h"
#include "render/visibility.h"

#include <cstring>

namespace vantor {

namespace {

// The state words of one caster; false when its depth may change without
// anything here changing (callbacks, sorted or time-driven materials, arrays
// drawn from system memory).
class TStateWriter {
  public:
    // Clearing here lets scratch be reused without reallocating.
    explicit TStateWriter(std::vector<std::uint32_t>& words) : out(words) { out.clear(); }

    void Word(std::uint32_t w) { out.push_back(w); }
    // Pointers always take two words, so the layout does not depend on pointer width.
    void Pointer(const void* p) { Wide(reinterpret_cast<std::uintptr_t>(p)); }
    void Wide(std::uint64_t v) {
        Word(std::uint32_t(v));
        Word(std::uint32_t(v >> 32));
    }
    // Bitwise copy, so the comparison is bitwise too: 0.0 and -0.0 count as a change.
    void Floats(const float* f, size_t n) {
        const size_t at = out.size();
        out.resize(at + n);
        std::memcpy(out.data() + at, f, n * sizeof(float));
    }

  private:
    std::vector<std::uint32_t>& out;
};

// These uniforms change from frame to frame with no change to any state written here.
bool TimeDriven(const TShader* shader) {
    const TShaderReference* p = shader ? shader->reference.get() : nullptr;
    return p && (p->uniform_apptime || p->uniform_rnd || p->uniform_particletick ||
                 p->uniform_particlecycle);
}

bool WriteMaterial(TStateWriter& w, const TMaterial* material) {
    // Both pointers are written even when null, so a change to or from no material shows as a
    // difference.
    w.Pointer(material);
    const TMaterialReference* m = material ? material->reference.get() : nullptr;
    w.Pointer(m);
    if (!m) return true;
    if (m->zsort || m->DrawCallback || TimeDriven(m->shadowshader.get())) return false;
    w.Word(std::uint32_t(m->castshadows));
    w.Word(std::uint32_t(m->cullface));
    w.Word(std::uint32_t(m->depthmask));
    w.Pointer(m->shadowshader.get());
    w.Pointer(m->DrawTexture(0));
    w.Floats(m->color.Pointer(), 4);
    return true;
}

bool WriteSurface(TStateWriter& w, TSurface& s) {
    w.Pointer(&s);
    w.Word(std::uint32_t(s.Mode));
    w.Word(std::uint32_t(s.bonecount));
    if (!WriteMaterial(w, s.material.get())) return false;
    for (int a = 0; a < ATTRIB_COUNT; ++a) {
        const Ref<TVertexArray>& array = s.Array(a);
        if (!array) continue;
        const std::uint64_t serial = GpuCopySerial(*array);
        // A zero serial gives no version to compare, so the mesh is not comparable.
        if (!serial) return false;
        w.Wide(serial);
    }
    if (s.indicearray) {
        const std::uint64_t serial = GpuCopySerial(*s.indicearray);
        if (!serial) return false;
        w.Wide(serial);
    }
    return true;
}

bool WriteMesh(TStateWriter& w, TMesh& mesh) {
    if (mesh.DrawCallback || mesh.DrawEachCallback) return false;
    w.Floats(mesh.mat.Pointer(), 16);
    w.Floats(mesh.color.Pointer(), 4);
    w.Word(std::uint32_t(mesh.castshadows));
    for (const Ref<TSurface>& s : mesh.surfaces)
        if (s && !WriteSurface(w, *s)) return false;
    // The skinning matrices as the batches upload them.
    for (const Ref<TSurface>& s : mesh.surfaces)
        if (const float* bones = s ? MeshBoneMatrices(mesh, *s) : nullptr)
            w.Floats(bones, size_t(s->bonecount) * 16);
    return true;
}

// Starts at 1 and only counts up, so 0 never serves as a stamp and can mean "draw every time".
std::uint64_t NewStamp() {
    static std::uint64_t stamps = 0;
    return ++stamps;
}

} // namespace

std::uint64_t TShadowCasters::RestingStamp(TMesh& mesh, int render) {
    // A new mesh gets a default record: seen -1 and not comparable.
    TRecord& r = records[&mesh];
    // Only the first call with a given render number rebuilds the words; later calls in the same
    // render return the same answer.
    if (r.seen != render) {
        r.seen = render;
        TStateWriter writer(scratch);
        const bool comparable = WriteMesh(writer, mesh);
        // A new or earlier non-comparable record always takes a new stamp. For example, render 1
        // gets stamp S with still 0, renders 2 to 5 raise still to 4, and render 5 is the first to
        // return S.
        if (comparable && r.comparable && scratch == r.state) {
            ++r.still;
        } else {
            r.still = 0;
            r.stamp = NewStamp();
            // Swapping keeps the new words and hands the old buffer back as scratch.
            r.state.swap(scratch);
        }
        r.comparable = comparable;
    }
    return r.comparable && r.still >= kSettleRenders ? r.stamp : 0;
}

void TShadowCasters::Prune(int render) {
    // Meant to run after every RestingStamp call of that render; otherwise records met in it would
    // be dropped.
    std::erase_if(records, [&](const auto& entry) { return entry.second.seen != render; });
}

} // namespace vantor
