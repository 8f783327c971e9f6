// The fixed joint's own constraint: six rows written every step.
#include "physics/body.h"
#include "physics/bullet_joint.h"
#include "physics/joint.h"
#include "physics/physics_body.h"

#include <algorithm>

namespace vantor {

namespace {

// How far out the points that hold the orientation lie.
constexpr float kLever = 5000;

// The fixed joint's constraint keeps a reference to the joint and reads its axes and stiffness on
// every step. The joint must therefore outlive the constraint, and edits such as SetPin apply from
// the next step onward.
class TFixedConstraint final : public btTypedConstraint {
  public:
    // Points and axes in each body's centre-of-mass space.
    TFixedConstraint(btRigidBody& parent, btRigidBody& child, const TJointFixed& joint,
                     const btVector3& target, const btVector3& origin)
        : btTypedConstraint(FIXED_CONSTRAINT_TYPE, parent, child), joint_(joint), target_(target),
          origin_(origin) {}

    void getInfo1(btConstraintInfo1* info) override {
        // Three linear rows pin the child's point to the target. The rows from the lever points
        // add two for the first axis and one for the second, making six.
        info->m_numConstraintRows = 6;
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override {
        const btTransform& p = m_rbA.getCenterOfMassTransform();
        const btTransform& c = m_rbB.getCenterOfMassTransform();
        // Both points are moved into world space with each body's current centre-of-mass
        // transform.
        const btVector3 childorigin = c * origin_;
        const btVector3 target = p * target_;
        const btMatrix3x3& pb = p.getBasis();
        const btVector3 pj = pb.getColumn(1), pk = pb.getColumn(2);
        int row = 0;
        // One row per world axis holds the child's point on the parent's target.
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 n(0, 0, 0);
            n[axis] = 1;
            Row(info, row++, childorigin, target, n);
        }
        for (int k = 0; k < 2; ++k) {
            // Lever tips lie kLever along each axis from each centre of mass. The long lever turns
            // a small misalignment into a large position error: a tilt of 0.001 radians gives
            // about 5 units.
            const btVector3 a = p.getOrigin() + pb * Axis(joint_.parentrelativeaxes[k]) * kLever;
            const btVector3 b =
                c.getOrigin() + c.getBasis() * Axis(joint_.childrelativeaxes[k]) * kLever;
            // The first axis's tips are held along both pj and pk, and the second axis's tips only
            // along pk.
            if (k == 0) Row(info, row++, b, a, pj);
            Row(info, row++, b, a, pk);
        }
    }

    // The joint takes no parameters; getParam always gives 0.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

  private:
    static btVector3 Axis(const TVec3& v) { return {v.x, v.y, v.z}; }

    // Drives the child's point toward the parent's along n, at the joint's
    // stiffness.
    void Row(btConstraintInfo2* info, int row, const btVector3& onchild, const btVector3& onparent,
             const btVector3& n) const {
        // s is where this row starts in the solver arrays: row 2 with a rowskip of 8 starts at 16.
        const int s = row * info->rowskip;
        const btVector3 rp = onparent - m_rbA.getCenterOfMassPosition();
        const btVector3 rc = onchild - m_rbB.getCenterOfMassPosition();
        // The angular Jacobian parts are each lever arm crossed with n. The child's entries are
        // negated, so the row measures relative velocity along n.
        const btVector3 ap = rp.cross(n), ac = rc.cross(n);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[s + i] = n[i];
            info->m_J1angularAxis[s + i] = ap[i];
            info->m_J2linearAxis[s + i] = -n[i];
            info->m_J2angularAxis[s + i] = -ac[i];
        }
        // Stiffness is clamped to 0..1 and scales Bullet's error correction. With fps 60, erp 0.2
        // and stiffness 0.5, k is 6, so a gap of 0.1 along n gives an error of 0.6. Stiffness 0
        // corrects no drift.
        const float k = info->fps * info->erp * std::clamp(joint_.stiffness, 0.f, 1.f);
        info->m_constraintError[s] = k * (onchild - onparent).dot(n);
    }

    const TJointFixed& joint_;
    btVector3 target_, origin_;
};

} // namespace

// Returns nullptr for bodies that JoinableBodies refuses. Each body's matrix is taken from its
// physics body if it has one, or else from its normalised own matrix. Those matrices are recorded
// along with the relative position and axes, so the constraint holds the pose the bodies had at
// creation.
TJointFixed* TJointFixed::Create(TBody* parent, TBody* child) {
    if (!JoinableBodies(parent, child)) return nullptr;
    auto* joint = new TJointFixed();
    joint->parent = parent, joint->child = child;
    const TMat4 p =
        parent->PhysicsBody() ? parent->PhysicsBody()->Matrix() : parent->mat.Normalize();
    const TMat4 c = child->PhysicsBody() ? child->PhysicsBody()->Matrix() : child->mat.Normalize();
    joint->oparentmat = p;
    joint->ochildmat = c;
    joint->childrelativeposition = TFormPoint(c.Translation(), nullptr, &p);
    const TVec3 world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The same three world axes are taken through each creation matrix, so both lists name the
    // same directions as they stood at creation.
    for (int k = 0; k < 3; ++k) {
        joint->childrelativeaxes[k] = TFormVector(world[k], nullptr, &c);
        joint->parentrelativeaxes[k] = TFormVector(world[k], nullptr, &p);
    }
    joint->Attach(parent, child);
    return joint;
}

// The pin's frame rows go through the creation matrices rather than the current ones. The
// constraint is not rebuilt; its reference picks up the new axes on the next step.
void TJointFixed::SetPin(const TVec3& pin) {
    const TMat4 m = TMat4::FromDir(pin, 1);
    const TVec3 rows[3] = {m.I(), m.J(), m.K()};
    for (int k = 0; k < 3; ++k) {
        childrelativeaxes[k] = TFormVector(rows[k], nullptr, &ochildmat);
        parentrelativeaxes[k] = TFormVector(rows[k], nullptr, &oparentmat);
    }
}

TJointConstraintPtr TJointFixed::MakeConstraint() {
    // Both bodies must have a physics body, since both pointers are dereferenced.
    TPhysicsBody& p = *parent->PhysicsBody();
    TPhysicsBody& c = *child->PhysicsBody();
    // target is the child's creation position in the parent's centre-of-mass space. origin is the
    // child's own origin in its centre-of-mass space.
    const btVector3 target = ComFrame(p, TMat4::FromTranslation(childrelativeposition)).getOrigin();
    const btVector3 origin = ComFrame(c, TMat4::Identity()).getOrigin();
    return WrapConstraint(
        std::make_unique<TFixedConstraint>(RigidOf(p), RigidOf(c), *this, target, origin));
}

} // namespace vantor
