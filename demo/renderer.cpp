/*
 * Creates the off-screen buffers and draws each frame through them. The sky world and then the
 * main world are rendered into SceneBuffer. Its targets feed the lighting pass into LightBuffer,
 * the HUD goes on top, and LightBuffer's colour is drawn upright onto the back buffer and flipped.
 */
#include "renderer.h"

#include "app.h"
#include "globals.h"
#include "hud.h"
#include "scene.h"
#include "scene_contents.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

namespace {

// Everything the demo draws renders every camera of the world in one call.
constexpr int kRenderAll = 45843;

} // namespace

int TRenderer::Initialize() {
    LightBuffer = CreateBuffer(ScreenWidth, ScreenHeight, BUFFER_COLOR0);
    SceneBuffer =
        CreateBuffer(ScreenWidth, ScreenHeight, BUFFER_DEPTH | BUFFER_COLOR0 | BUFFER_COLOR1);
    return 0;
}

int TRenderer::Render() {
    SetBuffer(SceneBuffer);
    AimSkyCamera();
    SetWorld(SkyWorld);
    RenderWorld(kRenderAll);
    SetWorld(MainWorld);
    RenderWorld(kRenderAll);
    SetBuffer(LightBuffer);
    // Must follow both world renders, since it reads SceneBuffer's finished targets.
    RenderLights(SceneBuffer);
    Draw2D();
    SetBuffer(BackBuffer());
    // The buffer's rows run bottom-up: a negative height draws it upright.
    DrawImage(GetColorBuffer(LightBuffer, 0), 0, GraphicsHeight(), GraphicsWidth(),
              -GraphicsHeight());
    Flip(0);
    return 0;
}

int TRenderer::Draw2D() {
    // Drawn after RenderLights, so the text lands on the lit image in LightBuffer.
    for (const THudLine& line : HudLines(LoopState, UPS(), CurrentClipFrames()))
        DrawText(line.text, 0, line.y);
    return 0;
}

int TApp::DrawLoadingScreen() {
    RenderWorld(kRenderAll);
    Flip(-1);
    {
        // The texture is held only inside this block and released after being drawn.
        const Ref<TTexture> image = LoadTexture("Images\\Loading01.dds", 0);
        DrawImage(image, 0, 0, ScreenWidth, ScreenHeight);
    }
    RenderWorld(kRenderAll);
    Flip(-1);
    return 0;
}

} // namespace tamblor
