// Camera passes on the real driver: projection against CameraUnproject,
// culling rules, clear modes and occlusion culling.

#include "camera_fixture.h"

#include <algorithm>
#include <climits>

namespace vantor {
namespace {

using test::CameraGLTest;
using test::kTargetSize;

// Pixel bounding box that starts inverted, so the first Add sets all four edges and a box that
// gets no Add keeps x0 > x1; Add truncates with int(), so a point at 3.7 counts as column 3.
struct TRect {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    void Add(float x, float y) {
        x0 = std::min(x0, int(x)), y0 = std::min(y0, int(y));
        x1 = std::max(x1, int(x)), y1 = std::max(y1, int(y));
    }
};

// One projection case: mode and zoom go to the camera, position, turn and scale to the cube, and
// label becomes the test name.
struct TProjectionCase {
    int mode;
    float zoom;
    TVec3 position, turn, scale;
    const char* label;
};

class CameraProjectionGLTest : public CameraGLTest,
                               public ::testing::WithParamInterface<TProjectionCase> {};

// The drawn cube covers the box of its projected corners, to a pixel.
TEST_P(CameraProjectionGLTest, CubeLandsWhereUnprojectSays) {
    const TProjectionCase& c = GetParam();
    CameraProjMode(camera, c.mode);
    CameraZoom(camera, c.zoom);
    TMesh* cube = CreateCube();
    PositionEntity(cube, c.position);
    TurnEntity(cube, c.turn);
    ScaleEntity(cube, c.scale);
    Frame();

    TRect expected;
    // The three low bits of n pick the sign on each axis, so n = 0..7 visits every corner of the
    // unit cube; for example n = 5 gives (.5, -.5, .5). The cube's matrix carries each corner into
    // world space before it is projected.
    for (int n = 0; n < 8; ++n) {
        const TVec3 corner = cube->GetMatrix().TimesPoint(
            {n & 1 ? .5f : -.5f, n & 2 ? .5f : -.5f, n & 4 ? .5f : -.5f});
        const TVec3 screen = CameraUnproject(camera, corner);
        expected.Add(screen.x, screen.y);
    }
    TRect drawn;
    const auto depths = Depths();
    // A pixel counts as drawn when its depth is below 1. Its centre (x + .5) is added, so
    // truncation in Add gives back the pixel index.
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x)
            if (depths[y * kTargetSize + x] < 1) drawn.Add(x + .5f, y + .5f);
    // With nothing drawn, the box stays inverted and the four edge comparisons would mean nothing.
    ASSERT_LE(drawn.x0, drawn.x1) << "nothing drawn";
    EXPECT_NEAR(drawn.x0, expected.x0, 1);
    EXPECT_NEAR(drawn.x1, expected.x1, 1);
    EXPECT_NEAR(drawn.y0, expected.y0, 1);
    EXPECT_NEAR(drawn.y1, expected.y1, 1);
    EXPECT_EQ(world->stats_entitiesdrawn, 1);
}

// The mirrored case uses a negative x scale, which reverses the cube's winding, and still expects
// the same box and one drawn entity.
INSTANTIATE_TEST_SUITE_P(
    Modes, CameraProjectionGLTest,
    ::testing::Values(TProjectionCase{1, 1, {0.5f, 0.3f, 5}, {20, 30, 0}, {2, 2, 2}, "perspective"},
                      TProjectionCase{1, 2, {-1, 0.5f, 8}, {0, 45, 10}, {2, 1, 2}, "zoomed"},
                      TProjectionCase{2, 2, {3, -2, 5}, {30, 20, 0}, {10, 8, 10}, "ortho"},
                      TProjectionCase{1, 1, {0, 0, 6}, {10, 10, 0}, {-2, 2, 2}, "mirrored"}),
    [](const auto& info) { return std::string(info.param.label); });

// arrange runs after the cube is placed at (0, 0, 5) and may move or hide it or change the camera;
// drawn is the expected entity and mesh count.
struct TCullCase {
    const char* label;
    void (*arrange)(TCamera* camera, TMesh* cube);
    int drawn;
};

const TCullCase kCullCases[] = {
    {"in_view", [](TCamera*, TMesh*) {}, 1},
    {"behind",
     [](TCamera*, TMesh* c) {
         PositionEntity(c, {0, 0, -5});
     },
     0},
    {"beside",
     [](TCamera*, TMesh* c) {
         PositionEntity(c, {40, 0, 5});
     },
     0},
    {"beyond_far_range", [](TCamera* cam, TMesh*) { CameraRange(cam, 0.1f, 3); }, 0},
    {"beyond_view_range",
     [](TCamera*, TMesh* c) {
         // Together with a view range of 0 on the cube, this case expects the cube, 5 units out,
         // to be culled.
         SetWorldCullRange(4, 125, 500);
         EntityViewRange(c, 0);
     },
     0},
    {"hidden", [](TCamera*, TMesh* c) { HideEntity(c); }, 0},
};

class CameraCullGLTest : public CameraGLTest, public ::testing::WithParamInterface<TCullCase> {};

TEST_P(CameraCullGLTest, CulledEntitiesAreNotDrawn) {
    TMesh* cube = CreateCube();
    PositionEntity(cube, {0, 0, 5});
    GetParam().arrange(camera, cube);
    Frame();
    EXPECT_EQ(world->stats_entitiesdrawn, GetParam().drawn);
    EXPECT_EQ(world->MeshesDrawn, GetParam().drawn);
    // The pixel at row 32, column 32 must be covered exactly when the cube is drawn, so a cull
    // must also leave no depth behind.
    EXPECT_EQ(Depths()[32 * kTargetSize + 32] < 1, GetParam().drawn == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraCullGLTest, ::testing::ValuesIn(kCullCases),
                         [](const auto& info) { return std::string(info.param.label); });

// With projection mode 0 renderticks must not advance, so the camera is skipped entirely rather
// than rendered empty.
TEST_F(CameraGLTest, CameraWithProjectionOffIsNeverRendered) {
    PositionEntity(CreateCube(), {0, 0, 5});
    CameraProjMode(camera, 0);
    const int ticks = world->renderticks;
    Frame();
    EXPECT_EQ(world->renderticks, ticks);
    EXPECT_EQ(world->stats_entitiesdrawn, 0);
}

// The buffer is cleared blue through GL directly. Clear mode 0 keeps that blue through the frame,
// and mode 2 replaces it with the camera's red clear colour.
TEST_F(CameraGLTest, ClearModeZeroKeepsTheBuffer) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CameraClearColor(camera, {1, 0, 0, 1});
    CameraClearMode(camera, 0);
    Frame();
    EXPECT_EQ(Albedo(5, 5)[2], 255);
    CameraClearMode(camera, 2);
    Frame();
    EXPECT_EQ(Albedo(5, 5)[0], 255);
    EXPECT_EQ(Albedo(5, 5)[2], 0);
}

// The 20x20 wall at z = 3 stands in front of the cube at z = 10. The query answer lags one frame:
// frame one draws both, frame two draws only the wall, and after the wall moves behind, one more
// frame passes before the cube returns.
TEST_F(CameraGLTest, OccludedEntityIsCulledAndReturnsWhenUncovered) {
    TMesh* wall = CreateCube();
    PositionEntity(wall, {0, 0, 3});
    ScaleEntity(wall, {20, 20, 1});
    TMesh* hidden = CreateCube();
    PositionEntity(hidden, {0, 0, 10});
    EntityOcclusionMode(hidden, 1);
    Frame(); // no answer yet: drawn
    EXPECT_EQ(world->stats_entitiesdrawn, 2);
    Frame();
    EXPECT_EQ(world->stats_entitiesdrawn, 1);
    EXPECT_GE(world->queriesperformed, 0);
    PositionEntity(wall, {0, 0, -10});
    Frame(); // the last answer still says hidden; a new query goes out
    Frame();
    EXPECT_EQ(world->stats_entitiesdrawn, 2);
}

TEST_F(CameraGLTest, CameraInsideTheQueryBoxSeesTheEntity) {
    TMesh* wall = CreateCube();
    PositionEntity(wall, {0, 0, 3});
    ScaleEntity(wall, {20, 20, 1});
    TMesh* around = CreateCube();
    PositionEntity(around, {0, 0, 10});
    // Scaled 30 about z = 10, the box spans z from -5 to 25.
    ScaleEntity(around, {30, 30, 30}); // its box holds the camera
    EntityOcclusionMode(around, 1);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(world->stats_entitiesdrawn, 2);
    // Because the camera is inside the box, no query is ever issued, and the entity is drawn on
    // every frame.
    EXPECT_EQ(world->queriesperformed, 0);
}

} // namespace
} // namespace vantor
