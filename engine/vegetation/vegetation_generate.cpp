/*
 * Scatters one layer's instances over a square grid of candidates centred on the terrain origin,
 * spaced by the layer's density and moved by up to half a spacing each way. Each candidate gets an
 * orientation and a scale, and is dropped when it falls outside the layer's height and slope
 * limits; the rest are added with bulk loading raised. Afterwards the arrays are trimmed, and then
 * the layer's collision and body are rebuilt in that order.
 */
#include "vegetation/vegetation_generate.h"

#include "math/mat4.h"
#include "platform/random.h"
#include "runtime/log.h"
#include "terrain/terrain.h"
#include "vegetation/quadtree.h"

#include <cmath>

namespace vantor {

namespace {

// More candidates than this per side could not finish in any useful time.
constexpr double kMaxCandidatesPerSide = 16384;
constexpr float kDegrees = 3.14159265358979f / 180;

// Y along the normal, then turned about it by yaw degrees.
TMat4 StandOn(const TVec3& normal, float yaw) {
    // The up axis follows the normal; x is its cross product with world z, or world x when the
    // normal is nearly parallel to z. For the normal (0,1,0) at yaw 0 this gives x = (1,0,0) and z
    // = (0,0,1), so the result is the identity.
    const TVec3 y = normal.Normalize();
    TVec3 x = y.Cross({0, 0, 1});
    x = x.Length() > 1e-6f ? x.Normalize() : TVec3{1, 0, 0};
    const TVec3 z = x.Cross(y);
    const float c = std::cos(yaw * kDegrees), s = std::sin(yaw * kDegrees);
    const TVec3 xt = x.Scale(c).Plus(z.Scale(-s)), zt = x.Scale(s).Plus(z.Scale(c));
    TMat4 m = TMat4::Identity();
    m.ix = xt.x, m.iy = xt.y, m.iz = xt.z;
    m.jx = y.x, m.jy = y.y, m.jz = y.z;
    m.kx = zt.x, m.ky = zt.y, m.kz = zt.z;
    return m;
}

} // namespace

int GenerateVegetation(TTerrain& terrain, int l, int mode) {
    TQuadTree* tree = terrain.quadtree.get();
    if (!tree || !TQuadTree::ValidLayer(l)) return 0;
    const TVegetationLayer& layer = tree->layer[l];
    const float s = layer.density;
    if (!(s > 0) || !std::isfinite(s)) return 0;
    const float sx = terrain.meterspertile * terrain.GetScale(0).x;
    // Half the grid, counted in candidates: resolution 1024, 1 metre per tile, scale 1 and density
    // 2 give trunc(512 / 2) = 256, so i and j each run from -256 to 256.
    const double last = std::trunc(double(terrain.resolution / 2) * sx / s);
    if (!std::isfinite(last) || last > kMaxCandidatesPerSide / 2) {
        AppLog("Vegetation density " + std::to_string(s) + " is too fine for the terrain.",
               LOG_WARNING);
        return 0;
    }
    const int hi = static_cast<int>(last), lo = -hi;
    // The tilt is used only in mode 0; mode 1 takes its orientation from the terrain normal and
    // always uses a random yaw.
    const float tilt = mode == 0 ? layer.randomtilt : 0;
    const bool slopes = layer.minslope > 0 || layer.maxslope < 90;
    const int before = tree->InstanceCount(l);

    VegetationBulkLoading() = 1;
    for (int i = lo; i <= hi; ++i)
        for (int j = lo; j <= hi; ++j) {
            TMat4 m;
            float x = 0, z = 0;
            if (mode == 1) {
                x = i * s + Rnd(-s / 2, s / 2);
                z = j * s + Rnd(-s / 2, s / 2);
                m = StandOn(terrain.CalcNormal(x, z), Rnd(0, 360));
            } else {
                const float yaw = layer.randomrotation ? Rnd(0, 360) : 0;
                m = TMat4::FromYawPitchRoll(yaw, Rnd(-tilt, tilt), Rnd(-tilt, tilt));
                x = i * s + Rnd(-s / 2, s / 2);
                z = j * s + Rnd(-s / 2, s / 2);
            }
            // Scales only the upper 3x3 entries, so the position written below is left unscaled.
            const float k = Rnd(1 - layer.randomscale, 1 + layer.randomscale);
            float* f = m.Pointer();
            for (int row = 0; row < 3; ++row)
                for (int c = 0; c < 3; ++c)
                    f[row * 4 + c] *= k;
            m.tx = x, m.tz = z;
            m.ty = terrain.GetElevation(x, z);
            // The 0.01 margin keeps instances lying just below minheight.
            if (m.ty < layer.minheight - 0.01f || m.ty > layer.maxheight) continue;
            if (slopes) {
                const float ny = std::fmax(-1.0f, std::fmin(1.0f, terrain.CalcNormal(x, z).y));
                // A normal pointing straight up (ny 1) gives a slope of 0, and a horizontal one
                // (ny 0) gives 90; ny is clamped so that asin stays defined.
                const float slope = 90 - std::asin(ny) / kDegrees;
                if (slope < layer.minslope || slope > layer.maxslope) continue;
            }
            tree->AddInstance(m, l, 0);
        }
    VegetationBulkLoading() = 0;
    tree->root->ClipInstances();
    tree->root->RebuildCollision(l, 0);
    tree->RebuildBody(l);
    return tree->InstanceCount(l) - before;
}

} // namespace vantor
