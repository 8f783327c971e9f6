#pragma once
// The public sound functions. Each forwards to its object and does nothing
// (or gives 0) for a null one.

#include "audio/emitted_sounds.h"
#include "audio/listener.h"
#include "audio/sound.h"
#include "audio/source.h"

namespace vantor {

// A new source of the sound, playing; flag bit 0 loops it.
Ref<TSource> PlaySound(TSound* sound, int flags = 0);
// A new source of the sound, not playing.
Ref<TSource> CreateSource(TSound* sound, int flags = 0);
void PlaySource(TSource* source);
void PauseSource(TSource* source);
void ResumeSource(TSource* source);
void StopSource(TSource* source);
void SetSourceRange(TSource* source, float range);
void SetSourceVolume(TSource* source, float volume);
void SetSourcePitch(TSource* source, float pitch);
// 0 stopped, 1 playing, 2 paused; 0 without a sound device.
int GetSourceState(TSource* source);
// Shuts sound down for the rest of the process: sources stop and every
// later sound operation is skipped.
void StopOpenAL();

// Engine start-up: the world update's garbage pass and emitted sounds.
void RegisterAudio();

} // namespace vantor
