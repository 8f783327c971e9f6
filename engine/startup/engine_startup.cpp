#include "startup/engine_startup.h"

#include "assets/gmf_loader.h"
#include "assets/material_loader.h"
#include "assets/model_api.h"
#include "assets/texture_loader.h"
#include "audio/audio_api.h"
#include "audio/audio_device.h"
#include "effects/effects_register.h"
#include "embedded/default_font.h"
#include "embedded/engine_data.h"
#include "physics/body.h"
#include "physics/controller.h"
#include "physics/vehicle.h"
#include "render/asset_hooks.h"
#include "runtime/clock.h"
#include "runtime/log.h"
#include "runtime/stream_protocols.h"
#include "scene/world_hooks.h"
#include "script/model_script.h"
#include "script/scene_script.h"
#include "script/script_host.h"
#include "terrain/terrain_draw.h"
#include "vegetation/vegetation_draw.h"

namespace vantor {

namespace {

void StartRendererForWorld() {
    InitializeRenderer();
}

// A machine without a sound device runs silently instead of refusing to
// make worlds.
void OpenSoundDevice() {
    AudioDeviceAvailable();
}

} // namespace

void InitializeEngine() {
    static bool started = false;
    if (started) return;
    started = true;

    // The log stream takes the place of standard output before anything
    // else can print.
    SetStandardOutput(std::make_unique<TLogStream>());
    RegisterDefaultFont();
    RegisterEngineData();
    InitializeStreamProtocols();
    // Fix the clock's origin at start-up rather than at the first frame.
    THighResTimer().Time();
    InstallAssetHooks();
    RegisterTextureLoaders();
    TMeshLoaders::Register("gmf", std::make_shared<TGMFMeshLoader>());
    InitializeMaterials();
    RegisterScriptHooks();
    WorldStartHooks().openSoundDevice = OpenSoundDevice;
    WorldStartHooks().startRenderer = StartRendererForWorld;
    RegisterBodies();
    RegisterVehicles();
    RegisterModelHooks();
    RegisterModelScriptHooks();
    RegisterSceneScriptHooks();
    RegisterControllers();
    RegisterTerrainDrawing();
    RegisterEffects();
    RegisterVegetationDrawing();
    RegisterAudio();
}

} // namespace vantor
