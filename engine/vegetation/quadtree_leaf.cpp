/*
 * Keeps each leaf's instances per layer in parallel arrays: sixteen floats of matrix, three of
 * world centre and one bounding radius per slot, plus a proxy list once collision is built.
 * AddInstance appends and grows the leaf's box, FreeInstance closes the gap while keeping the
 * order, and every reader copies out through InstanceMatrix and InstanceCenter. Each change marks
 * collision stale, drops the layer's billboard surface and invalidates boxes, so the next draw,
 * pick or query works from current data. The vectors may run longer than instancecount; only the
 * count says how many slots are live.
 */
#include "physics/shape.h"
#include "terrain/terrain.h"
#include "vegetation/quadtree.h"

#include <cmath>
#include <cstring>

namespace vantor {

namespace {

constexpr int kMatrixFloats = 16;

} // namespace

// mindistance compares only horizontal distance between translations (elements 12 and 14), and
// only against this leaf's instances of the layer: with mindistance 2, an existing instance at x
// 0, z 0 rejects a new one at x 1, z 1, as 1.41 is below 2.
void TQuadTreeLeaf::AddInstance(const TMat4& matrix, int l, float mindistance) {
    collisioninvalidated = 1;
    const int n = instancecount[l];
    std::vector<float>& matrices = instancematrix[l];
    if (mindistance > 0) {
        for (int i = 0; i < n; ++i) {
            const float dx = matrices[i * 16 + 12] - matrix.tx;
            const float dz = matrices[i * 16 + 14] - matrix.tz;
            if (std::sqrt(dx * dx + dz * dz) < mindistance) return;
        }
    }
    const TAABB& box = tree->layer[l].aabb;
    const TVec3 centre = matrix.TimesPoint(box.Center());
    // The radius scales the layer box's half extents by each axis length: half extents 1, 2, 1
    // under a uniform scale of 2 give a 2, b 4, c 2 and a radius of sqrt(24), about 4.9.
    const float a = matrix.I().Length() * (box.x1 - box.cx);
    const float b = matrix.J().Length() * (box.y1 - box.cy);
    const float c = matrix.K().Length() * (box.z1 - box.cz);
    const float radius = std::sqrt(a * a + b * b + c * c);
    // Huge matrices overflow here; such an instance could never be found.
    if (!std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z))
        return;

    // Growth happens only when every slot is used; one slot is added normally, and bulk loading
    // roughly doubles the room, so n 8 gives 17 slots.
    if (static_cast<size_t>(n) * kMatrixFloats >= matrices.size()) {
        const size_t room = static_cast<size_t>(VegetationBulkLoading() ? 2 : 1) * n + 1;
        matrices.resize(room * kMatrixFloats);
        instancecenter[l].resize(room * 3);
        instanceradius[l].resize(room);
    }
    std::memcpy(&matrices[static_cast<size_t>(n) * kMatrixFloats], matrix.Pointer(),
                sizeof(float) * kMatrixFloats);
    float* cen = &instancecenter[l][static_cast<size_t>(n) * 3];
    cen[0] = centre.x, cen[1] = centre.y, cen[2] = centre.z;
    instanceradius[l][n] = radius;

    const TAABB sphere = SphereCube(centre, radius);
    // Counted before the box so that the invalidation reaches the parents
    // also for a leaf's first instance.
    const bool wasempty = totalinstances == 0;
    IncrementInstanceCounter(l);
    // The leaf's own flag is cleared after InvalidateAABB because its box is brought up to date
    // right here; a box that was already invalid stays so and is rebuilt in full later.
    if (wasempty) {
        InvalidateAABB();
        aabbinvalid = 0;
        aabb.x0 = sphere.x0, aabb.y0 = sphere.y0, aabb.z0 = sphere.z0;
        aabb.x1 = sphere.x1, aabb.y1 = sphere.y1, aabb.z1 = sphere.z1;
    } else if (aabbinvalid == 1) {
        InvalidateAABB();
    } else {
        InvalidateAABB();
        aabbinvalid = 0;
        aabb.Add(sphere);
    }
    // The cached view distance changes only when the layer goes from empty to holding one
    // instance.
    if (n == 0) InvalidateViewDistance();
    FreeBillboards(l);
}

// An index outside 0 to count minus 1 is ignored; the later slots shift down one place, so indices
// above i drop by one and the vector sizes stay.
void TQuadTreeLeaf::FreeInstance(int l, int i) {
    const int n = instancecount[l];
    if (i < 0 || i >= n) return;
    collisioninvalidated = 1;
    auto erase = [i, n](std::vector<float>& v, int stride) {
        std::memmove(&v[static_cast<size_t>(i) * stride], &v[static_cast<size_t>(i + 1) * stride],
                     sizeof(float) * stride * (n - 1 - i));
    };
    erase(instancematrix[l], kMatrixFloats);
    erase(instancecenter[l], 3);
    erase(instanceradius[l], 1);
    std::vector<TPhysicsShape::TProxy>& proxies = instanceproxy[l];
    // An empty proxy list means collision was never built; otherwise it is erased in step so proxy
    // i keeps matching instance i.
    if (!proxies.empty()) {
        if (proxies[i] && tree->layer[l].scene)
            tree->layer[l].scene->newtonCollision->SceneRemoveProxy(proxies[i]);
        proxies.erase(proxies.begin() + i);
    }
    DecrementInstanceCounter(l);
    if (instancecount[l] == 0) InvalidateViewDistance();
    FreeBillboards(l);
    InvalidateAABB();
}

// Proxies are removed and the count reset, but the array memory stays until ClipInstances.
void TQuadTreeLeaf::FreeInstances(int l) {
    DestroyProxies(l);
    totalinstances -= instancecount[l];
    instancecount[l] = 0;
    InvalidateAABB();
    FreeBillboards(l);
}

// Trims every array to its live count, giving back the room that growth and bulk loading left.
void TQuadTreeLeaf::ClipInstances() {
    for (int l = 0; l < kLayers; ++l) {
        const size_t n = static_cast<size_t>(instancecount[l]);
        instancematrix[l].resize(n * kMatrixFloats);
        instancematrix[l].shrink_to_fit();
        instancecenter[l].resize(n * 3);
        instancecenter[l].shrink_to_fit();
        instanceradius[l].resize(n);
        instanceradius[l].shrink_to_fit();
    }
}

void TQuadTreeLeaf::FreeBillboards(int l) {
    billboardsurface[l] = nullptr;
}

// With no instances the old box is kept as it was before Update runs.
void TQuadTreeLeaf::UpdateAABB(int) {
    // The cubes around the instance spheres, the same bound as AddInstance
    // grows by: box and line queries test instances by their spheres, so a
    // tighter box would hide instances from them.
    bool first = true;
    for (int l = 0; l < kLayers; ++l)
        for (int i = 0; i < instancecount[l]; ++i) {
            const TAABB cube = SphereCube(InstanceCenter(l, i), instanceradius[l][i]);
            if (first)
                aabb = cube;
            else
                aabb.Add(cube);
            first = false;
        }
    aabb.Update();
    aabbinvalid = 0;
}

// Each instance's height is set to the terrain elevation at its x and z; the centre moves by the
// same amount and any proxy is moved to the new matrix.
void TQuadTreeLeaf::AlignInstancesToTerrain() {
    if (!tree->terrain) return;
    for (int l = 0; l < kLayers; ++l)
        for (int i = 0; i < instancecount[l]; ++i) {
            float* m = &instancematrix[l][static_cast<size_t>(i) * kMatrixFloats];
            const float y = tree->terrain->GetElevation(m[12], m[14]);
            instancecenter[l][static_cast<size_t>(i) * 3 + 1] += y - m[13];
            m[13] = y;
            if (static_cast<size_t>(i) < instanceproxy[l].size() && instanceproxy[l][i])
                tree->layer[l].scene->newtonCollision->SceneSetProxyMatrix(instanceproxy[l][i],
                                                                           InstanceMatrix(l, i));
        }
    InvalidateAABB();
}

TVec3 TQuadTreeLeaf::GetInstanceScale(int l, int i) const {
    return InstanceMatrix(l, i).Scale();
}

TMat4 TQuadTreeLeaf::InstanceMatrix(int l, int i) const {
    TMat4 m;
    std::memcpy(m.Pointer(), &instancematrix[l][static_cast<size_t>(i) * kMatrixFloats],
                sizeof(float) * kMatrixFloats);
    return m;
}

TVec3 TQuadTreeLeaf::InstanceCenter(int l, int i) const {
    const float* c = &instancecenter[l][static_cast<size_t>(i) * 3];
    return {c[0], c[1], c[2]};
}

} // namespace vantor
