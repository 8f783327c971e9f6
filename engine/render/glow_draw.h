#pragma once
// What coronas need from the renderer: an occlusion query of one point, and
// a glow quad facing the camera.

namespace vantor {

class TCamera;
class TEntity;
class TMaterial;
struct TVec3;
struct TVec4;

// Whether point is seen from camera, by a samples-passed query of that point
// alone (colour and depth writes off, depth test on), one per entity and
// camera: 1 seen, 0 hidden or no answer yet. An answer starts the next
// query. Works whether occlusion culling is on or off; 0 without GL.
int PointVisible(TEntity& entity, TCamera& camera, const TVec3& point);
// A quad of half-size radius around centre, facing the camera, tinted by
// color (alpha scales it), added to what is drawn; the material's first
// texture when it has one, else a round soft glow. Writes no depth.
// Raises "Failed to load shader." when the corona shader is missing.
void DrawGlowQuad(const TVec3& centre, float radius, const TVec4& color, TMaterial* material);

} // namespace vantor
