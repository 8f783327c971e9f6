/*
 * Wraps one OpenAL source per TSource and keeps module state shared by every source: a count of
 * live OpenAL sources and a pending list of sources destroyed while still playing. Create makes
 * and sets up the OpenAL source and raises the sound's countsources. The destructor either deletes
 * the OpenAL source or parks it, with a handle on its sound, in the pending list. CollectGarbage
 * drains that list as sources stop, and ForgetDevice empties it when the device closes.
 */
#include "audio/source.h"

#include "audio/al_space.h"
#include "audio/audio_device.h"
#include "runtime/clock.h"

#include <AL/al.h>

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// A source destroyed while playing: its OpenAL source and the sound it plays.
struct TPendingSource {
    ALuint id;
    // Keeps the sound's buffer alive until the OpenAL source playing it is deleted.
    Ref<TSound> sound;
};

struct TAudioSources {
    std::vector<TPendingSource> pending;
    // Raised once per generated source and lowered once per deletion.
    int live = 0;
};

TAudioSources& State() {
    static TAudioSources state;
    return state;
}

void CountDown(TSound* sound) {
    if (sound && sound->reference) --sound->reference->countsources;
}

void DeleteSource(ALuint id, TSound* sound) {
    alDeleteSources(1, &id);
    --State().live;
    CountDown(sound);
}

ALint StateOf(ALuint id) {
    // Starts as stopped, so a failed query reads as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

bool TSource::Ready() const {
    return id && AudioDeviceAvailable();
}

TSource::~TSource() {
    if (!Ready()) {
        // There is no OpenAL source to delete, but Create still counted this source in
        // countsources.
        CountDown(sound);
        return;
    }
    const ALint state = StateOf(id);
    if (state == AL_PLAYING) {
        // The sound moves into the pending entry, so its buffer outlives this object; countsources
        // falls only when the entry is deleted.
        State().pending.push_back({id, std::move(sound)});
        return;
    }
    if (state == AL_PAUSED) alSourceStop(id);
    DeleteSource(id, sound);
}

void TSource::CollectGarbage() {
    std::vector<TPendingSource>& pending = State().pending;
    if (pending.empty()) return;
    const bool context = AudioDeviceAvailable();
    std::erase_if(pending, [&](TPendingSource& p) {
        // Without a device no OpenAL call is made: the entry is dropped and only countsources is
        // lowered.
        if (!context) {
            CountDown(p.sound);
            return true;
        }
        // Playing or paused entries wait for a later pass.
        if (StateOf(p.id) != AL_STOPPED) return false;
        DeleteSource(p.id, p.sound);
        return true;
    });
}

void TSource::ForgetDevice() {
    // Moved out of the shared state first, so the module's list is already empty while the loop
    // deletes.
    std::vector<TPendingSource> pending = std::move(State().pending);
    State().pending.clear();
    // Pending sources exist only where a device was opened: asking opens none.
    const bool context = !pending.empty() && AudioDeviceAvailable();
    for (TPendingSource& p : pending) {
        if (context) {
            alSourceStop(p.id);
            DeleteSource(p.id, p.sound);
        } else {
            CountDown(p.sound);
        }
    }
    // Sources that are not pending are not deleted here, yet their count drops to 0.
    State().live = 0;
}

int TSource::LiveSources() {
    return State().live;
}

void TSource::Resume() {
    if (Ready() && StateOf(id) != AL_PLAYING) alSourcePlay(id);
}

void TSource::Play() {
    if (!Ready()) return;
    // Stopping and rewinding first makes a playing or paused source restart from the beginning.
    alSourceStop(id);
    alSourceRewind(id);
    alSourcePlay(id);
}

void TSource::Pause() {
    if (Ready()) alSourcePause(id);
}

void TSource::Stop() {
    if (Ready()) alSourceStop(id);
}

int TSource::GetState() const {
    if (!Ready()) return SOURCE_STOPPED;
    switch (StateOf(id)) {
    case AL_PLAYING:
        return SOURCE_PLAYING;
    case AL_PAUSED:
        return SOURCE_PAUSED;
    default:
        return SOURCE_STOPPED;
    }
}

void TSource::SetVolume(float volume) {
    if (Ready()) alSourcef(id, AL_GAIN, volume);
}

void TSource::SetPitch(float pitch) {
    if (Ready()) alSourcef(id, AL_PITCH, pitch);
}

void TSource::SetPositionf(float x, float y, float z) {
    SetPosition(TVec3{x, y, z});
}

void TSource::SetPosition(const TVec3& position) {
    SetPosition(&position);
}

void TSource::SetPosition(const TVec3* position) {
    if (!Ready()) return;
    // A null position makes the source relative at offset zero, that is, at the listener.
    alSourcei(id, AL_SOURCE_RELATIVE, position ? AL_FALSE : AL_TRUE);
    alSourcefv(id, AL_POSITION, ToAL(position ? *position : TVec3{}).data());
}

void TSource::SetRange(float r) {
    // Stored even without a device, so the range still reads back.
    range = r;
    if (Ready()) alSourcef(id, AL_MAX_DISTANCE, r);
}

void TSource::SetVelocity(const TVec3& velocity) {
    if (Ready()) alSourcefv(id, AL_VELOCITY, ToAL(velocity).data());
}

void TSource::SetLooping(int flag) {
    if (Ready()) alSourcei(id, AL_LOOPING, flag ? AL_TRUE : AL_FALSE);
}

Ref<TSource> TSource::Create(TSound* sound, int flags) {
    if (!sound || !sound->reference) return nullptr;
    TSoundReference& reference = *sound->reference;
    auto source = MakeRef<TSource>();
    source->sound = reference.Instance();
    ++reference.countsources;
    // The int cast truncates AppTime to whole units.
    reference.lastsourcetime = int(AppTime());
    // Without a device the source has id 0 but is still counted in countsources, which the
    // destructor undoes.
    if (!AudioDeviceAvailable()) return source;
    // Clears earlier errors, so the check below reflects alGenSources alone.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    // OpenAL Soft gives 256 sources by default; past them the source stays
    // silent with id 0.
    if (alGetError() != AL_NO_ERROR) return source;
    source->id = id;
    ++State().live;
    // Every source starts relative to the listener at its origin, with reference distance 0 and
    // rolloff 1.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(id, AL_REFERENCE_DISTANCE, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 1);
    alSourcei(id, AL_BUFFER, ALint(reference.Buffer));
    // Looping is set only when asked for; otherwise it keeps OpenAL's default.
    if (flags & SOURCE_LOOP) alSourcei(id, AL_LOOPING, AL_TRUE);
    return source;
}

} // namespace vantor
