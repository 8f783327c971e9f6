// Vegetation collision: one copy of the layer's shape per instance under one
// static body per layer, scaled by the instance; a controller stopped by a
// trunk and walking through a layer without collision.
#include "physics/body_fixture.h"
#include "physics/controller.h"
#include "physics/physics_world.h"
#include "vegetation_fixture.h"

#include <cmath>

namespace vantor::test {
namespace {

class VegetationCollision : public BodyTest {
  protected:
    void SetUp() override {
        BodyTest::SetUp();
        Collisions(1, 1, 1);
        tree_ = MakeTree(256);
        // Trunks 0.3 in radius and 4 high standing on their origin.
        TVec3 up{0, 2, 0};
        tree_->layer[0].shape = CreateCylinderShape(0.3f, 4, &up);
        tree_->layer[1].shape = CreateCylinderShape(0.3f, 4, &up);
    }
    void TearDown() override {
        tree_.reset();
        BodyTest::TearDown();
    }
    int Proxies(int layer) {
        return tree_->layer[layer].scene
                   ? tree_->layer[layer].scene->newtonCollision->SceneProxyCount()
                   : 0;
    }
    // Where a ray along +X at height 1 and depth z first meets something.
    float RayX(float z) {
        TPhysicsHit hit;
        if (!world->Physics()->RayCast({-100, 1, z}, {100, 1, z}, &hit)) return 100;
        return hit.position.x;
    }
    std::unique_ptr<TQuadTree> tree_;
};

TEST_F(VegetationCollision, OneScaledCopyPerInstanceUnderOneBody) {
    tree_->AddInstance(At(0, 0), 0, 0);
    tree_->AddInstance(At(0, 10, 2), 0, 0);
    tree_->AddInstance(At(-70, 10), 0, 0); // another leaf
    tree_->SetCollisionType(0, 1);
    ASSERT_TRUE(tree_->layer[0].body);
    EXPECT_EQ(tree_->layer[0].body->stepmode, 0);
    EXPECT_EQ(Proxies(0), 3);
    EXPECT_NEAR(RayX(0), -0.3f, 0.02f);
    EXPECT_NEAR(RayX(10), -70.3f, 0.02f);
    // Without the far one, the scaled trunk is seen: twice as thick.
    TQuadTreeLeaf* leaf = tree_->root->FindLeafAtPoint({-70, 0, 10});
    ASSERT_EQ(leaf->instancecount[0], 2);
    leaf->FreeInstance(0, 1);
    EXPECT_EQ(Proxies(0), 2);
    tree_->RebuildBody(0);
    EXPECT_NEAR(RayX(10), -0.6f, 0.02f);
    EXPECT_EQ(RayX(30), 100);
}

TEST_F(VegetationCollision, TypeZeroRemovesCopiesAndBody) {
    tree_->AddInstance(At(0, 0), 0, 0);
    tree_->SetCollisionType(0, 1);
    TBody* body = tree_->layer[0].body.get();
    tree_->SetCollisionType(0, 1);
    EXPECT_EQ(tree_->layer[0].body.get(), body) << "the same type twice does nothing";
    tree_->SetCollisionType(0, 0);
    EXPECT_FALSE(tree_->layer[0].body);
    EXPECT_EQ(Proxies(0), 0);
    EXPECT_EQ(RayX(0), 100);
    // Instances added later get their copy with the next rebuild.
    tree_->SetCollisionType(0, 1);
    tree_->AddInstance(At(5, 0), 0, 0);
    EXPECT_EQ(Proxies(0), 1);
    tree_->root->RebuildCollision(0, 0);
    tree_->RebuildBody(0);
    EXPECT_EQ(Proxies(0), 2);
}

TEST_F(VegetationCollision, ControllerStopsAtATrunkAndWalksThroughGrass) {
    Floor();
    // A row of trunks too close to pass between ahead of the first walker
    // (a lone round trunk would only turn it aside); grass without collision
    // ahead of the second.
    for (int k = -4; k <= 4; ++k)
        tree_->AddInstance(At(k * 0.5f, 3), 0, 0);
    tree_->AddInstance(At(6, 3), 1, 0);
    tree_->SetCollisionType(0, 1);
    tree_->root->RebuildCollision(1, 1);
    tree_->RebuildBody(1);
    TController* walkers[2];
    for (int k = 0; k < 2; ++k) {
        walkers[k] = CreateController(1.8f, 0.4f, 0.5f, 45);
        walkers[k]->SetCollisionType(1);
        SetBodyMass(walkers[k], 1);
        walkers[k]->SetPosition({6.0f * k, 0, 0});
    }
    for (int i = 0; i < 150; ++i) {
        for (TController* c : walkers)
            UpdateController(c, 0, 3, 0, 0, 1000);
        Run(1);
    }
    const float stopped = walkers[0]->GetPosition(1).z;
    EXPECT_LT(std::fabs(walkers[0]->GetPosition(1).x), 0.5f);
    EXPECT_GT(stopped, 2);
    // At most in a notch between two trunks: 0.7 from both axes.
    EXPECT_LT(stopped, 3 - std::sqrt(0.49f - 0.0625f) + 0.02f);
    EXPECT_GT(walkers[1]->GetPosition(1).z, 6);
}

} // namespace
} // namespace vantor::test
