#pragma once
// A ray-cast vehicle: a joint on one chassis body whose tires each sweep a
// small box down from their mount point, push the chassis with a spring and
// damper, grip sideways and drive forward. The world updates every vehicle
// once per physics step, before the library step.

#include "math/mat4.h"
#include "math/vec3.h"
#include "physics/joint.h"
#include "scene/pick.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class TPhysicsShape;
class TVehicle;

class TTire : public TObject {
  public:
    TTire();
    ~TTire() override;

    virtual void Free();
    // The wheel's global matrix: steered, dropped by the suspension's travel
    // and turned by its spin, under the chassis.
    virtual TMat4 GetMatrix() const;
    virtual void UpdateSuspension();
    virtual void Update(TVehicle* vehicle);

    TVec3 position;
    float angle = 0;
    float radius = 0;
    int airborne = 0;
    float compression = 0;
    float L_comp_prev = 0;
    float speed = 0;
    TVehicle* vehicle = nullptr;
    float rotation = 0;
    std::optional<TVec3> lastposition;
    float brakes = 0;
    int ispowered = 0;
    float turnspeed = 0;
    float maxlateralforce = 0;
    float maxlongitudinalforce = 0, brakeforce = 0;
    float suspensionlength = 0, springconstant = 0, springdamping = 0;
    TVec3 contactposition;
    float rotationfromtorque = 0, rotationfromtorquespeed = 0;
    float laterialslippage = 0;
    float longtudinalslippage = 0;
    Ref<TPick> pick;
    Ref<TPhysicsShape> shape;
};

class TVehicle : public TJoint {
  public:
    // Null for a null or freed chassis.
    static TVehicle* Create(TBody* chassis);

    void Free() override;
    // suspensionlength 0 means radius × 0.5. The new tire's index.
    virtual int AddTire(const TVec3& position, float radius, float suspensionlength,
                        float springconstant, float springdamping);
    // Once per physics step; nothing while the chassis has no mass.
    virtual void Update();
    // Out-of-range indices are ignored; -1 drives every tire.
    virtual void SetSteerAngle(float angle, int index);
    virtual void AddTireTorque(float value, int index);
    // Out-of-range indices give the identity matrix, null or 0.
    virtual TMat4 GetTireMatrix(int index) const;
    virtual TEntity* GetTireCollisionEntity(int index) const;
    virtual TTire* GetTire(int index) const;
    virtual int TireIsAirborne(int index) const;
    int CountTires() const { return static_cast<int>(tire.size()); }

    std::vector<Ref<TTire>> tire;

  protected:
    TJointConstraintPtr MakeConstraint() override { return nullptr; }
};

// Start-up: the world runs the vehicles of its bodies before each step.
void RegisterVehicles();

} // namespace vantor
