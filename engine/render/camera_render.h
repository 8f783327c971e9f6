#pragma once
// The camera pass: a camera's view drawn into the current render buffer.
// Begin sets up the view, renders the shadows of the visible lights and finds
// what is visible; Mid draws it; End issues the occlusion queries and
// restores the 2D state. Shadow passes of lights are camera passes too.

namespace vantor {

class TCamera;
struct TCameraPass;

// Begin, Mid and End with the world's cull ranges; nothing without a world.
void RenderCamera(TCamera& camera);
void CameraDrawBegin(TCamera& camera);
void CameraDrawMid(TCamera& camera);
void CameraDrawEnd(TCamera& camera);
// Projection, viewport and the view loaded on the model-view stack (pushed).
void LoadCameraMatrices(TCamera& camera);
// Follows the current render buffer unless a viewport was set.
void UpdateCameraViewport(TCamera& camera);
void ClearCameraDrawQueues(TCamera& camera);
// Draws the queued batches (newest surfaces first) and empties the queue.
void DrawBatchQueue(TCameraPass& pass, bool shadowPass);
// Empties the queue without drawing.
void ClearBatchQueue(TCameraPass& pass);
// Fills the draw queues; point and spot lights queue their own casters.
void DetermineVisibleObjects(TCamera& camera);

} // namespace vantor
