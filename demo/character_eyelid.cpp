#include "character.h"

namespace tamblor {

void TCharacter::EnableEyeLid(int surfaceindex) {
    EyeLidMaterial = vantor::LoadMaterial(Path + "EyeLid.mat", 0);
    for (int state = 0; state < EYELID_STATES; ++state) {
        std::string file = "EyeLid_" + std::to_string(EyeLidFileOfState[state]) + ".dds";
        EyeLidTex[state] = vantor::LoadTexture(Path + file, 0);
    }
    EyeLidSurface = vantor::GetSurface(Mesh, surfaceindex);
    // Without the surface a timer would only take one of the platform's few.
    if (EyeLidSurface) StartEyeLidTimer(EyeLidRestHertz());
    EyeLidEnabled = 1;
}

void TCharacter::DisableEyeLid() {
    ShowEyeLid(1);
    // A timer left running would hold one of the platform's few for nothing.
    StopEyeLidTimer();
    EyeLidTex = {};
    EyeLidMaterial = nullptr;
    EyeLidSurface = nullptr;
    EyeLidEnabled = 0;
}

void TCharacter::StopEyeLidTimer() {
    if (EyeLidTimer) EyeLidTimer->Stop();
    EyeLidTimer = nullptr;
}

void TCharacter::StartEyeLidTimer(float hertz) {
    StopEyeLidTimer();
    EyeLidTimer = EyeLidTimers ? EyeLidTimers(hertz) : nullptr;
}

void TCharacter::UpdateEyeLid() {
    // A refused timer, or no eyelid surface: nothing to time or to paint.
    if (!EyeLidTimer || !EyeLidSurface || EyeLidTimer->Ticks() <= 0) return;
    EyeLidState = NextEyeLidState(EyeLidState);
    StartEyeLidTimer(EyeLidPauseHertz(EyeLidState));
    ShowEyeLid(EyeLidState);
}

void TCharacter::ShowEyeLid(int state) {
    if (!EyeLidSurface || !EyeLidMaterial) return;
    vantor::SetMaterialTexture(EyeLidMaterial, EyeLidTex[state], 0);
    vantor::PaintSurface(EyeLidSurface, EyeLidMaterial);
}

} // namespace tamblor
