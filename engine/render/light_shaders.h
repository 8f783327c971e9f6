#pragma once
// The lighting pass's programs: one per light kind, shadow quality and set
// of switches, each compiled on first use and kept for the process.

namespace vantor {

class TShader;

struct TLightShaderSwitches {
    int specular = 0, lighttexture = 0, writedepth = 0, cubeshadowmap = 0, inversesquare = 0,
        writebackground = 0, glow = 0;
};

// kind: 1 point, 2 directional, 3 spot; quality 0 to 3. Null when the
// program cannot be made (reported once by the shader loader).
TShader* GetLightShader(int kind, int quality, const TLightShaderSwitches& switches);
// The definitions a permutation is compiled with, in the engine's order.
const char* LightShaderDefinitions(int quality, const TLightShaderSwitches& switches);
// The ambient full-screen program, with or without glow.
TShader* GetAmbientShader(int glow);

} // namespace vantor
