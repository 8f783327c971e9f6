#pragma once
// The public material functions; each forwards to a TMaterial operation.

#include "assets/material.h"

#include <string>

namespace vantor {

// flags: LOAD_QUIET keeps "Path not found" and loader failures out of the
// log. An empty path returns null without a message.
Ref<TMaterial> LoadMaterial(const std::string& path, int flags = 0);
// A new material with the default settings.
Ref<TMaterial> CreateMaterial();
std::string MaterialName(TMaterial* material);
// Stores into the slot and leaves its tag alone.
void SetMaterialTexture(TMaterial* material, TTexture* texture, int index = 0);
TTexture* GetMaterialTexture(TMaterial* material, int index = 0);
void SetMaterialKey(TMaterial* material, const std::string& key, const std::string& value);
std::string GetMaterialKey(TMaterial* material, const std::string& key,
                           const std::string& def = "");
void SetMaterialShader(TMaterial* material, TShader* shader, int shadow = 0);
TShader* GetMaterialShader(TMaterial* material, int shadow = 0);
void SetMaterialColor(TMaterial* material, float r, float g, float b, float a = 1);
// kind 1: enable, 2: draw, 3: disable; other kinds change nothing.
void SetMaterialCallback(TMaterial* material, TMaterialCallback callback, int kind);

} // namespace vantor
