#pragma once
// Emitters in camera passes: queued by the visibility walk, drawn after the
// scene's batches (or in their turn of the sorted pass) as one set of quads
// sorted far to near. An emitter without a material draws nothing.

#include <cstdint>
#include <vector>

namespace vantor {

class TCamera;
class TEmitter;

// Indices of the four corners of each particle, farthest particle first
// (distance along the camera's view axis).
void SortParticles(const TEmitter& emitter, const TCamera& camera,
                   std::vector<std::uint32_t>& order);
void DrawEmitter(TEmitter& emitter, TCamera& camera);

} // namespace vantor
