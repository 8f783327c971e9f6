#pragma once
// The pieces of the demo's data, each written by one generator.

#include <filesystem>
#include <vector>

namespace datagen {

struct TGenerator {
    const char* name;
    bool (*run)(const std::filesystem::path& root);
};

const std::vector<TGenerator>& Generators();

bool WriteLoadingImage(const std::filesystem::path& root);
bool WriteCharacter(const std::filesystem::path& root);
bool WriteLevel(const std::filesystem::path& root);
bool WriteSkyBox(const std::filesystem::path& root);
// Grass, bush and tree with their levels of detail and layer keys.
bool WriteVegetation(const std::filesystem::path& root);
// Last: packs the folders written before into the demo's packages.
bool WritePackages(const std::filesystem::path& root);

} // namespace datagen
