#pragma once
// A triangle mesh under construction for the data generator: positions,
// texture coordinates and skin weights go in; smooth normals, a tangent frame
// for normal mapping and the GMF surface layout come out. Shared by every
// generated model.

#include "assets/gmf_writer.h"
#include "math/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Up to four bone influences; weights need not be normalised.
struct TSkin {
    std::array<int, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{0, 0, 0, 0};

    static TSkin Rigid(int bone) { return TSkin{{bone, 0, 0, 0}, {1, 0, 0, 0}}; }
    // Adds to the bone's weight, keeping the four largest influences.
    void Add(int bone, float weight);
};

// Bytes that sum to exactly 255, largest influence first; a skin without any
// positive weight goes wholly to its first bone.
void QuantizeSkin(const TSkin& skin, std::uint8_t bones[4], std::uint8_t weights[4]);

class TShapeMesh {
  public:
    std::vector<vantor::TVec3> positions, normals, tangents, binormals;
    std::vector<vantor::TVec2> uvs;
    std::vector<TSkin> skins;
    std::vector<std::uint32_t> indices;

    int AddVertex(const vantor::TVec3& position, const vantor::TVec2& uv,
                  const TSkin& skin = TSkin());
    // Counter-clockwise seen from the front: (b - a) x (c - a) faces out.
    void AddTriangle(int a, int b, int c);
    int VertexCount() const { return int(positions.size()); }
    int TriangleCount() const { return int(indices.size() / 3); }

    // Area-weighted normals; vertices at the same place (seams, poles) share
    // theirs, so a closed shape shades without creases.
    void ComputeNormals();
    // Tangent along +u and binormal along +v, both made perpendicular to the
    // normal, so a normal map's red and green follow the texture's axes.
    void ComputeTangents();
    // Adds another finished mesh (normals and tangents included).
    void Append(const TShapeMesh& other);

    // The surface in the GMF layout (without bone arrays when `skins` is
    // empty); false when it holds more vertices than 16-bit indices reach.
    bool ToGmf(const std::string& material, vantor::TGmfSurface* out) const;
};

} // namespace datagen
