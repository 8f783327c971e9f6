// Physics: boxes, spheres and a convex hull fall onto a floor and come to
// rest, a stack of boxes among them. A yellow plate and a violet post are of
// two collision types that pass through each other: the plate falls through
// the post onto the floor. The sun casts shadows.
// Escape ends the program.

#include "common/sample_window.h"
#include "vantor.h"

using namespace vantor;

namespace {

// Collision types: the floor and the solid bodies, then two that ignore each other.
enum { SOLID = 1, GHOST_A = 2, GHOST_B = 3 };

const TVec4 kRed{0.9f, 0.15f, 0.1f, 1}, kGreen{0.2f, 0.8f, 0.2f, 1}, kBlue{0.2f, 0.35f, 0.95f, 1},
    kYellow{0.95f, 0.85f, 0.1f, 1}, kViolet{0.7f, 0.2f, 0.85f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1};

// A body carries its visible mesh as a child.
TBody* Dress(TBody* body, TMesh* mesh, const TVec4& color, const TVec3& size, int type,
             const TVec3& position, float mass) {
    EntityParent(mesh, body);
    ScaleEntity(mesh, size);
    EntityColor(mesh, color);
    EntityType(body, type);
    PositionEntity(body, position);
    SetBodyMass(body, mass);
    return body;
}

TBody* Box(const TVec3& size, const TVec4& color, int type, const TVec3& position) {
    return Dress(CreateBodyBox(size.x, size.y, size.z), CreateCube(), color, size, type, position,
                 1);
}

TBody* Ball(float radius, const TVec3& position) {
    const float d = 2 * radius;
    return Dress(CreateBodySphere(radius), CreateSphere(16), kGreen, {d, d, d}, SOLID, position, 1);
}

// A cone's hull: its centre of mass sits off its middle, low towards the base.
TBody* Hull(const TVec3& position) {
    TMesh* cone = CreateCone(16);
    TBody* body = CreateBodyHull(GetSurface(cone, 1));
    return Dress(body, cone, kBlue, {1, 1, 1}, SOLID, position, 1);
}

void BuildScene() {
    Collisions(SOLID, SOLID, 1);
    Collisions(SOLID, GHOST_A, 1);
    Collisions(SOLID, GHOST_B, 1);
    // GHOST_A and GHOST_B keep the table's 0: they never touch.

    Dress(CreateBodyBox(24, 1, 24), CreateCube(), kGrey, {24, 1, 24}, SOLID, {0, -0.5f, 0}, 0);
    for (int i = 0; i < 5; ++i) { // a stack, every other box darker
        const float shade = i % 2 ? 0.7f : 1;
        Box({1, 1, 1}, {kRed.x * shade, kRed.y, kRed.z, 1}, SOLID, {-3, 1.5f + 1.2f * i, 0});
    }
    for (int i = 0; i < 3; ++i)
        Ball(0.5f, {-1.2f + 1.3f * i, 3.0f + i, -1.5f});
    Hull({3, 4, 0});
    Box({0.5f, 2.5f, 0.5f}, kViolet, GHOST_B, {1, 1.25f, 2.5f});
    Box({2.2f, 0.3f, 2.2f}, kYellow, GHOST_A, {1, 5, 2.5f});
}

int Sample() {
    sample::TSampleView view;
    if (!sample::OpenSampleWindow("Vantor sample: physics", &view)) return 1;

    TCamera* camera = view.camera;
    CameraClearColor(camera, {0.35f, 0.5f, 0.75f, 1});
    PositionEntity(camera, {0, 4.5f, -9});
    RotateEntity(camera, {18, 0, 0});
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {55, 35, 0});
    AmbientLight({0.3f, 0.3f, 0.3f});
    BuildScene();

    while (!KeyHit(KEY_ESCAPE)) {
        UpdateWorld(AppSpeed());
        sample::RenderFrame(view);
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
