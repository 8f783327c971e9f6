// A leaf's billboard surface per layer: one quad per instance, all four
// corners at the instance centre, expanded and turned by the billboard
// shader.
#include "render/billboard_render.h"
#include "vegetation/quadtree.h"

namespace vantor {

namespace {

// Quads, drawn without an index array.
constexpr int kQuadMode = 7;

struct TCorner {
    float s, t, x, y;
};

// Atlas coordinates within a view and the corner's offset in half sizes.
constexpr TCorner kCorners[4] = {{1, 1, 1, -1}, {0, 1, -1, -1}, {0, 0, -1, 1}, {1, 0, 1, 1}};

float* Fill(TSurface& s, int attribute, int vertices) {
    return s.ReplaceArray(attribute, size_t(vertices) * TSurface::AttributeBytes(attribute))
        .Floats();
}

void Put(float*& p, const TVec3& v) {
    *p++ = v.x, *p++ = v.y, *p++ = v.z;
}

} // namespace

void TQuadTreeLeaf::BuildBillboard(int l) {
    TVegetationLayer& layer = tree->layer[l];
    if (!layer.usebillboards || layer.lodcount <= 0) return;
    std::vector<TSurface*> last;
    for (const Ref<TSurface>& s : layer.vegetationobject[layer.lodcount - 1].surface)
        last.push_back(s.get());
    const float h = BillboardHalfSize(last);

    Ref<TBillboard> quads(new TBillboard);
    quads->Mode = kQuadMode;
    const int vertices = instancecount[l] * 4;
    float* position = Fill(*quads, ATTRIB_POSITION, vertices);
    float* normal = Fill(*quads, ATTRIB_NORMAL, vertices);
    float* uv0 = Fill(*quads, ATTRIB_TEXCOORD0, vertices);
    float* uv1 = Fill(*quads, ATTRIB_TEXCOORD1, vertices);
    float* tangent = Fill(*quads, ATTRIB_TANGENT, vertices);
    float* binormal = Fill(*quads, ATTRIB_BINORMAL, vertices);
    for (int i = 0; i < instancecount[l]; ++i) {
        const TMat4 m = InstanceMatrix(l, i);
        const TVec3 c = InstanceCenter(l, i);
        for (const TCorner& k : kCorners) {
            Put(position, c);
            Put(normal, m.I());
            Put(tangent, m.J());
            Put(binormal, m.K());
            *uv0++ = k.s, *uv0++ = k.t;
            *uv1++ = k.x * h, *uv1++ = k.y * h;
        }
    }
    quads->Lock();
    quads->UpdateAABB();
    billboardsurface[l] = quads;
    billboardcenter[l] = quads->aabb.Center();
}

} // namespace vantor
