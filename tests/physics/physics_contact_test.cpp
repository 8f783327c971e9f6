// Contacts: the pair filter decides which bodies touch, the contact handler
// sees every contact and may remove it before the solver does.
#include "physics/physics_scene.h"

#include <gtest/gtest.h>

namespace vantor::test {
namespace {

TEST(PhysicsContact, PairFilterLetsRefusedPairsPassThrough) {
    PhysicsScene scene;
    TPhysicsBody& ghost = scene.AddSphere({0, 2, 0});
    TPhysicsBody& solid = scene.AddSphere({3, 2, 0});
    ghost.SetCollisionType(2);
    scene.world.SetPairFilter([](const TPhysicsBody& a, const TPhysicsBody& b) {
        return a.CollisionType() != 2 && b.CollisionType() != 2;
    });
    scene.Run(60);
    EXPECT_LT(ghost.Matrix().ty, -1);
    EXPECT_NEAR(solid.Matrix().ty, 0.5f, 0.01f);
    // Refusing a pair that already touches drops its cached contacts.
    solid.SetCollisionType(2);
    scene.Run(30);
    EXPECT_LT(solid.Matrix().ty, 0);
}

TEST(PhysicsContact, HandlerSeesEachContactAndMayRemoveIt) {
    struct Case {
        bool keep;
        bool rests;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.keep);
        PhysicsScene scene;
        TPhysicsBody& sphere = scene.AddSphere({0, 2, 0});
        std::vector<TPhysicsContact> seen;
        float apart = 0; // body0's height above body1 at the first contact
        scene.world.SetContactHandler([&](const TPhysicsContact& contact) {
            if (seen.empty()) apart = contact.body0->Matrix().ty - contact.body1->Matrix().ty;
            seen.push_back(contact);
            return c.keep;
        });
        scene.Run(90);
        EXPECT_EQ(sphere.Matrix().ty > 0.4f, c.rests);
        ASSERT_FALSE(seen.empty());
        const TPhysicsContact& first = seen.front();
        EXPECT_TRUE(first.body0 == &sphere || first.body1 == &sphere);
        EXPECT_TRUE(first.body0 == scene.ground || first.body1 == scene.ground);
        // The normal pushes body0 away from body1; the bodies were closing.
        EXPECT_GT(first.normal.y * apart, 0);
        EXPECT_GT(first.normalspeed, 1);
        if (c.keep) {
            // Resting: the ground carries the weight, on body0 along the normal.
            const TPhysicsContact& last = seen.back();
            EXPECT_NEAR(last.force.y * last.normal.y, 9.81f, 0.2f);
        }
    }
}

} // namespace
} // namespace vantor::test
