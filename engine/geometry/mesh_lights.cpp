// What a mesh does about its lights: the renderer fills the hooks.
#include "geometry/mesh.h"

namespace vantor {

TMeshLightHooks& MeshLightHooks() {
    static TMeshLightHooks hooks;
    return hooks;
}

void TMesh::SetShadowMode(int mode, int recursive) {
    if (mode != castshadows) {
        // The shadows drawn with the old mode go stale; the next render
        // finds the lights for the new one.
        if (const auto refresh = MeshLightHooks().refreshLights) refresh(*this);
        lastRenderMatrix.reset();
        AddToUpdateList();
    }
    TEntity::SetShadowMode(mode, recursive);
}

} // namespace vantor
