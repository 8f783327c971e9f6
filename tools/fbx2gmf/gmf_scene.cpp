/*
 * Turns an Assimp scene into a GMF entity tree in one call to Build. It first records each mesh's
 * world matrix where a node first uses it. It then takes every bone's bind matrix from that world
 * matrix and the inverse offset matrix, and numbers the bones in hierarchy order. The root entity
 * gets every skinned surface, baked by its mesh's world matrix, plus the root node's own rigid
 * surfaces. The other nodes become child entities recursively, with their rigid surfaces left in
 * local space. Counters in TConversion add up along the way, and clips and frames come from the
 * shared timeline.
 */
#include "gmf_scene.h"

#include "ai_math.h"
#include "assets/gmf_format.h"
#include "surface_builder.h"

#include <map>

namespace fbx2gmf {

namespace {

using vantor::TGmfEntity;

class TBuilder {
  public:
    TBuilder(const aiScene& scene, const std::vector<std::string>& names, TConversion& out)
        : scene_(scene), names_(names), timeline_(scene), out_(out), meshWorld_(scene.mNumMeshes),
          meshPlaced_(scene.mNumMeshes, false) {
        // Every material starts out unused; AddSurface marks the ones that surfaces use.
        out.materials.assign(scene.mNumMaterials, MATERIAL_UNUSED);
    }

    bool Build(std::string* error) {
        FindMeshes(*scene_.mRootNode, aiMatrix4x4());
        for (unsigned m = 0; m < scene_.mNumMeshes; ++m) {
            const aiMesh& mesh = *scene_.mMeshes[m];
            // The bind matrix is keyed by bone name; emplace keeps the first entry when several
            // meshes share a bone.
            for (unsigned b = 0; b < mesh.mNumBones; ++b)
                bind_.emplace(mesh.mBones[b]->mName.C_Str(),
                              meshWorld_[m] * Inverse(mesh.mBones[b]->mOffsetMatrix));
        }
        NumberBones(*scene_.mRootNode);
        // A bone name that matches no node gets no number, so the two counts differ.
        if (slots_.size() != bind_.size()) {
            *error = "a bone has no node in the hierarchy";
            return false;
        }
        if (out_.bones > vantor::kGmfMaxBones) {
            *error = std::to_string(out_.bones) + " bones; a model may have at most " +
                     std::to_string(vantor::kGmfMaxBones);
            return false;
        }
        const aiNode& root = *scene_.mRootNode;
        out_.root.kind = vantor::GMF_MESH;
        out_.root.properties = {{"name", root.mName.length ? root.mName.C_Str() : "Root"}};
        ++out_.entities;
        for (unsigned m = 0; m < scene_.mNumMeshes; ++m)
            if (scene_.mMeshes[m]->HasBones()) AddSurface(out_.root, m, meshWorld_[m]);
        // The root node's matrix is baked into its rigid surfaces and also passed to its children
        // as `before`, so they start from identity parent matrices.
        AddRigidSurfaces(out_.root, root, root.mTransformation);
        for (unsigned c = 0; c < root.mNumChildren; ++c)
            out_.root.children.push_back(
                Entity(*root.mChildren[c], aiMatrix4x4(), root.mTransformation));
        out_.clips = timeline_.Clips();
        out_.frames = timeline_.Frames();
        return true;
    }

  private:
    void FindMeshes(const aiNode& node, const aiMatrix4x4& parent) {
        const aiMatrix4x4 world = parent * node.mTransformation;
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const unsigned m = node.mMeshes[i];
            // Indices out of range are skipped; a mesh used by several nodes keeps the world
            // matrix of the first one reached depth-first.
            if (m >= scene_.mNumMeshes || meshPlaced_[m]) continue;
            meshPlaced_[m] = true;
            meshWorld_[m] = world;
        }
        for (unsigned c = 0; c < node.mNumChildren; ++c)
            FindMeshes(*node.mChildren[c], world);
    }

    // Parents before children, so the numbers follow the hierarchy.
    void NumberBones(const aiNode& node) {
        // A repeated node name gets only one number. For example, root → hips → spine, with hips
        // and spine as bones, numbers hips 0 and spine 1.
        if (bind_.count(node.mName.C_Str()) && !slots_.count(node.mName.C_Str()))
            slots_[node.mName.C_Str()] = out_.bones++;
        for (unsigned c = 0; c < node.mNumChildren; ++c)
            NumberBones(*node.mChildren[c]);
    }

    void AddSurface(TGmfEntity& e, unsigned m, const aiMatrix4x4& bake) {
        const aiMesh& mesh = *scene_.mMeshes[m];
        std::vector<int> slots;
        for (unsigned b = 0; b < mesh.mNumBones; ++b)
            slots.push_back(slots_[mesh.mBones[b]->mName.C_Str()]);
        const unsigned material = mesh.mMaterialIndex;
        const std::string name = material < names_.size() ? names_[material] : std::string();
        // A skinned use always marks the material as skinned; a rigid use only raises it through
        // max over the enum's order.
        if (material < out_.materials.size())
            out_.materials[material] = mesh.HasBones()
                                           ? MATERIAL_SKINNED
                                           : std::max(out_.materials[material], MATERIAL_RIGID);
        e.surfaces.push_back(BuildSurface(mesh, bake, slots, name));
        // Vertices are counted from the source mesh and triangles from the built surface's
        // indices.
        out_.vertices += static_cast<int>(mesh.mNumVertices);
        out_.triangles += static_cast<int>(e.surfaces.back().indices.size() / 3);
        ++out_.surfaces;
    }

    void AddRigidSurfaces(TGmfEntity& e, const aiNode& node, const aiMatrix4x4& bake) {
        for (unsigned i = 0; i < node.mNumMeshes; ++i)
            if (node.mMeshes[i] < scene_.mNumMeshes && !scene_.mMeshes[node.mMeshes[i]]->HasBones())
                AddSurface(e, node.mMeshes[i], bake);
    }

    // before applies on top of the node's own matrix (the root's matrix, for
    // the root's children); parentWorld is the parent entity's matrix at load.
    TGmfEntity Entity(const aiNode& node, const aiMatrix4x4& parentWorld,
                      const aiMatrix4x4& before) {
        TGmfEntity e;
        ++out_.entities;
        e.properties = {{"name", node.mName.C_Str()}};
        aiMatrix4x4 local = before * node.mTransformation;
        auto bone = bind_.find(node.mName.C_Str());
        if (bone != bind_.end()) {
            e.kind = vantor::GMF_BONE;
            e.boneIndex = slots_[node.mName.C_Str()];
            // A bone's local matrix comes from its bind pose relative to the parent entity at
            // load, not from the node's own matrix or `before`.
            local = Inverse(parentWorld) * bone->second;
        } else {
            e.kind = node.mNumMeshes ? vantor::GMF_MESH : vantor::GMF_NODE;
        }
        e.matrix = ToMat4(local);
        e.keys = timeline_.Keys(node, before, e.kind == vantor::GMF_BONE);
        if (e.kind == vantor::GMF_BONE && node.mNumMeshes) {
            // A bone holds no surfaces; a mesh riding on it does.
            TGmfEntity part;
            part.kind = vantor::GMF_MESH;
            ++out_.entities;
            // The mesh on the bone sits at identity, so its surfaces follow the bone.
            AddRigidSurfaces(part, node, aiMatrix4x4());
            if (!part.surfaces.empty()) e.children.push_back(std::move(part));
        } else {
            AddRigidSurfaces(e, node, aiMatrix4x4());
        }
        // The children are placed relative to this entity's matrix at load, which for a bone is
        // its bind pose.
        const aiMatrix4x4 world = parentWorld * local;
        for (unsigned c = 0; c < node.mNumChildren; ++c)
            e.children.push_back(Entity(*node.mChildren[c], world, aiMatrix4x4()));
        return e;
    }

    const aiScene& scene_;
    const std::vector<std::string>& names_;
    TTimeline timeline_;
    TConversion& out_;
    std::vector<aiMatrix4x4> meshWorld_;
    std::vector<bool> meshPlaced_;
    std::map<std::string, aiMatrix4x4> bind_;
    std::map<std::string, int> slots_;
};

} // namespace

bool BuildGmf(const aiScene& scene, const std::vector<std::string>& materialNames, TConversion* out,
              std::string* error) {
    // The builder fills *out in place, so part of the result is already written when Build fails.
    return TBuilder(scene, materialNames, *out).Build(error);
}

} // namespace fbx2gmf
