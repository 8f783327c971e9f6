/*
 * Free-function front end for vehicles: each call checks the vehicle pointer and forwards to the
 * matching TVehicle method, which handles the tire index.
 */
#include "physics/vehicle_api.h"

namespace vantor {

TVehicle* CreateVehicle(TBody* chassis) {
    // A null or freed chassis gives null from Create.
    return TVehicle::Create(chassis);
}

int AddTire(TVehicle* vehicle, const TVec3& position, float radius, float suspensionlength,
            float springconstant, float springdamping) {
    // −1 marks a missing vehicle, since a real index is never negative.
    return vehicle
               ? vehicle->AddTire(position, radius, suspensionlength, springconstant, springdamping)
               : -1;
}

void SetTireSteerAngle(TVehicle* vehicle, float angle, int index) {
    if (vehicle) vehicle->SetSteerAngle(angle, index);
}

void AddTireTorque(TVehicle* vehicle, float value, int index) {
    // The index goes through unchanged, so its default of −1 reaches every tire.
    if (vehicle) vehicle->AddTireTorque(value, index);
}

TMat4 GetTireMatrix(TVehicle* vehicle, int index) {
    return vehicle ? vehicle->GetTireMatrix(index) : TMat4::Identity();
}

int TireIsAirborne(TVehicle* vehicle, int index) {
    return vehicle ? vehicle->TireIsAirborne(index) : 0;
}

TTire* GetTire(TVehicle* vehicle, int index) {
    return vehicle ? vehicle->GetTire(index) : nullptr;
}

TEntity* GetTireCollisionEntity(TVehicle* vehicle, int index) {
    return vehicle ? vehicle->GetTireCollisionEntity(index) : nullptr;
}

int CountTires(TVehicle* vehicle) {
    return vehicle ? vehicle->CountTires() : 0;
}

} // namespace vantor
