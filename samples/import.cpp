// Import: loads the model named on the command line (GMF, FBX, COLLADA,
// glTF, GLB or OBJ; the outside formats are converted to GMF beside the
// file on first load), frames it with the camera, lights it and plays its
// first animation when it has one. F12 saves the window as "import.png" in
// the working folder; Escape ends the program.

#include "common/sample_window.h"
#include "vantor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vantor;

namespace {

std::string g_model;

// The world-space box of every vertex of the model: skinned surfaces hold
// their vertices in the bind pose, which is what the camera frames.
void Bounds(TEntity* e, TVec3& lo, TVec3& hi, bool& any) {
    if (GetEntityClass(e) == CLASS_MESH)
        for (int i = 1; i <= CountSurfaces(static_cast<TMesh*>(e)); ++i) {
            TSurface* s = GetSurface(static_cast<TMesh*>(e), i);
            for (int v = 0; v < CountVertices(s); ++v) {
                const TVec3 p = TFormPoint(s->GetVertexPosition(v), e, nullptr);
                lo = any ? TVec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
                hi = any ? TVec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
                any = true;
            }
        }
    for (int i = 1; i <= CountChildren(e); ++i)
        Bounds(GetChild(e, i), lo, hi, any);
}

// Puts the camera in front of the model (-Z is its front), a little above,
// far enough to see all of it.
void Frame(TCamera* camera, TEntity* model) {
    TVec3 lo, hi;
    bool any = false;
    Bounds(model, lo, hi, any);
    const TVec3 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const TVec3 size{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    const float radius =
        std::max(0.01f, std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z) / 2);
    PositionEntity(camera, {centre.x, centre.y + radius * 0.5f, centre.z - radius * 2.2f});
    TPivot* target = CreatePivot();
    PositionEntity(target, centre);
    PointEntity(camera, target);
    FreeEntity(target);
    std::printf("model box %.3g x %.3g x %.3g\n", size.x, size.y, size.z);
}

int Sample() {
    sample::TSampleView view;
    if (!sample::OpenSampleWindow("Vantor sample: import", &view)) return 1;

    TMesh* model = LoadMesh(g_model);
    if (!model) {
        std::fprintf(stderr, "import: cannot load \"%s\"\n", g_model.c_str());
        return 1;
    }
    TCamera* camera = view.camera;
    CameraClearColor(camera, {0.3f, 0.3f, 0.35f, 1});
    Frame(camera, model);
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {45, 30, 0});
    AmbientLight({0.35f, 0.35f, 0.35f});

    const int frames = AnimationLength(model, 0);
    if (frames > 1) std::printf("animation of %d frames\n", frames);
    std::fflush(stdout);
    float frame = 0;
    while (!KeyHit(KEY_ESCAPE)) {
        if (frames > 1) {
            // The converters sample animations at 30 frames a second.
            frame += AppSpeed() * 0.5f;
            Animate(model, frame);
        }
        UpdateWorld(AppSpeed());
        sample::DrawFrame(view);
        if (KeyHit(KEY_F12) && SaveBuffer(BackBuffer(), "import.png")) {
            std::printf("saved import.png\n");
            std::fflush(stdout);
        }
        Flip();
        UpdateAppTime();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_import <model file>\n");
        return 2;
    }
    g_model = argv[1];
    return RunGuarded(Sample);
}
