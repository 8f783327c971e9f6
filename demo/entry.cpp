#include "entry.h"

#include "app.h"
#include "main_loop.h"
#include "renderer.h"
#include "scene.h"
#include "scene_contents.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

int BuildDemo() {
    InitializeEngine();
    TApp::Initialize();
    TRenderer::Initialize();
    PaintSkyBox(TApp::AbstractZipFile("Textures\\Skybox.mat"));
    CreateCharacter(TApp::AbstractZipDir("Models\\Characters\\Orbiton\\"));
    LoadAnimations("Animations.txt");
    LoadLevel(TApp::AbstractZipFile("Levels\\TempLevel\\mesh.gmf"));
    CreateCameraRig();
    CreateSun();
    if (ClipCount() > 0) SelectClip(0);
    return 0;
}

int DemoEntry() {
    BuildDemo();
    return MainLoop();
}

int RunDemo() {
    // The data folder is found from the executable's folder, wherever the
    // program was started from.
    ChangeDir(ExecutableDir());
    return RunGuarded(DemoEntry);
}

} // namespace tamblor
