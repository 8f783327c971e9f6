// Scene files: the input is the scene, read by LoadScene into the fuzzing
// world; the scene root then frees everything the file made except its
// groups, which are freed one by one.
#include "fuzz_support.h"

#include "scene/entity_api.h"
#include "scene/group.h"
#include "scene/pivot.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "scenefile/scene_load.h"

#include <algorithm>
#include <vector>

using namespace vantor;

namespace {

std::vector<TGroup*> Subgroups(TGroup& group) {
    std::vector<TGroup*> out;
    group.subgroups.ForEach([&](TGroup* g) { out.push_back(g); });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("scene.qsn", data, size);
    TGroup& rootgroup = *CurrentWorld()->root;
    const std::vector<TGroup*> groups = Subgroups(rootgroup);
    const int before = fuzz::WorldEntities();
    fuzz::Guarded([] {
        float last = 0;
        TPivot* root = LoadScene(fuzz::MemoryFile("scene.qsn"), [&](float f) {
            fuzz::Require(f >= last && f <= 1, "the progress fell or passed 1");
            last = f;
        });
        if (root) FreeEntity(root);
    });
    for (TGroup* g : Subgroups(rootgroup))
        if (std::find(groups.begin(), groups.end(), g) == groups.end()) g->Free();
    fuzz::Require(fuzz::WorldEntities() == before, "a freed scene left entities behind");
    fuzz::RemoveMemoryFile("scene.qsn");
    return 0;
}
