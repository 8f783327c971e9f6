/*
 * Null-tolerant free functions over TMaterial: a null material gives an empty name, a null texture
 * or shader, or the caller's default, and setters do nothing. LoadMaterial goes through the shared
 * asset loader with the material loader registry, and CreateMaterial makes an unnamed reference
 * that no file fills.
 */
#include "assets/material_api.h"

#include "assets/material_loader.h"
#include "assets/texture.h"

namespace vantor {

Ref<TMaterial> LoadMaterial(const std::string& path, int flags) {
    if (path.empty()) return nullptr;
    // Empty paths are turned away before the shared loader is reached, so they produce no log
    // message.
    return LoadSharedAsset<TMaterialReference, TMaterial, TMaterialLoader>(path, flags, "material");
}

Ref<TMaterial> CreateMaterial() {
    // The new reference is not put in the cache; the returned handle is its instance.
    return MakeRef<TMaterialReference>()->Instance();
}

std::string MaterialName(TMaterial* material) {
    return material ? material->GetName() : "";
}

void SetMaterialTexture(TMaterial* material, TTexture* texture, int index) {
    // Unlike TMaterial::SetTexture this keeps the unit's tag, which takes effect again only if the
    // slot is later set to null, since DrawTexture prefers the texture.
    if (material && material->reference && TMaterialReference::ValidUnit(index))
        material->reference->texture[index] = texture;
}

TTexture* GetMaterialTexture(TMaterial* material, int index) {
    return material ? material->GetTexture(index) : nullptr;
}

void SetMaterialKey(TMaterial* material, const std::string& key, const std::string& value) {
    if (material) material->SetKey(key, value);
}

std::string GetMaterialKey(TMaterial* material, const std::string& key, const std::string& def) {
    return material ? material->GetKey(key, def) : def;
}

void SetMaterialShader(TMaterial* material, TShader* shader, int shadow) {
    if (material) material->SetShader(shader, shadow);
}

TShader* GetMaterialShader(TMaterial* material, int shadow) {
    return material ? material->GetShader(shadow) : nullptr;
}

void SetMaterialColor(TMaterial* material, float r, float g, float b, float a) {
    const float rgba[4] = {r, g, b, a};
    if (material) material->SetColor(rgba);
}

void SetMaterialCallback(TMaterial* material, TMaterialCallback callback, int kind) {
    if (!material || !material->reference) return;
    TMaterialReference& m = *material->reference;
    // The array order maps kind to slot: kind 2 selects slots[1], which is DrawCallback.
    TMaterialCallback* slots[] = {&m.EnableCallback, &m.DrawCallback, &m.DisableCallback};
    if (kind >= 1 && kind <= 3) *slots[kind - 1] = callback;
}

} // namespace vantor
