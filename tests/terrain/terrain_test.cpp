// Samples, elevation, normals, sectors, tiles and alpha of a terrain.
#include "terrain/terrain_fixture.h"

#include <climits>

namespace vantor::test {
namespace {

// Heights are clamped into the sample range: 1.5 is stored as 65535 and reads back as 1.0, and -2
// is stored as 0.
TEST_F(TerrainTest, HeightAboveOneIsStoredAsTheLargestSample) {
    TTerrain* t = MakeTerrain();
    SetTerrainHeight(t, 0, 0, 1.5f, 1);
    EXPECT_EQ(t->Samples()[0], 65535);
    EXPECT_EQ(TerrainHeight(t, 0, 0), 1.0f);
    SetTerrainHeight(t, 1, 0, -2, 1);
    EXPECT_EQ(t->Samples()[1], 0);
}

// With vertical factor 10, the centre of the four samples is their mean times 10,
// (0.1+0.3+0.5+0.9)/4*10 = 4.5. A sample's own corner gives exactly its height times 10, 1.0.
// Points just past ±64 and at ±1e30 report 0.
TEST_F(TerrainTest, ElevationIsZeroOffTheTerrainAndBlendsFourSamples) {
    TTerrain* t = MakeTerrain(64, {2, 10, 2});
    const float h[4] = {0.1f, 0.3f, 0.5f, 0.9f};
    SetTerrainHeight(t, 10, 20, h[0]);
    SetTerrainHeight(t, 11, 20, h[1]);
    SetTerrainHeight(t, 10, 21, h[2]);
    SetTerrainHeight(t, 11, 21, h[3]);
    const TVec3 p = SamplePoint(*t, 10.5f, 20.5f);
    EXPECT_NEAR(TerrainElevation(t, p.x, p.z), (h[0] + h[1] + h[2] + h[3]) / 4 * 10, 1e-3f);
    const TVec3 corner = SamplePoint(*t, 10, 20);
    EXPECT_NEAR(TerrainElevation(t, corner.x, corner.z), h[0] * 10, 1e-3f);
    for (float x : {-64.1f, 64.1f, 1e30f, -1e30f})
        EXPECT_EQ(TerrainElevation(t, x, 0), 0) << x;
}

// 1024 samples give 16 sectors per side, each 64 samples wide. The grid is centred on the origin,
// so it runs from -512 to 512.
TEST_F(TerrainTest, TerrainOf1024SpansMinus512To512In16By16Sectors) {
    TTerrain* t = MakeTerrain(1024);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sectors, 16);
    EXPECT_EQ(t->size, 1024);
    EXPECT_EQ(t->Sector(0, 0).aabb.x0, -512);
    EXPECT_EQ(t->Sector(0, 0).aabb.z0, -512);
    EXPECT_EQ(t->Sector(15, 15).aabb.x1, 512);
    EXPECT_EQ(t->Sector(15, 15).aabb.z1, 512);
}

// At 128 samples there are 2×2 sectors of 64. Sample 64 lies on both interior borders, so four
// sectors hold it. A sample on one border belongs to two sectors and one inside a sector to one;
// -1 is off the grid, so none. A sample is a seam exactly when more than one sector holds it.
TEST_F(TerrainTest, SectorsHoldingASample) {
    TTerrain* t = MakeTerrain(128);
    struct Case {
        int x, y, count;
    };
    for (Case c : {Case{64, 64, 4}, Case{64, 10, 2}, Case{10, 64, 2}, Case{10, 10, 1},
                   Case{0, 0, 1}, Case{127, 127, 1}, Case{-1, 5, 0}}) {
        TSector* found[4] = {};
        EXPECT_EQ(t->GetSectorAtPoints(c.x, c.y, found), c.count) << c.x << "," << c.y;
        EXPECT_EQ(t->VertexIsSeam(c.x, c.y), c.count > 1);
    }
    TSector* found[4] = {};
    t->GetSectorAtPoints(64, 64, found);
    // For (64,64) the found order begins with Sector(1,1) and ends with Sector(0,0).
    EXPECT_EQ(found[0], &t->Sector(1, 1));
    EXPECT_EQ(found[3], &t->Sector(0, 0));
}

// x=64 is shared by sectors (0,0) and (1,0), so both bounds rise to 0.5*10 = 5. Sector (1,1) does
// not hold row 10 and keeps 0.
TEST_F(TerrainTest, RaisedSampleWidensEverySectorThatHoldsIt) {
    TTerrain* t = MakeTerrain(128);
    SetTerrainHeight(t, 64, 10, 0.5f);
    EXPECT_NEAR(t->Sector(1, 0).aabb.y1, 5, 1e-4f);
    EXPECT_NEAR(t->Sector(0, 0).aabb.y1, 5, 1e-4f);
    EXPECT_EQ(t->Sector(1, 1).aabb.y1, 0);
}

// Both on flat ground and off the terrain, the normal is straight up.
TEST_F(TerrainTest, NormalsAreUpOnFlatGroundAndOffItAndLeanDownhill) {
    TTerrain* t = MakeTerrain();
    for (float x : {0.f, 12.3f, -31.9f, 100.f}) {
        const TVec3 n = TerrainNormal(t, x, x / 2);
        EXPECT_NEAR(n.y, 1, 1e-6f);
        EXPECT_NEAR(n.x, 0, 1e-6f);
    }
    // Rising toward +x: the normal leans toward -x.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            SetTerrainHeight(t, x, y, x / 640.0f);
    // Height rises 0.1 per ten samples along +x and is constant along z, so z stays 0.
    const TVec3 n = TerrainNormal(t, 0.3f, 0.2f);
    EXPECT_LT(n.x, -0.01f);
    EXPECT_NEAR(n.z, 0, 1e-5f);
    EXPECT_NEAR(n.Length(), 1, 1e-5f);
}

// Tile 70 of a 128 terrain falls in sector (1,0), so that sector's hidden count moves together
// with the terrain's.
TEST_F(TerrainTest, HidingATileAndShowingItAgainMakesAndDropsTheVisibilityMap) {
    TTerrain* t = MakeTerrain(128);
    t->SetTileVisibility(70, 3, 0);
    EXPECT_TRUE(t->HasVisibilityMap());
    EXPECT_EQ(t->counthiddentiles, 1);
    EXPECT_EQ(t->Sector(1, 0).counthiddentiles, 1);
    EXPECT_EQ(t->GetTileVisibility(70, 3), 0);
    t->SetTileVisibility(70, 3, 0); // hiding a hidden tile changes nothing
    EXPECT_EQ(t->counthiddentiles, 1);
    t->SetTileVisibility(70, 3, 1);
    // Showing the last hidden tile drops the map and leaves no dirty region, with width 0.
    EXPECT_FALSE(t->HasVisibilityMap());
    EXPECT_EQ(t->counthiddentiles, 0);
    EXPECT_EQ(t->Sector(1, 0).counthiddentiles, 0);
    EXPECT_EQ(t->dirtytiles.w, 0);
}

// Rules shown for a 64 grid: width and height are cut at the edge (60+10 becomes 4). -1,-1,0,0
// means the whole grid, and a zero width with a positive height is empty. Origins off the grid are
// clamped onto its edge, so -7,80 starts at 0,63 with one row. Extreme ints clamp without
// overflow.
TEST_F(TerrainTest, EditsOnTheLastRowAndColumnReachTheUpload) {
    struct Case {
        int x, y, w, h;
        TGridRect want;
    };
    for (Case c :
         {Case{63, 63, 1, 1, {63, 63, 1, 1}}, Case{60, 2, 10, 3, {60, 2, 4, 3}},
          Case{-1, -1, 0, 0, {0, 0, 64, 64}}, Case{5, 5, 0, 1, {}},
          Case{-7, 80, 3, 3, {0, 63, 3, 1}}, Case{INT_MAX, INT_MIN, INT_MAX, 2, {63, 0, 1, 2}}}) {
        const TGridRect r = ClipGridRect(c.x, c.y, c.w, c.h, 64);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h) << c.x << "," << c.y;
    }
}

// Layer 0, column 64 (off the grid) and layer 5 all leave the bytes unchanged.
TEST_F(TerrainTest, AlphaStrokesWriteOneChannelAndLayerZeroNothing) {
    TTerrain* t = MakeTerrain();
    const std::vector<std::uint8_t> before = t->AlphaBytes();
    BlendTerrainTexture(t, 3, 4, 1, 0);
    BlendTerrainTexture(t, 64, 4, 1, 2);
    BlendTerrainTexture(t, 3, 4, 1, 5);
    EXPECT_EQ(t->AlphaBytes(), before);
    BlendTerrainTexture(t, 3, 4, 1, 2);
    // Layer 2 is stored in byte channel 1 of pixel (3,4): (4*64+3)*4+1 = 1037.
    EXPECT_EQ(t->AlphaBytes()[(4 * 64 + 3) * 4 + 1], 255);
    EXPECT_EQ(t->GetAlpha(3, 4, 1), 0);
    EXPECT_EQ(t->GetAlpha(3, 4, 2), 1);
    // After the shift, the value read from layer 2 is read from layer 1.
    t->ShiftAlphaChannelsLeft(1);
    EXPECT_EQ(t->GetAlpha(3, 4, 1), 1);
    EXPECT_EQ(t->GetAlpha(3, 4, 2), 0);
}

// Only positive multiples of 64 up to kMaxResolution make a terrain.
TEST_F(TerrainTest, ResolutionsThatAreNoMultipleOf64OrAbsurdMakeNoTerrain) {
    for (int r : {0, -64, 63, 65, 100, INT_MIN, INT_MAX, 1 << 30, TTerrain::kMaxResolution + 64})
        EXPECT_EQ(CreateTerrain(r), nullptr) << r;
}

// Heights and hidden tiles are carried into the copy, and editing the copy leaves the original
// untouched.
TEST_F(TerrainTest, CopyHasItsOwnSamples) {
    TTerrain* t = MakeTerrain();
    SetTerrainHeight(t, 5, 6, 0.25f);
    t->SetTileVisibility(1, 1, 0);
    auto* copy = static_cast<TTerrain*>(t->Copy(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TerrainHeight(copy, 5, 6), TerrainHeight(t, 5, 6));
    EXPECT_EQ(copy->GetTileVisibility(1, 1), 0);
    SetTerrainHeight(copy, 5, 6, 0);
    EXPECT_GT(TerrainHeight(t, 5, 6), 0);
    EXPECT_EQ(copy->GetClass(), CLASS_TERRAIN);
}

} // namespace
} // namespace vantor::test
