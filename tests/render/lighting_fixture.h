#pragma once
// A world with one camera at the origin looking down +z, a 64x64 G-buffer
// (depth, colours 0 and 1) and a light buffer (depth, colour 0). Flat
// G-buffers are written with clears, so each lighting case can be worked
// out on the CPU.

#include "buffer_fixture.h"
#include "shader_fixture.h"

#include "render/light_api.h"
#include "render/light_directional.h"
#include "render/light_point.h"
#include "render/light_spot.h"
#include "render/render_lights.h"
#include "render/render_world.h"
#include "scene/camera.h"
#include "scene/entity_api.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace vantor::test {

inline constexpr int kLightingSize = 64;

class LightingGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RequireGLContext());
        RegisterEngineShaders();
        world = CreateWorld();
        ASSERT_NE(world, nullptr);
        EnsureRenderCapabilities();
        gbuffer = CreateBuffer(kLightingSize, kLightingSize,
                               BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR1);
        lightbuffer = CreateBuffer(kLightingSize, kLightingSize, BUFFER_DEPTH | BUFFER_COLOR0);
        ASSERT_TRUE(gbuffer && lightbuffer);
        camera = CreateCamera();
        AmbientLight({0, 0, 0});
        SetShadowQuality(2);
    }
    void TearDown() override {
        FreeWorld(world);
        SetShadowQuality(2);
        SetBuffer(BackBuffer());
        for (GLenum cap : {GL_CULL_FACE, GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_NORMALIZE,
                           GL_DEPTH_TEST, GL_BLEND})
            glDisable(cap);
        glFrontFace(GL_CCW);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    // The camera pass (which queues the lights and renders shadow maps)
    // into the G-buffer; nothing is drawn when the world has no meshes.
    void RenderScene() {
        SetBuffer(gbuffer);
        RenderWorld();
    }
    // Replaces the G-buffer with one surface facing eyenormal at window
    // depth, albedo rgb in colour 0.
    void FillGBuffer(TRGBA albedo, glm::vec3 eyenormal, float depth) {
        const glm::vec3 n = glm::normalize(eyenormal) * 0.5f + 0.5f;
        Fill(gbuffer, albedo, depth, 0);
        Fill(gbuffer,
             {int(std::lround(n.x * 255)), int(std::lround(n.y * 255)), int(std::lround(n.z * 255)),
              128},
             -1, 1);
    }
    void Light() {
        SetBuffer(lightbuffer);
        RenderLights(gbuffer);
        glFinish();
    }
    // Light buffer pixel, rows from the bottom.
    TRGBA Lit(int x, int y) { return ReadColor(lightbuffer, x, y); }

    // The window depth of camera-space depth z under the camera's projection.
    float WindowDepth(float z) const {
        const glm::vec4 clip = Projection() * glm::vec4(0, 0, -z, 1);
        return clip.z / clip.w * 0.5f + 0.5f;
    }
    // The camera-space point (engine axes: +z ahead) seen at pixel (x, y).
    glm::vec3 PixelPoint(int x, int y, float depth) const {
        const glm::vec4 ndc{(x + 0.5f) / kLightingSize * 2 - 1, (y + 0.5f) / kLightingSize * 2 - 1,
                            depth * 2 - 1, 1};
        const glm::vec4 eye = glm::inverse(Projection()) * ndc;
        return {eye.x / eye.w, eye.y / eye.w, -eye.z / eye.w};
    }
    glm::mat4 Projection() const { return glm::make_mat4(camera->projectionmatrix.Pointer()); }

    TWorld* world = nullptr;
    TCamera* camera = nullptr;
    Ref<TBuffer> gbuffer, lightbuffer;
};

inline int Channel(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

inline glm::vec3 ToGlm(const TVec3& v) {
    return {v.x, v.y, v.z};
}

} // namespace vantor::test
