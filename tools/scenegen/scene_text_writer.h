#pragma once
// Scene files as text: scene keys, then objects with their properties (in
// the order given), user data and nested objects.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace scenegen {

using TProperties = std::vector<std::pair<std::string, std::string>>;

struct TSceneObject {
    std::string kind;
    TProperties properties;
    // Written as a "userdata:" block when not empty.
    std::string userdata;
    std::vector<TSceneObject> children;
};

struct TSceneText {
    TProperties keys;
    std::vector<TSceneObject> objects;
};

std::string FormatScene(const TSceneText& scene);
bool WriteScene(const TSceneText& scene, const std::filesystem::path& path);

// "x,y,z" with the shortest text that reads back exactly.
std::string Triple(float x, float y, float z);
std::string Number(float v);

} // namespace scenegen
