// The directional light's kept stage depth: a scene lit frame by frame with
// the resting casters' depth kept looks exactly as when every stage is drawn
// in full, while the viewer moves and rests, a caster moves and comes to
// rest, and a resting caster is hidden and shown again.
#include "lighting_fixture.h"

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "render/light_directional_cache.h"

#include <vector>

namespace vantor::test {
namespace {

using TFrame = std::vector<std::uint8_t>;

class StageCacheGLTest : public LightingGLTest {
  protected:
    void TearDown() override {
        SetShadowStageCache(1);
        LightingGLTest::TearDown();
    }

    TFrame LitFrame() {
        TFrame pixels(size_t(kLightingSize) * kLightingSize * 4);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, lightbuffer->framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadPixels(0, 0, kLightingSize, kLightingSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Builds the scene, lights kFrames frames and frees it again.
    std::vector<TFrame> Sequence(bool keep) {
        SetShadowStageCache(keep);
        PositionEntity(camera, {0, 6, -12});
        AlignToVector(camera, {0, -0.5f, 1});
        std::vector<Ref<TEntity>> scene;
        TMesh* ground = CreatePlane();
        ScaleEntity(ground, {80, 1, 80});
        scene.emplace_back(ground);
        TMesh* pillar = nullptr;
        for (int i = 0; i < 6; ++i) {
            TMesh* block = CreateCube();
            ScaleEntity(block, {1.5f, 4, 1.5f});
            PositionEntity(block, {-9.0f + 3.5f * i, 2, 4.0f * float(i % 3)});
            scene.emplace_back(block);
            if (i == 2) pillar = block;
        }
        TMesh* mover = CreateCube();
        PositionEntity(mover, {-3, 1, -6});
        scene.emplace_back(mover);
        TDirectionalLight* sun = CreateDirectionalLight();
        AlignToVector(sun, {0.6f, -1, 0.4f});
        scene.emplace_back(sun);
        AmbientLight({0.2f, 0.2f, 0.2f});

        std::vector<TFrame> frames;
        for (int f = 0; f < kFrames; ++f) {
            // The viewer walks (new stage placements), rests, and walks again.
            if (f < 6 || f == 20) TranslateEntity(camera, {0.7f, 0, 0.3f}, 1);
            if (f < 12) TranslateEntity(mover, {0.5f, 0, 0.4f}, 1);
            if (f == 9) HideEntity(pillar);
            if (f == 15) ShowEntity(pillar);
            RenderScene();
            Light();
            frames.push_back(LitFrame());
        }
        if (keep) {
            // The kept depth took part: some stage holds resting casters.
            bool kept = false;
            for (const TStageCache& st : sun->stagecache->stages)
                kept = kept || (st.cached && !st.kept.empty());
            EXPECT_TRUE(kept);
        }
        for (Ref<TEntity>& e : scene)
            FreeEntity(e.get());
        return frames;
    }

    static constexpr int kFrames = 24;
};

int Differing(const TFrame& a, const TFrame& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

TEST_F(StageCacheGLTest, KeptDepthLightsEveryFrameAsAFullRedraw) {
    const std::vector<TFrame> full = Sequence(false);
    const std::vector<TFrame> kept = Sequence(true);
    ASSERT_EQ(full.size(), kept.size());
    for (size_t f = 0; f < full.size(); ++f)
        EXPECT_EQ(Differing(full[f], kept[f]), 0) << "frame " << f;
    // The moving caster's shadow and the hidden pillar do change the picture.
    EXPECT_GT(Differing(full[8], full[11]), 0);
    EXPECT_GT(Differing(full[8], full[9]), 0);
}

} // namespace
} // namespace vantor::test
