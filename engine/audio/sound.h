#pragma once
// Sounds: a file decoded once per canonical location into one OpenAL buffer,
// shared by every handle loaded from that location and by the sources that
// play it.

#include "assets/shared_asset.h"
#include "audio/sound_samples.h"
#include "core/object.h"

#include <string>

namespace vantor {

class TSound;
class TSource;

class TSoundReference : public TSharedReference {
  public:
    // The OpenAL buffer; 0 without a sound device.
    unsigned Buffer = 0;
    // Sources of this sound whose OpenAL source still exists.
    int countsources = 0;
    // Application time in whole milliseconds when the last source was made.
    int lastsourcetime = 0;
    int lastsourcetimerandomoffset = 0;

    Ref<TSound> Instance();
    // Runs at the last user's release: says so, deletes the buffer, leaves the cache.
    void Free() override;
    // Makes the buffer and fills it with the samples; false when OpenAL
    // refuses them. Without a device there is nothing to fill: true.
    bool Upload(const TSoundSamples& samples);
};

class TSound : public TSharedHandle<TSoundReference> {
  public:
    using TSharedHandle::TSharedHandle;

    int ActiveSources() const;
    int GetLastSourceTime() const;
    // A new source of this sound, not playing; flag bit 0 loops it.
    Ref<TSource> Cue(int flags = 0);
    // A new source of this sound, playing.
    Ref<TSource> Play(int flags = 0);
};

// The sound for a plain, "abstract::", "zip::" or "incbin::" name: RIFF/WAVE
// PCM or Ogg Vorbis, decoded by content. A location already loaded gives a
// new handle at once; a file that cannot be played logs
// "Warning: Failed to load sound." and gives null.
Ref<TSound> LoadSound(const std::string& path);

} // namespace vantor
