// Emitters drawn by camera passes into the G-buffer: a particle shows its
// texture tinted by its colour, in the sorted pass too; without a material
// or a pool nothing is drawn.
#include "assets/material.h"
#include "assets/material_api.h"
#include "assets/texture_api.h"
#include "effects/effects_register.h"
#include "effects/emitter_api.h"
#include "geometry/entity_material.h"
#include "platform/random.h"
#include "render/lighting_fixture.h"

namespace vantor::test {
namespace {

constexpr TRGBA kClear{0, 0, 255, 255};

// A 4 × 4 white texture: the particle's colour shows as it is.
Ref<TTexture> White() {
    Ref<TTexture> texture = CreateTexture(4, 4, TEXTURE_RGBA);
    TPixmap pixmap(4, 4, PF_RGBA8888);
    std::fill(pixmap.pixels.begin(), pixmap.pixels.end(), std::uint8_t(255));
    texture->SetPixels(pixmap);
    return texture;
}

class EmitterDrawGLTest : public LightingGLTest {
  protected:
    void SetUp() override {
        LightingGLTest::SetUp();
        RegisterEffects();
        SeedRnd(3);
        CameraClearColor(camera, {0, 0, 1, 1});
        texture = White();
        material = CreateMaterial();
        SetMaterialTexture(material.get(), texture.get(), 0);
        // One still particle 10 units ahead, 2 units across.
        const TVec3 still{};
        emitter = CreateEmitter(1, 100000, &still);
        SetEmitterWaver(emitter, 0);
        SetEmitterRadius(emitter, 1, 1);
        PositionEntity(emitter, {0, 0, 10});
        emitter->SetColor({1, 0.5f, 0, 1});
    }
    TRGBA Centre() { return ReadColor(gbuffer, 32, 32, 0); }

    Ref<TTexture> texture;
    Ref<TMaterial> material;
    TEmitter* emitter = nullptr;
};

TEST_F(EmitterDrawGLTest, ParticleShowsItsColour) {
    PaintEntity(emitter, material.get());
    RenderScene();
    ExpectNear(Centre(), kClear); // no pool before the first step
    UpdateWorld(1);
    RenderScene();
    const TRGBA c = Centre();
    EXPECT_NEAR(c[0], 255, 2);
    EXPECT_NEAR(c[1], 128, 2);
    EXPECT_NEAR(c[2], 0, 2);
    // Facing the camera: a quad 2 units across at 10 units covers the middle only.
    ExpectNear(ReadColor(gbuffer, 2, 2, 0), kClear);
}

TEST_F(EmitterDrawGLTest, DepthSortedMaterialDrawsInTheSortedPass) {
    material->reference->zsort = 1;
    PaintEntity(emitter, material.get());
    UpdateWorld(1);
    RenderScene();
    EXPECT_NEAR(Centre()[0], 255, 2);
}

TEST_F(EmitterDrawGLTest, WithoutMaterialOrParticlesNothingIsDrawn) {
    UpdateWorld(1);
    RenderScene();
    ExpectNear(Centre(), kClear);
    TEmitter* empty = CreateEmitter(0, 1000);
    PositionEntity(empty, {0, 0, 10});
    PaintEntity(empty, material.get());
    UpdateWorld(1);
    RenderScene();
    ExpectNear(Centre(), kClear);
}

TEST_F(EmitterDrawGLTest, HiddenEmitterIsNotDrawn) {
    PaintEntity(emitter, material.get());
    UpdateWorld(1);
    HideEntity(emitter);
    RenderScene();
    ExpectNear(Centre(), kClear);
}

} // namespace
} // namespace vantor::test
