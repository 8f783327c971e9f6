// Collision types, the response table and the contact records.
#include "physics/body_fixture.h"

namespace vantor::test {
namespace {

TEST_F(BodyTest, TypesMeetAsTheResponseTableSays) {
    // One row per response value: the value set for the ball's type 2 against the floor's type 1,
    // whether the ball should stop on the floor, and whether the callbacks should get records.
    struct Case {
        const char* name;
        int response;
        bool collide;
        bool report;
        bool cone = false; // its centre of mass is off its origin
    };
    const Case cases[] = {
        {"never", 0, false, false},
        {"collide", 1, true, false},
        {"report, pass through", 2, false, true},
        {"report, pass through, cone", 2, false, true, true},
        {"other non-zero collides", 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one world, so the table and the counts are reset each time; otherwise
        // the previous row's response would still apply.
        ClearCollisions();
        CollisionCounts().clear();
        Collisions(2, 1, c.response); // either order
        TBody* floor = Floor(1);
        TBody* ball =
            Dynamic(c.cone ? CreateBodyCone(0.5f, 1) : CreateBodySphere(0.5f), {0, 2, 0}, 2);
        floor->SetCallback(CountCollision, CALLBACK_COLLISION);
        ball->SetCallback(CountCollision, CALLBACK_COLLISION);
        Run(90);
        // A colliding ball of radius 0.5 rests with its centre 0.5 above the floor top at y = 0;
        // otherwise, after 90 updates of 1/60 s, it has fallen about 11 units from y = 2.
        if (c.collide)
            EXPECT_NEAR(ball->GetPosition(1).y, 0.5f, 0.02f);
        else
            EXPECT_LT(ball->GetPosition(1).y, -2);
        // Both bodies must get records whenever the pair reports or collides; response 0 gives
        // neither.
        EXPECT_EQ(CollisionCounts()[floor] > 0, c.report || c.collide);
        EXPECT_EQ(CollisionCounts()[ball] > 0, c.report || c.collide);
        floor->Free();
        ball->Free();
    }
}

TEST_F(BodyTest, PassingPairCollidesOnceTheTypesDo) {
    TBody* floor = Floor(1);
    TBody* ball = Dynamic(CreateBodySphere(0.5f), {0, 3, 0}, 2);
    // With no table entry yet, the ball falls through the floor first.
    Run(60);
    ASSERT_LT(ball->GetPosition(1).y, -1);
    // The ball is moved back up and stopped, then the pair is made to collide; it must now rest on
    // the floor.
    ball->SetPositionf(0, 3, 0);
    ball->SetVelocity({});
    Collisions(1, 2, 1);
    Run(120);
    EXPECT_NEAR(ball->GetPosition(1).y, 0.5f, 0.02f);
    EXPECT_TRUE(floor->valid);
}

TEST_F(BodyTest, TypesOutsideTheTableChangeNothing) {
    // Each pair has a type of -1, 0 or 1000, so none of them may write anything; the scan that
    // follows checks every pair from -1 to 1000 on both sides.
    const int pairs[][2] = {{0, 5}, {5, 0}, {1000, 1}, {1, 1000}, {-1, 3}, {999, 1000}};
    for (const auto& p : pairs)
        Collisions(p[0], p[1], 1);
    for (int a = -1; a <= 1000; ++a)
        for (int b = -1; b <= 1000; ++b)
            if (CollisionResponse(a, b) != 0) FAIL() << a << ", " << b;
    // 300 & 255 is 44, so only the low eight bits are kept, and asking for (1, 999) reads back
    // what was set for (999, 1, …).
    Collisions(999, 1, 300);
    EXPECT_EQ(CollisionResponse(1, 999), 300 & 255);
}

TEST_F(BodyTest, EntityOfTypeZeroNeverCollides) {
    Collisions(1, 1, 1);
    Floor(1);
    // Types 1 and 1 collide, yet a ball of type 0 still falls through.
    TBody* ball = Dynamic(CreateBodySphere(0.5f), {0, 2, 0}, 0);
    Run(90);
    EXPECT_LT(ball->GetPosition(1).y, -2);
}

TEST_F(BodyTest, RecordsStopAtAThousandPerUpdateWhileContactsStillAct) {
    Collisions(1, 1, 1);
    // 400 unit boxes in a 20 by 20 grid, 2 apart, from -20 to 18 on x and z, all on one floor of
    // size 100.
    TBody* floor = Floor(1, 100);
    floor->SetCallback(CountCollision, CALLBACK_COLLISION);
    std::vector<TBody*> boxes;
    for (int i = 0; i < 400; ++i)
        boxes.push_back(
            Dynamic(CreateBodyBox(1, 1, 1), {float(i % 20) * 2 - 20, 0.5f, float(i / 20) * 2 - 20}));
    int most = 0;
    for (int u = 0; u < 30; ++u) {
        CollisionCounts().clear();
        UpdateWorld(1);
        most = std::max(most, CollisionCounts()[floor]);
        // No update may deliver more than kMaxCollisionRecords records to the floor, and at least
        // one must reach the cap, yet every box still rests at 0.5.
        ASSERT_LE(CollisionCounts()[floor], kMaxCollisionRecords);
    }
    EXPECT_EQ(most, kMaxCollisionRecords);
    for (TBody* b : boxes)
        ASSERT_NEAR(b->GetPosition(1).y, 0.5f, 0.02f);
}

int Refuse(TEntity*, TEntity*) {
    return 0;
}

TEST_F(BodyTest, FilterCallbackRefusesThePair) {
    Collisions(1, 1, 1);
    TBody* floor = Floor(1);
    TBody* ball = Dynamic(CreateBodySphere(0.5f), {0, 2, 0});
    // Returning 0 refuses the pair; the cast is needed because SetCallback takes one pointer type
    // for every callback kind.
    ball->SetCallback(reinterpret_cast<TEntityCallback>(Refuse), CALLBACK_COLLISIONFILTER);
    Run(90);
    EXPECT_LT(ball->GetPosition(1).y, -2);
    EXPECT_TRUE(floor->valid);
}

TEST_F(BodyTest, RecordCarriesPositionNormalAndForce) {
    Collisions(1, 1, 1);
    TBody* floor = Floor(1);
    TBody* ball = Dynamic(CreateBodySphere(0.5f), {0, 0.5f, 0});
    // Static so that the lambda, which captures nothing, can still write them.
    static TVec3 position, normal, force;
    ball->SetCallback(
        [](TEntity*, TEntity*, const TVec3* p, const TVec3* n, const TVec3* f, float) {
            position = *p, normal = *n, force = *f;
        },
        CALLBACK_COLLISION);
    Run(30);
    // The ball starts resting on the floor, so the contact point is at y = 0 and the normal is
    // vertical, with either sign accepted.
    EXPECT_NEAR(position.y, 0, 0.02f);
    EXPECT_NEAR(std::fabs(normal.y), 1, 1e-3f);
    // At rest the floor carries the ball's weight.
    EXPECT_NEAR(std::fabs(force.y), 9.81f, 0.5f);
    EXPECT_TRUE(floor->valid);
}

void FreeOther(TEntity*, TEntity* other, const TVec3*, const TVec3*, const TVec3*, float) {
    // Frees the other body from inside the collision callback.
    other->Free();
}

TEST_F(BodyTest, BodyFreedByACallbackLeavesTheWorldSafely) {
    Collisions(1, 1, 1);
    TBody* floor = Floor(1);
    // The ball starts 0.1 above the floor, so it touches in the first steps and is freed there,
    // leaving only the floor in the world's list.
    Dynamic(CreateBodySphere(0.5f), {0, 0.6f, 0});
    floor->SetCallback(FreeOther, CALLBACK_COLLISION);
    Run(30);
    EXPECT_EQ(world->bodies.Count(), 1);
}

} // namespace
} // namespace vantor::test
