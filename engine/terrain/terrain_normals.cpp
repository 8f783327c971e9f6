// Normals from the samples, and smoothing.
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// 0.7071 is 1/√2, and 1 + 2 × 0.7071 = 2.4142, so each column or row is a weighted average whose
// corner samples count less.
constexpr float kCorner = 0.70710677f;
constexpr float kSideWeight = 2.4142137f;

TVec3 Blend(const TVec3& a, const TVec3& b, float t) {
    return a.Plus(b.Minus(a).Scale(t));
}

} // namespace

void TTerrain::GetNormal(int x, int y, TVec3* out) const {
    if (!out || x < 0 || y < 0 || x >= resolution || y >= resolution) return;
    auto h = [&](int i, int j) { return GetHeight(x + i, y + j); };
    auto column = [&](int i) {
        return (h(i, -1) * kCorner + h(i, 0) + h(i, 1) * kCorner) / kSideWeight;
    };
    auto row = [&](int j) {
        return (h(-1, j) * kCorner + h(0, j) + h(1, j) * kCorner) / kSideWeight;
    };
    // Central differences: the left column minus the right one, and the near row minus the far
    // one.
    const float dx = column(-1) - column(1);
    const float dz = row(-1) - row(1);
    // up keeps (dx, up, dz) at unit length; for example, dx 0.6 and dz 0 give up 0.8. The clamp
    // keeps the root's argument in 0 ... 1.
    float up = std::sqrt(1 - std::min(std::max(dx * dx + dz * dz, 0.0f), 1.0f));
    TVec3 n{dx, up, dz};
    // k relates the altitude to the cell width, so up is rescaled and the normal renormalised.
    // When k is 0 or not finite, the unscaled normal is kept.
    const float k = 100 * Altitude() / (meterspertile * mat.Scale().x) / 255;
    if (k != 0 && std::isfinite(k)) {
        up /= k;
        n = Normalize(TVec3{dx, up, dz});
    }
    *out = n;
}

TVec3 TTerrain::CalcNormal(float x, float z) const {
    const TGridPoint g = Grid(x, z);
    if (!g.inside) return {0, 1, 0};
    // g.x is R on the far edge itself.
    const int x0 = std::min(g.x, resolution - 1), x1 = std::min(g.x + 1, resolution - 1);
    const int z0 = std::min(g.z, resolution - 1), z1 = std::min(g.z + 1, resolution - 1);
    TVec3 n00, n10, n01, n11;
    GetNormal(x0, z0, &n00);
    GetNormal(x1, z0, &n10);
    GetNormal(x0, z1, &n01);
    GetNormal(x1, z1, &n11);
    // A bilinear blend of the four neighbouring normals, renormalised; a zero-length result falls
    // back to straight up.
    const TVec3 n = Blend(Blend(n00, n10, g.fx), Blend(n01, n11, g.fx), g.fz);
    const float length = n.Length();
    return length > 0 ? n.Scale(1 / length) : TVec3{0, 1, 0};
}

void TTerrain::Smooth(int passes, void (*progress)(float)) {
    // max(passes, 1) keeps the divisor non-zero when passes is 0.
    const double total = double(resolution) * resolution * std::max(passes, 1);
    double done = 0;
    int percent = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int j = 0; j <= resolution; ++j)
            for (int k = 0; k <= resolution; ++k) {
                float sum = 0;
                int count = 0;
                // Neighbours outside 0 ... R are skipped, so a corner sample averages only two.
                for (auto [a, b] : {std::pair(j - 1, k), std::pair(j + 1, k), std::pair(j, k - 1),
                                    std::pair(j, k + 1)})
                    if (a >= 0 && b >= 0 && a <= resolution && b <= resolution)
                        sum += GetHeight(a, b), ++count;
                // Samples are overwritten in place, so later samples in the same pass read
                // neighbours that are already smoothed.
                SetHeight(j, k, sum / count, !VertexIsSeam(j, k));
                if (!progress) continue;
                const int now = static_cast<int>(++done / total * 100);
                if (now > percent) progress((percent = now) / 100.0f);
            }
    // Normals are recomputed once, for the whole terrain, after all passes.
    UpdateNormals(-1, -1, 0, 0);
}

} // namespace vantor
