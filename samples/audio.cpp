// Sound: the camera carries the listener; an orange sphere circles it,
// emitting a looping engine hum, so the hum moves from ear to ear. Space
// plays a chime at the listener. The sounds are made by code at start.
// What plays is printed. Escape ends the program.

#include "common/sample_window.h"
#include "vantor.h"

#include <cmath>
#include <filesystem>
#include <functional>

using namespace vantor;

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

// A mono 16-bit WAVE file of `seconds` of the wave (amplitude in -1..1).
std::string WriteWave(const std::string& name, float seconds,
                      const std::function<float(float)>& wave) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    const Ref<TStream> out = WriteStream(path);
    if (!out) return "";
    const int frames = int(seconds * kRate);
    out->WriteString("RIFF");
    out->WriteInt(36 + frames * 2);
    out->WriteString("WAVEfmt ");
    out->WriteInt(16);
    out->WriteShort(1);
    out->WriteShort(1);
    out->WriteInt(kRate);
    out->WriteInt(kRate * 2);
    out->WriteShort(2);
    out->WriteShort(16);
    out->WriteString("data");
    out->WriteInt(frames * 2);
    for (int i = 0; i < frames; ++i)
        out->WriteShort(int(std::lround(32767 * wave(float(i) / kRate))) & 0xFFFF);
    out->Close();
    return path;
}

// One second of a low engine note and its harmonics, throbbing twice: whole
// periods of every part, so that it loops without a click.
float Hum(float t) {
    const float throb = 0.8f + 0.2f * std::sin(2 * kPi * 2 * t);
    return throb * (0.35f * std::sin(2 * kPi * 55 * t) + 0.2f * std::sin(2 * kPi * 110 * t) +
                    0.1f * std::sin(2 * kPi * 165 * t));
}

float Chime(float t) {
    return 0.5f * std::exp(-5 * t) *
           (std::sin(2 * kPi * 880 * t) + 0.3f * std::sin(2 * kPi * 1320 * t));
}

int Sample() {
    sample::TSampleView view;
    if (!sample::OpenSampleWindow("Vantor sample: audio", &view)) return 1;

    const Ref<TSound> hum = LoadSound(WriteWave("vantor_sample_hum.wav", 1, Hum));
    const Ref<TSound> chime = LoadSound(WriteWave("vantor_sample_chime.wav", 0.8f, Chime));

    // Above the circle, looking down on it: the listener turns with the camera.
    TCamera* camera = view.camera;
    CameraClearColor(camera, {0.1f, 0.12f, 0.18f, 1});
    PositionEntity(camera, {0, 5, -4});
    RotateEntity(camera, {45, 0, 0});
    CreateListener(camera);
    TDirectionalLight* sun = CreateDirectionalLight();
    RotateEntity(sun, {50, 30, 0});
    AmbientLight({0.35f, 0.35f, 0.35f});
    TMesh* floor = CreateCube();
    ScaleEntity(floor, {16, 0.2f, 16});
    PositionEntity(floor, {0, -0.6f, 0});
    EntityColor(floor, {0.4f, 0.45f, 0.4f, 1});

    TMesh* emitter = CreateSphere(16);
    EntityColor(emitter, {1, 0.5f, 0.1f, 1});
    EmitSound(emitter, hum, 30, 1, 1);
    Print("Playing hum (looping) from the circling sphere");

    float angle = 0;
    int lastReport = -1;
    while (!KeyHit(KEY_ESCAPE)) {
        // One turn in four seconds around the point below the camera.
        angle += 1.5f * AppSpeed();
        PositionEntity(emitter,
                       {3 * std::sin(angle * kPi / 180), 0, 3 * std::cos(angle * kPi / 180)});
        if (KeyHit(KEY_SPACE)) {
            PlaySound(chime);
            Print("Playing chime");
        }
        if (int(AppTime() / 1000) != lastReport) {
            lastReport = int(AppTime() / 1000);
            const TVec3 p = EntityPosition(emitter, 1);
            Print("hum at " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                  std::to_string(p.z));
        }
        UpdateWorld(AppSpeed());
        sample::RenderFrame(view);
    }
    return 0;
}

} // namespace

int main() {
    return RunGuarded(Sample);
}
