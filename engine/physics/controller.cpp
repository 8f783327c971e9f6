/*
 * Builds a character controller as a TBody of mass 0 whose shape is an upright cylinder standing
 * on its origin at the feet. Create builds a standing cylinder and a crouching one up front;
 * Crouch swaps the physics body between them. Update only records the input, crouch request,
 * acceleration and iteration count. UpdateControllers, installed as the world's updateControllers
 * hook, then calls Update_ on each valid controller. A controller is linked into its world's list
 * when constructed or moved to a new world, and unlinked in Free.
 */
#include "physics/controller.h"

#include "math/tform.h"
#include "physics/body_internal.h"
#include "physics/bullet_shape.h"
#include "physics/bullet_world.h"
#include "scene/group.h"
#include "scene/world.h"
#include "scene/world_hooks.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// The library's default margin (0.04) would eat most of stepextra (0.05).
constexpr btScalar kControllerMargin = 0.01f;

void UpdateControllers(TWorld* world, int lastStep) {
    if (TPhysicsWorld* physics = world->Physics()) {
        // The step would clear the list of moved bodies only after the
        // controllers joined it.
        TPhysicsWorld::Impl& impl = physics->Internal();
        // The flag is reset before the clear, so the pending clear runs only once.
        if (impl.clearactive) {
            impl.clearactive = false;
            physics->ClearActiveBodies();
        }
    }
    // Held: a collision callback may free any of them.
    static std::vector<Ref<TController>> spare;
    std::vector<Ref<TController>> controllers;
    // The static vector's memory is reused across calls. It is cleared and swapped back at the
    // end, so it holds no references between updates.
    controllers.swap(spare);
    world->controllers.ForEach(
        [&](TEntity* e) { controllers.emplace_back(static_cast<TController*>(e)); });
    // The loop runs over a held snapshot, so controllers freed or added by callbacks do not
    // disturb it. Freed controllers are skipped by the valid check.
    for (const Ref<TController>& c : controllers)
        if (c->valid) c->Update_(lastStep);
    controllers.clear();
    spare.swap(controllers);
}

} // namespace

TController::TController() {
    SetKey("class", "Controller");
    // The controller joins the list only if a world is already set at construction; SetWorld
    // handles later moves.
    if (world) world->controllers.AddFirst(controllerlink, this);
}

TController::~TController() = default;

TController* TController::Create(float height, float radius, float stepheight, float maxslope,
                                 float crouchheight) {
    // The update hook is installed on first creation.
    if (!WorldUpdateHooks().updateControllers) RegisterControllers();
    auto* c = new TController();
    c->radius = radius;
    c->height = height;
    // The step height is stored raised by 0.01, so 0.5 becomes 0.51.
    c->stepheight = stepheight + 0.01f;
    c->maxslope = maxslope;
    // A crouch height of 0 means half the standing height, so 1.8 gives 0.9.
    c->crouchheight = crouchheight != 0 ? crouchheight : height / 2;
    c->standshape_ = Ref(new TShape(StandingCylinder(radius, height)));
    c->crouchshape_ = Ref(new TShape(StandingCylinder(radius, c->crouchheight)));
    c->CreateNewtonBody(c->standshape_);
    JoinDefaultGroup(c);
    return c;
}

void TController::CreateNewtonBody(Ref<TShape> s) {
    const bool replacing = newtonBody != nullptr;
    // When replacing the shape, the position comes from the old physics body's next matrix instead
    // of the entity matrix, so a crouch swap keeps the stepped position.
    const TMat4 placed = replacing ? newtonBody->NextMatrix() : mat;
    TBody::CreateNewtonBody(std::move(s));
    if (!newtonBody) return;
    // Mass 0 gives the library body zero inverse mass, so solver impulses and forces do not move
    // it.
    newtonBody->SetMass(0);
    // The library origin stays at the feet.
    centerofmass = TVec3{};
    RebuildCollision();
    // The saved position is applied after RebuildCollision, so the new shape starts there.
    newtonBody->SetMatrix(placed);
}

Ref<TPhysicsShape> TController::StandingCylinder(float radius, float height) {
    Ref<TPhysicsShape> s = TPhysicsShape::CreateCylinder(radius, height, {0, height * 0.5f, 0});
    s->Internal().convex->setMargin(kControllerMargin);
    return s;
}

// Moves current toward target by at most step without overshooting: Inc(5, 2, 1) gives 3, and
// Inc(5, 4.5, 1) gives 5.
float TController::Inc(float target, float current, float step) {
    if (current > target) return std::max(current - step, target);
    if (current < target) return std::min(current + step, target);
    return current;
}

void TController::Update(float angle_, float move, float strafe, float jump, float maxacceleration_,
                         int iterations_, int crouch) {
    newangle = angle_;
    moveinput.x = strafe;
    moveinput.z = move;
    // Jump only ever raises moveinput.y: a call with 0 after one with 5 leaves it at 5.
    moveinput.y = std::max(moveinput.y, jump);
    Crouch(crouch);
    maxacceleration = maxacceleration_;
    iterations = iterations_;
}

void TController::Crouch(int mode) {
    // Any nonzero value counts as crouched; nothing happens when the request matches the current
    // state.
    if ((mode != 0) == (crouchmode != 0)) return;
    if (mode != 0) {
        crouchmode = 1;
        CreateNewtonBody(crouchshape_);
        return;
    }
    // Standing up is refused while StandUpBlocked reports something in the way, and the flag
    // records that refusal.
    crouchcollisionoccured = StandUpBlocked() ? 1 : 0;
    if (crouchcollisionoccured) return; // stays crouched; retried at the next call
    crouchmode = 0;
    CreateNewtonBody(standshape_);
}

void TController::SetVelocity(const TVec3& v, int global) {
    // Only velocity_ is stored here; unlike TBody::SetVelocity, the physics body is not touched
    // and not unfrozen.
    velocity_ = global ? v : TFormVector(v, &mat, nullptr);
}

TVec3 TController::GetVelocity(int global) {
    return global ? velocity_ : TFormVector(velocity_, nullptr, &mat);
}

int TController::Active() const {
    // Any nonzero velocity_ counts as active; otherwise the stored flag decides.
    return velocity_.IsNull() ? _isactive : 1;
}

void TController::Free() {
    // A second Free does nothing, so the link is not unlinked twice.
    if (!valid) return;
    controllerlink.Unlink();
    groundbody = nullptr;
    TBody::Free();
}

void TController::SetWorld(TWorld* newWorld) {
    const TWorld* old = world;
    TBody::SetWorld(newWorld);
    // The controller relinks only when the world has changed to a non-null one.
    if (world != old && world) world->controllers.AddFirst(controllerlink, this);
}

void RegisterControllers() {
    WorldUpdateHooks().updateControllers = UpdateControllers;
}

TController* CreateController(float height, float radius, float stepheight, float maxslope,
                              float crouchheight) {
    return TController::Create(height, radius, stepheight, maxslope, crouchheight);
}

void UpdateController(TController* controller, float angle, float move, float strafe, float jump,
                      float maxacceleration, int iterations, int crouch) {
    if (controller)
        controller->Update(angle, move, strafe, jump, maxacceleration, iterations, crouch);
}

// A null controller gives 0. Unlike the body API, the valid flag is not checked.
int ControllerAirborne(TController* controller) {
    return controller ? controller->IsAirborne() : 0;
}

int ControllerCrouched(TController* controller) {
    return controller ? controller->IsCrouched() : 0;
}

} // namespace vantor
