#pragma once
// LoadScene: a whole scene of models, terrains and groups from one scene
// file, hung under a new pivot (the scene root) in the current world.

#include <functional>
#include <string>

namespace vantor {

class TPivot;

// Called with the share of the scene read so far (0 ... 1, never falling),
// after each object and each step of a terrain, and with 1 at the end.
using TSceneProgress = std::function<void(float fraction)>;

// The scene root, or null when the file cannot be opened, its header is not
// a scene file's or there is no current world.
TPivot* LoadScene(const std::string& path, const TSceneProgress& progress = {});

} // namespace vantor
