// Scene: an outdoor scene opened from its scene file (written by the scene
// writer into the build's data folder, or the file given as the argument):
// a terrain with trees, crates that fall and settle, rocks, lamp posts with
// point lights, the sun. A progress bar shows while the scene loads. The
// camera flies freely: the mouse turns it, W and S move it along its view,
// A and D sideways. Once a second the program prints where the camera is.
// Escape ends the program.

#include "common/terrain_scene.h"

#include <algorithm>
#include <cstdio>

using namespace vantor;
using namespace vantor::sample;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kFlySpeed = 8;     // metres a second
constexpr float kMouseTurn = 0.2f; // degrees per pixel

void DrawProgress(float fraction) {
    SetBuffer(BackBuffer());
    SetBlend(0);
    SetColorf(0.08f, 0.09f, 0.11f);
    DrawRect(0, 0, kWidth, kHeight);
    SetColorf(0.3f, 0.3f, 0.32f);
    DrawRect(100, 284, 600, 32);
    SetColorf(0.95f, 0.7f, 0.2f);
    DrawRect(104, 288, static_cast<int>(592 * fraction), 24);
    SetColorf(1, 1, 1);
    DrawText("Loading scene... " + std::to_string(static_cast<int>(fraction * 100)) + "%", 100,
             256);
    Flip(0);
    std::printf("loading %.2f\n", fraction);
    std::fflush(stdout);
}

// What the scene's keys ask of its models: "mass" makes a falling body,
// "light" (a colour) and "range" a point light on top of the model.
int DressModels(TEntity* entity) {
    int models = 0;
    for (int i = 1; i <= CountChildren(entity); ++i)
        models += DressModels(GetChild(entity, i));
    if (GetClass(entity) != CLASS_MODEL) return models;
    auto* body = static_cast<TBody*>(entity);
    EntityType(body, kSolid);
    if (const std::string mass = GetEntityKey(entity, "mass"); !mass.empty())
        SetBodyMass(body, std::stof(mass));
    if (const std::string light = GetEntityKey(entity, "light"); !light.empty()) {
        TPointLight* lamp =
            CreatePointLight(std::stof(GetEntityKey(entity, "range", "10")), entity);
        PositionEntity(lamp, {0, 3.2f, 0});
        float r = 1, g = 1, b = 1;
        std::sscanf(light.c_str(), "%f,%f,%f", &r, &g, &b);
        EntityColor(lamp, {r, g, b, 1});
    }
    return models + 1;
}

TTerrain* FindTerrain(TEntity* root) {
    for (int i = 1; i <= CountChildren(root); ++i)
        if (GetClass(GetChild(root, i)) == CLASS_TERRAIN)
            return static_cast<TTerrain*>(GetChild(root, i));
    return nullptr;
}

int Sample(const std::string& path) {
    TSampleView view;
    if (!OpenSampleView("Vantor sample: scene", &view)) return 1;
    RegisterAbstractPath(ExtractDir(path));
    TPivot* scene = LoadScene(path, DrawProgress);
    if (!scene) {
        std::fprintf(stderr, "sample_scene: cannot load %s\n", path.c_str());
        return 1;
    }
    TTerrain* terrain = FindTerrain(scene);
    if (!terrain) return 1;
    const int models = DressModels(scene);
    std::printf("scene loaded: %d models, %d trees, name %s\n", models,
                CountVegetationInstances(terrain, 0), GetEntityKey(scene, "name").c_str());
    std::fflush(stdout);

    float yaw = 0, pitch = 15;
    PositionEntity(view.camera, OnGround(terrain, 0, -28, 4));
    MoveMouse(kWidth / 2, kHeight / 2);
    FlushMouse();
    while (!KeyHit(KEY_ESCAPE)) {
        const float seconds = AppSpeed() / 60;
        yaw -= (MouseX() - kWidth / 2) * kMouseTurn;
        pitch = std::clamp(pitch + (MouseY() - kHeight / 2) * kMouseTurn, -85.f, 85.f);
        MoveMouse(kWidth / 2, kHeight / 2);
        RotateEntity(view.camera, {pitch, yaw, 0});
        MoveEntity(view.camera, {(KeyDown(KEY_D) - KeyDown(KEY_A)) * kFlySpeed * seconds, 0,
                                 (KeyDown(KEY_W) - KeyDown(KEY_S)) * kFlySpeed * seconds});
        // Never below the ground.
        TVec3 at = EntityPosition(view.camera, 1);
        at.y = std::max(at.y, TerrainElevation(terrain, at.x, at.z) + 0.5f);
        PositionEntity(view.camera, at, 1);
        UpdateWorld(AppSpeed());
        RenderFrame(view);
        char extra[48];
        std::snprintf(extra, sizeof extra, " yaw %.1f", yaw);
        ReportPosition("camera", view.camera, terrain, extra);
    }
    return 0;
}

std::string scenePath;

int Entry() {
    return Sample(scenePath);
}

} // namespace

int main(int argc, char** argv) {
    scenePath = argc > 1 ? argv[1] : ExecutableDir() + "/../data/Scenes/Outdoor/outdoor.qsn";
    return RunGuarded(Entry);
}
