/*
 * Builds the bind pose once. Bones on the middle line are stacked up the spine, then the left arm
 * and leg are placed. Every right-side bone copies its left twin with x negated and its parent
 * mapped through MirrorBone. CharacterSkeleton holds the result in a function-local static that is
 * built on the first call, and every later call returns the same array. MirrorBone depends on the
 * enum order: six arm bones per side, then four leg bones per side.
 */
#include "character_skeleton.h"

#include <cmath>

namespace datagen {

using vantor::TVec3;

namespace {

// The bind pose holds the arms 45 degrees out from the body: shoulders and
// armpits deform least half way between the poses the clips use.
TVec3 AlongArm(const TVec3& from, float length) {
    const float s = std::sqrt(0.5f);
    // (s, -s, 0) is a unit vector 45 degrees down and out towards +x. The elbow is therefore 0.27
    // × 0.707 ≈ 0.19 out from the shoulder and the same distance below it.
    return from.Plus(TVec3{s, -s, 0}.Scale(length));
}

std::array<TBoneDef, BONE_COUNT> Build() {
    std::array<TBoneDef, BONE_COUNT> b{};
    b[BONE_HIPS] = {"Hips", -1, {0, 0.92f, 0}};
    b[BONE_SPINE] = {"Spine", BONE_HIPS, {0, 1.03f, 0.005f}};
    b[BONE_CHEST] = {"Chest", BONE_SPINE, {0, 1.18f, 0.005f}};
    b[BONE_NECK] = {"Neck", BONE_CHEST, {0, 1.40f, 0.01f}};
    b[BONE_HEAD] = {"Head", BONE_NECK, {0, 1.48f, 0.0f}};
    b[BONE_ANTENNA1] = {"Antenna1", BONE_HEAD, {0, 1.74f, 0.015f}};
    b[BONE_ANTENNA2] = {"Antenna2", BONE_ANTENNA1, {0, 1.83f, 0.035f}};

    const TVec3 shoulder{0.175f, 1.355f, 0.0f};
    const TVec3 elbow = AlongArm(shoulder, 0.27f);
    const TVec3 wrist = AlongArm(elbow, 0.24f);
    const TVec3 knuckles = AlongArm(wrist, 0.085f);
    b[BONE_CLAVICLE_L] = {"Clavicle_L", BONE_CHEST, {0.035f, 1.35f, 0.0f}};
    b[BONE_UPPERARM_L] = {"UpperArm_L", BONE_CLAVICLE_L, shoulder};
    b[BONE_FOREARM_L] = {"Forearm_L", BONE_UPPERARM_L, elbow};
    b[BONE_HAND_L] = {"Hand_L", BONE_FOREARM_L, wrist};
    b[BONE_FINGERS_L] = {"Fingers_L", BONE_HAND_L, knuckles};
    // Three centimetres along the arm from the wrist, then three towards -z, which is the figure's
    // front.
    b[BONE_THUMB_L] = {"Thumb_L", BONE_HAND_L, AlongArm(wrist, 0.03f).Plus({0, 0, -0.03f})};

    b[BONE_THIGH_L] = {"Thigh_L", BONE_HIPS, {0.095f, 0.87f, 0.0f}};
    b[BONE_SHIN_L] = {"Shin_L", BONE_THIGH_L, {0.095f, 0.49f, -0.005f}};
    b[BONE_FOOT_L] = {"Foot_L", BONE_SHIN_L, {0.095f, 0.095f, 0.01f}};
    b[BONE_TOE_L] = {"Toe_L", BONE_FOOT_L, {0.095f, 0.035f, -0.11f}};

    // The right side mirrors the left across x = 0.
    const auto mirror = [&](int left, int right, const char* name) {
        const TBoneDef& l = b[left];
        // A left bone's parent maps to itself when it is on the middle line, as Chest does for
        // Clavicle_L, or to its right twin, as Clavicle_L does for UpperArm_R.
        b[right] = {name, MirrorBone(l.parent), {-l.position.x, l.position.y, l.position.z}};
    };
    const char* armNames[] = {"Clavicle_R", "UpperArm_R", "Forearm_R",
                              "Hand_R",     "Fingers_R",  "Thumb_R"};
    // Six matches the arm offset in MirrorBone; the names must stay in enum order.
    for (int i = 0; i < 6; ++i)
        mirror(BONE_CLAVICLE_L + i, BONE_CLAVICLE_R + i, armNames[i]);
    const char* legNames[] = {"Thigh_R", "Shin_R", "Foot_R", "Toe_R"};
    for (int i = 0; i < 4; ++i)
        mirror(BONE_THIGH_L + i, BONE_THIGH_R + i, legNames[i]);
    return b;
}

} // namespace

const std::array<TBoneDef, BONE_COUNT>& CharacterSkeleton() {
    static const std::array<TBoneDef, BONE_COUNT> bones = Build();
    return bones;
}

int MirrorBone(int bone) {
    // For example, Hand_L (10) + 6 gives Hand_R (16), and Thigh_L (19) + 4 gives Thigh_R (23).
    if (bone >= BONE_CLAVICLE_L && bone < BONE_CLAVICLE_R) return bone + 6;
    if (bone >= BONE_CLAVICLE_R && bone < BONE_THIGH_L) return bone - 6;
    if (bone >= BONE_THIGH_L && bone < BONE_THIGH_R) return bone + 4;
    if (bone >= BONE_THIGH_R && bone < BONE_COUNT) return bone - 4;
    // Middle-line bones and -1, the root's parent, fall through unchanged.
    return bone;
}

} // namespace datagen
