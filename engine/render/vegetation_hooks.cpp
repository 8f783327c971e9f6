/*
 * Shared hook table, created empty on first call and filled by the vegetation layer.
 */
#include "render/vegetation_hooks.h"

namespace vantor {

TVegetationRenderHooks& VegetationRenderHooks() {
    static TVegetationRenderHooks hooks;
    return hooks;
}

} // namespace vantor
