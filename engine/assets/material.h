#pragma once
// Materials say how a surface is drawn. A TMaterialReference holds the state
// and is shared through TMaterial handles; ".mat" files fill it. The GL
// state and the shaders belong to the renderer (see TMaterialHooks).

#include "assets/shader_slot.h"
#include "assets/shared_asset.h"
#include "math/vec4.h"

#include <array>
#include <map>
#include <string>

namespace vantor {

class TTexture;
class TShader;
class TMaterial;

using TMaterialCallback = void (*)(TMaterial* material);

class TMaterialReference : public TSharedReference {
  public:
    static constexpr int maxTextures = 32;
    static bool ValidUnit(int index) { return index >= 0 && index < maxTextures; }

    TMaterialReference();
    ~TMaterialReference() override;

    std::map<std::string, std::string> keys;
    std::array<Ref<TTexture>, maxTextures> texture;
    std::array<std::string, maxTextures> texturetag;
    int clampMode[maxTextures][3] = {};
    TShaderSlot shader;
    TShaderSlot shadowshader;
    int depthmask = 1;
    int colormask[4] = {1, 1, 1, 1};
    int alphatest = 0;
    int usenormals = 1;
    int depthtest = 1;
    int cullface = 1;
    int blendmode = 0;
    TVec4 color{1, 1, 1, 1};
    int collisionType = -1;
    int lighting = 1;
    int castshadows = 1;
    int zsort = 0;
    int overlay = 0;
    int invisible = 0;
    float bumpscale = 1;
    float specular = 1;
    float gloss = 0.5f;
    int stipple = 0;
    TMaterialCallback DrawCallback = nullptr;
    TMaterialCallback EnableCallback = nullptr;
    TMaterialCallback DisableCallback = nullptr;

    // The cached reference loaded from `name` (a resolved path), or null.
    static TMaterialReference* Find(const std::string& name);
    Ref<TMaterial> Instance();
    void Free() override;
    // An empty value removes the key.
    void SetKey(const std::string& key, const std::string& value);

    // The texture unit i draws with: its own, else the one its tag names.
    TTexture* DrawTexture(int unit) const;

    // What Enable bound, so Disable resets the same units.
    std::array<Ref<TTexture>, maxTextures> bound;
};

class TMaterial : public TSharedHandle<TMaterialReference> {
  public:
    explicit TMaterial(TMaterialReference* ref) : TSharedHandle(ref, 0) {}

    virtual void SetKey(const std::string& key, const std::string& value);
    // The stored value, or def when it is missing.
    virtual std::string GetKey(const std::string& key, const std::string& def = "") const;
    virtual void SetShader(TShader* shader, int shadow = 0);
    virtual TShader* GetShader(int shadow = 0) const;
    virtual void SetColor(const float* rgba);
    // Clears the slot's tag. Indices outside 0 to 31 are ignored.
    virtual void SetTexture(TTexture* texture, int index = 0);
    virtual TTexture* GetTexture(int index = 0) const;
    // Sets and resets the GL state for drawing with this material; nothing
    // happens without a GL context or before the renderer's hooks are installed.
    virtual void Enable();
    virtual void Disable();
    virtual std::string GetName() const;
};

// The script host names the global objects that tagged texture units draw
// with; until one is installed, tags supply nothing.
using TTextureTagLookup = TTexture* (*)(const std::string& name);
void SetTextureTagLookup(TTextureTagLookup lookup);

} // namespace vantor
