#pragma once
// Joints connect a parent body and a child body. Each joint sits in both
// bodies' `joints` lists and lives until FreeJoint or until either body is
// freed. Its library constraint is built from frames kept in each body's own
// space, so it is rebuilt whenever a body gets a new library body.

#include "core/object.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "physics/joint_constraint.h"
#include "scene/list.h"

namespace vantor {

class TBody;
class TWorld;

class TJoint : public TObject {
  public:
    TJoint();
    ~TJoint() override;

    virtual void Free();
    // Row stiffness of the fixed joint, 0 … 1.
    virtual void SetStiffness(float s);
    virtual float GetStiffness() const { return stiffness; }
    // 1 lets the two bodies collide with each other; 0 (the default) not.
    virtual void SetCollisionMode(int mode);
    // Front of parent.joints (node 0) and, with a child, child.joints (node 1).
    virtual void ConnectLinks();

    // Drops the library joint; a body's library body is going away.
    void ReleaseConstraint();
    // Builds the library joint again when both bodies have library bodies
    // in one physics world.
    void RebuildConstraint();

    TBody* parent = nullptr;
    TBody* child = nullptr;
    TWorld* world = nullptr;
    TLink<TJoint> link[3];
    void* userdata = nullptr;
    float stiffness = 1;
    int (*UpdateMatrixCallback)(TJoint* joint) = nullptr;

  protected:
    // The world frame `frame` kept in the parent's and the child's own space.
    void SetFrames(const TMat4& frame);
    // The constraint for the current bodies; null when it cannot be made.
    virtual TJointConstraintPtr MakeConstraint() = 0;
    // Joins the bodies: sets them, connects the links and builds.
    void Attach(TBody* p, TBody* c);
    // Attach with the bodies' frames taken from the world frame `frame`.
    void AttachAt(TBody* p, TBody* c, const TMat4& frame);

    TMat4 parentframe_ = TMat4::Identity(), childframe_ = TMat4::Identity();

  private:
    TJointConstraintPtr constraint_;
    int collisionmode_ = 0;
    // The joint holds itself while it is connected.
    Ref<TJoint> self_;
};

// Two distinct live bodies.
bool JoinableBodies(const TBody* parent, const TBody* child);

// Ball and socket; once limited, a cone with a twist range about the pin.
class TJointCustomBall : public TJoint {
  public:
    // Null pivot: the parent's position; null pin: parent − child position.
    static TJointCustomBall* Create(TBody* parent, TBody* child, const TVec3* pivot,
                                    const TVec3* pin);
    // Degrees.
    virtual void SetLimits(float cone, float twistmin, float twistmax);

  protected:
    TJointConstraintPtr MakeConstraint() override;

  private:
    bool limited_ = false;
    float cone_ = 0, twistmin_ = 0, twistmax_ = 0;
};

// A hinge about the pin. Both names of the hinge are this class.
class TJointCustom6DOFHinge : public TJoint {
  public:
    static TJointCustom6DOFHinge* Create(TBody* parent, TBody* child, const TVec3& pivot,
                                         const TVec3& pin);
    // Degrees; both 0 switches the limits off.
    virtual void SetLimits(float min, float max);

  protected:
    TJointConstraintPtr MakeConstraint() override;

  private:
    bool limited_ = false;
    float min_ = 0, max_ = 0;
};
using TJointCustomHinge = TJointCustom6DOFHinge;

// Slides along the pin; turning about it is locked.
class TJointCustomSlider : public TJoint {
  public:
    static TJointCustomSlider* Create(TBody* parent, TBody* child, const TVec3& pivot,
                                      const TVec3& pin);
    // Distances along the pin; max < min switches the limits off.
    virtual void SetLimits(float min, float max);

  protected:
    TJointConstraintPtr MakeConstraint() override;

  private:
    float min_ = 1, max_ = -1;
};

// Holds the child where it was relative to the parent when made, with six
// rows of the engine's own: the child's origin on three axes, and two far
// points along remembered axes on three more.
class TJointFixed : public TJoint {
  public:
    static TJointFixed* Create(TBody* parent, TBody* child);
    // Remembers the axes of FromDir(pin, 1) instead of the world axes.
    virtual void SetPin(const TVec3& pin);

    TVec3 childrelativeposition;
    TVec3 childrelativeaxes[3];
    TVec3 parentrelativeaxes[3];
    TMat4 oparentmat, ochildmat;

  protected:
    TJointConstraintPtr MakeConstraint() override;
};

} // namespace vantor
