#pragma once
// TSource: one playback of a sound, one OpenAL source. Without a sound
// device, or when OpenAL had no source left to give (id 0), every operation
// is skipped and the state reads 0.
//
// Destroying a source that is still playing lets it play to its end: its
// OpenAL source waits in the audio module's pending list, with the sound it
// plays, until the garbage pass at the start of a world update sees it
// stopped. A paused one is stopped, as nothing could resume it.

#include "audio/sound.h"
#include "core/object.h"
#include "math/vec3.h"

namespace vantor {

enum TSourceState { SOURCE_STOPPED = 0, SOURCE_PLAYING = 1, SOURCE_PAUSED = 2 };
enum TSourceFlags { SOURCE_LOOP = 1 };

class TSource : public TObject {
  public:
    ~TSource() override;

    // Deletes the pending OpenAL sources that have stopped.
    static void CollectGarbage();
    // The device is closing: deletes every pending source, stopped or not,
    // and forgets the live ones, whose OpenAL sources go with the device.
    static void ForgetDevice();
    // OpenAL sources made and not yet deleted, pending ones included.
    static int LiveSources();

    // Plays unless already playing (a paused source goes on where it was).
    void Resume();
    // From the start.
    void Play();
    void Pause();
    void Stop();
    // SOURCE_STOPPED, SOURCE_PLAYING or SOURCE_PAUSED.
    int GetState() const;
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPositionf(float x, float y, float z);
    void SetPosition(const TVec3& position);
    // At a world position, or with null relative to the listener at its origin.
    void SetPosition(const TVec3* position);
    // Beyond it the source is silent; the gain falls linearly towards it.
    void SetRange(float range);
    void SetVelocity(const TVec3& velocity);
    void SetLooping(int flag);
    // Null for a null sound. Starts relative to the listener, at its origin.
    static Ref<TSource> Create(TSound* sound, int flags = 0);

    // The source's own handle on its sound, so that the buffer stays while it plays.
    Ref<TSound> sound;
    unsigned id = 0;
    float range = 0;

  private:
    bool Ready() const;
};

} // namespace vantor
