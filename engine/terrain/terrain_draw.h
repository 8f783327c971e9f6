#pragma once
// Drawing terrains in camera passes: each pass queues the sectors every
// terrain of the camera's world shows it (by patch level), then draws each
// level's patch once per queued sector as an instance. Filled into the
// renderer's terrain hooks by RegisterTerrainDrawing.

namespace vantor {

class TCamera;
class TTerrain;
struct TTerrainBatch;

// The sectors of the world's terrains the camera sees this pass; terrains
// that cast no shadows are skipped for lights.
void QueueTerrainBatches(TCamera& camera);
// Draws and clears what QueueTerrainBatches queued for the camera.
void DrawTerrainBatches(TCamera& camera, bool shadowPass);
// One terrain's queued sectors: the terrain program (or the shadow one for
// shadow passes), back faces culled for render modes 0 and 2, every level's
// patch instanced per sector. Counts the sectors in the world's
// TerrainSectorsDrawn for camera passes, also without a GL context.
void DrawTerrainBatch(TTerrain& terrain, const TTerrainBatch& batch, const TCamera& camera,
                      bool shadowPass);
// Every level's patch instanced per queued sector with the terrain's
// material as it stands (program and state prepared by the caller).
void DrawTerrainLevels(TTerrain& terrain, const TTerrainBatch& batch, bool shadowPass);
void RegisterTerrainDrawing();

} // namespace vantor
