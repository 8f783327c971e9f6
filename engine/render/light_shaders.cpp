/*
 * Lighting-pass programs, kept in a static table of 3 kinds × 4 qualities × 128 switch sets. Each
 * entry is loaded at most once, and its tried flag remembers failures so they are not retried. The
 * definitions text for a load is built in one shared static string.
 */
#include "render/light_shaders.h"

#include "render/shader.h"

#include <array>
#include <string>

namespace vantor {

namespace {

// One entry for each combination of the seven switches, 2^7 = 128.
constexpr int kKinds = 3, kQualities = 4, kSwitchCombinations = 1 << 7;

struct TCachedShader {
    Ref<TShader> shader;
    bool tried = false;
};

// Loads once; a failure is remembered so the loader reports it only once.
TShader* Cached(TCachedShader& entry, const char* vert, const char* frag,
                const std::string& definitions) {
    if (!entry.tried) {
        entry.tried = true;
        entry.shader = LoadShader(vert, frag, definitions, 120);
    }
    return entry.shader.get();
}

// Each nonzero switch sets one bit, so specular and glow together give 1 | 64 = 65.
int SwitchIndex(const TLightShaderSwitches& s) {
    return (s.specular ? 1 : 0) | (s.lighttexture ? 2 : 0) | (s.writedepth ? 4 : 0) |
           (s.cubeshadowmap ? 8 : 0) | (s.inversesquare ? 16 : 0) | (s.writebackground ? 32 : 0) |
           (s.glow ? 64 : 0);
}

} // namespace

// The returned text lives in one static string, so it is valid only until the next call, and
// concurrent calls would overwrite each other.
const char* LightShaderDefinitions(int quality, const TLightShaderSwitches& s) {
    static std::string text;
    text.clear();
    if (s.inversesquare) text += "#define VX_INVERSESQUAREFALLOFF\n";
    if (s.cubeshadowmap) text += "#define VX_CUBESHADOWMAP\n";
    text += "#define VX_SHADOWQUALITY " + std::to_string(quality) + "\n";
    if (s.specular) text += "#define VX_SPECULAR\n";
    if (s.writedepth) text += "#define VX_WRITEDEPTH\n";
    if (s.lighttexture) text += "#define VX_LIGHTTEXTURE\n";
    if (s.writebackground) text += "#define VX_WRITEBACKGROUND\n";
    if (s.glow) text += "#define VX_GLOW\n";
    return text.c_str();
}

// A kind outside 1 to 3 returns null and caches nothing. A quality out of range falls back to 0.
// For example, kind 2, quality 1 and switch index 65 give ((1·4)+1)·128+65 = 705.
TShader* GetLightShader(int kind, int quality, const TLightShaderSwitches& switches) {
    static std::array<TCachedShader, kKinds * kQualities * kSwitchCombinations> cache;
    if (kind < 1 || kind > kKinds) return nullptr;
    if (quality < 0 || quality >= kQualities) quality = 0;
    TCachedShader& entry =
        cache[((kind - 1) * kQualities + quality) * kSwitchCombinations + SwitchIndex(switches)];
    // Returning here skips building the definitions string once the entry has been tried,
    // including after a failed load.
    if (entry.tried) return entry.shader.get();
    static const char* const vertex[kKinds] = {
        "abstract::lightvolume.vert", "abstract::postfilter.vert", "abstract::lightvolume.vert"};
    static const char* const fragment[kKinds] = {
        "abstract::pointlight.frag", "abstract::directionallight.frag", "abstract::spotlight.frag"};
    return Cached(entry, vertex[kind - 1], fragment[kind - 1],
                  LightShaderDefinitions(quality, switches));
}

// There are two entries, without and with glow. Any nonzero glow selects the second.
TShader* GetAmbientShader(int glow) {
    static std::array<TCachedShader, 2> cache;
    return Cached(cache[glow ? 1 : 0], "abstract::postfilter.vert", "abstract::ambientlight.frag",
                  glow ? "#define VX_GLOW\n" : "");
}

} // namespace vantor
