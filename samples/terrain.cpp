// Terrain: a generated hilly terrain of 1024 × 1024 samples with grass, rock
// on the steep slopes, sand in the lowest dips and a brushed dirt path,
// lit by the sun and ambient light, with a pit of hidden tiles beside the
// path. A character controller (a magenta figure) walks it: W and S walk
// forward and back, A and D turn; the camera follows behind.
// Once a second the program prints where the character stands and the
// terrain's height there. Escape ends the program.

#include "common/terrain_scene.h"

using namespace vantor;
using namespace vantor::sample;

namespace {

constexpr float kHeight = kWalkerHeight, kRadius = kWalkerRadius;

// The figure the controller carries: a body and a head, its feet at the
// controller's origin.
void Dress(TController* controller) {
    const TVec4 magenta{0.9f, 0.1f, 0.8f, 1};
    TMesh* body = CreateCylinder(16, 1, controller);
    ScaleEntity(body, {2 * kRadius, kHeight - 2 * kRadius, 2 * kRadius});
    PositionEntity(body, {0, kHeight / 2 - 0.2f, 0});
    TMesh* head = CreateSphere(12, controller);
    ScaleEntity(head, {2 * kRadius, 2 * kRadius, 2 * kRadius});
    PositionEntity(head, {0, kHeight - kRadius, 0});
    // A nose shows which way it faces.
    TMesh* nose = CreateCube(controller);
    ScaleEntity(nose, {0.15f, 0.15f, 0.3f});
    PositionEntity(nose, {0, kHeight - kRadius, kRadius});
    for (TMesh* part : {body, head})
        EntityColor(part, magenta);
    EntityColor(nose, {0.95f, 0.9f, 0.2f, 1});
}

int Sample() {
    TSampleView view;
    if (!OpenSampleView("Vantor sample: terrain", &view)) return 1;
    TTerrain* terrain = CreateHillyTerrain();
    if (!terrain) return 1;
    PlantTrees(terrain);

    TController* walker = CreateWalker(terrain, 0, 0);
    Dress(walker);
    PositionEntity(view.camera, OnGround(terrain, 0, -7, 3));

    float angle = 0;
    while (!KeyHit(KEY_ESCAPE)) {
        angle = SteerWalker(walker, angle);
        FollowBehind(view.camera, terrain, walker, angle, 6, 2.5f);
        RenderFrame(view);
        ReportPosition("controller", walker, terrain);
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
