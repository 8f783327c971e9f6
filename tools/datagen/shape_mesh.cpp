/*
 * Accumulates a mesh of parallel vertex arrays plus an index list, derives shading data, and
 * converts the result to a GMF surface. AddVertex and AddTriangle build the geometry.
 * ComputeNormals must run before ComputeTangents, which reads the normals, and ToGmf refuses a
 * mesh whose normals or tangents don't match the vertex count. Skins hold up to four weighted
 * bones and are quantized on export to bytes summing to 255. Append merges two meshes by
 * offsetting the other mesh's indices.
 */
#include "shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace datagen {

using vantor::TVec2;
using vantor::TVec3;

void TSkin::Add(int bone, float weight) {
    // A weight for a bone already in a slot is added to that slot. Otherwise it replaces the
    // lightest slot, but only if it is heavier. For example, with weights 0.5, 0.3, 0.1 and 0.05,
    // a new bone at 0.2 replaces the 0.05. Non-positive weights are ignored.
    if (weight <= 0) return;
    for (int i = 0; i < 4; ++i)
        if (bones[i] == bone && weights[i] > 0) return void(weights[i] += weight);
    const auto smallest = std::min_element(weights.begin(), weights.end());
    if (*smallest >= weight) return;
    bones[smallest - weights.begin()] = bone;
    *smallest = weight;
}

void QuantizeSkin(const TSkin& skin, std::uint8_t bones[4], std::uint8_t weights[4]) {
    // Output slots are sorted heaviest first. The stable sort keeps the original slot order among
    // equal weights.
    std::array<int, 4> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return skin.weights[a] > skin.weights[b]; });
    float total = 0;
    for (float w : skin.weights)
        total += std::max(w, 0.0f);
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        // Bone indices are clamped into the byte range.
        bones[i] = std::uint8_t(std::clamp(skin.bones[k], 0, 255));
        // Weights are normalized over the positive ones. An all-zero skin puts full weight on the
        // first sorted slot. For example, 0.5, 0.25, 0.25 round to 128, 64, 64, which sum to 256,
        // so the correction below turns the first weight into 127.
        const float w = total > 0 ? std::max(skin.weights[k], 0.0f) / total : (i == 0);
        weights[i] = std::uint8_t(std::lround(w * 255));
        sum += weights[i];
    }
    // Rounding can miss 255 by a step or two: the largest influence absorbs it.
    weights[0] = std::uint8_t(weights[0] + 255 - sum);
}

int TShapeMesh::AddVertex(const TVec3& position, const TVec2& uv, const TSkin& skin) {
    positions.push_back(position);
    uvs.push_back(uv);
    skins.push_back(skin);
    return int(positions.size()) - 1;
}

void TShapeMesh::AddTriangle(int a, int b, int c) {
    indices.insert(indices.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)});
}

namespace {

// Vertex -> first vertex at the same place (to 1/100 mm).
std::vector<int> WeldMap(const std::vector<TVec3>& positions) {
    // Keys are positions rounded to 1e-5 units. emplace leaves an existing key untouched, so each
    // later duplicate maps to the first index at that place.
    std::map<std::tuple<long, long, long>, int> seen;
    std::vector<int> map(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const TVec3& p = positions[i];
        const auto key =
            std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
        map[i] = seen.emplace(key, int(i)).first->second;
    }
    return map;
}

TVec3 SafeNormalize(const TVec3& v, const TVec3& fallback) {
    const float len = v.Length();
    return len > 1e-12f ? v.Scale(1 / len) : fallback;
}

} // namespace

void TShapeMesh::ComputeNormals() {
    const std::vector<int> weld = WeldMap(positions);
    std::vector<TVec3> sum(positions.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const TVec3& a = positions[indices[t]];
        // The unnormalized cross product has a length of twice the triangle's area, so larger
        // faces weigh more. Sums are gathered on welded vertices, so normals stay smooth across uv
        // seams where a position is duplicated.
        const TVec3 n =
            positions[indices[t + 1]].Minus(a).Cross(positions[indices[t + 2]].Minus(a));
        for (int k = 0; k < 3; ++k)
            sum[weld[indices[t + k]]] = sum[weld[indices[t + k]]].Plus(n);
    }
    normals.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        normals[i] = SafeNormalize(sum[weld[i]], {0, 1, 0});
}

void TShapeMesh::ComputeTangents() {
    std::vector<TVec3> du(positions.size()), dv(positions.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const TVec3 e1 = positions[i1].Minus(positions[i0]);
        const TVec3 e2 = positions[i2].Minus(positions[i0]);
        const float s1 = uvs[i1].x - uvs[i0].x, t1 = uvs[i1].y - uvs[i0].y;
        const float s2 = uvs[i2].x - uvs[i0].x, t2 = uvs[i2].y - uvs[i0].y;
        // det is the signed area of the triangle in uv space. Triangles whose uvs are degenerate
        // are skipped.
        const float det = s1 * t2 - s2 * t1;
        if (std::fabs(det) < 1e-12f) continue;
        // Weighting by the triangle's area keeps slivers from dominating.
        const float area = e1.Cross(e2).Length();
        const float f = area / det;
        // tu and tv solve the 2x2 system that maps the uv edges onto the position edges, giving
        // the surface's directions of increasing u and v.
        const TVec3 tu = e1.Scale(t2).Minus(e2.Scale(t1)).Scale(f);
        const TVec3 tv = e2.Scale(s1).Minus(e1.Scale(s2)).Scale(f);
        for (int i : {i0, i1, i2}) {
            du[i] = du[i].Plus(tu);
            dv[i] = dv[i].Plus(tv);
        }
    }
    tangents.resize(positions.size());
    binormals.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const TVec3& n = normals[i];
        // The helper axis is x unless the normal lies close to x, so n × side never vanishes in
        // the fallback tangent.
        const TVec3 side = std::fabs(n.x) < 0.9f ? TVec3{1, 0, 0} : TVec3{0, 1, 0};
        // The tangent is du with its normal part removed. The binormal is dv made perpendicular to
        // both n and t, so it keeps dv's direction rather than always being n × t.
        const TVec3 t = SafeNormalize(du[i].Minus(n.Scale(n.Dot(du[i]))), n.Cross(side));
        TVec3 b = dv[i].Minus(n.Scale(n.Dot(dv[i]))).Minus(t.Scale(t.Dot(dv[i])));
        b = SafeNormalize(b, n.Cross(t));
        tangents[i] = t;
        binormals[i] = b;
    }
}

void TShapeMesh::Append(const TShapeMesh& other) {
    // The other mesh's indices are shifted by this mesh's vertex count so they point at its
    // appended vertices.
    const std::uint32_t base = std::uint32_t(positions.size());
    const auto add = [](auto& to, const auto& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    add(positions, other.positions);
    add(normals, other.normals);
    add(tangents, other.tangents);
    add(binormals, other.binormals);
    add(uvs, other.uvs);
    add(skins, other.skins);
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
}

namespace {

vantor::TGmfVertexArray FloatArray(int kind, const std::vector<TVec3>& values) {
    vantor::TGmfVertexArray array{kind, {}, {}};
    for (const TVec3& v : values)
        array.floats.insert(array.floats.end(), {v.x, v.y, v.z});
    return array;
}

} // namespace

bool TShapeMesh::ToGmf(const std::string& material, vantor::TGmfSurface* out) const {
    // At most 65535 vertices are accepted, and normals and tangents must already be computed.
    if (positions.size() > 65535 || normals.size() != positions.size() ||
        tangents.size() != positions.size())
        return false;
    // A single non-finite coordinate rejects the whole surface.
    for (const TVec3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    vantor::TGmfSurface s;
    // Each array is tagged with a kind number and stored flat: three floats per vector, two per
    // uv.
    s.arrays.push_back(FloatArray(1, positions));
    s.arrays.push_back(FloatArray(2, normals));
    vantor::TGmfVertexArray uv{3, {}, {}};
    for (const TVec2& t : uvs)
        uv.floats.insert(uv.floats.end(), {t.x, t.y});
    s.arrays.push_back(std::move(uv));
    s.arrays.push_back(FloatArray(5, tangents));
    s.arrays.push_back(FloatArray(6, binormals));
    // Without skins the surface stays unskinned, so it can be drawn instanced.
    if (!skins.empty()) {
        // Bone indices and weights are stored as four bytes per vertex, heaviest influence first.
        vantor::TGmfVertexArray bones{7, {}, {}}, weights{8, {}, {}};
        for (const TSkin& skin : skins) {
            std::uint8_t b[4], w[4];
            QuantizeSkin(skin, b, w);
            bones.bytes.insert(bones.bytes.end(), b, b + 4);
            weights.bytes.insert(weights.bytes.end(), w, w + 4);
        }
        s.arrays.push_back(std::move(bones));
        s.arrays.push_back(std::move(weights));
    }
    s.indices.assign(indices.begin(), indices.end());
    // The material name is stored as a surface property.
    s.properties = {{"material", material}};
    *out = std::move(s);
    return true;
}

} // namespace datagen
