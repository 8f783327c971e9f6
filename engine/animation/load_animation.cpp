/*
 * Loads only the animation keys of a model file onto an existing entity. An FBX or DAE path is
 * first converted to a GMF beside the source. The GMF is then read with animation-only reading
 * switched on, and its frames are copied onto entity before the loaded mesh is freed. The result
 * is 0 for an invalid entity or a failed read, -1 for a failed conversion, and otherwise the
 * animation count minus one.
 */
#include "animation/animation_api.h"
#include "assets/converters.h"
#include "assets/gmf_loader.h"
#include "assets/mesh_loader.h"
#include "assets/shared_asset.h"
#include "geometry/mesh.h"
#include "platform/filesystem.h"
#include "runtime/abstract_path.h"

namespace vantor {

namespace {

// Animation-only reading for one load, switched back even when the load throws.
class TAnimationOnlyScope {
  public:
    // The setting in force is saved before animation-only is forced, so a nested scope restores
    // the outer value rather than 0.
    TAnimationOnlyScope() : previous_(GMFAnimationOnly()) { SetGMFAnimationOnly(1); }
    ~TAnimationOnlyScope() { SetGMFAnimationOnly(previous_); }
    TAnimationOnlyScope(const TAnimationOnlyScope&) = delete;
    TAnimationOnlyScope& operator=(const TAnimationOnlyScope&) = delete;

  private:
    int previous_;
};

} // namespace

int LoadAnimation(TEntity* entity, const std::string& path) {
    if (!entity || !entity->valid) return 0;
    std::string file = path;
    const std::string ext = LowerAscii(ExtractExt(path));
    if (ext == "fbx" || ext == "dae") {
        const std::string resolved = AbstractPath(path);
        // When AbstractPath resolves to empty, the path is used as given.
        const std::string source = resolved.empty() ? path : resolved;
        if (!(ext == "fbx" ? ConvertFBXToGMF(source) : ConvertDAEToGMF(source))) return -1;
        // The GMF is written beside the resolved source, so that file, not path, is the one
        // loaded.
        file = StripExt(source) + ".gmf";
    }
    Ref<TMesh> loaded;
    {
        TAnimationOnlyScope scope;
        // Unique: a surface-less copy must never become the cached model.
        loaded = LoadMesh(file, nullptr, LOAD_UNIQUE);
    }
    if (!loaded) return 0;
    CopyFrames(entity, loaded.get());
    loaded->Free();
    return CountAnimations(entity) - 1;
}

} // namespace vantor
