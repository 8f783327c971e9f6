// Effects: a fire, its smoke and sparks made of particle emitters, a burst
// of embers every three seconds from a one-shot emitter that frees itself,
// and two lamps whose coronas fade out while a dark board slides in front of
// the first one and back in when it moves away. The particle sprite is made
// by the program. Four times a second it prints the first corona's fade and
// where the fire and that corona are on the screen.
// Escape ends the program.

#include "common/terrain_scene.h"
#include "vantor.h"

#include <cmath>
#include <cstdio>

using namespace vantor;

namespace {

// A soft round sprite: white, its alpha falling from the middle to the rim.
Ref<TTexture> Sprite() {
    constexpr int size = 32;
    Ref<TTexture> texture = CreateTexture(size, size, TEXTURE_RGBA);
    TPixmap pixmap(size, size, PF_RGBA8888);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float a = std::fmax(0.0f, 1 - (dx * dx + dy * dy));
            std::uint8_t* p = &pixmap.pixels[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(255 * a);
        }
    texture->SetPixels(pixmap);
    return texture;
}

// Particles are drawn in the sorted pass, blended, writing no depth.
Ref<TMaterial> ParticleMaterial(TTexture* sprite, int blend) {
    Ref<TMaterial> m = CreateMaterial();
    SetMaterialTexture(m.get(), sprite, 0);
    m->reference->blendmode = blend;
    m->reference->zsort = 1;
    m->reference->depthmask = 0;
    return m;
}

TEmitter* Emitter(int n, int lifetime, TVec3 velocity, TVec3 spread, TMaterial* material,
                  const TVec4& color, float r1, float r2, const TVec3& at) {
    TEmitter* e = CreateEmitter(n, lifetime, &velocity);
    SetEmitterVelocity(e, velocity, &spread);
    SetEmitterRadius(e, r1, r2);
    EntityColor(e, color);
    PaintEntity(e, material);
    PositionEntity(e, at);
    return e;
}

TMesh* Block(const TVec3& size, const TVec4& color, const TVec3& at) {
    TMesh* m = CreateCube();
    ScaleEntity(m, size);
    EntityColor(m, color);
    PositionEntity(m, at);
    return m;
}

// The board's x over one 5-second cycle: in front of the lamp, a quick
// slide aside, a wait there, and back.
float BoardX(float ms) {
    const float t = std::fmod(ms / 1000, 5.0f);
    const float in = 1.5f, out = 4.5f;
    if (t < 2) return in;
    if (t < 2.5f) return in + (out - in) * (t - 2) / 0.5f;
    if (t < 4.5f) return out;
    return out + (in - out) * (t - 4.5f) / 0.5f;
}

int Sample() {
    sample::TSampleView view;
    if (!sample::OpenSampleView("Vantor sample: effects", &view)) return 1;
    TCamera* camera = view.camera;
    CameraClearColor(camera, {0.05f, 0.06f, 0.12f, 1});
    PositionEntity(camera, {0, 3, -10});
    RotateEntity(camera, {8, 0, 0});
    AmbientLight({0.6f, 0.6f, 0.6f});

    Block({24, 1, 24}, {0.25f, 0.25f, 0.28f, 1}, {0, -0.5f, 0});
    Ref<TTexture> sprite = Sprite();
    Ref<TMaterial> glow = ParticleMaterial(sprite.get(), 2);  // added light
    Ref<TMaterial> smoke = ParticleMaterial(sprite.get(), 1); // alpha

    const TVec3 fire{-3, 0.2f, 2};
    Emitter(150, 900, {0, 2, 0}, {0.4f, 0.6f, 0.4f}, glow.get(), {0.5f, 0.2f, 0.03f, 1}, 0.5f, 0.1f,
            fire);
    TEmitter* smoky = Emitter(60, 3000, {0, 1.2f, 0}, {0.3f, 0.2f, 0.3f}, smoke.get(),
                              {0.45f, 0.45f, 0.5f, 0.5f}, 0.3f, 1.2f, {fire.x, 1.4f, fire.z});
    SetEmitterAcceleration(smoky, {0.3f, 0, 0});
    TEmitter* sparks = Emitter(80, 1200, {0, 4, 0}, {1.5f, 1.5f, 1.5f}, glow.get(),
                               {1, 0.9f, 0.4f, 1}, 0.06f, 0.02f, fire);
    SetEmitterAcceleration(sparks, {0, -6, 0});
    SetEmitterWaver(sparks, 2);

    const TVec3 lamps[] = {{3, 2.5f, 2}, {6, 2.5f, 5}};
    TCorona* coronas[2] = {};
    for (int i = 0; i < 2; ++i) {
        Block({0.15f, lamps[i].y, 0.15f}, {0.4f, 0.4f, 0.42f, 1},
              {lamps[i].x, lamps[i].y / 2 - 0.2f, lamps[i].z});
        coronas[i] = CreateCorona();
        PositionEntity(coronas[i], lamps[i]);
        SetCoronaRadius(coronas[i], 2, -1);
        EntityColor(coronas[i], {1, 0.85f, 0.5f, 1});
    }
    // Halfway between the camera and the first lamp.
    TMesh* board = Block({0.8f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.15f, 1}, {1.5f, 2.75f, -4});

    float nextBurst = 0, nextPrint = 0;
    while (!KeyHit(KEY_ESCAPE)) {
        const float now = AppTime();
        if (now >= nextBurst) {
            nextBurst = now + 3000;
            const TVec3 up{0, 3, 0};
            TEmitter* burst = CreateEmitter(60, 800, &up, 1);
            const TVec3 spread{3, 2, 3};
            SetEmitterVelocity(burst, up, &spread);
            SetEmitterAcceleration(burst, {0, -5, 0});
            SetEmitterRadius(burst, 0.12f, 0.04f);
            EntityColor(burst, {1, 0.4f, 0.1f, 1});
            PaintEntity(burst, glow.get());
            PositionEntity(burst, {Rnd(-4, 0), 0.3f, Rnd(-1, 3)});
        }
        PositionEntity(board, {BoardX(now), 2.75f, -4});
        UpdateWorld(AppSpeed());
        sample::RenderFrame(view);
        if (now >= nextPrint) {
            nextPrint = now + 250;
            const TVec3 f = CameraUnproject(camera, {fire.x, fire.y + 1, fire.z});
            const TVec3 c = CameraUnproject(camera, lamps[0]);
            std::printf("corona %.2f fire screen %.0f %.0f corona screen %.0f %.0f\n",
                        coronas[0]->Fade(*camera), f.x, f.y, c.x, c.y);
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
