/*
 * Shared hook table, created empty on first call and filled by the terrain layer.
 */
#include "render/terrain_hooks.h"

namespace vantor {

TTerrainRenderHooks& TerrainRenderHooks() {
    static TTerrainRenderHooks hooks;
    return hooks;
}

} // namespace vantor
