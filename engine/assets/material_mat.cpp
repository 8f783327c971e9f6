/*
 * Reads ".mat" text files into new material references. Each line is split by SplitMatLine and
 * routed by ReadValue: table-driven float and int fields, per-unit texture and clamp keys, colour,
 * colour mask, blend and shader lines. Keys it does not know become string keys. Shader lines are
 * only recorded while reading and are loaded by LoadShaders after the last line, so the fallback
 * shader can depend on every texture the file names. InitializeMaterials registers the loader
 * under "mat" and builds the stipple mask.
 */
#include "assets/material_hooks.h"
#include "assets/material_loader.h"
#include "assets/material_mat_text.h"
#include "assets/material_stipple.h"
#include "assets/texture.h"
#include "platform/stream.h"

#include <utility>

namespace vantor {

namespace {

using TIntField = int TMaterialReference::*;
using TFloatField = float TMaterialReference::*;

// Member pointers let one loop assign any listed field; keys must be lower case because
// SplitMatLine lower-cases them.
const std::pair<const char*, TFloatField> floatKeys[] = {
    {"gloss", &TMaterialReference::gloss},
    {"bumpscale", &TMaterialReference::bumpscale},
    {"specular", &TMaterialReference::specular},
};

const std::pair<const char*, TIntField> intKeys[] = {
    {"stipple", &TMaterialReference::stipple},
    {"overlay", &TMaterialReference::overlay},
    {"alphatest", &TMaterialReference::alphatest},
    {"depthmask", &TMaterialReference::depthmask},
    {"depthtest", &TMaterialReference::depthtest},
    {"zsort", &TMaterialReference::zsort},
    {"lighting", &TMaterialReference::lighting},
    {"collisiontype", &TMaterialReference::collisionType},
    {"usenormals", &TMaterialReference::usenormals},
    {"castshadows", &TMaterialReference::castshadows},
    {"cullface", &TMaterialReference::cullface},
    {"invisible", &TMaterialReference::invisible},
};

// The unit of "texture0" ... "texture9" style keys, or -1.
int KeyUnit(const std::string& key, const std::string& prefix) {
    // Exactly one digit must follow the prefix: "texture3" gives 3, while "texture10" and
    // "texture" give -1, so a file can set only units 0 to 9.
    if (key.size() != prefix.size() + 1 || !key.starts_with(prefix)) return -1;
    const char digit = key.back();
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// -1 leaves the blend mode as it is.
int BlendMode(const std::string& value) {
    // Names are matched case-insensitively, and a digit also works: "Light" and "2" both give mode
    // 2.
    const std::string v = LowerAscii(value);
    const char* names[] = {"alpha", "light", "shade", "mod2x"};
    for (int mode = 1; mode <= 4; ++mode)
        if (v == names[mode - 1] || v == std::to_string(mode)) return mode;
    return -1;
}

void ReadTextureLine(TMaterialReference& mat, int unit, const std::string& value,
                     const std::string& folder) {
    const size_t colons = value.find("::");
    // For "tag::sky", colons is 3, so the tag becomes "sky" and no texture is loaded now;
    // DrawTexture resolves the tag later.
    if (LowerAscii(value.substr(0, 5)) == "tag::") {
        mat.texturetag[unit] = value.substr(colons + 2);
        return;
    }
    // The part after "::", or the whole value, loses its directory. It is tried first beside the
    // .mat file and then as written: "abstract::brick.dds" tries folder + "/brick.dds", then
    // "abstract::brick.dds".
    const std::string file =
        StripDir(colons == std::string::npos ? value : value.substr(colons + 2));
    Ref<TTexture> texture = LoadTexture(folder + "/" + file, 0);
    if (!texture) texture = LoadTexture(value, 0);
    // If both attempts fail, the unit keeps what it had and a warning is logged.
    if (!texture) {
        AppLog("Failed to load texture \"" + file + "\".", LOG_WARNING);
        return;
    }
    mat.texture[unit] = texture;
}

struct TShaderLine {
    // False for an empty value, so "shader =" behaves as if the line were absent.
    bool given = false;
    std::string vertex, fragment;
};

TShaderLine ReadShaderLine(const std::string& value) {
    TShaderLine line;
    if (value.empty()) return line;
    const std::vector<std::string> items = SplitMatList(value);
    line.given = true;
    // The first item is the vertex program and the second the fragment program; further items are
    // ignored.
    line.vertex = items[0];
    if (items.size() > 1) line.fragment = items[1];
    return line;
}

// Null when the renderer cannot load the program (or is not installed).
void LoadMaterialShader(TShaderSlot& slot, const std::string& vertex, const std::string& fragment) {
    const auto load = MaterialHooks().loadShader;
    // The slot adopts what loadShader returns for the caller, or null when no renderer hook is
    // installed.
    slot.Adopt(load ? load(vertex, fragment) : nullptr);
}

void ReadValue(TMaterialReference& mat, const TMatLine& line, const std::string& folder,
               TShaderLine* shader, TShaderLine* shadowshader) {
    const std::string& key = line.key;
    const std::string& value = line.value;
    // The first table match wins and returns; malformed numbers become 0 through the lenient
    // readers.
    for (const auto& [name, field] : floatKeys)
        if (key == name) return void(mat.*field = ReadMatFloat(value));
    for (const auto& [name, field] : intKeys)
        if (key == name) return void(mat.*field = ReadMatInt(value));
    if (const int unit = KeyUnit(key, "texture"); unit >= 0)
        return ReadTextureLine(mat, unit, value, folder);
    if (const int unit = KeyUnit(key, "clamp"); unit >= 0) {
        const std::vector<std::string> items = SplitMatList(value);
        // Up to three axes are read; "clamp0=1,1" sets axes 0 and 1 and leaves axis 2 as it was.
        for (size_t axis = 0; axis < 3 && axis < items.size(); ++axis)
            mat.clampMode[unit][axis] = ReadMatInt(items[axis]);
        return;
    }
    if (key == "colormask") {
        const std::vector<std::string> items = SplitMatList(value);
        for (size_t i = 0; i < 4; ++i)
            mat.colormask[i] = i < items.size() ? ReadMatInt(items[i]) : 0;
        return;
    }
    if (key == "color") {
        const std::vector<std::string> items = SplitMatList(value);
        // Fewer than three items change nothing; with exactly three, the alpha already there is
        // kept.
        if (items.size() < 3) return;
        float* rgba = mat.color.Pointer();
        for (size_t i = 0; i < 4 && i < items.size(); ++i)
            rgba[i] = ReadMatFloat(items[i]);
        return;
    }
    if (key == "blend") {
        // An unrecognised name leaves the blend mode unchanged.
        if (const int mode = BlendMode(value); mode > 0) mat.blendmode = mode;
        return;
    }
    // A later shader line replaces an earlier one, because only the last one recorded is loaded.
    if (key == "shader") return void(*shader = ReadShaderLine(value));
    if (key == "shadowshader") return void(*shadowshader = ReadShaderLine(value));
    // Any other key is stored as text, and an empty value removes it.
    mat.SetKey(key, value);
}

void LoadShaders(TMaterialReference& mat, const TShaderLine& shader,
                 const TShaderLine& shadowshader) {
    if (shader.given) LoadMaterialShader(mat.shader, shader.vertex, shader.fragment);
    // When no shader was given or it failed to load, the textures pick one: a texture in unit 1
    // chooses the bumpmap pair, otherwise a texture in unit 0 chooses diffuse, otherwise the slot
    // stays empty.
    if (!mat.shader) {
        if (mat.texture[1])
            LoadMaterialShader(mat.shader, "abstract::mesh_diffuse_bumpmap.vert",
                               "abstract::mesh_diffuse_bumpmap.frag");
        else if (mat.texture[0])
            LoadMaterialShader(mat.shader, "abstract::mesh_diffuse.vert",
                               "abstract::mesh_diffuse.frag");
    }
    // The shadow shader has no fallback; it is set only by its own line.
    if (shadowshader.given)
        LoadMaterialShader(mat.shadowshader, shadowshader.vertex, shadowshader.fragment);
}

} // namespace

Ref<TMaterialReference> LoadMaterialMat(const std::string& path) {
    const std::string resolved = AbstractPath(path);
    // An empty resolved path means the file was not found, so null is returned without a read.
    Ref<TStream> stream = resolved.empty() ? nullptr : ReadStream(resolved);
    if (!stream) return nullptr;
    // Used as the first place to look for relative texture names.
    const std::string folder = ExtractDir(resolved);
    Ref<TMaterialReference> mat = MakeRef<TMaterialReference>();
    TShaderLine shader, shadowshader;
    for (std::string text; stream->ReadLine(&text);) {
        TMatLine line;
        // Lines without "=" are skipped silently.
        if (SplitMatLine(text, &line)) ReadValue(*mat, line, folder, &shader, &shadowshader);
    }
    LoadShaders(*mat, shader, shadowshader);
    stream->Close();
    return mat;
}

Ref<TMaterialReference> TMatMaterialLoader::Load(const std::string& path) {
    return LoadMaterialMat(path);
}

void InitializeMaterials() {
    auto loader = std::make_shared<TMatMaterialLoader>();
    TLoaderRegistry<TMaterialLoader>::Register(loader->extension, loader);
    // Building the mask at start-up keeps its construction out of the first stippled draw.
    StippleMask();
}

} // namespace vantor
