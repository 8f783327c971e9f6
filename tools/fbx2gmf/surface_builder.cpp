/*
 * Converts one Assimp mesh into a GMF surface. Positions go through bake, normals through
 * NormalMatrix(bake), and tangents and bitangents through bake's 3x3 part, each vector then
 * normalised. Arrays are pushed in a fixed order with kinds 1 to 8: positions, normals, up to two
 * texture sets, colours, tangents, bitangents, bone slots, weights. Each array after positions
 * appears only when the mesh has that data. SkinWeights packs influences into four byte slots and
 * four byte weights per vertex, mapping the mesh's bone index to a skeleton index through slots.
 */
#include "surface_builder.h"

#include "ai_math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fbx2gmf {

namespace {

using vantor::TGmfVertexArray;

// Normalised again after the multiply, because the matrix may scale.
TGmfVertexArray Vectors(int kind, const aiVector3D* v, unsigned n, const aiMatrix3x3& m) {
    TGmfVertexArray a{kind, {}, {}};
    a.floats.reserve(n * 3);
    for (unsigned i = 0; i < n; ++i) {
        aiVector3D d = m * v[i];
        d.NormalizeSafe();
        a.floats.insert(a.floats.end(), {d.x, d.y, d.z});
    }
    return a;
}

// Only u and v are kept, the third component is dropped. Every set uses kind 3.
TGmfVertexArray TexCoords(const aiVector3D* uv, unsigned n) {
    TGmfVertexArray a{3, {}, {}};
    a.floats.reserve(n * 2);
    for (unsigned i = 0; i < n; ++i)
        a.floats.insert(a.floats.end(), {uv[i].x, uv[i].y});
    return a;
}

// Clamps to [0,1] and rounds: 0.5 gives lround(127.5) = 128, and anything above 1 gives 255.
std::uint8_t Byte(float f) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void SkinWeights(const aiMesh& mesh, const std::vector<int>& slots,
                 std::vector<std::uint8_t>* index, std::vector<std::uint8_t>* weight) {
    struct TInfluence {
        int slot = 0;
        float weight = 0;
    };
    // Zero weight marks an empty slot, so min_element picks empty slots before any real influence.
    std::vector<std::array<TInfluence, 4>> influences(mesh.mNumVertices);
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            const aiVertexWeight& vw = bone.mWeights[w];
            // Skips out-of-range vertex ids and weights that are zero, negative or NaN; !(w > 0)
            // also catches NaN.
            if (vw.mVertexId >= mesh.mNumVertices || !(vw.mWeight > 0)) continue;
            // Keep the four strongest even where the weights were not limited.
            auto& four = influences[vw.mVertexId];
            auto weakest = std::min_element(four.begin(), four.end(),
                                            [](auto& a, auto& b) { return a.weight < b.weight; });
            // Only a stronger weight displaces the weakest. With 0.4, 0.3, 0.2 and 0.1 held, a
            // later 0.05 is dropped, and ties keep the earlier bone.
            if (weakest->weight < vw.mWeight) *weakest = {slots[b], vw.mWeight};
        }
    }
    index->assign(size_t(mesh.mNumVertices) * 4, 0);
    weight->assign(size_t(mesh.mNumVertices) * 4, 0);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        auto& four = influences[v];
        // Strongest first, so slot 0 is the one that absorbs the rounding remainder below.
        std::sort(four.begin(), four.end(), [](auto& a, auto& b) { return a.weight > b.weight; });
        float sum = 0;
        for (const TInfluence& i : four)
            sum += i.weight;
        // A vertex with no weight gets skeleton index 0 at full weight, not slots[0].
        if (!(sum > 0)) four[0] = {0, sum = 1};
        int total = 0;
        for (int k = 0; k < 4; ++k) {
            (*index)[v * 4 + k] = static_cast<std::uint8_t>(four[k].slot);
            const int w = static_cast<int>(std::lround(four[k].weight / sum * 255.0f));
            (*weight)[v * 4 + k] = static_cast<std::uint8_t>(w);
            total += w;
        }
        // Rounding leaves the sum a little off 255: the strongest takes it.
        (*weight)[v * 4] = static_cast<std::uint8_t>((*weight)[v * 4] + 255 - total);
    }
}

vantor::TGmfSurface BuildSurface(const aiMesh& mesh, const aiMatrix4x4& bake,
                                 const std::vector<int>& slots, const std::string& material) {
    vantor::TGmfSurface s;
    const unsigned n = mesh.mNumVertices;
    TGmfVertexArray positions{1, {}, {}};
    positions.floats.reserve(n * 3);
    for (unsigned i = 0; i < n; ++i) {
        const aiVector3D p = bake * mesh.mVertices[i];
        positions.floats.insert(positions.floats.end(), {p.x, p.y, p.z});
    }
    s.arrays.push_back(std::move(positions));
    const aiMatrix3x3 normals = NormalMatrix(bake), axes(bake);
    if (mesh.HasNormals()) s.arrays.push_back(Vectors(2, mesh.mNormals, n, normals));
    // Stops at the first missing set: sets 0 and 2 without set 1 give only set 0.
    for (unsigned set = 0; set < 2 && mesh.HasTextureCoords(set); ++set)
        s.arrays.push_back(TexCoords(mesh.mTextureCoords[set], n));
    if (mesh.HasVertexColors(0)) {
        TGmfVertexArray colours{4, {}, {}};
        colours.bytes.reserve(n * 4);
        for (unsigned i = 0; i < n; ++i) {
            const aiColor4D& c = mesh.mColors[0][i];
            colours.bytes.insert(colours.bytes.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
        }
        s.arrays.push_back(std::move(colours));
    }
    if (mesh.HasTangentsAndBitangents()) {
        s.arrays.push_back(Vectors(5, mesh.mTangents, n, axes));
        s.arrays.push_back(Vectors(6, mesh.mBitangents, n, axes));
    }
    // slots is indexed by the mesh's bone number, so it needs mNumBones entries.
    if (mesh.HasBones()) {
        TGmfVertexArray index{7, {}, {}}, weight{8, {}, {}};
        SkinWeights(mesh, slots, &index.bytes, &weight.bytes);
        s.arrays.push_back(std::move(index));
        s.arrays.push_back(std::move(weight));
    }
    s.indices.reserve(size_t(mesh.mNumFaces) * 3);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Non-triangles are skipped. Indices are cut to 16 bits, which holds while the mesh has at
        // most 65,536 vertices.
        if (face.mNumIndices != 3) continue;
        for (unsigned k = 0; k < 3; ++k)
            s.indices.push_back(static_cast<std::uint16_t>(face.mIndices[k]));
    }
    s.properties = {{"material", material}};
    return s;
}

} // namespace fbx2gmf
