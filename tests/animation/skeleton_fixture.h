#pragma once
// Skeletons built by hand: a mesh with one triangle (so that bones find it)
// and bones with key-framed sequences, as the model reader would leave them.

#include "../math/math_expect.h"
#include "../scene/scene_fixture.h"

#include "animation/animation.h"
#include "animation/animation_api.h"
#include "animation/bone.h"
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"

#include <cmath>
#include <vector>

namespace vantor::test {

struct TKey {
    TVec3 position;
    TQuat rotation;
};

// The engine quaternion of a right-handed turn by degrees about a unit axis
// (engine quaternions turn the other way round, see ToGlmRotation), so that
// Turn(90, Z) carries +X to +Y.
inline TQuat Turn(float degrees, TVec3 axis = {0, 1, 0}) {
    const float h = degrees * 3.14159265f / 360.0f;
    return {-axis.x * std::sin(h), -axis.y * std::sin(h), -axis.z * std::sin(h), std::cos(h)};
}

inline Ref<TSequence> MakeSequence(const std::vector<TKey>& keys) {
    auto s = MakeRef<TSequence>();
    s->animkeys.reserve(keys.size() * 7);
    for (const TKey& k : keys)
        for (float f : {k.position.x, k.position.y, k.position.z, k.rotation.x, k.rotation.y,
                        k.rotation.z, k.rotation.w})
            s->animkeys.push_back(f);
    return s;
}

class SkeletonTest : public SceneTest {
  protected:
    TMesh* SkinnedMesh(int bones) {
        TMesh* mesh = CreateMesh();
        Ref<TSurface> s = CreateSurface(mesh);
        AddVertex(s.get(), {0, 0, 0});
        AddVertex(s.get(), {1, 0, 0});
        AddVertex(s.get(), {0, 1, 0});
        AddTriangle(s.get(), 0, 1, 2);
        mesh->bonecount = bones;
        return mesh;
    }
    // A bone in its bind pose (no keys applied yet) with sequence 0.
    TBone* KeyedBone(TEntity* parent, int index, const std::vector<TKey>& keys,
                     TVec3 bindPosition = {}) {
        TBone* bone = CreateBone(parent);
        bone->animMatrixIndex = index;
        PositionEntity(bone, bindPosition);
        bone->originalmatinverse = bone->mat.Inverse();
        if (!keys.empty()) AnimationOf(*bone).SetSequence(0, MakeSequence(keys));
        bone->animMesh = FindAnimMesh(bone);
        return bone;
    }
    static TMat4 Slot(const TMesh* mesh, int index) {
        TMat4 m;
        std::copy_n(&mesh->animMatrix[size_t(index) * 16], 16, m.Pointer());
        return m;
    }
};

} // namespace vantor::test
