#include "audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "runtime/log.h"

namespace vantor {

namespace {

enum class TDeviceState { NotTried, Loaded, Failed };

struct TAudioDevice {
    TDeviceState state = TDeviceState::NotTried;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

TAudioDevice& Device() {
    static TAudioDevice device;
    return device;
}

bool Open(TAudioDevice& d) {
    d.device = alcOpenDevice(nullptr);
    if (!d.device) return false;
    d.context = alcCreateContext(d.device, nullptr);
    if (d.context && alcMakeContextCurrent(d.context)) {
        // Sources fade linearly to silence at their range.
        alDistanceModel(AL_LINEAR_DISTANCE);
        const float orientation[6] = {0, 0, -1, 0, 1, 0};
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerfv(AL_ORIENTATION, orientation);
        return true;
    }
    if (d.context) alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
    return false;
}

} // namespace

bool AudioDeviceAvailable() {
    TAudioDevice& d = Device();
    if (d.state == TDeviceState::NotTried) {
        d.state = Open(d) ? TDeviceState::Loaded : TDeviceState::Failed;
        // Close before OpenAL's own clean-up, which complains of open devices.
        if (d.state == TDeviceState::Loaded) std::atexit(CloseAudioDevice);
        // A server, a container or a remote desktop has no sound card: the
        // engine runs on, silently, and says so once.
        if (d.state == TDeviceState::Failed)
            AppLog("No sound device could be opened: sound is off.", LOG_WARNING);
    }
    return d.state == TDeviceState::Loaded;
}

void CloseAudioDevice() {
    TAudioDevice& d = Device();
    if (d.state == TDeviceState::Loaded) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.context = nullptr;
        d.device = nullptr;
    }
    // Closed for good: a second device would not be tried once per process.
    d.state = TDeviceState::Failed;
}

} // namespace vantor
