#include "renderer.h"

#include "globals.h"
#include "hud.h"
#include "scene_seams.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

int TRenderer::Render() {
    RenderScene();
    Draw2D();
    PresentLightBuffer();
    Flip(0);
    return 0;
}

int TRenderer::Draw2D() {
    for (const THudLine& line : HudLines(LoopState, UPS(), CurrentClipFrames()))
        DrawHudText(line.text, 0, line.y);
    return 0;
}

} // namespace tamblor
