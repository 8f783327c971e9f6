// The character and its clips: loaded at start-up, played by the main loop.

#include "character_globals.h"
#include "clip_file.h"
#include "globals.h"
#include "scene_contents.h"

#include "vantor.h"

namespace tamblor {

void CreateCharacter(const std::string& path) {
    Character = TCharacter::Create(path);
    // The engine carries its own shaders, so a demo without its data would
    // otherwise run on in an empty courtyard.
    if (!Character->Mesh) {
        const std::string mesh = vantor::ForwardSlashes(path + "Mesh.gmf");
        vantor::AppLogError("Failed to load the character \"" + mesh + "\".",
                            "Cannot find \"" + mesh +
                                "\": " + vantor::DescribeAbstractPathFolders() +
                                " (with its packages); is the data folder missing or misplaced?");
    }
    // Surface 4 of the character mesh carries the eyelids.
    Character->EnableEyeLid(4);
}

void LoadAnimations(const std::string& path) {
    if (Character) LoadClipFile(path, *Character);
}

int ClipCount() {
    return Character ? Character->AnimCount : 0;
}

void SelectClip(int index) {
    CurrentAnim = Character ? Character->AnimationFromID(index) : nullptr;
}

void UpdateCharacter() {
    if (Character) Character->Update();
}

void PlayCurrentClip() {
    if (Character && CurrentAnim) Character->Animate(CurrentAnim);
}

void PoseFrame(float frame) {
    if (Character) TAnimation::Debug(Character->Mesh, frame);
}

std::optional<TClipFrames> CurrentClipFrames() {
    if (!CurrentAnim) return std::nullopt;
    return TClipFrames{CurrentAnim->StartFrame, CurrentAnim->EndFrame};
}

} // namespace tamblor
