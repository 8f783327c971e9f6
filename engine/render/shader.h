#pragma once
// GLSL programs: a vertex and a fragment file with the engine's injected
// header and include lines expanded, compiled once per files, definitions
// and version, and shared through counted handles.

#include "assets/shared_asset.h"
#include "runtime/abstract_path.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vantor {

// A uniform location of one program; each setter is one GL call on the
// program that is bound.
class TUniform {
  public:
    explicit TUniform(int location) : index(location) {}
    void SetInt(int v) const;
    void SetFloat(float v) const;
    void SetIntArray(const int* p, int count) const;
    void SetFloatArray(const float* p, int count) const;
    void SetVec2(const float* p, int count = 1) const;
    void SetVec3(const float* p, int count = 1) const;
    void SetVec4(const float* p, int count = 1) const;
    // Column-major, untransposed (the layout of TMat3/TMat4).
    void SetMat3(const float* p, int count = 1) const;
    void SetMat4(const float* p, int count = 1) const;

    int index;
};

class TAttribute {
  public:
    explicit TAttribute(int location) : index(location) {}
    void Enable() const;
    void Disable() const;
    // Stride 0: the array is tightly packed.
    void SetData(int size, unsigned type, const void* pointer, int normalized) const;

    int index;
};

class TShader;

// One compiled and linked program, shared by every handle made from it.
// Uniform and attribute pointers stay valid until Reset or destruction.
class TShaderReference : public TSharedReference {
  public:
    ~TShaderReference() override;

    void Free() override;
    bool Enable();
    // Uploads the engine-wide automatic uniforms the program declares.
    void SetUniforms();
    void Initialize();
    // Drops the program so that the next Enable compiles it again.
    void Reset();
    TUniform* GetUniform(const std::string& name, bool warn);
    TAttribute* GetAttribute(const std::string& name, bool warn);
    bool Compile();
    static TShaderReference* Find(const std::string& key);
    Ref<TShader> Instance();
    bool Load(const std::string& vertpath, const std::string& fragpath, const std::string& defines,
              int version);

    std::unordered_map<std::string, TUniform> uniforms;
    std::unordered_map<std::string, TAttribute> attributes;
    std::unordered_set<std::string> missinguniforms;
    std::unordered_set<std::string> missingattributes;
    unsigned program = 0, vertObject = 0, fragObject = 0;
    std::string fragSource, vertSource;
    std::string vertpath, fragpath;
    int compiled = 0;          // 0 never compiled, -1 failed, 1 linked
    int contextgeneration = 0; // the GL context the objects belong to

    TAttribute* attribute_boneindices = nullptr;
    TAttribute* attribute_terrainheight = nullptr;

    TUniform *uniform_apptime = nullptr, *uniform_ignorenormals = nullptr, *uniform_rnd = nullptr,
             *uniform_instanceoffset = nullptr, *uniform_terrainscale = nullptr,
             *uniform_vegetationviewdistance = nullptr, *uniform_vegetationheight = nullptr,
             *uniform_bonecount = nullptr, *uniform_instancepasssize = nullptr,
             *uniform_bumpscale = nullptr, *uniform_specular = nullptr, *uniform_gloss = nullptr,
             *uniform_animmatrix = nullptr, *uniform_meshmatrix = nullptr,
             *uniform_instancematrix = nullptr, *uniform_instancediffuse = nullptr,
             *uniform_buffersize = nullptr, *uniform_bufferaspect = nullptr,
             *uniform_camerazoom = nullptr, *uniform_camerarange = nullptr,
             *uniform_cameraposition = nullptr, *uniform_cameramat3 = nullptr,
             *uniform_cameramat4 = nullptr, *uniform_camerainversemat3 = nullptr,
             *uniform_camerainversemat4 = nullptr, *uniform_modelviewprojectionmatrix = nullptr,
             *uniform_rotationspeed = nullptr, *uniform_particlecycle = nullptr,
             *uniform_particlecount = nullptr, *uniform_particletick = nullptr,
             *uniform_particleradius = nullptr, *uniform_particleoffset = nullptr,
             *uniform_ambientlight = nullptr, *uniform_lightposition0 = nullptr,
             *uniform_lightposition1 = nullptr, *uniform_lightposition2 = nullptr,
             *uniform_lightposition3 = nullptr, *uniform_lightmatrix0 = nullptr,
             *uniform_lightmatrix1 = nullptr, *uniform_lightmatrix2 = nullptr,
             *uniform_lightmatrix3 = nullptr, *uniform_coneangle = nullptr,
             *uniform_coneanglecos = nullptr, *uniform_lightdirection = nullptr,
             *uniform_mappingaxis = nullptr, *uniform_lightworldposition = nullptr,
             *uniform_shadowsoftness = nullptr, *uniform_shadowrange = nullptr,
             *uniform_shadowmapsize = nullptr, *uniform_shadowjitter = nullptr,
             *uniform_terrainaltitude = nullptr, *uniform_layerconstraints = nullptr,
             *uniform_terrainaspect = nullptr, *uniform_layerscale = nullptr,
             *uniform_layerrotation = nullptr, *uniform_terrainsectoroffset = nullptr,
             *uniform_terrainsize = nullptr, *uniform_layercolor = nullptr;

  private:
    // A program of an earlier context went with it: the next use compiles again.
    void ForgetEarlierContext();
    void ClearHandles();
    void DeleteObjects();
    // Undoes a failed compile's binding before the error is raised.
    bool Fail(Ref<TShader> remembered, const std::string& error);
};

// The handle that callers hold. Each setter binds its own program for the
// call and then restores the shader that was current.
class TShader : public TSharedHandle<TShaderReference> {
  public:
    using TSharedHandle::TSharedHandle;

    virtual void SetInt(const std::string& name, int v);
    virtual void SetFloat(const std::string& name, float v);
    virtual void SetIntArray(const std::string& name, const int* p, int count);
    virtual void SetFloatArray(const std::string& name, const float* p, int count);
    virtual void SetVec2(const std::string& name, const float* p, int count = 1);
    virtual void SetVec3(const std::string& name, const float* p, int count = 1);
    virtual void SetVec4(const std::string& name, const float* p, int count = 1);
    virtual void SetMat3(const std::string& name, const float* p, int count = 1);
    virtual void SetMat4(const std::string& name, const float* p, int count = 1);

  private:
    template <class F> void WithUniform(const std::string& name, F set);
};

using TShaderCache = TReferenceCache<TShaderReference>;

// Set once by the renderer's start-up (DetectShaderCapabilities); every
// shader header depends on them.
extern int MaxPassSize;
extern int InstancingSupported;
extern int ShaderModel4Supported;
// Set by the include processor when a file cannot be opened or an include is
// refused (a cycle, or nesting or size past its bounds); the loader reads
// and clears it.
extern int IncludeFailed;

// Reads the driver's capabilities into the three flags above (needs a GL
// context).
void DetectShaderCapabilities();

// The lines put before every shader file: "#version", the caller's
// definitions, then the engine's VX_ symbols.
std::string ShaderHeader(const std::string& defines, int version);
// The canonical location of a shader file; an empty path (no stage) stays
// empty.
inline std::string ResolveShaderPath(const std::string& path) {
    return path.empty() ? "" : AbstractPath(path);
}
// The file's text with its include lines replaced by the included text.
std::string ProcessShaderIncludes(const std::string& path);

// version: the GLSL version number, 0 for no "#version" line.
Ref<TShader> LoadShader(const std::string& vertpath, const std::string& fragpath,
                        const std::string& defines = "", int version = 120);
TShader* GetShader();
// Null unbinds.
void SetShader(TShader* shader);
void SetShaderInt(TShader* shader, const std::string& name, int v);
void SetShaderFloat(TShader* shader, const std::string& name, float v);
void SetShaderIntArray(TShader* shader, const std::string& name, const int* p, int count);
void SetShaderFloatArray(TShader* shader, const std::string& name, const float* p, int count);
void SetShaderVec2(TShader* shader, const std::string& name, const float* p, int count = 1);
void SetShaderVec3(TShader* shader, const std::string& name, const float* p, int count = 1);
void SetShaderVec4(TShader* shader, const std::string& name, const float* p, int count = 1);
void SetShaderMat3(TShader* shader, const std::string& name, const float* p, int count = 1);
void SetShaderMat4(TShader* shader, const std::string& name, const float* p, int count = 1);
int ShaderModel4();
int GetShaderModel();

} // namespace vantor
