#include "globals.h"

#include <cstdlib>

namespace tamblor {

const std::string AppName = "Tamblor";
const std::string AppSubtitle = "Animation Demo";
const std::string AppVersion = "";

std::string PakPassword() {
    const char* password = std::getenv("TAMBLOR_PAK_PASSWORD");
    return password && *password ? password : "QU1LT8R";
}

std::string DataDir;
TLoopState LoopState;

vantor::Ref<vantor::TWorld> MainWorld;
vantor::Ref<vantor::TCamera> MainCamera;
vantor::Ref<vantor::TWorld> SkyWorld;
vantor::Ref<vantor::TCamera> SkyCamera;
vantor::Ref<vantor::TPivot> CameraPivot;
vantor::Ref<vantor::TPivot> CameraTarget;
vantor::Ref<vantor::TBuffer> SceneBuffer;
vantor::Ref<vantor::TBuffer> LightBuffer;

} // namespace tamblor
