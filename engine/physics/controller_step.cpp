// One physics step of a controller: accelerate, jump, fall, the ground
// probe, the move and the passes that push it out of what it overlaps.
#include "physics/controller.h"

#include "math/tform.h"
#include "physics/body_internal.h"
#include "physics/bullet_body.h"
#include "physics/bullet_world.h"
#include "physics/collisions.h"
#include "scene/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {

constexpr float kStepsPerSecond = 60;
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
// Sweep hits this close to the first one belong to the first impact.
constexpr float kFirstImpact = 1e-4f;
// Hits on hidden terrain tiles are dropped afterwards, so leave room for them.
constexpr int kMaxProbeHits = 100;
// How far outside the cylinder's rim the probe looks for the ground's slope.
constexpr float kEdgeNudge = 0.005f;
constexpr int kMaxContacts = 64;
// How far around the controller the collision passes look.
constexpr float kCollisionReach = 2;

TMat4 YawMatrix(float yaw, const TVec3& translation) {
    TMat4 m = TMat4::FromRotation(TVec3{0, yaw, 0}.ToQuat());
    m.tx = translation.x;
    m.ty = translation.y;
    m.tz = translation.z;
    return m;
}

void SetTranslation(TMat4& m, const TVec3& t) {
    m.tx = t.x;
    m.ty = t.y;
    m.tz = t.z;
}

// Places the library body without touching the matrices of the step.
void Place(TPhysicsBody& body, const TMat4& m) {
    TPhysicsBody::Impl& impl = body.Internal();
    const btTransform t = ToBullet(m) * impl.tocom;
    impl.rigid.setWorldTransform(t);
    impl.rigid.setInterpolationWorldTransform(t);
    impl.motion.placed = t;
    if (TPhysicsWorld* w = body.World()) w->Internal().world.updateSingleAabb(&impl.rigid);
}

// The step's result, as the library reports a body it moved: the previous
// matrix becomes the last one and the body joins the moved list.
void Moved(TPhysicsBody& body, const TMat4& m) {
    Place(body, m);
    TBulletBridge::OnStepTransform(body, body.Internal().motion.placed);
}

int Response(const TEntity& a, const TEntity& b) {
    return CollisionResponse(CollisionTypeOf(a.collisiontype), CollisionTypeOf(b.collisiontype));
}

// 90° for a wall, 0° for level ground.
float SlopeOf(const TVec3& normal) {
    return 90 - std::asin(std::clamp(normal.y, -1.f, 1.f)) * kDegrees;
}

void Record(TBody& e, TBody& other, const TVec3& point, const TVec3& normal) {
    if (!e.world || !(e.CollisionCallback || e.UseCollisionScript())) return;
    std::vector<TCollisionRecord>& records = e.world->collisionrecords[0];
    if (records.size() >= static_cast<size_t>(kMaxCollisionRecords)) return;
    records.push_back({Ref<TEntity>(&e), Ref<TEntity>(&other), point, normal, TVec3{}, 0});
}

} // namespace

TAABB TController::Grown(TAABB box, float by) {
    box.x0 -= by, box.y0 -= by, box.z0 -= by;
    box.x1 += by, box.y1 += by, box.z1 += by;
    return box;
}

std::vector<Ref<TBody>> TController::NearBodies(const TAABB& box) const {
    std::vector<Ref<TBody>> near;
    world->Physics()->ForEachBodyInAABB(box, [&](TPhysicsBody& p) {
        TBody* other = BodyOf(&p);
        if (other && other != this && !p.Hidden() && Response(*this, *other))
            near.emplace_back(other);
    });
    return near;
}

void TController::Update_(int last) {
    if (mass == 0 || !newtonBody || !world || !world->Physics()) return;
    Ref<TEntity> keep(this);
    TPhysicsBody& body = *newtonBody;
    const TVec3 start = body.NextMatrix().Translation();
    const float oldangle = angle;
    angle = newangle;
    TMat4 m = YawMatrix(angle, start);

    TVec3 v = TFormVector(velocity_, nullptr, &m);
    const TVec3 ground = TFormVector(groundvelocity, nullptr, &m);
    const float accel = maxacceleration / kStepsPerSecond;
    v.x = Inc(moveinput.x + ground.x, v.x, accel);
    v.z = Inc(moveinput.z + ground.z, v.z, accel);
    velocity_ = TFormVector(v, &m, nullptr);

    const bool jumped = moveinput.y > 0;
    if (jumped) velocity_.y += moveinput.y;
    moveinput.y = 0;
    if (usegravity != 0) velocity_.y += world->Physics()->Gravity().y / kStepsPerSecond;

    airborne = 1;
    groundbody = nullptr;
    const float g = groundvelocity.Length();
    if (g > 0) groundvelocity = groundvelocity.Scale(std::max(g - 0.1f, 0.f) / g);

    if (velocity_.y <= 0) AlignToGroundConvex(m);

    prevposition = m.Translation();
    SetTranslation(m, prevposition.Plus(velocity_.Scale(1 / kStepsPerSecond)));
    Place(body, m);
    precollisionposition = m.Translation();

    const int passes = last ? iterations : std::min(iterations, 1);
    for (int pass = 0; pass < passes && newtonBody; ++pass) {
        direction[0] = direction[1] = TVec3{};
        const std::vector<Ref<TBody>> near = NearBodies(Grown(body.GetAABB(), kCollisionReach));
        for (const Ref<TBody>& other : near)
            if (other->valid && other->newtonBody && valid)
                UpdateCollision(*other, m.Translation());
        if (!valid || !newtonBody) return;
        SetTranslation(m, m.Translation().Plus(direction[0].Plus(direction[1]).Scale(hardness)));
        Place(body, m);
    }

    if (jumped) airborne = 1;
    velocity_ = m.Translation().Minus(prevposition).Scale(kStepsPerSecond);
    if (!airborne) velocity_.y = std::min(velocity_.y, 0.f);
    if (groundbody && groundbody->valid && groundbody->mass > 0)
        groundvelocity = groundbody->GetVelocityAtPoint(collidedWithGroundPosition);

    Moved(body, m);
    _isactive = (m.Translation() == start && angle == oldangle) ? 0 : 1;
}

void TController::AlignToGroundConvex(TMat4& m) {
    hasgroundnormal = 0;
    const TVec3 feet = m.Translation();
    const TVec3 from = feet.Plus({0, stepheight, 0});
    const TVec3 to = feet.Minus({0, stepextra, 0});
    const auto mayStandOn = [this](const TPhysicsBody& p) {
        const TBody* b = BodyOf(&p);
        return b && b != this && !p.Hidden() && b->stepmode != 0 &&
               Response(*this, *b) == RESPONSE_COLLIDE;
    };
    std::vector<TPhysicsHit> hits = world->Physics()->ConvexCast(
        *shape->newtonCollision, YawMatrix(0, from), to, kMaxProbeHits, mayStandOn);
    // The sweep sees hidden terrain triangles: the first impact is the first
    // on solid ground.
    std::erase_if(hits, [](const TPhysicsHit& h) { return !BodyOf(h.body)->SolidAt(h.position); });
    // The probe keeps the highest acceptable point of the first impact.
    TPhysicsHit best;
    bool found = false;
    for (const TPhysicsHit& h : hits) {
        if (h.fraction > hits.front().fraction + kFirstImpact) break;
        TPhysicsHit g = h;
        SurfaceUnder(g, feet, from.y, to.y - stepextra);
        if (!BodyOf(g.body) || g.position.y >= feet.y + stepheight ||
            g.position.y < to.y - stepextra || g.normal.y <= 0 || SlopeOf(g.normal) > maxslope)
            continue;
        if (!found || g.position.y > best.position.y) best = g;
        found = true;
    }
    if (!found) return;
    float y = best.position.y;
    if (climbspeed != 0) y = std::min(y, feet.y + climbspeed);
    m.ty = y;
    groundnormal = best.normal;
    // Set here too: standing exactly on the ground leaves no overlap for
    // the collision passes to find it by.
    groundbody = BodyOf(best.body);
    collidedWithGroundPosition = best.position;
    hasgroundnormal = 1;
    airborne = 0;
    velocity_.y = std::max(velocity_.y, 0.f);
}

void TController::SurfaceUnder(TPhysicsHit& hit, const TVec3& feet, float top, float bottom) const {
    // A sweep that meets an edge reports the direction between the rounded
    // rim and the edge, not the ground's slope: a ray just outside the
    // rim finds the surface itself.
    TVec3 out{hit.position.x - feet.x, 0, hit.position.z - feet.z};
    const float len = out.Length();
    if (len > 0) out = out.Scale(kEdgeNudge / len);
    const TVec3 p = hit.position.Plus(out);
    const TPhysicsBody* target = hit.body;
    TPhysicsHit ray;
    if (world->Physics()->RayCast({p.x, top, p.z}, {p.x, bottom, p.z}, &ray,
                                  [target](const TPhysicsBody& b) { return &b == target; }))
        hit.position.y = ray.position.y, hit.normal = ray.normal;
}

void TController::UpdateCollision(TBody& other, const TVec3& feet) {
    const TVec3 centre = feet.Plus({0, CurrentHeight() * 0.5f, 0});
    const std::vector<TCollidePoint> points =
        world->Physics()->Collide(*newtonBody, *other.newtonBody, kMaxContacts);
    const bool passes = Response(*this, other) == RESPONSE_REPORT;
    const bool pushable = other.mass > 0 && other.newtonBody->Mass() > 0;
    for (const TCollidePoint& p : points) {
        // Points merely near each other do not overlap.
        if (!(p.penetration > 0) || !other.SolidAt(p.position)) continue;
        TVec3 n = p.normal;
        if (centre.Minus(p.position).Dot(n) < 0) n = n.Scale(-1);
        Record(*this, other, p.position, n);
        Record(other, *this, p.position, n);
        if (passes) continue;
        if (pushable)
            other.AddForceAtPoint(n.Scale(-p.penetration * kStepsPerSecond * (mass / other.mass)),
                                  p.position);
        if (n.y >= 0) {
            if (SlopeOf(n) < maxslope) {
                airborne = 0;
                n = {0, 1, 0};
                groundbody = &other;
                collidedWithGroundPosition = p.position;
            } else {
                n.y = 0;
                n = n.Normalize();
            }
        }
        const TVec3 push = n.Scale(p.penetration);
        direction[0] = {std::min(direction[0].x, push.x), std::min(direction[0].y, push.y),
                        std::min(direction[0].z, push.z)};
        direction[1] = {std::max(direction[1].x, push.x), std::max(direction[1].y, push.y),
                        std::max(direction[1].z, push.z)};
    }
}

} // namespace vantor
