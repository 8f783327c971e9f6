#pragma once
// The outdoor scene: a terrain with vegetation, crates that fall (user key
// "mass"), rocks, lamp posts that carry point lights (user keys "light" and
// "range"), groups, ids with targets, user data and one block of a kind the
// loader does not build, all in one scene file with its companion files.

#include <filesystem>

namespace scenegen {

struct TOutdoorCounts {
    int models = 0; // placed models, nested ones included
    int groups = 0;
    int trees = 0; // vegetation instances
};

// Writes outdoor.qsn and everything it names into the folder, which
// becomes the folder of the scene's abstract names. False when a file
// cannot be written.
bool WriteOutdoorScene(const std::filesystem::path& folder, TOutdoorCounts* counts = nullptr);

} // namespace scenegen
