#pragma once
// A physics world with a ground box whose top is y = 0 and helpers to add
// bodies to it.

#include "physics/physics_body.h"
#include "physics/physics_shape.h"
#include "physics/physics_world.h"

#include <memory>
#include <vector>

namespace vantor::test {

struct PhysicsScene {
    PhysicsScene() { ground = &Add(TPhysicsShape::CreateBox(20, 1, 20), {0, -0.5f, 0}); }

    TPhysicsBody& Add(Ref<TPhysicsShape> shape, const TVec3& position, float mass = 0) {
        bodies.push_back(std::make_unique<TPhysicsBody>(world, std::move(shape), this));
        TPhysicsBody& body = *bodies.back();
        body.SetMass(mass);
        body.SetMatrix(TMat4::FromTranslation(position));
        return body;
    }
    TPhysicsBody& AddSphere(const TVec3& position, float mass = 1) {
        return Add(TPhysicsShape::CreateSphere(0.5f), position, mass);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Step();
    }

    TPhysicsWorld world{2048};
    std::vector<std::unique_ptr<TPhysicsBody>> bodies;
    TPhysicsBody* ground = nullptr;
};

} // namespace vantor::test
