// The terrain's vegetation layer fields and public functions, null and out
// of range input ignored, and a terrain copy carrying its vegetation.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "scene/pick.h"
#include "terrain/terrain_fixture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_api.h"

namespace vantor::test {
namespace {

using VegetationApi = TerrainTest;

TEST_F(VegetationApi, LayerFieldsReadBackAndIgnoreBadLayers) {
    TTerrain* t = MakeTerrain(64);
    // A table of member pointers runs the same checks over each float field.
    struct TFloatField {
        void (TTerrain::*set)(int, float);
        float (TTerrain::*get)(int) const;
    };
    for (const TFloatField f :
         {TFloatField{&TTerrain::SetVegetationDensity, &TTerrain::GetVegetationDensity},
          {&TTerrain::SetVegetationRandomScale, &TTerrain::GetVegetationRandomScale},
          {&TTerrain::SetVegetationRandomTilt, &TTerrain::GetVegetationRandomTilt},
          {&TTerrain::SetVegetationLODDistance, &TTerrain::GetVegetationLODDistance},
          {&TTerrain::SetVegetationViewRange, &TTerrain::GetVegetationViewRange}}) {
        (t->*f.set)(5, 3.5f);
        EXPECT_EQ((t->*f.get)(5), 3.5f);
        // Layer 4 keeps its own value, so the fields are stored per layer.
        EXPECT_NE((t->*f.get)(4), 3.5f);
        (t->*f.set)(32, 1.f);
        (t->*f.set)(-1, 1.f);
        // Layers 32 and -1 are out of range: the setters ignore them, and the getter returns 0.
        EXPECT_EQ((t->*f.get)(32), 0.f);
    }
    t->SetVegetationRandomRotation(2, 0);
    EXPECT_EQ(t->GetVegetationRandomRotation(2), 0);
    // An untouched layer reads 1 for random rotation, and likewise for cast shadows on layer 2. An
    // out-of-range layer reads 0.
    EXPECT_EQ(t->GetVegetationRandomRotation(3), 1);
    t->SetVegetationAlignToTerrain(2, 1);
    EXPECT_EQ(t->GetVegetationAlignToTerrain(2), 1);
    EXPECT_EQ(t->GetVegetationCastShadows(2), 1);
    EXPECT_EQ(t->GetVegetationCastShadows(40), 0);
    // The setter leaves the cached view distances alone; the tree's own one refreshes them.
    AddVegetationInstance(t, TMat4::Identity(), 2);
    // The cached distance is 100 before any change.
    EXPECT_EQ(t->quadtree->root->GetViewDistance(0), 100);
    t->SetVegetationViewRange(2, 300);
    // The terrain's setter updates only the field, so the cache still holds 100.
    EXPECT_EQ(t->quadtree->root->GetViewDistance(0), 100);
    SetVegetationViewDistance(t, 2, 300);
    EXPECT_EQ(t->quadtree->root->GetViewDistance(0), 300);
}

TEST_F(VegetationApi, PublicFunctionsIgnoreANullTerrainAndBadLayers) {
    TTerrain* t = MakeTerrain(64);
    // Every pairing of a null or real terrain with layer -1 or 32 must do nothing and return 0.
    for (TTerrain* terrain : {static_cast<TTerrain*>(nullptr), t})
        for (const int layer : {-1, 32}) {
            AddVegetationInstance(terrain, TMat4::Identity(), layer);
            EXPECT_EQ(CountVegetationInstances(terrain, layer), 0);
            EXPECT_EQ(SetVegetationModel(terrain, "abstract::none.gmf", layer), 0);
            EXPECT_EQ(GenerateVegetation(terrain, layer, 0), 0);
            EXPECT_EQ(LoadVegetation(terrain, "none.dat", layer), 0);
            EXPECT_EQ(SaveVegetation(terrain, "none.dat", layer), 0);
            SetVegetationCollisionType(terrain, layer, 1);
            SetVegetationViewDistance(terrain, layer, 10);
        }
    AddVegetationInstance(nullptr, TMat4::Identity(), 0);
    EXPECT_EQ(CountVegetationInstances(nullptr, 0), 0);
    // A valid layer on the real terrain works, showing the zeros above came from rejection.
    AddVegetationInstance(t, TMat4::Identity(), 0);
    EXPECT_EQ(CountVegetationInstances(t, 0), 1);
}

TEST_F(VegetationApi, ACopyCarriesTheLayersInstancesAndCollision) {
    TTerrain* t = MakeTerrain(64);
    TMesh* cube = CreateCube();
    cube->Hide();
    TVegetationLayer& layer = t->quadtree->layer[3];
    layer.vegetationobject.push_back({cube->surfaces});
    layer.lodcount = 1;
    layer.aabb = *cube->localaabb;
    t->SetVegetationDensity(3, 2.5f);
    // Instances run along x from -30 to 27 in steps of 3. Instance 10 sits at x 0, height 1, z 5.
    for (int i = 0; i < 20; ++i) {
        TMat4 m = TMat4::Identity();
        m.tx = float(i * 3 - 30), m.ty = 1, m.tz = 5;
        AddVegetationInstance(t, m, 3);
    }
    SetVegetationCollisionType(t, 3, 1);
    auto* copy = static_cast<TTerrain*>(t->Copy(0));
    ASSERT_TRUE(copy && copy->quadtree);
    EXPECT_EQ(copy->quadtree->Instances(3).size(), t->quadtree->Instances(3).size());
    EXPECT_EQ(CountVegetationInstances(copy, 3), 20);
    EXPECT_EQ(copy->GetVegetationDensity(3), 2.5f);
    EXPECT_EQ(copy->quadtree->layer[3].lodcount, 1);
    EXPECT_EQ(copy->quadtree->layer[3].collisiontype, 1);
    ASSERT_TRUE(copy->quadtree->layer[3].body);
    // The copy builds its own collision body rather than sharing the original's.
    EXPECT_NE(copy->quadtree->layer[3].body.get(), layer.body.get());
    // Freeing the original leaves the copy's instances to pick.
    t->Free();
    // The line at x 0, height 1 crosses instance 10 at z 5. Only the copy is left to answer the
    // pick, and it reports layer 3.
    Ref<TPick> pick = LinePick({0, 1, -5}, {0, 1, 15});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->entity.get(), copy);
    EXPECT_EQ(pick->vegetationindex, 3);
}

} // namespace
} // namespace vantor::test
