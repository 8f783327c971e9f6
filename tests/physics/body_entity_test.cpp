// Bodies as entities: built from surfaces, picked, copied, and drawn
// between two steps.
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "geometry/surface.h"
#include "geometry/surface_bodies.h"
#include "physics/body_fixture.h"
#include "scene/pick.h"
#include "scene/pivot.h"

namespace vantor::test {
namespace {

// A unit cube's corners and its twelve triangles.
Ref<TSurface> Cube(TMesh* mesh) {
    Ref<TSurface> s = CreateSurface(mesh);
    // Corner i takes x from bit 0, y from bit 1 and z from bit 2, each moved by -0.5; for example,
    // i = 6 gives (-0.5, 0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        AddVertex(s.get(), {float(i & 1) - 0.5f, float(i >> 1 & 1) - 0.5f, float(i >> 2) - 0.5f});
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each face lists four corners in order around it, and is split into two triangles that share
    // its first and third corners.
    for (const auto& f : faces) {
        AddTriangle(s.get(), f[0], f[1], f[2]);
        AddTriangle(s.get(), f[0], f[2], f[3]);
    }
    return s;
}

TEST_F(BodyTest, SurfacesGiveHullsAndTrees) {
    TMesh* mesh = CreateMesh();
    Ref<TSurface> cube = Cube(mesh);
    TBody* hull = CreateBodyHull(cube.get());
    TBody* tree = CreateBodyTree(cube.get());
    ASSERT_TRUE(hull && tree);
    // A hull of the unit cube has volume 1.
    EXPECT_NEAR(hull->shape->newtonCollision->Volume(), 1, 1e-3f);
    EXPECT_TRUE(tree->shape->newtonCollision->IsTree());
    // A tree stays where it is whatever its mass, which it keeps.
    tree->SetMass(5);
    tree->SetPositionf(0, 3, 0);
    Run(30);
    // Thirty updates leave the tree's height at exactly 3.
    EXPECT_EQ(tree->GetPosition(1).y, 3);
    EXPECT_EQ(tree->GetMass(), 5);

    Ref<TSurface> flat = CreateSurface(mesh);
    AddVertex(flat.get(), {0, 0, 0});
    AddVertex(flat.get(), {1, 0, 0});
    AddVertex(flat.get(), {0, 1, 0});
    // Three vertices with no triangles give neither a hull nor a tree.
    EXPECT_FALSE(CreateBodyHull(flat.get()));
    EXPECT_FALSE(CreateBodyTree(flat.get()));
}

TEST_F(BodyTest, MeshTreeGathersEverySurfaceByItsMatrix) {
    // The root sits at x = 10 with its child 5 above it, and each carries a cube.
    TMesh* root = CreateMesh();
    root->SetPositionf(10, 0, 0);
    Cube(root);
    TMesh* child = CreateMesh(root);
    child->SetPositionf(0, 5, 0);
    Cube(child);
    Ref<TShape> shape = CreateMeshTreeShape(root);
    ASSERT_TRUE(shape && shape->newtonCollision->IsTree());
    TBody* level = CreateBodyFromShape(shape);
    TVec3 hit, normal;
    // In the root's own space: the child's cube sits 5 above the root's.
    EXPECT_EQ(level->RayCast({0, 10, 0}, {0, 0, 0}, &hit, &normal), 1);
    EXPECT_NEAR(hit.y, 5.5f, 1e-4f);
    // At x = 3 the ray passes beside both cubes, whose half-width is 0.5.
    EXPECT_EQ(level->RayCast({3, 10, 0}, {3, 0, 0}, &hit, &normal), 0);
    EXPECT_FALSE(CreateMeshTreeShape(nullptr));
    // A pivot with no surfaces still gives a tree shape.
    EXPECT_TRUE(CreateMeshTreeShape(CreatePivot())->newtonCollision->IsTree());
}

TEST_F(BodyTest, LinePickSeesBodiesOnlyThroughTheirChildren) {
    // Types 1 and 3 are set to collide and the octree is updated, yet a pick through the ball
    // straight down finds nothing.
    Collisions(1, 3, 1);
    TBody* ball = CreateBodySphere(1);
    ball->SetPositionf(0, 2, 0);
    ball->SetCollisionType(3);
    world->UpdateOctree();
    EXPECT_FALSE(LinePick({0, 10, 0}, {0, -10, 0}));
}

TEST_F(BodyTest, CopySharesTheShapeWithItsOwnBody) {
    TBody* body = Dynamic(CreateBodyCone(0.5f, 1), {1, 2, 3}, 1, 4);
    body->SetBuoyancyMode(0);
    // Copy(0) shares the shape but makes its own library body, and carries mass, buoyancy mode,
    // centre of mass and position.
    TBody* copy = static_cast<TBody*>(body->Copy(0));
    EXPECT_EQ(copy->shape, body->shape);
    EXPECT_NE(copy->PhysicsBody(), body->PhysicsBody());
    EXPECT_EQ(copy->mass, 4);
    EXPECT_EQ(copy->buoyant, 0);
    EXPECT_EQ(copy->centerofmass, body->centerofmass);
    EXPECT_EQ(copy->PhysicsBody()->Matrix().Translation(), (TVec3{1, 2, 3}));
    EXPECT_EQ(copy->GetClass(), CLASS_BODY);
}

TEST_F(BodyTest, SlowUpdatesDrawBetweenTheSteps) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {0, 0, 0});
    body->SetGravityMode(0);
    // With steps of 1/60 s, a speed of 60 moves one unit per step.
    body->SetVelocity({60, 0, 0}); // one unit per step
    UpdateWorld(1);
    ASSERT_NEAR(body->GetPosition(1).x, 1, 1e-4f);
    UpdateWorld(0.5f); // no step: between the last two
    EXPECT_NEAR(body->GetPosition(1).x, 0.5f, 1e-4f);
    // 0.5 carried over plus 0.75 runs one step to x = 2, and the remaining quarter draws the body
    // at 1.25, between 1 and 2.
    UpdateWorld(0.75f); // one step, a quarter on
    EXPECT_NEAR(body->GetPosition(1).x, 1.25f, 1e-4f);
}

TEST_F(BodyTest, FreedBodyLeavesItsListsAndReference) {
    TBody* body = CreateBodyBox();
    EXPECT_EQ(world->bodies.Count(), 1);
    // The Ref keeps the object alive after Free, so its fields can still be read.
    Ref<TEntity> keep(body);
    body->Free();
    EXPECT_EQ(world->bodies.Count(), 0);
    EXPECT_FALSE(body->PhysicsBody());
    EXPECT_FALSE(body->shape);
    // An update after the free must run with the body gone from the lists.
    Run(1);
}

TEST_F(BodyTest, BodyMovedToAnotherWorldFallsThere) {
    TBody* body = Dynamic(CreateBodySphere(0.5f), {0, 5, 0});
    TWorld* first = world;
    TWorld* second = CreateWorld();
    body->SetWorld(second);
    EXPECT_EQ(first->bodies.Count(), 0);
    EXPECT_EQ(second->bodies.Count(), 1);
    SetWorld(first);
    Run(30);
    // Updating the first world leaves the body exactly where it was.
    EXPECT_EQ(body->GetPosition(1).y, 5);
    SetWorld(second);
    Run(30);
    EXPECT_LT(body->GetPosition(1).y, 4.5f);
    // The second world is freed and the first made current again, so TearDown frees the fixture's
    // world.
    FreeWorld(second);
    SetWorld(first);
}

} // namespace
} // namespace vantor::test
