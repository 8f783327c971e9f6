/*
 * Builds and feeds the programs terrains are drawn with. PrepareTerrainShader derives flags from
 * the terrain's layers and compiles one program per flag set and shadow quality, shared by every
 * terrain. It then writes placement and layer uniforms, puts the layer textures on the material's
 * units and sets the program in material slot 0. PrepareTerrainShadowShader keeps two depth
 * programs, chosen by whether a visibility map exists, and sets its program in slot 1. Both return
 * null until UpdateTerrainGPU has made the terrain's GPU side.
 */
#include "terrain/terrain_shader.h"

#include "render/light.h"
#include "render/shader.h"
#include "render/shader_environment.h"
#include "runtime/error.h"
#include "terrain/terrain.h"
#include "terrain/terrain_gpu.h"
#include "terrain/terrain_shader_defines.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace vantor {

namespace {

Ref<TShader> Load(const char* vert, const char* frag, const std::string& defines) {
    Ref<TShader> shader = LoadShader(vert, frag, defines, 120);
    // A load failure raises RuntimeError; if that returns, null is passed on.
    if (!shader) RuntimeError("Failed to load shader.");
    return shader;
}

TTerrainShaderFlags Flags(const TTerrain& t, int mode) {
    TTerrainShaderFlags f;
    for (int i = 0; i < TTerrain::MaxLayers; ++i) {
        const TLayer& l = t.layer[i];
        f.diffuse[i] = bool(l.texture[0]);
        f.bump[i] = bool(l.texture[1]);
        f.vertical[i] = l.verticalMapping != 0;
        f.fit[i] = l.fit != 0;
    }
    f.mode = mode;
    f.visibility = t.HasVisibilityMap();
    f.basetexture = bool(t.basetexture);
    return f;
}

// Sample space (x, normalised height, z) to the world: sample (x, y) lies
// at ((x - R / 2) × meterspertile, h, (y - R / 2) × meterspertile) in the
// terrain's own space.
TMat4 SampleToWorld(const TTerrain& t) {
    const TMat4& m = t.GetMatrix();
    // Sample axes are scaled by the cell size, and the translation moves sample R/2 to the
    // terrain's origin. For example, R = 512 and cell 2 give half = 512, and sample 256 lands at
    // local 0.
    const float cell = t.meterspertile, half = float(t.resolution / 2) * cell;
    TMat4 r = m;
    r.ix *= cell, r.iy *= cell, r.iz *= cell;
    r.kx *= cell, r.ky *= cell, r.kz *= cell;
    r.tx -= half * (m.ix + m.kx), r.ty -= half * (m.iy + m.ky), r.tz -= half * (m.iz + m.kz);
    return r;
}

// Feeds a program's uniforms; the ones it does not use are skipped quietly.
class TUniformWriter {
  public:
    // Makes the program current for uniform writes and restores the previous one on destruction;
    // the braces in the callers bound that scope.
    explicit TUniformWriter(TShader& shader) : shader_(shader), previous_(GetShader()) {
        SetShader(&shader);
    }
    ~TUniformWriter() { SetShader(previous_.get()); }
    TUniformWriter(const TUniformWriter&) = delete;
    TUniformWriter& operator=(const TUniformWriter&) = delete;
    TUniform* operator[](const char* name) { return shader_.reference->GetUniform(name, false); }

  private:
    TShader& shader_;
    Ref<TShader> previous_;
};

void SetPlacement(TUniformWriter& u, const TTerrain& t) {
    if (TUniform* m = u["terrainmatrix"]) m->SetMat4(SampleToWorld(t).Pointer());
    if (TUniform* r = u["terrainresolution"]) r->SetFloat(float(t.resolution));
}

void SetLayers(TUniformWriter& u, const TTerrain& t) {
    const float altitude = t.GetScale(1).y;
    // The arrays hold five layers, matching VX_TERRAINLAYERS 5 in the defines.
    std::array<float, 5> scale{}, blend{};
    std::array<float, 10> rotation{};
    std::array<float, 20> constraints{}, color{};
    for (int i = 0; i < TTerrain::MaxLayers; ++i) {
        const TLayer& l = t.layer[i];
        scale[i] = l.scale;
        blend[i] = l.blend;
        // Degrees become radians and are stored as cosine/sine pairs; 90° gives (0, 1).
        const float a = l.rotation * 3.14159265f / 180;
        rotation[2 * i] = std::cos(a), rotation[2 * i + 1] = std::sin(a);
        // Limits at the ends of their range are widened so that nothing at
        // the very edge drops out.
        constraints[4 * i] = l.minslope == 0 ? -10 : l.minslope;
        // For example, a maxslope of 90 becomes 100, and a minheight of 0 becomes -10.
        constraints[4 * i + 1] = l.maxslope == 90 ? 100 : l.maxslope;
        constraints[4 * i + 2] = l.minheight == 0 ? -10 : l.minheight;
        constraints[4 * i + 3] = l.maxheight == altitude ? altitude + 10 : l.maxheight;
        for (int c = 0; c < 4; ++c)
            color[4 * i + c] = l.color.Pointer()[c];
    }
    if (TUniform* v = u["terrainsize"]) v->SetFloat(t.size);
    if (TUniform* v = u["terrainaltitude"]) v->SetFloat(altitude);
    if (TUniform* v = u["terrainaspect"])
        v->SetFloat(altitude / (float(t.resolution) * t.meterspertile));
    if (TUniform* v = u["layerscale"]) v->SetFloatArray(scale.data(), 5);
    if (TUniform* v = u["layerrotation"]) v->SetVec2(rotation.data(), 5);
    if (TUniform* v = u["layerconstraints"]) v->SetVec4(constraints.data(), 5);
    if (TUniform* v = u["layercolor"]) v->SetVec4(color.data(), 5);
    if (TUniform* v = u["layerblend"]) v->SetFloatArray(blend.data(), 5);
}

// What every program made current learns of the terrain being drawn.
void NoteEnvironment(const TTerrain& t) {
    TShaderEnvironment& env = ShaderEnvironment();
    env.terrainscale = t.GetScale(1);
    env.terrainsize = t.size;
}

} // namespace

TShader* PrepareTerrainShader(TTerrain& terrain, int mode) {
    TTerrainGPU* gpu = FindTerrainGPU(terrain);
    if (!gpu || !gpu->material) return nullptr;
    static std::unordered_map<std::uint64_t, Ref<TShader>> cache;
    const TTerrainShaderFlags flags = Flags(terrain, mode);
    const int quality = GetShadowQuality();
    // The light quality is part of the text, so it keys the cache too.
    const std::uint64_t key = TerrainShaderKey(flags) | std::uint64_t(quality) << 23;
    // The first lookup inserts a null entry; a failed load leaves it null, so it is tried again
    // next time.
    Ref<TShader>& shader = cache[key];
    if (!shader)
        shader = Load(TerrainVertexProgram(mode), "abstract::terrain.frag",
                      TerrainShaderDefines(flags, quality));
    if (!shader) return nullptr;
    NoteEnvironment(terrain);
    {
        TUniformWriter uniforms(*shader);
        SetPlacement(uniforms, terrain);
        SetLayers(uniforms, terrain);
    }
    TMaterialReference& m = *gpu->material->reference;
    // Layer i's diffuse texture goes on unit 2i and its bump map on 2i + 1, the same names the
    // defines give VX_LAYERi and VX_BUMPMAPi.
    for (int i = 0; i < TTerrain::MaxLayers; ++i) {
        m.texture[2 * i] = terrain.layer[i].texture[0];
        m.texture[2 * i + 1] = terrain.layer[i].texture[1];
    }
    m.texture[TTerrainGPU::kBaseUnit] = terrain.basetexture;
    // Slot 0 is for drawing; the shadow program uses slot 1.
    gpu->material->SetShader(shader.get(), 0);
    return shader.get();
}

TShader* PrepareTerrainShadowShader(TTerrain& terrain) {
    TTerrainGPU* gpu = FindTerrainGPU(terrain);
    if (!gpu || !gpu->material) return nullptr;
    static std::array<Ref<TShader>, 2> programs;
    const bool holes = terrain.HasVisibilityMap();
    // Indexed by whether the terrain has a visibility map, so only two shadow programs are ever
    // built.
    Ref<TShader>& shader = programs[holes];
    if (!shader)
        shader = Load("abstract::terrain_shadow.vert", "abstract::terrain_shadow.frag",
                      holes ? "#define VX_VISIBILITYMAP\n" : "");
    if (!shader) return nullptr;
    NoteEnvironment(terrain);
    {
        TUniformWriter uniforms(*shader);
        SetPlacement(uniforms, terrain);
    }
    gpu->material->SetShader(shader.get(), 1);
    return shader.get();
}

} // namespace vantor
