/*
 * Builds an Assimp scene from the engine hierarchy. Build first runs Slots to map each bone's
 * matrix slot to its entity, which Skin needs later. It then recurses through Node, which makes an
 * aiNode with a right-handed local transform for each entity. Along the way it adds one aiMesh and
 * one material per surface, and one channel per entity that has keys. Build finally copies the
 * collected pointer lists into the scene, and the scene holds them from then on.
 */
#pragma once
// The engine's mesh hierarchy (as loaded, before any pose) as an Assimp scene
// for Assimp's glTF writer: the import tests' way of making an outside
// model from the demo character. Undoes what the converters do: Z mirrored
// back to a right-handed space, fronts counter-clockwise, texture v upwards.

#include "animation/animation.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "scene/entity_api.h"

#include <assimp/scene.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

// The transpose (Assimp is row-major) with Z mirrored on both sides.
inline aiMatrix4x4 RightHanded(const TMat4& m) {
    // TMat4::Pointer is read as column-major, so element column*4+row lands in r[row][column].
    // Negating row 2 and column 2 is S·M·S with S = diag(1,1,-1,1). The [2][2] entry flips twice
    // and stays, and a translation (1,2,3) becomes (1,2,-3).
    aiMatrix4x4 r;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            r[row][column] = m.Pointer()[column * 4 + row];
    for (int i = 0; i < 4; ++i) {
        r[2][i] = -r[2][i];
        r[i][2] = -r[i][2];
    }
    return r;
}

class TGltfScene {
  public:
    std::unique_ptr<aiScene> Build(TMesh* root) {
        Slots(root);
        auto scene = std::make_unique<aiScene>();
        scene->mRootNode = Node(root);
        scene->mNumMeshes = unsigned(meshes_.size());
        scene->mMeshes = new aiMesh*[meshes_.size()];
        std::copy(meshes_.begin(), meshes_.end(), scene->mMeshes);
        scene->mNumMaterials = unsigned(materials_.size());
        scene->mMaterials = new aiMaterial*[materials_.size()];
        std::copy(materials_.begin(), materials_.end(), scene->mMaterials);
        // The scene gets one animation only when some entity had keys. Keys sit at integer frame
        // times at 30 ticks per second, so 61 frames give a duration of 60 ticks.
        if (!channels_.empty()) {
            auto* animation = new aiAnimation();
            animation->mName = "Timeline";
            animation->mTicksPerSecond = 30;
            animation->mDuration = frames_ - 1;
            animation->mNumChannels = unsigned(channels_.size());
            animation->mChannels = new aiNodeAnim*[channels_.size()];
            std::copy(channels_.begin(), channels_.end(), animation->mChannels);
            scene->mNumAnimations = 1;
            scene->mAnimations = new aiAnimation* [1] { animation };
        }
        return scene;
    }

  private:
    // bones_ is keyed by animMatrixIndex because the vertex bone indices read in Skin are those
    // slots.
    void Slots(TEntity* e) {
        if (e->GetClass() == CLASS_BONE) bones_[e->animMatrixIndex] = e;
        for (int i = 1; i <= CountChildren(e); ++i)
            Slots(GetChild(e, i));
    }

    // e->mat is used as the world matrix: the local transform is the parent's inverse times its
    // own, and a root keeps its own unchanged.
    static TMat4 Local(TEntity* e) {
        return e->parent ? e->parent->mat.Inverse().Times(e->mat) : e->mat;
    }

    aiNode* Node(TEntity* e) {
        auto* node = new aiNode(e->GetKey("name"));
        node->mTransformation = RightHanded(Local(e));
        if (e->GetClass() == CLASS_MESH) {
            TMesh* mesh = static_cast<TMesh*>(e);
            std::vector<unsigned> mine;
            for (int i = 1; i <= CountSurfaces(mesh); ++i) {
                // Each surface gets the next global mesh index, and the node lists those indices.
                mine.push_back(unsigned(meshes_.size()));
                meshes_.push_back(Mesh(*GetSurface(mesh, i), *mesh));
            }
            node->mNumMeshes = unsigned(mine.size());
            node->mMeshes = new unsigned[mine.size()];
            std::copy(mine.begin(), mine.end(), node->mMeshes);
        }
        // Channels are added before the children recurse, so they come in depth-first pre-order.
        Keys(e);
        std::vector<aiNode*> children;
        for (int i = 1; i <= CountChildren(e); ++i)
            children.push_back(Node(GetChild(e, i)));
        if (!children.empty()) node->addChildren(unsigned(children.size()), children.data());
        return node;
    }

    void Keys(TEntity* e) {
        const TAnimation* animation = FindAnimation(*e);
        if (!animation || animation->sequences.empty() || !animation->sequences[0]) return;
        const std::vector<float>& keys = animation->sequences[0]->animkeys;
        // Each frame takes seven floats: a translation, then the four TQuat components. frames_
        // keeps the longest key count of any entity.
        const unsigned n = unsigned(keys.size() / 7);
        if (n == 0) return;
        frames_ = std::max(frames_, int(n));
        auto* channel = new aiNodeAnim();
        channel->mNodeName = e->GetKey("name");
        channel->mNumPositionKeys = channel->mNumRotationKeys = n;
        channel->mPositionKeys = new aiVectorKey[n];
        channel->mRotationKeys = new aiQuatKey[n];
        channel->mNumScalingKeys = 1;
        channel->mScalingKeys = new aiVectorKey[1]{{0.0, aiVector3D(1, 1, 1)}};
        for (unsigned f = 0; f < n; ++f) {
            const float* k = &keys[f * 7];
            // The frame is rebuilt as a matrix and mirrored, then decomposed, to get a
            // right-handed position and rotation. A single unit scaling key covers every frame.
            const TMat4 m = TMat4::FromTransRotScale({k[0], k[1], k[2]},
                                                     TQuat{k[3], k[4], k[5], k[6]}, {1, 1, 1});
            aiVector3D scale, position;
            aiQuaternion rotation;
            RightHanded(m).Decompose(scale, rotation, position);
            channel->mPositionKeys[f] = {double(f), position};
            channel->mRotationKeys[f] = {double(f), rotation};
        }
        channels_.push_back(channel);
    }

    aiMesh* Mesh(TSurface& s, TMesh& owner) {
        auto* m = new aiMesh();
        m->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        const unsigned n = unsigned(s.CountVertices());
        m->mNumVertices = n;
        m->mVertices = new aiVector3D[n];
        m->mNormals = new aiVector3D[n];
        m->mTextureCoords[0] = new aiVector3D[n];
        m->mNumUVComponents[0] = 2;
        for (unsigned v = 0; v < n; ++v) {
            const TVec3 p = s.GetVertexPosition(int(v)), q = s.GetVertexNormal(int(v));
            const TVec2 uv = s.GetVertexTexCoords(int(v));
            // Z is negated to undo the mirror, and v is flipped to 1 - v.
            m->mVertices[v] = {p.x, p.y, -p.z};
            m->mNormals[v] = {q.x, q.y, -q.z};
            m->mTextureCoords[0][v] = {uv.x, 1 - uv.y, 0};
        }
        m->mNumFaces = unsigned(s.CountTriangles());
        m->mFaces = new aiFace[m->mNumFaces];
        for (unsigned t = 0; t < m->mNumFaces; ++t) {
            m->mFaces[t].mNumIndices = 3;
            m->mFaces[t].mIndices = new unsigned[3];
            // Counter-clockwise fronts, as the mirror leaves them clockwise.
            for (int c = 0; c < 3; ++c)
                m->mFaces[t].mIndices[c] = unsigned(s.TriangleVertex(int(t), 2 - c));
        }
        // Every surface gets its own material, even if names repeat. The name loses everything
        // from its last dot, so "EyeLid.mat" becomes "EyeLid", and a name with no dot is kept
        // whole.
        m->mMaterialIndex = unsigned(materials_.size());
        auto* material = new aiMaterial();
        aiString name(s.preferredMaterialName.substr(0, s.preferredMaterialName.rfind('.')));
        material->AddProperty(&name, AI_MATKEY_NAME);
        materials_.push_back(material);
        // Skinning is added only when a surface has both bone arrays.
        if (s.Array(ATTRIB_BONEINDEX) && s.Array(ATTRIB_BONEWEIGHT)) Skin(s, owner, *m);
        return m;
    }

    void Skin(TSurface& s, TMesh& owner, aiMesh& m) {
        const auto& index = s.Array(ATTRIB_BONEINDEX)->data;
        const auto& weight = s.Array(ATTRIB_BONEWEIGHT)->data;
        std::map<int, std::vector<aiVertexWeight>> weights;
        // Each vertex has four influence slots. Zero weights are skipped, and byte weights become
        // 0 to 1 by dividing by 255. The map groups weights by slot in ascending order.
        for (unsigned v = 0; v < m.mNumVertices; ++v)
            for (int k = 0; k < 4; ++k)
                if (weight[v * 4 + k])
                    weights[index[v * 4 + k]].push_back({v, weight[v * 4 + k] / 255.0f});
        m.mNumBones = unsigned(weights.size());
        m.mBones = new aiBone*[weights.size()];
        unsigned b = 0;
        for (const auto& [slot, list] : weights) {
            auto* bone = new aiBone();
            // at() throws when a vertex names a slot that no bone entity holds.
            bone->mName = bones_.at(slot)->GetKey("name");
            // The offset maps mesh space into the bone's space at the loaded pose: the inverse of
            // the bone's world matrix times the mesh's world matrix.
            bone->mOffsetMatrix = RightHanded(bones_.at(slot)->mat.Inverse().Times(owner.mat));
            bone->mNumWeights = unsigned(list.size());
            bone->mWeights = new aiVertexWeight[list.size()];
            std::copy(list.begin(), list.end(), bone->mWeights);
            m.mBones[b++] = bone;
        }
    }

    std::map<int, TEntity*> bones_;
    std::vector<aiMesh*> meshes_;
    std::vector<aiMaterial*> materials_;
    std::vector<aiNodeAnim*> channels_;
    int frames_ = 0;
};

} // namespace vantor::test
