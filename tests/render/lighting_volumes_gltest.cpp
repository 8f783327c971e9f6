// Point and spot light volumes against the falloff, cone and Lambert terms
// worked out on the CPU, on a flat G-buffer facing the camera at depth 5.
#include "lighting_fixture.h"
#include "support/case_name.h"

namespace vantor::test {
namespace {

constexpr float kPlaneDepth = 5;
// This is the normal of a surface facing back toward the camera, in engine camera axes. It matches
// the GL eye normal (0, 0, 1) written into the G-buffer.
const glm::vec3 kFacingCamera{0, 0, -1}; // camera space

float Falloff(float distance, float range, bool inverseSquare) {
    // For distance 1.5 and range 3 the linear term is 0.5 and the inverse-square term 0.25. Beyond
    // the range both are 0.
    const float f = std::clamp(1 - distance / range, 0.0f, 1.0f);
    return inverseSquare ? f * f : f;
}

struct PointCase {
    const char* name;
    TVec3 position;
    float range;
    int inverseSquare;
    TVec3 cameraScale;
};

class PointLightCases : public LightingGLTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointLightCases, MatchesFalloffTimesLambert) {
    const PointCase& c = GetParam();
    // A scale of -1 on x mirrors the camera's view.
    ScaleEntity(camera, c.cameraScale);
    TPointLight* light = CreatePointLight(c.range);
    PositionEntity(light, c.position);
    LightFalloff(light, c.inverseSquare);
    RenderScene();
    const float depth = WindowDepth(kPlaneDepth);
    FillGBuffer({255, 255, 255, 0}, {0, 0, 1}, depth);
    Light();
    const glm::vec3 lightpos = ToGlm(c.position);
    // For the linear case at pixel (32, 32) the point is close to (0, 0, 5). The light is about 1
    // unit away, straight ahead, so Lambert is about 1 and the falloff is 1 - 1/3. The expected
    // green is about 170.
    for (auto [x, y] : {std::pair{32, 32}, {38, 30}, {25, 40}, {3, 60}}) {
        // A mirrored camera sees the scene point of the mirrored pixel.
        const int sx = c.cameraScale.x < 0 ? kLightingSize - 1 - x : x;
        // The pixel's camera-space point is multiplied by the camera scale to place it in world
        // space, where the light position is given.
        const glm::vec3 p = PixelPoint(sx, y, depth) * glm::vec3(c.cameraScale.x, 1, 1);
        const glm::vec3 tolight = lightpos - p;
        const float lambert = std::max(glm::dot(kFacingCamera, glm::normalize(tolight)), 0.0f);
        const float v = lambert * Falloff(glm::length(tolight), c.range, c.inverseSquare);
        // Only green is checked, and white albedo leaves it equal to the light term.
        EXPECT_NEAR(Lit(x, y)[1], Channel(v), 3) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lighting, PointLightCases,
    ::testing::Values(PointCase{"linear", {0, 0, 4}, 3, 0, {1, 1, 1}},
                      PointCase{"inverse_square", {0.5f, -0.3f, 3.5f}, 4, 1, {1, 1, 1}},
                      PointCase{"mirrored_camera", {0, 0, 4}, 3, 0, {-1, 1, 1}}),
    CaseName());

TEST_F(LightingGLTest, SpotLightFollowsItsConeAndRange) {
    TSpotLight* light = CreateSpotLight(10);
    // The spot's apex is at z = 1, four units in front of the surface at depth 5.
    PositionEntity(light, {0, 0, 1});
    LightConeAngles(light, 20, 10);
    RenderScene();
    const float depth = WindowDepth(kPlaneDepth);
    FillGBuffer({255, 255, 255, 0}, {0, 0, 1}, depth);
    Light();
    const glm::vec3 apex{0, 0, 1};
    const float cosInner = std::cos(glm::radians(10.0f)), cosOuter = std::cos(glm::radians(20.0f));
    for (auto [x, y] : {std::pair{32, 32}, {36, 33}, {39, 32}, {32, 26}, {50, 50}}) {
        const glm::vec3 p = PixelPoint(x, y, depth);
        const glm::vec3 d = p - apex;
        const float cone =
            std::clamp((glm::normalize(d).z - cosOuter) / (cosInner - cosOuter), 0.0f, 1.0f);
        const float lambert = std::max(glm::dot(kFacingCamera, glm::normalize(-d)), 0.0f);
        // Near the axis, at pixel (32, 32), cone and Lambert are both about 1 and the distance is
        // about 4. That gives 1 - 4/10 = 0.6, about 153.
        const float v = lambert * cone * Falloff(glm::length(d), 10, false);
        EXPECT_NEAR(Lit(x, y)[0], Channel(v), 3) << x << "," << y;
    }
}

} // namespace
} // namespace vantor::test
