// dae2fbx <in.dae> <out.fbx> 0: rewrites a COLLADA file (or any model Assimp
// reads) as FBX. A file it cannot convert gives one line on standard error,
// no FBX and exit status 1.
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

int Fail(const char* path, std::string reason) {
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "dae2fbx: cannot convert \"%s\": %s\n", path, reason.c_str());
    return 1;
}

// Assimp's FBX writer takes key times for seconds, whatever the
// animation's rate: give it seconds.
void KeysInSeconds(aiScene& scene) {
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        aiAnimation& animation = *scene.mAnimations[a];
        if (!(animation.mTicksPerSecond > 0) || animation.mTicksPerSecond == 1) continue;
        const double scale = 1.0 / animation.mTicksPerSecond;
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            aiNodeAnim& channel = *animation.mChannels[c];
            for (unsigned k = 0; k < channel.mNumPositionKeys; ++k)
                channel.mPositionKeys[k].mTime *= scale;
            for (unsigned k = 0; k < channel.mNumRotationKeys; ++k)
                channel.mRotationKeys[k].mTime *= scale;
            for (unsigned k = 0; k < channel.mNumScalingKeys; ++k)
                channel.mScalingKeys[k].mTime *= scale;
        }
        animation.mDuration *= scale;
        animation.mTicksPerSecond = 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dae2fbx <in.dae> <out.fbx> 0\n");
        return 2;
    }
    // No post-processing: fbx2gmf does it on the FBX, once.
    Assimp::Importer importer;
    if (!importer.ReadFile(argv[1], 0) || !importer.GetScene()->mRootNode)
        return Fail(argv[1], importer.GetErrorString());
    std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
    KeysInSeconds(*scene);
    Assimp::Exporter exporter;
    // ASCII FBX: Assimp's binary FBX writer makes files its own reader
    // rejects ("block offset is out of range"). The third argument is
    // accepted for the engine's command line and changes nothing.
    if (exporter.Export(scene.get(), "fbxa", argv[2]) != AI_SUCCESS) {
        std::error_code ec;
        std::filesystem::remove(argv[2], ec);
        return Fail(argv[1], exporter.GetErrorString());
    }
    std::printf("dae2fbx: %s: %u meshes, %u materials, %u animations\n", argv[2], scene->mNumMeshes,
                scene->mNumMaterials, scene->mNumAnimations);
    return 0;
}
