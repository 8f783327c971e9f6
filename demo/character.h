#pragma once
// The demo's character: its mesh, its clips, and the eyelids that blink by
// swapping the texture of one surface on a timer.

#include "blink.h"
#include "clip.h"

#include "vantor.h"

#include <array>
#include <map>
#include <string>

namespace tamblor {

class TCharacter : public vantor::TObject {
  public:
    // Folder prefix of the character's files: ends with a separator, or is a
    // "zip::" package prefix.
    std::string Path;
    // Null when "Mesh.gmf" could not be loaded.
    vantor::Ref<vantor::TMesh> Mesh;
    // Physics body; the demo makes none.
    vantor::Ref<vantor::TEntity> Body;
    // Clips added so far, and the id of the next one.
    int AnimCount = 0;
    std::map<std::string, vantor::Ref<TAnimation>> AnimMapID;
    std::map<std::string, vantor::Ref<TAnimation>> AnimMapName;

    int EyeLidEnabled = 0;
    vantor::Ref<vantor::TMaterial> EyeLidMaterial;
    // Indexed by blink state (see EyeLidFileOfState).
    std::array<vantor::Ref<vantor::TTexture>, EYELID_STATES> EyeLidTex;
    // Null when the mesh has no such surface: the blink then does nothing.
    vantor::Ref<vantor::TSurface> EyeLidSurface;
    vantor::Ref<TBlinkTimer> EyeLidTimer;
    int EyeLidState = 0;
    TBlinkTimerSource EyeLidTimers = CreatePlatformBlinkTimer;

    // Loads Path + "Mesh.gmf"; a failed load leaves Mesh null.
    static vantor::Ref<TCharacter> Create(const std::string& path);

    // Turns blinking off and paints the resting look back.
    void DisableEyeLid();
    // Loads the eyelid material and textures beside the mesh and starts the
    // rest before the first blink. surfaceindex counts from 1.
    void EnableEyeLid(int surfaceindex);
    // One blink step once the pending pause has run out.
    void UpdateEyeLid();

    void AddAnim(const std::string& name, int start, int end, int flags, float speed);
    // Null for an id that was never added.
    TAnimation* AnimationFromID(int id) const;
    // Plays anim on the mesh.
    void Animate(TAnimation* anim);
    void Update();

  private:
    void ShowEyeLid(int state);
    void StopEyeLidTimer();
    void StartEyeLidTimer(float hertz);
};

} // namespace tamblor
