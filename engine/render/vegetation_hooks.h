#pragma once
// Where vegetation joins a camera pass. The vegetation layer fills this at
// start-up; the renderer calls it and knows nothing else of vegetation. An
// empty entry is skipped.

namespace vantor {

class TCamera;

struct TVegetationRenderHooks {
    // After the terrain, when the world's render mask has bit 32768: walks
    // each terrain's instances and draws them (shadowPass for lights).
    void (*draw)(TCamera& camera, bool shadowPass) = nullptr;
};

TVegetationRenderHooks& VegetationRenderHooks();

} // namespace vantor
