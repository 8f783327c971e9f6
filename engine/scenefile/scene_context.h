#pragma once
// The state of one LoadScene call: a "Load" hook may load another scene, so
// nothing of it is process-wide.

#include "scene/entity.h"
#include "scene/pivot.h"
#include "scenefile/scene_load.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace vantor {

class TGroup;

inline constexpr int kSceneTargets = 16;

// One completed model: its targets are resolved and its "Load" hook called
// once the whole scene is built.
struct TEntityInfo {
    Ref<TEntity> entity;
    std::array<std::string, kSceneTargets> targetid;
    std::string userdata;
};

struct TSceneContext {
    std::string path;
    // The path without its extension: the companion files' names start so.
    std::string base;
    TPivot* root = nullptr;
    TGroup* rootgroup = nullptr;
    // Keys compared exactly; a later id replaces an earlier one.
    std::map<std::string, Ref<TEntity>> ids;
    std::vector<TEntityInfo> objects;
    // Reports the fraction read so far (see TSceneProgress).
    std::function<void()> step;
};

} // namespace vantor
