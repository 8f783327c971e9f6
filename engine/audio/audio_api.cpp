/*
 * Wraps the sound objects in free functions that tolerate null objects, and installs the audio
 * callbacks into the world update.
 */
#include "audio/audio_api.h"

#include "audio/audio_device.h"
#include "scene/world_hooks.h"

namespace vantor {

Ref<TSource> PlaySound(TSound* sound, int flags) {
    return sound ? sound->Play(flags) : nullptr;
}

Ref<TSource> CreateSource(TSound* sound, int flags) {
    return TSource::Create(sound, flags);
}

void PlaySource(TSource* source) {
    if (source) source->Play();
}

void PauseSource(TSource* source) {
    if (source) source->Pause();
}

void ResumeSource(TSource* source) {
    if (source) source->Resume();
}

void StopSource(TSource* source) {
    if (source) source->Stop();
}

void SetSourceRange(TSource* source, float range) {
    if (source) source->SetRange(range);
}

void SetSourceVolume(TSource* source, float volume) {
    if (source) source->SetVolume(volume);
}

void SetSourcePitch(TSource* source, float pitch) {
    if (source) source->SetPitch(pitch);
}

int GetSourceState(TSource* source) {
    return source ? source->GetState() : SOURCE_STOPPED;
}

void StopOpenAL() {
    // ForgetDevice runs while the device is still open. CloseAudioDevice then marks the device
    // failed, so AudioDeviceAvailable never opens it again.
    TSource::ForgetDevice();
    CloseAudioDevice();
}

void RegisterAudio() {
    // Each world update then collects finished sources and updates emitted sounds through these
    // hooks.
    WorldUpdateHooks().releaseFinishedSources = TSource::CollectGarbage;
    WorldUpdateHooks().updateEmittedSounds = UpdateEmittedSounds;
}

} // namespace vantor
