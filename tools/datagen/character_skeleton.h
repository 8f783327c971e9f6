#pragma once
// Orbiton's skeleton: bone numbers, names, parents and the bind pose. Every
// bone's bind rotation is the identity, so a key's rotation is the turn away
// from the bind pose in the parent's axes. The figure faces -Z; its left
// side is +X.

#include "math/math.h"

#include <array>

namespace datagen {

enum TCharacterBone {
    BONE_HIPS,
    BONE_SPINE,
    BONE_CHEST,
    BONE_NECK,
    BONE_HEAD,
    BONE_ANTENNA1,
    BONE_ANTENNA2,
    BONE_CLAVICLE_L,
    BONE_UPPERARM_L,
    BONE_FOREARM_L,
    BONE_HAND_L,
    BONE_FINGERS_L,
    BONE_THUMB_L,
    BONE_CLAVICLE_R,
    BONE_UPPERARM_R,
    BONE_FOREARM_R,
    BONE_HAND_R,
    BONE_FINGERS_R,
    BONE_THUMB_R,
    BONE_THIGH_L,
    BONE_SHIN_L,
    BONE_FOOT_L,
    BONE_TOE_L,
    BONE_THIGH_R,
    BONE_SHIN_R,
    BONE_FOOT_R,
    BONE_TOE_R,
    BONE_COUNT
};

struct TBoneDef {
    const char* name;
    int parent;             // -1 for the root bone (a child of the mesh)
    vantor::TVec3 position; // bind pose, in the mesh's space
};

const std::array<TBoneDef, BONE_COUNT>& CharacterSkeleton();

// The bone of the other side (itself for bones on the middle line).
int MirrorBone(int bone);

} // namespace datagen
