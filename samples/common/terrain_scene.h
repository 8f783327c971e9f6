#pragma once
// What the two terrain samples share: the window with the sun and ambient
// light, a hilly terrain made by code (heights, textured layers, a path and a
// hole), trees, a camera that follows a body, and the line printed once a
// second that tells where the body stands.

#include "sample_window.h"
#include "vantor.h"

#include <string>

namespace vantor::sample {

// The collision type of the terrain and of everything on it.
constexpr int kSolid = 1;

// The sample window (OpenSampleWindow) with a sky, a far range, the sun
// (with shadows), ambient light and solid collisions.
bool OpenSampleView(const std::string& title, TSampleView* view);

// The valley floor runs along +Z through the origin; bodies start there.
TTerrain* CreateHillyTerrain();
// The terrain's surface at (x, z), lifted by `above`.
TVec3 OnGround(TTerrain* terrain, float x, float z, float above = 0);
// Where the path in the valley runs at z.
float PathX(float z);
// A static body of the given size with its coloured box mesh, standing on
// the ground at (x, z) (its bottom `above` over it).
TBody* StaticBlock(TTerrain* terrain, float x, float z, const TVec3& size, const TVec4& color,
                   float above = 0);
// Trees on both sides of the path: trunks that stop bodies, cone tops.
void PlantTrees(TTerrain* terrain);

// The walking figure: a character controller 1.8 m tall with a 0.4 m
// radius and a mass of 70, of collision type kSolid, dropped at (x, z).
constexpr float kWalkerHeight = 1.8f, kWalkerRadius = 0.4f;
TController* CreateWalker(TTerrain* terrain, float x, float z);
// One frame of walking by the keys: A and D turn the heading (degrees), W
// and S walk; the world is updated. Returns the new heading.
float SteerWalker(TController* walker, float heading);

// Moves the camera toward a point `distance` behind the target along the
// heading `yaw` and `height` above it, looking at the target; never into
// the ground.
void FollowBehind(TCamera* camera, TTerrain* terrain, TEntity* target, float yaw, float distance,
                  float height);
// The heading (yaw, degrees) the entity's Z axis points to.
float Heading(TEntity* entity);

// Once a second: "<what> at x y z ground g<extra>", g the terrain's height
// under the entity's origin.
void ReportPosition(const char* what, TEntity* entity, TTerrain* terrain,
                    const std::string& extra = "");

} // namespace vantor::sample
