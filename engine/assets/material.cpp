/*
 * Implements the shared material state and the TMaterial handles that forward to it. Every handle
 * method checks for a reference first and otherwise does nothing or returns the default. A texture
 * unit draws with its own texture, or else with whatever the installed tag lookup returns for its
 * tag. Enable and Disable hand the GL work to the renderer's hooks, and Free resets the reference
 * to its defaults and takes it out of the reference cache.
 */
#include "assets/material.h"

#include "assets/material_hooks.h"
#include "assets/texture.h"

namespace vantor {

namespace {

// Null until SetTextureTagLookup is called; until then DrawTexture gives null for units that only
// have a tag.
TTextureTagLookup tagLookup = nullptr;

} // namespace

void SetTextureTagLookup(TTextureTagLookup lookup) {
    tagLookup = lookup;
}

TMaterialReference::TMaterialReference() = default;

TMaterialReference::~TMaterialReference() {
    // References without a name, such as those from CreateMaterial, are deleted without a message.
    if (!name.empty()) Print("Deleting material reference \"" + name + "\"");
}

TMaterialReference* TMaterialReference::Find(const std::string& name) {
    return TReferenceCache<TMaterialReference>::Find(name);
}

Ref<TMaterial> TMaterialReference::Instance() {
    return MakeRef<TMaterial>(this);
}

void TMaterialReference::Free() {
    keys.clear();
    color = {1, 1, 1, 1};
    shader = nullptr;
    shadowshader = nullptr;
    // Dropping every Ref lets the textures be released once nothing else holds them.
    for (Ref<TTexture>& t : texture)
        t = nullptr;
    for (Ref<TTexture>& t : bound)
        t = nullptr;
    // Leaving the cache means a later load under this name reads the file again.
    TReferenceCache<TMaterialReference>::Remove(name, this);
}

TTexture* TMaterialReference::DrawTexture(int unit) const {
    if (!TMaterialReference::ValidUnit(unit)) return nullptr;
    // An explicit texture beats a tag: a unit with both a texture and the tag "sky" draws its
    // texture.
    if (texture[unit]) return texture[unit].get();
    if (texturetag[unit].empty() || !tagLookup) return nullptr;
    return tagLookup(texturetag[unit]);
}

void TMaterialReference::SetKey(const std::string& key, const std::string& value) {
    // Erasing rather than storing an empty string makes GetKey return the caller's default.
    if (value.empty())
        keys.erase(key);
    else
        keys[key] = value;
}

void TMaterial::SetKey(const std::string& key, const std::string& value) {
    if (reference) reference->SetKey(key, value);
}

std::string TMaterial::GetKey(const std::string& key, const std::string& def) const {
    if (!reference) return def;
    auto it = reference->keys.find(key);
    return it == reference->keys.end() || it->second.empty() ? def : it->second;
}

void TMaterial::SetShader(TShader* shader, int shadow) {
    if (reference) (shadow ? reference->shadowshader : reference->shader) = shader;
}

TShader* TMaterial::GetShader(int shadow) const {
    if (!reference) return nullptr;
    return shadow ? reference->shadowshader.get() : reference->shader.get();
}

void TMaterial::SetColor(const float* rgba) {
    // Reads exactly four floats from rgba.
    if (reference && rgba) reference->color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void TMaterial::SetTexture(TTexture* texture, int index) {
    if (!reference || !TMaterialReference::ValidUnit(index)) return;
    // Clearing the tag means SetTexture(nullptr, 3) leaves unit 3 with nothing to draw, even if it
    // was tagged before.
    reference->texturetag[index].clear();
    reference->texture[index] = texture;
}

TTexture* TMaterial::GetTexture(int index) const {
    return reference && TMaterialReference::ValidUnit(index) ? reference->texture[index].get()
                                                             : nullptr;
}

void TMaterial::Enable() {
    // Both a reference and an installed renderer hook are needed; otherwise the call does nothing.
    if (reference && MaterialHooks().enable) MaterialHooks().enable(*this);
}

void TMaterial::Disable() {
    if (reference && MaterialHooks().disable) MaterialHooks().disable(*this);
}

std::string TMaterial::GetName() const {
    return reference ? reference->name : "";
}

} // namespace vantor
