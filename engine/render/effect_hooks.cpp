/*
 * One shared hook table, created empty on its first use.
 */
#include "render/effect_hooks.h"

namespace vantor {

TEffectRenderHooks& EffectRenderHooks() {
    static TEffectRenderHooks hooks;
    return hooks;
}

} // namespace vantor
