// Orbiton, the demo's character: a vinyl-toy figure made of lofted shapes,
// skinned to a skeleton with its clips on one timeline.
#include "character_body.h"
#include "character_clips.h"
#include "character_materials.h"
#include "character_pose.h"
#include "character_textures.h"
#include "generators.h"

#include "assets/gmf_writer.h"

#include <fstream>

namespace datagen {

namespace {

// Builds the bone hierarchy under bone, using its rest-pose local matrix and its keys from the
// timeline. Children are found by scanning every bone for one whose parent is bone, so the order
// of children follows the skeleton table.
vantor::TGmfEntity BoneTree(int bone, const TCharacterTimeline& timeline) {
    vantor::TGmfEntity e;
    e.kind = vantor::GMF_BONE;
    e.matrix = TPose().Local(bone);
    e.boneIndex = bone;
    e.properties = {{"name", CharacterSkeleton()[bone].name}};
    e.keys = timeline.keys[bone];
    for (int child = 0; child < BONE_COUNT; ++child)
        if (CharacterSkeleton()[child].parent == bone)
            e.children.push_back(BoneTree(child, timeline));
    return e;
}

// Writes four surfaces, one per material, in the fixed order below. Bones without a parent become
// the mesh's children, and their subtrees follow. The first surface that cannot be converted stops
// the write.
bool WriteMesh(const std::filesystem::path& path, const TCharacterTimeline& timeline) {
    const TCharacterShapes shapes = BuildCharacterShapes();
    vantor::TGmfEntity mesh;
    mesh.kind = vantor::GMF_MESH;
    mesh.properties = {{"name", "Orbiton"}};
    // Surface order is part of the demo's contract: the eyelids are fourth.
    const std::pair<const TShapeMesh*, const char*> surfaces[] = {
        {&shapes.skin, "orbiton_skin.mat"},
        {&shapes.suit, "orbiton_suit.mat"},
        {&shapes.trim, "orbiton_trim.mat"},
        {&shapes.eyelids, "EyeLid.mat"},
    };
    for (const auto& [shape, material] : surfaces) {
        mesh.surfaces.emplace_back();
        if (!shape->ToGmf(material, &mesh.surfaces.back())) return false;
    }
    for (int bone = 0; bone < BONE_COUNT; ++bone)
        if (CharacterSkeleton()[bone].parent < 0) mesh.children.push_back(BoneTree(bone, timeline));
    return vantor::SaveGMF(mesh, path.string());
}

} // namespace

// Writes the mesh, materials and textures under Models/Characters/Orbiton, and the clip list as
// Animations.txt at the root.
bool WriteCharacter(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "Models" / "Characters" / "Orbiton";
    std::error_code error;
    // A directory error is not checked here; it shows up when the files below cannot be written.
    std::filesystem::create_directories(dir, error);
    const TCharacterTimeline timeline = BuildCharacterTimeline();
    std::ofstream clips(root / "Animations.txt", std::ios::binary);
    clips << AnimationsText(timeline.clips);
    // The && stops at the first failure, so later files are not written. Animations.txt is already
    // written by then, and it counts only if its flush succeeds.
    return WriteMesh(dir / "Mesh.gmf", timeline) && WriteCharacterMaterials(dir) &&
           WriteCharacterTextures(dir) && WriteEyeLidTextures(dir) && bool(clips.flush());
}

} // namespace datagen
