// Coronas drawn after the scene: the glow fades in while its point is seen,
// out over its fade time while a box covers it and in again when the box
// moves away, whether occlusion culling is on or off.
#include "effects/corona.h"
#include "effects/effects_register.h"
#include "geometry/mesh_api.h"
#include "render/lighting_fixture.h"
#include "render/occlusion_query.h"
#include "runtime/clock.h"

namespace vantor::test {
namespace {

// One fade step per frame at AppSpeed 1: from one end to the other in
// 1 / 0.15 frames, plus the frames the query answers take.
constexpr int kFadeFrames = 7 + 3;

class CoronaGLTest : public LightingGLTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        LightingGLTest::SetUp();
        RegisterEffects();
        AppClock() = TAppClock(); // AppSpeed 1 throughout
        OcclusionCulling(GetParam());
        CameraClearColor(camera, {0, 0, 1, 1});
        corona = CreateCorona();
        PositionEntity(corona, {0, 0, 10});
        SetCoronaRadius(corona, 1, -1);
    }
    void TearDown() override {
        OcclusionCulling(1);
        LightingGLTest::TearDown();
    }
    // The fades of a number of frames, in order. Each frame ends as a flip
    // would, so that the queries it issued get answered.
    std::vector<float> Frames(int n) {
        std::vector<float> fades;
        for (int i = 0; i < n; ++i) {
            RenderScene();
            glFinish();
            fades.push_back(corona->Fade(*camera));
        }
        return fades;
    }
    // Each frame moves the fade by one step at most, the right way, through
    // at least one value between the ends, and ends at want.
    static void ExpectFade(const std::vector<float>& fades, float from, float want) {
        float last = from;
        bool between = false;
        for (float a : fades) {
            EXPECT_LE(std::fabs(a - last), TCorona::kFadeRate + 1e-5f);
            EXPECT_TRUE(want > from ? a >= last : a <= last) << a << " after " << last;
            between = between || (a > 0 && a < 1);
            last = a;
        }
        EXPECT_TRUE(between);
        EXPECT_EQ(last, want);
    }
    int CentreRed() { return ReadColor(gbuffer, 32, 32, 0)[0]; }

    TCorona* corona = nullptr;
};

TEST_P(CoronaGLTest, FadesOutBehindABoxAndBackInWhenItMoves) {
    ExpectFade(Frames(kFadeFrames), 0, 1);
    EXPECT_GT(CentreRed(), 200);
    TMesh* box = CreateCube();
    ScaleEntity(box, {3, 3, 3});
    PositionEntity(box, {0, 0, 5});
    box->SetColor({0, 1, 0, 1});
    ExpectFade(Frames(kFadeFrames), 1, 0);
    EXPECT_LT(CentreRed(), 10);
    PositionEntity(box, {20, 0, 5});
    ExpectFade(Frames(kFadeFrames), 0, 1);
    EXPECT_GT(CentreRed(), 200);
}

INSTANTIATE_TEST_SUITE_P(OcclusionCulling, CoronaGLTest, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? "on" : "off"; });

} // namespace
} // namespace vantor::test
