#pragma once
// A pose of Orbiton's skeleton: a turn per bone away from the bind pose and
// an offset of the hips, with the helpers the clips are written with.

#include "character_skeleton.h"

namespace datagen {

struct TPose {
    // Degrees about the parent's x (swing: a hanging limb forward), z
    // (spread: the left arm up and out) and y (twist), applied twist first.
    std::array<vantor::TVec3, BONE_COUNT> turn{};
    vantor::TVec3 hips; // offset of the root from its bind position

    // Sets a bone of the figure's left side and mirrors the turn onto the
    // right one with side = -1, so the clips are written once for both.
    void Set(int leftBone, float side, const vantor::TVec3& angles);
    void Arm(float side, float swing, float spread, float elbow, float wrist = 0);
    void Leg(float side, float thigh, float knee, float foot, float spread = 0);

    // The bone's local matrix for the key.
    vantor::TMat4 Local(int bone) const;
    // How far the hips must sink for the foot of that side to reach the
    // ground with its leg turned as it is (legs swing in their x only).
    float LegDrop(float side) const;
};

TPose Blend(const TPose& a, const TPose& b, float t);

} // namespace datagen
