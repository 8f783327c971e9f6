// GMF models: the whole loader, with the materials and textures a model may
// name served beside it. A failed load must leave nothing in the world.
#include "fuzz_support.h"

#include "animation/animation_api.h"
#include "assets/gmf_loader.h"
#include "geometry/mesh.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("model.gmf", data, size);
    fuzz::Guarded([] {
        Ref<TMesh> mesh = TGMFMeshLoader().Load(fuzz::MemoryFile("model.gmf"));
        if (!mesh) return;
        // The keys drive the pose: a frame between keys and one past them.
        Animate(mesh, 0.5f);
        Animate(mesh, 1e6f);
        mesh->Free();
    });
    fuzz::Require(fuzz::WorldEntities() == 0, "the model load left entities in the world");
    return 0;
}
