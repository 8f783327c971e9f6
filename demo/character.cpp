/*
 * Makes the character from its folder prefix and keeps each clip in two maps: one keyed by the
 * decimal string of its id, given in order of addition, and one by name, where a repeated name
 * replaces the earlier entry in that map only.
 */
#include "character.h"

namespace tamblor {

vantor::Ref<TCharacter> TCharacter::Create(const std::string& path) {
    vantor::Ref<TCharacter> character = vantor::MakeRef<TCharacter>();
    character->Path = path;
    character->Mesh = vantor::LoadMesh(path + "Mesh.gmf", nullptr, 0);
    return character;
}

void TCharacter::AddAnim(const std::string& name, int start, int end, int flags, float speed) {
    vantor::Ref<TAnimation> anim = TAnimation::Create(name, start, end, flags, speed);
    AnimMapID[std::to_string(AnimCount)] = anim;
    AnimMapName[name] = anim;
    AnimCount += 1;
}

TAnimation* TCharacter::AnimationFromID(int id) const {
    auto found = AnimMapID.find(std::to_string(id));
    return found != AnimMapID.end() ? found->second.get() : nullptr;
}

void TCharacter::Animate(TAnimation* anim) {
    if (anim) anim->Play(Mesh);
}

void TCharacter::Update() {
    // The flag is set by EnableEyeLid, so a character that never enabled its eyelids never blinks.
    if (EyeLidEnabled == 1) UpdateEyeLid();
}

} // namespace tamblor
