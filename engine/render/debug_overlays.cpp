/*
 * Keeps the mode set by DebugSceneGraph for DebugSceneGraphMode to return.
 */
#include "render/debug_overlays.h"

namespace vantor {

namespace {

int sceneGraphMode = 0;

} // namespace

void DebugSceneGraph(int mode) {
    sceneGraphMode = mode;
}

int DebugSceneGraphMode() {
    return sceneGraphMode;
}

} // namespace vantor
