/*
 * Loads sounds into shared OpenAL buffers. LoadSound makes the path canonical and, when a live
 * reference is cached for that location, gives a new handle on it. Otherwise it decodes the
 * stream, uploads the samples and caches the new reference by location. TSound handles reach the
 * buffer through their reference, which counts sources. At the last release the reference deletes
 * the buffer and leaves the cache.
 */
#include "audio/sound.h"

#include "audio/audio_device.h"
#include "audio/sound_decode.h"
#include "audio/source.h"
#include "platform/stream.h"

#include <AL/al.h>

namespace vantor {

namespace {

int ALFormat(const TSoundSamples& s) {
    // Any depth other than 8 maps to a 16-bit format; the decoders give only 8 or 16.
    if (s.channels == 1) return s.bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return s.bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

Ref<TSound> Failed() {
    AppLog("Failed to load sound.", LOG_WARNING);
    return nullptr;
}

} // namespace

Ref<TSound> TSoundReference::Instance() {
    return MakeRef<TSound>(this, 0);
}

bool TSoundReference::Upload(const TSoundSamples& samples) {
    // Without a device the reference keeps Buffer at 0 and the sound still loads, with silent
    // sources.
    if (!AudioDeviceAvailable()) return true;
    // Clears any earlier error, so the check below reflects alGenBuffers alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    // Stored before filling, so Free deletes the buffer even when alBufferData fails.
    Buffer = buffer;
    // The whole decoded byte count: frames × channels × bytes per sample.
    alBufferData(buffer, ALFormat(samples), samples.data.data(), ALsizei(samples.data.size()),
                 samples.rate);
    return alGetError() == AL_NO_ERROR;
}

void TSoundReference::Free() {
    if (!name.empty()) {
        Print("Deleting sound \"" + name + "\".");
        TReferenceCache<TSoundReference>::Remove(name, this);
        name.clear();
    }
    if (Buffer && AudioDeviceAvailable()) alDeleteBuffers(1, &Buffer);
    // Reset so that a second Free deletes nothing.
    Buffer = 0;
}

int TSound::ActiveSources() const {
    return reference ? reference->countsources : 0;
}

int TSound::GetLastSourceTime() const {
    return reference ? reference->lastsourcetime : 0;
}

Ref<TSource> TSound::Cue(int flags) {
    return TSource::Create(this, flags);
}

Ref<TSource> TSound::Play(int flags) {
    Ref<TSource> source = Cue(flags);
    if (source) source->Play();
    return source;
}

Ref<TSound> LoadSound(const std::string& path) {
    const std::string location = AbstractPath(path);
    if (location.empty()) return Failed();
    // A cached reference whose count is 0 is being released, so the file is loaded afresh.
    if (TSoundReference* cached = TReferenceCache<TSoundReference>::Find(location);
        cached && cached->refcount > 0)
        return cached->Instance();
    Print("Loading sound \"" + location + "\"...");
    TSoundSamples samples;
    std::string why;
    const Ref<TStream> stream = ReadStream(location);
    if (!stream || !DecodeSound(*stream, &samples, &why)) return Failed();
    auto reference = MakeRef<TSoundReference>();
    if (!reference->Upload(samples)) {
        // The name is still empty here, so Free only deletes the buffer and leaves the cache
        // alone.
        reference->Free();
        return Failed();
    }
    // The reference is named and cached only after a successful upload.
    reference->name = location;
    TReferenceCache<TSoundReference>::Insert(location, reference.get());
    return reference->Instance();
}

} // namespace vantor
