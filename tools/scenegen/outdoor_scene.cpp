/*
 * Assembles the outdoor scene and writes it. The models and terrain files come first, because the
 * terrain's vegetation needs tree.gmf and its tree count goes into the result. The scene text then
 * gets a terrain block, a crate group with one crate nested in another, a group holding a ring of
 * rocks, three lamp posts whose ids target one another, and a spawn block. Model places objects on
 * the ground through OutdoorHeight. On success, counts (when given) receives fixed model and group
 * totals plus the tree count.
 */
#include "outdoor_scene.h"

#include "outdoor_models.h"
#include "outdoor_terrain.h"
#include "scene_text_writer.h"

#include <cmath>

namespace scenegen {

namespace {

// The properties are always path, position, rotation and scale in that order, and callers rely on
// index 3 being scale; y is the ground height at (x, z) plus above.
TSceneObject Model(const std::string& path, float x, float z, float yaw = 0, float above = 0) {
    return {"model",
            {{"path", path},
             {"position", Triple(x, OutdoorHeight(x, z) + above, z)},
             {"rotation", Triple(0, yaw, 0)},
             {"scale", Triple(1, 1, 1)}},
            {},
            {}};
}

TSceneObject Terrain() {
    TSceneObject t{"terrain", {}, {}, {}};
    // The companion file names match what WriteOutdoorTerrain writes with base "outdoor", e.g.
    // outdoor_height.raw.
    t.properties = {
        {"resolution", std::to_string(kOutdoorResolution)},
        {"meterspertile", "1"},
        {"altitude", Number(kOutdoorAltitude)},
        {"heightmap", "outdoor_height.raw"},
        {"detaillevels", "5"},
        {"basetexture", "grass.dds"},
        {"texture0", "Textures/grass.dds"},
        {"texturescale0", "6"},
        {"textureblend0", "1"},
        {"texture1", "cliff.dds"},
        {"texturescale1", "10"},
        {"textureblend1", "1"},
        {"triplanarmapping1", "1"},
        {"constraints1", "0,60,30,90"},
        {"texture2", "sand.dds"},
        {"texturescale2", "8"},
        {"textureblend2", "1"},
        {"texturerotation2", "45"},
        {"layercolor2", "1,0.95,0.85,1"},
        {"hiddentiles", "1"},
        {"vegetationmodel0", "tree.gmf"},
        {"vegetationviewrange0", "250"},
        {"vegetationloddistance0", "60"},
        {"vegetationcastshadows0", "1"},
        {"vegetationbillboards0", "0"},
        {"vegetationcollisiontype0", "1"},
    };
    return t;
}

} // namespace

bool WriteOutdoorScene(const std::filesystem::path& folder, TOutdoorCounts* counts) {
    if (!WriteOutdoorModels(folder)) return false;
    const int trees = WriteOutdoorTerrain(folder, (folder / "outdoor").string());
    if (trees < 0) return false;

    TSceneText scene;
    scene.keys = {{"name", "\"Outdoor\""}, {"author", "scenegen"}};
    scene.objects.push_back(Terrain());

    // Crates stacked in a group, the top one nested in the one below it.
    TSceneObject crates{"group", {}, {}, {}};
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: i % 3 picks the column and i / 3 the row. For example, i = 4 gives x
        // = -3.5, z = 8.5 and a yaw of 60, and each crate sits 0.2 above the ground.
        TSceneObject crate =
            Model("crate.gmf", -6 + 2.5f * (i % 3), 6 + 2.5f * (i / 3), 15.f * i, 0.2f);
        crate.properties.push_back({"\"mass\"", "10"});
        crate.properties.push_back({"id", "crate" + std::to_string(i)});
        crates.children.push_back(crate);
    }
    TSceneObject stack = Model("crate.gmf", 4, 6, 30, 0.2f);
    stack.properties.push_back({"\"mass\"", "10"});
    // Unlike the blocks Model builds, the top crate's position adds no ground height; it sits
    // inside the stack's block.
    TSceneObject top{"model",
                     {{"path", "crate.gmf"},
                      {"position", Triple(0, 1.5f, 0)},
                      {"rotation", Triple(0, 20, 0)},
                      {"\"mass\"", "5"}},
                     {},
                     {}};
    stack.children.push_back(top);
    crates.children.push_back(stack);

    // Rocks in a ring, in a group inside a group.
    TSceneObject rocks{"group", {}, {}, {}};
    for (int i = 0; i < 8; ++i) {
        // 0.785 is close to pi / 4, so eight steps go round a circle of radius 22; e.g. i = 2
        // lands near (0, 22).
        const float a = i * 0.785f;
        TSceneObject rock = Model("rock.gmf", 22 * std::cos(a), 22 * std::sin(a), 40.f * i);
        // Index 3 is Model's scale entry; e.g. i = 2 gets a scale of 1.6, 1, 1.
        rock.properties[3].second = Triple(1 + 0.3f * (i % 3), 1, 1 + 0.2f * (i % 2));
        rocks.children.push_back(rock);
    }
    // props has rocks as its only child, giving a group inside a group.
    TSceneObject props{"group", {}, {}, {rocks}};

    // Lamp posts lit by point lights; each targets the next.
    std::vector<TSceneObject> lamps;
    for (int i = 0; i < 3; ++i) {
        TSceneObject lamp = Model("lamp.gmf", -10 + 10.f * i, -4);
        lamp.properties.push_back({"id", "lamp" + std::to_string(i)});
        // (i + 1) % 3 wraps around, so lamp2 targets lamp0.
        lamp.properties.push_back({"target0", "lamp" + std::to_string((i + 1) % 3)});
        lamp.properties.push_back({"\"light\"", "1,0.85,0.6"});
        lamp.properties.push_back({"\"range\"", "12"});
        lamp.userdata = "lamp " + std::to_string(i);
        lamps.push_back(lamp);
    }
    // The start point: a kind the loader does not build.
    TSceneObject start{"spawn", {{"position", Triple(0, OutdoorHeight(0, -25) + 3, -25)}}, {}, {}};

    scene.objects.push_back(crates);
    scene.objects.push_back(props);
    for (const TSceneObject& lamp : lamps)
        scene.objects.push_back(lamp);
    scene.objects.push_back(start);
    if (!WriteScene(scene, folder / "outdoor.qsn")) return false;
    // 19 models (6 crates, the stack and its top, 8 rocks and 3 lamps) and 3 groups (crates, props
    // and rocks).
    if (counts) *counts = {6 + 2 + 8 + 3, 3, trees};
    return true;
}

} // namespace scenegen
