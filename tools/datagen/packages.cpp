// The demo's packages: each folder that the demo can also find packed, as
// "<folder>.pak" beside it, its files stored flat under their own names.
#include "generators.h"
#include "package_zip.h"
#include "pak_password.h"

#include <algorithm>

namespace datagen {

namespace {

// Folders relative to the data folder, as the demo's resolvers name them.
const char* const kPackedFolders[] = {"Models/Characters/Orbiton", "Levels/TempLevel", "Textures"};

bool PackFolder(const std::filesystem::path& root, const std::string& folder) {
    const std::filesystem::path dir = root / folder;
    std::error_code error;
    std::vector<TPackageEntry> entries;
    for (const auto& item : std::filesystem::directory_iterator(dir, error))
        if (item.is_regular_file())
            entries.push_back({item.path().filename().string(), item.path()});
    if (error || entries.empty()) return false;
    std::sort(entries.begin(), entries.end(),
              [](const TPackageEntry& a, const TPackageEntry& b) { return a.name < b.name; });
    return WritePackage(root / (folder + ".pak"), entries, tamblor::PakPassword());
}

} // namespace

bool WritePackages(const std::filesystem::path& root) {
    bool ok = true;
    for (const char* folder : kPackedFolders)
        ok = PackFolder(root, folder) && ok;
    return ok;
}

} // namespace datagen
