#pragma once
// The public vehicle functions; each does nothing (or gives 0, null or the
// identity) for a null vehicle or a tire index outside 0 … count − 1.

#include "math/mat4.h"
#include "physics/vehicle.h"

namespace vantor {

TVehicle* CreateVehicle(TBody* chassis);
// suspensionlength 0: radius × 0.5. The new tire's index, −1 without a vehicle.
int AddTire(TVehicle* vehicle, const TVec3& position, float radius, float suspensionlength,
            float springconstant, float springdamping);
void SetTireSteerAngle(TVehicle* vehicle, float angle, int index);
// index −1: every tire. Replaces the tire's drive force.
void AddTireTorque(TVehicle* vehicle, float value, int index = -1);
TMat4 GetTireMatrix(TVehicle* vehicle, int index);
int TireIsAirborne(TVehicle* vehicle, int index);
TTire* GetTire(TVehicle* vehicle, int index);
TEntity* GetTireCollisionEntity(TVehicle* vehicle, int index);
int CountTires(TVehicle* vehicle);

} // namespace vantor
