#pragma once
// Vegetation drawn from a cube on a terrain, for the walk and billboard tests.

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "scene/camera.h"
#include "terrain/terrain_fixture.h"
#include "vegetation/quadtree.h"

namespace vantor::test {

// A 256 terrain, a camera at the origin and a hidden unit cube whose
// surfaces serve as every level of detail of layer 0.
class CubeLayerTest : public TerrainTest {
  protected:
    void SetUp() override {
        TerrainTest::SetUp();
        terrain_ = MakeTerrain(256);
        cube_ = CreateCube();
        cube_->Hide();
        camera_ = CreateCamera();
    }
    // Layer 0 with `levels` copies of the cube as its levels of detail.
    TVegetationLayer& Layer(int levels) {
        TVegetationLayer& layer = terrain_->quadtree->layer[0];
        layer.vegetationobject.assign(levels, {cube_->surfaces});
        layer.lodcount = levels;
        layer.aabb = *cube_->localaabb;
        return layer;
    }
    TTerrain* terrain_ = nullptr;
    TMesh* cube_ = nullptr;
    TCamera* camera_ = nullptr;
};

} // namespace vantor::test
