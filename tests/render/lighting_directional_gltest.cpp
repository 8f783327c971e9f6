// The ambient and directional full-screen passes against the same sums
// worked out on the CPU, on flat G-buffers.
#include "lighting_fixture.h"
#include "support/case_name.h"

namespace vantor::test {
namespace {

constexpr TRGBA kAlbedo{200, 150, 100, 0};

// Lambert term of a directional light turned by rotation, for a surface
// facing eyenormal (GL eye space) seen by the unrotated camera.
float Lambert(TLight* light, glm::vec3 eyenormal) {
    // K() is the light's direction in engine axes, where +z is ahead. Negating it points toward
    // the light, and GL eye space flips z, so (-kx, -ky, -kz) becomes (-kx, -ky, kz). If an
    // unrotated K is (0, 0, 1), the result is (0, 0, 1) and a normal of (0, 0, 1) gives Lambert 1.
    const glm::vec3 k = glm::normalize(ToGlm(light->GetMatrix().K()));
    const glm::vec3 towardlight{-k.x, -k.y, k.z}; // eye space
    return std::max(glm::dot(glm::normalize(eyenormal), towardlight), 0.0f);
}

void ExpectNear(TRGBA actual, glm::vec3 expected) {
    // Each colour channel may be off by 3 of 255. Alpha is not checked.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], Channel(expected[c]), 3) << "channel " << c;
}

struct DirectionalCase {
    const char* name;
    TVec3 rotation;
    glm::vec3 normal;
    TVec4 color;
    int quality;
};

class DirectionalLightCases : public LightingGLTest,
                              public ::testing::WithParamInterface<DirectionalCase> {};

TEST_P(DirectionalLightCases, MatchesAmbientPlusLambert) {
    const DirectionalCase& c = GetParam();
    SetShadowQuality(c.quality);
    AmbientLight({0.2f, 0.25f, 0.3f});
    TDirectionalLight* light = CreateDirectionalLight();
    RotateEntity(light, c.rotation);
    EntityColor(light, c.color);
    RenderScene();
    // The flat surface sits at camera depth 5 over the whole buffer.
    FillGBuffer(kAlbedo, c.normal, WindowDepth(5));
    Light();
    const float lambert = Lambert(light, c.normal);
    const glm::vec3 albedo = glm::vec3(kAlbedo[0], kAlbedo[1], kAlbedo[2]) / 255.0f;
    const glm::vec3 light3{c.color.x, c.color.y, c.color.z};
    // For the unrotated white light this works out as albedo * (ambient + 1). For example red is
    // 200/255 * 1.2, which clamps to 255 in Channel.
    const glm::vec3 expected = albedo * (glm::vec3(0.2f, 0.25f, 0.3f) + light3 * lambert);
    // The surface is flat, so the same value is expected at a corner, the centre and near the
    // opposite corner.
    for (auto [x, y] : {std::pair{2, 3}, {32, 32}, {61, 58}})
        ExpectNear(Lit(x, y), expected);
}

// The cases vary rotation, normal, colour and shadow quality from 0 to 3. The world has no meshes,
// so no case casts a shadow and quality must not change the sum.
INSTANTIATE_TEST_SUITE_P(
    Lighting, DirectionalLightCases,
    ::testing::Values(
        DirectionalCase{"head_on", {0, 0, 0}, {0, 0, 1}, {1, 1, 1, 0}, 2},
        DirectionalCase{"turned_coloured", {30, 20, 0}, {0, 0, 1}, {1, 0.5f, 0.25f, 0}, 2},
        DirectionalCase{"tilted_normal", {-40, 0, 0}, {0, 0.6f, 0.8f}, {0.8f, 0.8f, 0.8f, 0}, 0},
        DirectionalCase{"side_normal", {0, 60, 0}, {-0.6f, 0, 0.8f}, {1, 1, 1, 0}, 3},
        DirectionalCase{"from_behind", {0, 180, 0}, {0, 0, 1}, {1, 1, 1, 0}, 1}),
    CaseName());

TEST_F(LightingGLTest, TwoDirectionalLightsAddUp) {
    AmbientLight({0.1f, 0.1f, 0.1f});
    TDirectionalLight* a = CreateDirectionalLight();
    TDirectionalLight* b = CreateDirectionalLight();
    RotateEntity(a, {0, 40, 0});
    RotateEntity(b, {0, -40, 0});
    EntityColor(a, {0.5f, 0, 0, 0});
    EntityColor(b, {0, 0, 0.5f, 0});
    RenderScene();
    FillGBuffer({255, 255, 255, 0}, {0, 0, 1}, WindowDepth(5));
    Light();
    const float la = Lambert(a, {0, 0, 1}), lb = Lambert(b, {0, 0, 1});
    // White albedo makes each channel ambient plus that light's share: red gets only light a and
    // blue only light b.
    ExpectNear(Lit(10, 10), {0.1f + 0.5f * la, 0.1f, 0.1f + 0.5f * lb});
}

TEST_F(LightingGLTest, AmbientPassAloneAndBackgroundKeepsItsColour) {
    AmbientLight({0.5f, 0.25f, 1});
    RenderScene();
    FillGBuffer(kAlbedo, {0, 0, 1}, WindowDepth(5));
    Light();
    // With no light the colour is albedo times ambient: red 200 * 0.5, green 150 * 0.25 and blue
    // 100 * 1, all over 255.
    ExpectNear(Lit(20, 20), glm::vec3(200 * 0.5f, 150 * 0.25f, 100) / 255.0f);
    // Window depth 1.0 marks background. There the albedo passes through without any lighting.
    FillGBuffer(kAlbedo, {0, 0, 1}, 1.0f); // background everywhere
    Light();
    ExpectNear(Lit(20, 20), glm::vec3(200, 150, 100) / 255.0f);
}

TEST_F(LightingGLTest, FirstDirectionalLightWritesTheBackground) {
    CreateDirectionalLight();
    CreateDirectionalLight();
    RenderScene();
    FillGBuffer(kAlbedo, {0, 0, 1}, 1.0f);
    Light();
    // With two lights the background still equals the albedo once. Had it been added twice, red
    // would pass 255 and clamp.
    ExpectNear(Lit(40, 5), glm::vec3(200, 150, 100) / 255.0f);
}

struct SpecularCase {
    const char* name;
    float alpha;
    int gbufferFlags;
    bool highlight;
};

class SpecularCases : public LightingGLTest, public ::testing::WithParamInterface<SpecularCase> {};

// A light from behind the viewer on a surface facing it: the half vector is
// the normal, so a selected specular term adds the light colour in full.
TEST_P(SpecularCases, NeedsLightAlphaAndAThirdGBufferColour) {
    const SpecularCase& c = GetParam();
    // Replaces the fixture's G-buffer, so each case decides whether a third colour attachment
    // exists.
    gbuffer = CreateBuffer(kLightingSize, kLightingSize, c.gbufferFlags);
    TDirectionalLight* light = CreateDirectionalLight();
    EntityColor(light, {0.5f, 0.5f, 0.5f, c.alpha});
    RenderScene();
    FillGBuffer({100, 100, 100, 255}, {0, 0, 1}, WindowDepth(5));
    Light();
    // Diffuse red is 100/255 * 0.5, about 0.196, or 50. With the highlight it is about 0.696, or
    // 177.5, and the check allows 3 either way.
    EXPECT_NEAR(Lit(32, 32)[0], Channel(100 / 255.0f * 0.5f + (c.highlight ? 0.5f : 0)), 3);
}

// kWithColor2 is the fixture's depth and two colours, plus a third colour.
constexpr int kWithColor2 = BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR1 | BUFFER_COLOR2;
INSTANTIATE_TEST_SUITE_P(Lighting, SpecularCases,
                         ::testing::Values(SpecularCase{"highlight", 1, kWithColor2, true},
                                           SpecularCase{"no_light_alpha", 0, kWithColor2, false},
                                           SpecularCase{"no_third_colour", 1,
                                                        kWithColor2 & ~BUFFER_COLOR2, false}),
                         CaseName());

} // namespace
} // namespace vantor::test
