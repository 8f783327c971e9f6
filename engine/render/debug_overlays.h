#pragma once
// Switches of the debug overlays, drawn with the guide shader.

namespace vantor {

// 1: the vegetation quadtree's nodes are drawn as green boxes.
void DebugSceneGraph(int mode);
int DebugSceneGraphMode();

} // namespace vantor
