/*
 * Holds one GLSL program: it loads and preprocesses the vertex and fragment sources, compiles
 * them, registers the result in TShaderCache, and hands out cached uniform and attribute
 * locations. Initialize fills the well-known handle fields from the two slot tables, points each
 * textureN sampler at unit N and sets the particle corner offsets. The GL objects belong to the
 * context generation in contextgeneration. Once the generation changes, the next lookup calls
 * Reset, which drops the handles, the caches and the object names so that the program is compiled
 * again. Only compiled == 1 lets lookups go on; 0 means no compile has been tried yet.
 */
#include "platform/graphics.h"
#include "render/shader.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// The well-known handles, filled by Initialize; the GLSL name is the field
// name without its prefix.
#define VX_UNIFORM(name)                                                                           \
    { #name, &TShaderReference::uniform_##name }
// GLSL name to pointer-to-member; ClearHandles and Initialize walk this table, so a new well-known
// handle needs a field and an entry here.
const std::pair<const char*, TUniform * TShaderReference::*> kUniformSlots[] = {
    VX_UNIFORM(apptime),
    VX_UNIFORM(ignorenormals),
    VX_UNIFORM(rnd),
    VX_UNIFORM(instanceoffset),
    VX_UNIFORM(terrainscale),
    VX_UNIFORM(vegetationviewdistance),
    VX_UNIFORM(vegetationheight),
    VX_UNIFORM(bonecount),
    VX_UNIFORM(instancepasssize),
    VX_UNIFORM(bumpscale),
    VX_UNIFORM(specular),
    VX_UNIFORM(gloss),
    VX_UNIFORM(animmatrix),
    VX_UNIFORM(meshmatrix),
    VX_UNIFORM(instancematrix),
    VX_UNIFORM(instancediffuse),
    VX_UNIFORM(buffersize),
    VX_UNIFORM(bufferaspect),
    VX_UNIFORM(camerazoom),
    VX_UNIFORM(camerarange),
    VX_UNIFORM(cameraposition),
    VX_UNIFORM(cameramat3),
    VX_UNIFORM(cameramat4),
    VX_UNIFORM(camerainversemat3),
    VX_UNIFORM(camerainversemat4),
    VX_UNIFORM(modelviewprojectionmatrix),
    VX_UNIFORM(rotationspeed),
    VX_UNIFORM(particlecycle),
    VX_UNIFORM(particlecount),
    VX_UNIFORM(particletick),
    VX_UNIFORM(particleradius),
    VX_UNIFORM(particleoffset),
    VX_UNIFORM(ambientlight),
    VX_UNIFORM(lightposition0),
    VX_UNIFORM(lightposition1),
    VX_UNIFORM(lightposition2),
    VX_UNIFORM(lightposition3),
    VX_UNIFORM(lightmatrix0),
    VX_UNIFORM(lightmatrix1),
    VX_UNIFORM(lightmatrix2),
    VX_UNIFORM(lightmatrix3),
    VX_UNIFORM(coneangle),
    VX_UNIFORM(coneanglecos),
    VX_UNIFORM(lightdirection),
    VX_UNIFORM(mappingaxis),
    VX_UNIFORM(lightworldposition),
    VX_UNIFORM(shadowsoftness),
    VX_UNIFORM(shadowrange),
    VX_UNIFORM(shadowmapsize),
    VX_UNIFORM(shadowjitter),
    VX_UNIFORM(terrainaltitude),
    VX_UNIFORM(layerconstraints),
    VX_UNIFORM(terrainaspect),
    VX_UNIFORM(layerscale),
    VX_UNIFORM(layerrotation),
    VX_UNIFORM(terrainsectoroffset),
    VX_UNIFORM(terrainsize),
    VX_UNIFORM(layercolor),
};
#undef VX_UNIFORM
// Catches an entry added or lost without updating the expected count.
static_assert(std::size(kUniformSlots) == 58);

// The attribute handles, walked the same way as the uniform table.
const std::pair<const char*, TAttribute * TShaderReference::*> kAttributeSlots[] = {
    {"boneindices", &TShaderReference::attribute_boneindices},
    {"terrainheight", &TShaderReference::attribute_terrainheight},
};

// Samplers texture0 to texture31 are looked up, matching the clamp of maxunits to 32 in
// QueryTextureCaps.
constexpr int kTextureUnits = 32;

// Cached location look-up, the negative answer included, so drawing code
// may ask for optional names every frame.
template <class THandle, class FLocate>
THandle* CachedLocation(std::unordered_map<std::string, THandle>& found,
                        std::unordered_set<std::string>& missing, const std::string& name,
                        bool warn, const char* kind, FLocate locate) {
    // A name that failed once is answered from the missing set, so GL is not asked again and the
    // warning appears once until Reset clears the set.
    if (missing.contains(name)) return nullptr;
    if (auto it = found.find(name); it != found.end()) return &it->second;
    // GL answers -1 for a name that is not an active uniform or attribute of the program.
    const int location = locate(name.c_str());
    if (location == -1) {
        if (warn)
            AppLog(std::string(kind) + " \"" + name + "\" does not exist in shader.", LOG_WARNING);
        missing.insert(name);
        return nullptr;
    }
    // The returned pointer stays valid across rehashes of the unordered_map, which is why the
    // uniform_ fields may hold it until Reset clears the map.
    return &found.emplace(name, THandle(location)).first->second;
}

} // namespace

// Deletes the GL objects but leaves the cache entry, unlike Free.
TShaderReference::~TShaderReference() {
    DeleteObjects();
    if (!name.empty()) Print("Deleting shader \"" + name + "\".");
}

TShaderReference* TShaderReference::Find(const std::string& key) {
    return TShaderCache::Find(key);
}

Ref<TShader> TShaderReference::Instance() {
    return MakeRef<TShader>(this, 0);
}

// A reference without a name never reached TShaderCache::Insert, so there is nothing to remove.
void TShaderReference::Free() {
    if (!name.empty()) TShaderCache::Remove(name, this);
    DeleteObjects();
}

void TShaderReference::Reset() {
    // Handles are cleared before the maps whose elements they point into; vertSource, fragSource,
    // the paths and the name are kept.
    ClearHandles();
    uniforms.clear();
    attributes.clear();
    missinguniforms.clear();
    missingattributes.clear();
    DeleteObjects();
    // Zero makes the next GetUniform or GetAttribute compile again.
    compiled = 0;
}

void TShaderReference::ClearHandles() {
    for (const auto& [glslname, slot] : kUniformSlots)
        this->*slot = nullptr;
    for (const auto& [glslname, slot] : kAttributeSlots)
        this->*slot = nullptr;
}

void TShaderReference::ForgetEarlierContext() {
    // A reference that was never compiled has nothing from an earlier context to forget.
    if (compiled != 0 && contextgeneration != GLContextGeneration()) Reset();
}

void TShaderReference::DeleteObjects() {
    // Without their context the objects died with it; the same names may
    // belong to other objects of the current one.
    if (HasGLContext() && contextgeneration == GLContextGeneration()) {
        for (const unsigned object : {program, vertObject, fragObject})
            if (object) glDeleteObjectARB(object);
    }
    // Zeroed even when nothing was deleted, so a later call cannot delete names now used by other
    // objects.
    program = vertObject = fragObject = 0;
}

TUniform* TShaderReference::GetUniform(const std::string& glslname, bool warn) {
    ForgetEarlierContext();
    // Compiles on first use, for example after Load ran without a context or after Reset.
    if (compiled == 0) Compile();
    if (compiled != 1 || !HasGLContext()) return nullptr;
    return CachedLocation(uniforms, missinguniforms, glslname, warn, "Uniform",
                          [this](const char* n) { return glGetUniformLocationARB(program, n); });
}

TAttribute* TShaderReference::GetAttribute(const std::string& glslname, bool warn) {
    ForgetEarlierContext();
    if (compiled == 0) Compile();
    if (compiled != 1 || !HasGLContext()) return nullptr;
    return CachedLocation(attributes, missingattributes, glslname, warn, "Attribute",
                          [this](const char* n) { return glGetAttribLocationARB(program, n); });
}

// Lookups here pass warn = false, so a shader that lacks a well-known name stays silent and the
// field stays null, which SetUniforms checks before each write.
void TShaderReference::Initialize() {
    for (const auto& [glslname, slot] : kUniformSlots)
        this->*slot = GetUniform(glslname, false);
    for (const auto& [glslname, slot] : kAttributeSlots)
        this->*slot = GetAttribute(glslname, false);
    // The sampler named textureN reads texture unit N.
    for (int i = 0; i < kTextureUnits; ++i) {
        if (TUniform* sampler = GetUniform("texture" + std::to_string(i), false))
            sampler->SetInt(i);
    }
    if (uniform_particleoffset) {
        // Four vec2 corners in turn: (1,1), (1,-1), (-1,-1), (-1,1).
        const float corners[] = {1, 1, 1, -1, -1, -1, -1, 1};
        uniform_particleoffset->SetVec2(corners, 4);
    }
}

bool TShaderReference::Load(const std::string& vert, const std::string& frag,
                            const std::string& defines, int version) {
    // The same header, built from the defines and the version, is put in front of both stages.
    const std::string header = ShaderHeader(defines, version);
    Print("Loading shader \"" + vert + "\", \"" + frag + "\"...");
    // An empty path argument means the stage is absent; an empty result for a non-empty argument
    // means the file was not found.
    const std::string v = ResolveShaderPath(vert), f = ResolveShaderPath(frag);
    if (!vert.empty() && v.empty()) {
        AppLog("Failed to read vertex shader.", LOG_WARNING);
        return false;
    }
    if (!frag.empty() && f.empty()) {
        AppLog("Failed to read fragment shader.", LOG_WARNING);
        return false;
    }
    // IncludeFailed is a shared flag set while includes are expanded; it is reset to 0 on failure
    // so that the next load starts clean.
    const auto expand = [&](const std::string& path, std::string& source, const char* stage) {
        if (path.empty()) return true;
        source = header + ProcessShaderIncludes(path);
        if (!IncludeFailed) return true;
        IncludeFailed = 0;
        AppLog(std::string("Failed to load ") + stage + " shader file \"" + path + "\".",
               LOG_WARNING);
        return false;
    };
    // Short-circuit: the fragment source is not expanded when the vertex source failed.
    if (!expand(v, vertSource, "vertex") || !expand(f, fragSource, "fragment")) return false;
    vertpath = v;
    fragpath = f;
    // Without a context the program is built by its first Enable.
    if (HasGLContext() && !Compile()) return false;
    // Set only after success, so a failed Load leaves the name empty and Free skips the cache; the
    // key is, for example, "a.vert|a.frag|SKIN|130".
    name = v + "|" + f + "|" + defines + "|" + std::to_string(version);
    TShaderCache::Insert(name, this);
    return true;
}

} // namespace vantor
