#pragma once
// Shared state and helpers of the lighting pass files.

#include "render/light.h"
#include "render/light_shaders.h"

namespace vantor {

class TShader;
class TShaderReference;
class TUniform;

// Fixed texture units of the lighting pass.
enum TLightingUnit {
    UNIT_ALBEDO = 0,
    UNIT_DEPTH = 1,
    UNIT_NORMAL = 2,
    UNIT_SPECULAR = 3,
    UNIT_SHADOWMAP = 4,
    UNIT_NOISE = 5,
    UNIT_LIGHTTEXTURE = 6,
    UNIT_GLOW = 7,
    UNIT_SHADOWDEPTH2 = 8,
};

struct TLightingPass {
    TBuffer* gbuffer = nullptr;
    int specular = 0; // the G-buffer has colour 2
    int glow = 0;     // the G-buffer has colour 3
    int quality = 0;  // the frame's shadow quality
    int writebackground = 1;
    TCamera* camera = nullptr;
};

// GL_LIGHT0's diffuse, range and map size for light.
void LoadLightParameters(TLight& light);
// Binds the light's texture (unit 6) and second shadow buffer (units 6, 8)
// of slot; 1 when either exists.
int BindLightTexture(TLight& light, int slot);
// The switches shared by every light kind.
TLightShaderSwitches LightSwitches(const TLightingPass& pass, TLight& light, int lighttexture);
// Binds the program (or none) and returns its reference for uniforms.
TShaderReference* UseProgram(TShader* shader);
// Shadow map size, jitter and softness of a map of this width and height.
void SetShadowMapUniforms(TShaderReference& program, const TLight& light, int width, int height,
                          bool softness);
// The depth range of the shadow views: near plane, and far planes per stage.
void SetShadowDepthUniforms(TShaderReference& program, const TLight& light, int stages);
// The 3x3 part of m x the camera matrix (camera space to m's space).
void SetLightMatrix(TUniform* uniform, const TMat4& m, const TCamera& camera);

void DrawPointLights(TLightingPass& pass);
void DrawSpotLights(TLightingPass& pass);

} // namespace vantor
