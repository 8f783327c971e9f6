#include "scene_reader.h"

#include "geometry/surface.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

namespace fbx2gmf {

const aiScene* ReadScene(Assimp::Importer& importer, const std::string& path, std::string* error) {
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, vantor::kMaxSurfaceVertices);
    // Only the vertex limit matters; triangles are indexed with 16 bits.
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_TRIANGLE_LIMIT, 1 << 30);
    importer.SetPropertyInteger(AI_CONFIG_PP_LBW_MAX_WEIGHTS, 4);
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Pivot helper nodes would stand between bones and their keys.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    const unsigned steps = aiProcess_Triangulate | aiProcess_SortByPType |
                           aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
                           aiProcess_CalcTangentSpace | aiProcess_LimitBoneWeights |
                           aiProcess_SplitLargeMeshes | aiProcess_ValidateDataStructure;
    const aiScene* scene = importer.ReadFile(path, steps);
    // Into the engine's space only once normals and tangents are made: Assimp
    // makes them for a right-handed space. Mirroring Z keeps the order in
    // which a viewer sees the corners, so the counter-clockwise fronts are
    // turned for the engine's clockwise ones.
    if (scene && scene->mRootNode)
        scene = importer.ApplyPostProcessing(aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder |
                                             aiProcess_FlipUVs);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        *error = importer.GetErrorString();
        if (error->empty()) *error = "no scene in the file";
        return nullptr;
    }
    return scene;
}

} // namespace fbx2gmf
