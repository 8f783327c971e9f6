// Instanced batches on the real driver: draw-call counts per pass size,
// every instance placed and coloured, depth-sorted draws back to front.

#include "assets/material.h"
#include "assets/material_api.h"
#include "render/shader.h"

#include "camera_fixture.h"

#include <vector>

namespace vantor {
namespace {

using test::CameraGLTest;

// A 13 x 10 grid of small cubes seen by an orthographic camera, one pixel a unit.
std::vector<TMesh*> MakeGrid(TMesh* first) {
    // The first mesh is kept and copied until there are 130 cubes, 13 columns by 10 rows.
    std::vector<TMesh*> cubes{first};
    while (cubes.size() < 130)
        cubes.push_back(static_cast<TMesh*>(CopyEntity(first)));
    for (int n = 0; n < 130; ++n) {
        // Cells lie 4 units apart, x from -26 to 22 and y from -20 to 16, e.g. n = 14 is column 1,
        // row 1 at (-22, -16).
        PositionEntity(cubes[n], {-26.0f + 4 * (n % 13), -20.0f + 4 * (n / 13), 10});
        ScaleEntity(cubes[n], {2, 2, 2});
        // Odd numbers are green and even ones red, so neighbouring cells always differ.
        EntityColor(cubes[n], n % 2 ? TVec4{0, 1, 0, 1} : TVec4{1, 0, 0, 1});
    }
    return cubes;
}

TEST_F(CameraGLTest, CopiesOfOneMeshDrawInInstancedPasses) {
    if (GLEW_ARB_draw_instanced) {
        EXPECT_EQ(InstancingSupported, 1);
        EXPECT_EQ(MaxPassSize, 32); // Mesa is neither NVIDIA nor ATI
    } else {
        EXPECT_EQ(InstancingSupported, 0);
        EXPECT_EQ(MaxPassSize, 1);
    }
    CameraProjMode(camera, 2);
    MakeGrid(CreateCube());
    ResetBatchDrawCalls();
    Frame();
    // With instancing, calls = ceil(130 / pass size), e.g. (130 + 31) / 32 = 5; without it each
    // cube is its own call.
    const int expected = InstancingSupported ? (130 + MaxPassSize - 1) / MaxPassSize : 130;
    EXPECT_EQ(BatchDrawCalls(), expected);
    EXPECT_EQ(world->BatchPassesDrawn, expected);
    // All 130 copies share one batch, however many passes it takes.
    EXPECT_EQ(world->BatchesDrawn, 1);
    EXPECT_EQ(world->stats_entitiesdrawn, 130);
    // Every instance, whichever pass carried it, lands in its cell with its colour.
    for (int n = 0; n < 130; ++n) {
        SCOPED_TRACE(n);
        // World (x, y) maps to pixel (32 + x, 32 - y) from the top, e.g. n = 14 reads pixel (10,
        // 48).
        const auto p = Albedo(32 - 26 + 4 * (n % 13), 32 + 20 - 4 * (n / 13));
        EXPECT_EQ(p[0], n % 2 ? 0 : 255);
        EXPECT_EQ(p[1], n % 2 ? 255 : 0);
    }
}

TEST_F(CameraGLTest, NullDrawModeBuildsBatchesWithoutDrawing) {
    CameraProjMode(camera, 2);
    MakeGrid(CreateCube());
    SetNullDrawMode(1);
    ResetBatchDrawCalls();
    Frame();
    // Null draw mode still counts the passes it would draw: 5 is 130 instances at the pass size of
    // 32 that the test above expects under instancing.
    EXPECT_EQ(BatchDrawCalls(), InstancingSupported ? 5 : 130);
    EXPECT_EQ(world->stats_entitiesdrawn, 130);
}

std::vector<TMaterial*>& DrawnMaterials() {
    // A function-local static, because the draw callback is a plain function and cannot capture a
    // list.
    static std::vector<TMaterial*> drawn;
    return drawn;
}

void RecordDraw(TMaterial* material) {
    DrawnMaterials().push_back(material);
}

Ref<TMaterial> SortedMaterial() {
    Ref<TMaterial> m = CreateMaterial();
    // zsort puts surfaces painted with this material into the depth-sorted draws, and the callback
    // appends the material each time one is drawn.
    m->reference->zsort = 1;
    m->reference->DrawCallback = RecordDraw;
    return m;
}

struct TSortCase {
    const char* label;
    float za, zb;
    int ordera, orderb;
    int first; // 1 a, 0 b, -1 either
};

class ZSortGLTest : public CameraGLTest, public ::testing::WithParamInterface<TSortCase> {};

// Each sorted cube must be drawn exactly once: sorted draws go back to front, e.g. a at z 10
// before b at 5, and a higher EntityOrder comes first even when the entity is nearer.
TEST_P(ZSortGLTest, SortedSurfacesDrawInOrder) {
    const TSortCase& c = GetParam();
    Ref<TMaterial> ma = SortedMaterial(), mb = SortedMaterial();
    TMesh* a = CreateCube();
    TMesh* b = CreateCube();
    a->Paint(ma.get());
    b->Paint(mb.get());
    PositionEntity(a, {-1, 0, c.za});
    PositionEntity(b, {1, 0, c.zb});
    EntityOrder(a, c.ordera);
    EntityOrder(b, c.orderb);
    // Cleared just before the frame so that only this frame's draws are counted.
    DrawnMaterials().clear();
    Frame();
    ASSERT_EQ(DrawnMaterials().size(), 2u);
    if (c.first >= 0) {
        EXPECT_EQ(DrawnMaterials()[0], c.first ? ma.get() : mb.get());
    }
    // Two draws of different materials, so neither cube was drawn twice, even where equal depths
    // leave the order open.
    EXPECT_NE(DrawnMaterials()[0], DrawnMaterials()[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZSortGLTest,
                         ::testing::Values(TSortCase{"far_first", 10, 5, 0, 0, 1},
                                           TSortCase{"near_last", 5, 10, 0, 0, 0},
                                           TSortCase{"higher_order_first", 5, 10, 1, 0, 1},
                                           TSortCase{"ties_both_drawn", 8, 8, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace vantor
