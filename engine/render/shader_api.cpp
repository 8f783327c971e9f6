/*
 * Loads shaders through a cache, tracks which program is bound, and sets uniforms by name.
 * LoadShader resolves both stage paths and builds a cache key from the resolved paths, the
 * definitions and the version. It reuses a cached reference that still has holders, or else loads
 * a new one. SetShader is the single place that changes the binding: null unbinds, a handle to the
 * bound program only re-uploads the automatic uniforms, and any other handle goes through Enable,
 * which may compile. Every named setter on TShader goes through WithUniform, which binds that
 * shader for one GL call and then restores the previous binding. The free SetShader functions
 * ignore a null shader.
 */
#include "platform/graphics.h"
#include "render/shader.h"
#include "runtime/abstract_path.h"

#include <GL/glew.h>

namespace vantor {

namespace {

// The handle whose program is bound; holding it keeps that program alive.
Ref<TShader>& CurrentShader() {
    // Holding a reference here keeps the bound program alive even after every caller has released
    // it.
    static Ref<TShader> current;
    return current;
}

} // namespace

Ref<TShader> LoadShader(const std::string& vertpath, const std::string& fragpath,
                        const std::string& defines, int version) {
    // An empty path stays empty, so a missing stage adds an empty field to the key rather than an
    // error.
    const std::string v = ResolveShaderPath(vertpath), f = ResolveShaderPath(fragpath);
    for (const auto& [given, resolved] : {std::pair{&vertpath, &v}, std::pair{&fragpath, &f}}) {
        // Only a path that was given but could not be resolved is reported; loading still goes on
        // with the empty resolved path.
        if (!given->empty() && resolved->empty()) {
            // What the user can act on: a missing or misplaced data folder.
            AppLogError("Shader file \"" + *given + "\" not found.",
                        "Cannot find \"" + *given + "\": " + DescribeAbstractPathFolders() +
                            " (with its packages); is the data folder missing or misplaced?");
        }
    }
    // For a vertex file with no fragment file, no definitions and version 120, the key is the
    // resolved vertex path followed by "||" and "|120".
    const std::string key = v + "|" + f + "|" + defines + "|" + std::to_string(version);
    // A cached reference whose count has dropped to 0 is not reused; a fresh one is loaded under
    // the same key.
    if (TShaderReference* cached = TShaderReference::Find(key); cached && cached->refcount > 0)
        return cached->Instance();
    Ref<TShaderReference> reference = MakeRef<TShaderReference>();
    // A failed load returns a null handle, and the new reference is released with it.
    if (!reference->Load(v, f, defines, version)) return nullptr;
    return reference->Instance();
}

TShader* GetShader() {
    return CurrentShader().get();
}

void SetShader(TShader* shader) {
    Ref<TShader>& current = CurrentShader();
    if (!shader || !shader->reference) {
        // GL is called only when something is bound and a context exists; the handle is cleared
        // either way.
        if (current && HasGLContext()) glUseProgramObjectARB(0);
        current = nullptr;
    } else if (current && current->reference == shader->reference) {
        // The program is already bound, so only the held handle changes and the automatic uniforms
        // are sent again, with no rebinding.
        current = shader;
        shader->reference->SetUniforms();
    } else {
        // On failure Enable has bound program 0, so the current handle is cleared to match.
        current = shader->reference->Enable() ? shader : nullptr;
    }
}

template <class F> void TShader::WithUniform(const std::string& uniformname, F set) {
    if (!reference) return;
    // Passing true makes GetUniform warn about a name that the program does not declare.
    TUniform* uniform = reference->GetUniform(uniformname, true);
    if (!uniform) return;
    // Held by reference count, so the previous shader stays alive while this one is bound in its
    // place.
    Ref<TShader> remembered = GetShader();
    Ref<TShader> self = this;
    SetShader(self);
    set(*uniform);
    // If nothing was bound before, this unbinds again.
    SetShader(remembered);
}

void TShader::SetInt(const std::string& n, int v) {
    WithUniform(n, [&](const TUniform& u) { u.SetInt(v); });
}
void TShader::SetFloat(const std::string& n, float v) {
    WithUniform(n, [&](const TUniform& u) { u.SetFloat(v); });
}
void TShader::SetIntArray(const std::string& n, const int* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetIntArray(p, count); });
}
void TShader::SetFloatArray(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetFloatArray(p, count); });
}
void TShader::SetVec2(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetVec2(p, count); });
}
void TShader::SetVec3(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetVec3(p, count); });
}
void TShader::SetVec4(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetVec4(p, count); });
}
void TShader::SetMat3(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetMat3(p, count); });
}
void TShader::SetMat4(const std::string& n, const float* p, int count) {
    WithUniform(n, [&](const TUniform& u) { u.SetMat4(p, count); });
}

// A null shader is ignored, as in each wrapper below.
void SetShaderInt(TShader* s, const std::string& n, int v) {
    if (s) s->SetInt(n, v);
}
void SetShaderFloat(TShader* s, const std::string& n, float v) {
    if (s) s->SetFloat(n, v);
}
void SetShaderIntArray(TShader* s, const std::string& n, const int* p, int count) {
    if (s) s->SetIntArray(n, p, count);
}
void SetShaderFloatArray(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetFloatArray(n, p, count);
}
void SetShaderVec2(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetVec2(n, p, count);
}
void SetShaderVec3(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetVec3(n, p, count);
}
void SetShaderVec4(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetVec4(n, p, count);
}
void SetShaderMat3(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetMat3(n, p, count);
}
void SetShaderMat4(TShader* s, const std::string& n, const float* p, int count) {
    if (s) s->SetMat4(n, p, count);
}

} // namespace vantor
