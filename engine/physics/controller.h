#pragma once
// TController: an upright cylinder that walks. Its library body is static
// and never moved by the library: once per physics step, before the step,
// the controller places it by hand (Update_), asking the library only for a
// downward sweep (the ground probe) and for the points where it overlaps
// nearby bodies, which it resolves itself. Quantities are per 1/60 s step.

#include "physics/body.h"
#include "physics/physics_types.h"

#include <vector>

namespace vantor {

class TPhysicsShape;

class TController : public TBody {
  public:
    TController();
    ~TController() override;

    // stepheight gets 0.01 more; crouchheight 0 means half the height.
    static TController* Create(float height, float radius, float stepheight, float maxslope,
                               float crouchheight = 0);

    // Input for the coming steps. Several calls before a step keep the
    // largest jump.
    virtual void Update(float angle, float move, float strafe, float jump, float maxacceleration,
                        int iterations, int crouch);
    virtual int IsCrouched() const { return crouchmode; }
    virtual int IsAirborne() const { return airborne; }
    // current moved toward target by at most step.
    static float Inc(float target, float current, float step);
    // One physics step; last is 1 on the final step of an update.
    virtual void Update_(int last);
    // A stand-up that would hit something keeps the controller crouched.
    virtual void Crouch(int mode);

    // --- Body overrides.
    int GetClass() const override { return CLASS_CONTROLLER; }
    void Free() override;
    void SetWorld(TWorld* newWorld) override;
    // The mass only weighs the pushes given to dynamic bodies: the library
    // body stays static.
    void SetMass(float m) override { mass = m; }
    float GetMass() override { return mass; }
    void SetVelocity(const TVec3& v, int global = 1) override;
    TVec3 GetVelocity(int global = 1) override;
    int Active() const override;
    // Keeps the library body static and where the controller stands.
    void CreateNewtonBody(Ref<TShape> s) override;

    // --- Fields.
    TLink<TEntity> controllerlink; // in world->controllers
    TVec3 velocity_;
    int airborne = 0;
    TVec3 direction[2];
    float maxslope = 45;
    float hardness = 1;
    int iterations = 1;
    float stepheight = 0.501f;
    TVec3 prevposition;
    float height = 2;
    float radius = 0.5f;
    float stepextra = 0.05f;
    float climbspeed = 0;
    Ref<TBody> groundbody;
    TVec3 collidedWithGroundPosition;
    TVec3 groundvelocity;
    TVec3 moveinput;
    float maxacceleration = 0.5f;
    float angle = 0;
    int _isactive = 0;
    TVec3 precollisionposition;
    TVec3 groundnormal;
    int hasgroundnormal = 0;
    int crouchcollisionoccured = 0;
    float crouchheight = 0;
    int crouchmode = 0;
    float newangle = 0;

  private:
    // The height of the cylinder in use.
    float CurrentHeight() const { return crouchmode ? crouchheight : height; }
    // Ground probe: lifts m onto ground the sweep finds.
    void AlignToGroundConvex(TMat4& m);
    // The ground's own height and normal at a sweep hit, found by a ray
    // from top to bottom.
    void SurfaceUnder(TPhysicsHit& hit, const TVec3& feet, float top, float bottom) const;
    // Resolves the overlap with one body; pushes go to direction[].
    void UpdateCollision(TBody& other, const TVec3& feet);
    // Whether the standing cylinder would hit something above the crouched one.
    bool StandUpBlocked();
    // The bodies in box the controller collides with, itself and hidden
    // ones left out.
    std::vector<Ref<TBody>> NearBodies(const TAABB& box) const;
    static TAABB Grown(TAABB box, float by);
    // A cylinder of thin margin standing on the body's origin.
    static Ref<TPhysicsShape> StandingCylinder(float radius, float height);

    Ref<TShape> standshape_, crouchshape_;
    Ref<TPhysicsShape> standtest_;
};

// The world steps every controller before each library step.
void RegisterControllers();

// The public functions; null controllers are ignored (0 for the getters).
TController* CreateController(float height = 2, float radius = 0.5f, float stepheight = 0.5f,
                              float maxslope = 45, float crouchheight = 0);
void UpdateController(TController* controller, float angle, float move = 0, float strafe = 0,
                      float jump = 0, float maxacceleration = 0.5f, int iterations = 1,
                      int crouch = 0);
int ControllerAirborne(TController* controller);
int ControllerCrouched(TController* controller);

} // namespace vantor
