/*
 * Keeps every vehicle in one process-wide list and installs a world update hook that, for a given
 * world, runs only the vehicles whose chassis belongs to it. TVehicle is a joint with no library
 * constraint: it owns its tires, forwards steering and drive to them, and on Update lets each tire
 * act on the chassis.
 */
#include "physics/vehicle.h"

#include "physics/body.h"
#include "scene/world.h"
#include "scene/world_hooks.h"

namespace vantor {

namespace {

// Every live vehicle, newest first; each world runs its own.
TList<TJoint>& Vehicles() {
    static TList<TJoint> vehicles;
    return vehicles;
}

void UpdateVehicles(TWorld* world) {
    Vehicles().ForEach([&](TJoint* j) {
        // The cast holds because Create is the only shown code that adds to this list.
        if (j->parent && j->parent->world == world) static_cast<TVehicle*>(j)->Update();
    });
}

} // namespace

void RegisterVehicles() {
    WorldUpdateHooks().updateVehicles = UpdateVehicles;
}

TVehicle* TVehicle::Create(TBody* chassis) {
    if (!chassis || !chassis->valid) return nullptr;
    // Worlds made before start-up ran still run their vehicles.
    if (!WorldUpdateHooks().updateVehicles) RegisterVehicles();
    auto* vehicle = new TVehicle();
    vehicle->world = chassis->world;
    vehicle->Attach(chassis, nullptr);
    Vehicles().AddFirst(vehicle->link[2], vehicle);
    return vehicle;
}

void TVehicle::Free() {
    // Holds a reference so the vehicle survives until Free returns, even if the joint's own Free
    // drops the last other one.
    Ref<TJoint> keep(this);
    for (const Ref<TTire>& t : tire)
        t->Free();
    tire.clear();
    link[2].Unlink();
    TJoint::Free();
}

int TVehicle::AddTire(const TVec3& position, float radius, float suspensionlength,
                      float springconstant, float springdamping) {
    Ref<TTire> t = MakeRef<TTire>();
    t->position = position;
    t->radius = radius;
    // Example: radius 0.4 with suspensionlength 0 gives 0.2.
    t->suspensionlength = suspensionlength == 0 ? radius * 0.5f : suspensionlength;
    t->springconstant = springconstant;
    t->springdamping = springdamping;
    t->vehicle = this;
    tire.push_back(t);
    return CountTires() - 1;
}

void TVehicle::Update() {
    // Written as !(mass > 0) so that a NaN mass also stops the update.
    if (!parent || !(parent->GetMass() > 0)) return;
    for (const Ref<TTire>& t : tire)
        t->Update(this);
}

void TVehicle::SetSteerAngle(float angle, int index) {
    if (TTire* t = GetTire(index)) t->angle = angle;
}

void TVehicle::AddTireTorque(float value, int index) {
    if (index == -1)
        for (const Ref<TTire>& t : tire)
            t->speed = value;
    else if (TTire* t = GetTire(index))
        t->speed = value;
}

TMat4 TVehicle::GetTireMatrix(int index) const {
    const TTire* t = GetTire(index);
    return t ? t->GetMatrix() : TMat4::Identity();
}

TEntity* TVehicle::GetTireCollisionEntity(int index) const {
    const TTire* t = GetTire(index);
    return t && t->pick ? t->pick->entity.get() : nullptr;
}

TTire* TVehicle::GetTire(int index) const {
    // Returns null rather than failing for any index outside 0 to count minus 1.
    return index >= 0 && index < CountTires() ? tire[index].get() : nullptr;
}

int TVehicle::TireIsAirborne(int index) const {
    const TTire* t = GetTire(index);
    return t ? t->airborne : 0;
}

} // namespace vantor
