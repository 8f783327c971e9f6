// Vegetation: the terrain sample's hills covered with grass, bushes and
// trees (well over 100,000 instances, the generated set in the data folder),
// drawn as instanced meshes near the camera and as billboards far away. The
// layer settings come from each model's key file. A character controller
// carries the camera at eye height: W and S walk, A and D turn; tree trunks
// stop it, grass and bushes do not.
// Once a second the program prints where it stands and what the last frame
// drew of the vegetation: "vegetation at x y z ground g instances n drawcalls
// c billboards b quads q". Escape ends the program.

#include "common/terrain_scene.h"

#include <cstdio>
#include <string>

using namespace vantor;
using namespace vantor::sample;

namespace {

constexpr float kEyes = 1.6f;

// Layer settings read from the model's key file (lower-case keys).
float Key(TModel* model, const char* key, float fallback) {
    const std::string value = GetEntityKey(model, key);
    return value.empty() ? fallback : std::stof(value);
}

// Loads the model into the layer, takes its settings and scatters it.
int Plant(TTerrain* terrain, const std::string& name, int layer, float maxslope) {
    const std::string path = "abstract::" + name + ".gmf";
    // Held while the layer loads it, so the model is read once.
    TModel* model = LoadModel(path);
    if (!model || !SetVegetationModel(terrain, path, layer)) {
        std::fprintf(stderr, "cannot load the vegetation model %s\n", path.c_str());
        return 0;
    }
    TVegetationLayer& l = terrain->quadtree->layer[layer];
    l.lodDistance = Key(model, "loddistance", l.lodDistance);
    l.usebillboards = int(Key(model, "usebillboards", 0));
    l.castshadows = int(Key(model, "castshadows", 1));
    l.density = Key(model, "density", l.density);
    l.randomscale = Key(model, "randomscale", 0);
    l.maxslope = maxslope;
    const float viewrange = Key(model, "viewrange", l.viewrange);
    const int collision = int(Key(model, "collisiontype", 0));
    FreeEntity(model);
    GenerateVegetation(terrain, layer, 0);
    SetVegetationViewDistance(terrain, layer, viewrange);
    if (collision) SetVegetationCollisionType(terrain, layer, kSolid);
    return CountVegetationInstances(terrain, layer);
}

std::string Statistics() {
    const TVegetationStatistics s = VegetationStatistics(*CurrentWorld());
    return " instances " + std::to_string(s.instancesdrawn) + " drawcalls " +
           std::to_string(s.drawcalls) + " billboards " + std::to_string(s.billboardsdrawn) +
           " quads " + std::to_string(s.billboardquads);
}

int Sample() {
    TSampleView view;
    if (!OpenSampleView("Vantor sample: vegetation", &view)) return 1;
    RegisterAbstractPath(ExecutableDir() + "/../data/Models/Vegetation");
    TTerrain* terrain = CreateHillyTerrain();
    if (!terrain) return 1;
    int planted = Plant(terrain, "grass", 0, 35);
    planted += Plant(terrain, "bush", 1, 30);
    planted += Plant(terrain, "tree", 2, 25);
    std::printf("planted %d instances\n", planted);
    std::fflush(stdout);

    TController* walker = CreateWalker(terrain, PathX(0), 0);

    float angle = 0;
    while (!KeyHit(KEY_ESCAPE)) {
        angle = SteerWalker(walker, angle);
        const TVec3 feet = EntityPosition(walker, 1);
        PositionEntity(view.camera, {feet.x, feet.y + kEyes, feet.z});
        RotateEntity(view.camera, {8, angle, 0});
        RenderFrame(view);
        ReportPosition("vegetation", walker, terrain, Statistics());
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
