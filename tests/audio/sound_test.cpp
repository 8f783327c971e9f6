// Sounds, sources, emitted sounds and the listener on OpenAL's silent
// device, which plays in real time without output.
#include "audio/sound_fixture.h"

#include "audio/sound_decode.h"
#include "runtime/abstract_path.h"
#include "scene/entity_api.h"
#include "scene/pivot.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <chrono>
#include <thread>

namespace vantor::test {
namespace {

// Asks OpenAL directly rather than the engine, so the tests see what OpenAL itself holds. The
// value starts at 0, so a query that writes nothing reads as 0.
ALint ALState(ALuint id) {
    ALint state = 0;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}

// Waits (up to ten seconds) for OpenAL to stop playing the source.
bool WaitUntilStopped(ALuint id) {
    // The state is read again after the loop, so running out of polls returns false rather than
    // the last value seen in the loop.
    for (int i = 0; i < 1000 && ALState(id) != AL_STOPPED; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ALState(id) == AL_STOPPED;
}

// Reads a three-component source property such as AL_POSITION or AL_VELOCITY. It starts
// zero-filled, so a failed query compares as (0,0,0).
std::array<float, 3> SourceVector(ALuint id, ALenum what) {
    std::array<float, 3> v{};
    alGetSource3f(id, what, &v[0], &v[1], &v[2]);
    return v;
}

std::array<float, 3> ListenerPosition() {
    std::array<float, 3> v{};
    alGetListener3f(AL_POSITION, &v[0], &v[1], &v[2]);
    return v;
}

// OpenAL returns the orientation as six floats: the "at" vector followed by the "up" vector.
std::array<float, 6> ListenerOrientation() {
    std::array<float, 6> v{};
    alGetListenerfv(AL_ORIENTATION, v.data());
    return v;
}

// Compares each component within 1e-5; `got` must hold at least as many floats as `want` lists.
void ExpectNear(const float* got, std::initializer_list<float> want, const char* what) {
    int i = 0;
    for (float w : want)
        EXPECT_NEAR(got[i++], w, 1e-5f) << what << " component " << i - 1;
}

// Two loads of one path must share one decoded reference and one OpenAL buffer, with a single
// "Loading" line. Only the last release logs "Deleting" and frees the buffer.
TEST_F(SoundTest, OnePathDecodesOnceAndItsLastReleaseDeletesIt) {
    const std::string path = SoxTone(dir.str(), "Tone.wav", 0.05);
    const std::string location = AbstractPath(path);
    Ref<TSound> a = LoadSound(path);
    Ref<TSound> b = LoadSound(path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->reference.get(), b->reference.get());
    // The buffer id is kept so that its deletion can be checked once both handles are gone.
    const ALuint buffer = a->reference->Buffer;
    EXPECT_TRUE(alIsBuffer(buffer));
    EXPECT_EQ(log->lines, std::vector<std::string>{"Loading sound \"" + location + "\"..."});
    // Dropping one of two handles must leave the buffer alive; the log staying at one line shows
    // that nothing was deleted.
    a = nullptr;
    EXPECT_EQ(log->lines.size(), 1u);
    b = nullptr;
    EXPECT_EQ(log->lines.back(), "Deleting sound \"" + location + "\".");
    EXPECT_FALSE(alIsBuffer(buffer));
}

TEST_F(SoundTest, FilesThatCannotBePlayedGiveNullAndOneWarning) {
    const std::string warning = "Warning: Failed to load sound.";
    // Only the zero-frame cases are refused by the decoder. Each must make LoadSound return null
    // after its "Loading" line and exactly one warning.
    for (const TWaveCase& c : WaveCases()) {
        if (c.frames) continue;
        log->lines.clear();
        const std::string path = dir.Write("bad.wav", c.bytes);
        EXPECT_FALSE(LoadSound(path)) << c.name;
        EXPECT_EQ(log->lines, (std::vector<std::string>{
                                  "Loading sound \"" + AbstractPath(path) + "\"...", warning}))
            << c.name;
    }
    log->lines.clear();
    // A missing file produces the warning alone, with no "Loading" line before it.
    EXPECT_FALSE(LoadSound(dir.str() + "/missing.wav"));
    EXPECT_EQ(log->lines, std::vector<std::string>{warning});
}

TEST_F(SoundTest, SoundsLoadFromPackages) {
    // A 0.1 s stereo tone at 44.1 kHz is 4410 frames, the count that both package entries must
    // decode to.
    const std::string wav = SoxTone(dir.str(), "vantor_pak_tone.wav", 0.1, 2);
    const std::string ogg = dir.str() + "/vantor_pak_tone.ogg";
    ASSERT_TRUE(Tool({"oggenc", "-Q", "-o", ogg, wav}));
    const std::string pak = dir.str() + "/pak/sounds.pak";
    std::filesystem::create_directories(dir.path() / "pak");
    // zip -j stores the files without their folders, so the package holds them under their bare
    // names. The originals are then deleted, so only the package can supply them.
    ASSERT_TRUE(Tool({"zip", "-q", "-j", pak, wav, ogg}));
    std::filesystem::remove(wav);
    std::filesystem::remove(ogg);
    RegisterAbstractPath(dir.str() + "/pak");
    for (const char* name : {"abstract::vantor_pak_tone.wav", "abstract::vantor_pak_tone.ogg"}) {
        const std::string location = AbstractPath(name);
        // Once the package folder is registered, each abstract name must resolve to a location
        // beginning with "zip::", inside the package.
        EXPECT_EQ(location.rfind("zip::", 0), 0u) << location;
        TSoundSamples samples;
        std::string why;
        const Ref<TStream> stream = ReadStream(location);
        ASSERT_TRUE(stream) << location;
        EXPECT_TRUE(DecodeSound(*stream, &samples, &why)) << why;
        EXPECT_EQ(samples.Frames(), 4410) << name;
        EXPECT_TRUE(LoadSound(name)) << name;
    }
}

TEST_F(SoundTest, StateIsPlayingPausedAndStopped) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "long.wav", 5));
    const Ref<TSource> source = PlaySound(sound);
    ASSERT_TRUE(source);
    // GetSourceState reports 1 while playing, 2 when paused and 0 when stopped. The 5 s tone keeps
    // the source playing through the whole sequence.
    EXPECT_EQ(GetSourceState(source), 1);
    PauseSource(source);
    EXPECT_EQ(GetSourceState(source), 2);
    ResumeSource(source);
    EXPECT_EQ(GetSourceState(source), 1);
    StopSource(source);
    EXPECT_EQ(GetSourceState(source), 0);
    PlaySource(source);
    EXPECT_EQ(GetSourceState(source), 1);
    // A created but unplayed source and a null source both report 0, and playing a null sound
    // gives a null source.
    EXPECT_EQ(GetSourceState(CreateSource(sound)), 0);
    EXPECT_EQ(GetSourceState(nullptr), 0);
    EXPECT_FALSE(PlaySound(nullptr));
}

TEST_F(SoundTest, SourceSettingsReachOpenAL) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "t.wav", 0.05));
    // SOURCE_LOOP must turn on AL_LOOPING. A source with no position yet is relative to the
    // listener.
    const Ref<TSource> source = CreateSource(sound, SOURCE_LOOP);
    ASSERT_TRUE(source && source->id);
    ALint looping = 0, relative = 0;
    alGetSourcei(source->id, AL_LOOPING, &looping);
    alGetSourcei(source->id, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(looping, AL_TRUE);
    EXPECT_EQ(relative, AL_TRUE);
    SetSourceVolume(source, 0.25f);
    SetSourcePitch(source, 1.5f);
    SetSourceRange(source, 12);
    float gain = 0, pitch = 0, range = 0;
    alGetSourcef(source->id, AL_GAIN, &gain);
    alGetSourcef(source->id, AL_PITCH, &pitch);
    alGetSourcef(source->id, AL_MAX_DISTANCE, &range);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_EQ(pitch, 1.5f);
    EXPECT_EQ(range, 12.f);
    source->SetPositionf(1, 2, 3);
    source->SetVelocity({4, 5, 6});
    // Engine Z is negated on the way to OpenAL, so (1,2,3) becomes (1,2,-3), and velocity is
    // turned the same way. Setting a position also makes the source absolute.
    ExpectNear(SourceVector(source->id, AL_POSITION).data(), {1, 2, -3}, "position");
    ExpectNear(SourceVector(source->id, AL_VELOCITY).data(), {4, 5, -6}, "velocity");
    alGetSourcei(source->id, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_FALSE);
    // Null: with the listener, at its origin.
    source->SetPosition(nullptr);
    alGetSourcei(source->id, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
    ExpectNear(SourceVector(source->id, AL_POSITION).data(), {0, 0, 0}, "null position");
    source->SetLooping(0);
    alGetSourcei(source->id, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
}

TEST_F(SoundTest, ADestroyedPlayingSourceFinishesAndGoesAtTheNextUpdate) {
    Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "short.wav", 0.3));
    // The expected message is built while `sound` is still held, since its name can't be read
    // after the handle is dropped.
    const std::string deleting = "Deleting sound \"" + sound->reference->name + "\".";
    const int live = TSource::LiveSources();
    Ref<TSource> source = PlaySound(sound);
    const ALuint id = source->id;
    // The raw pointer lets the test read countsources after both handles are gone. The test relies
    // on the still-playing source to keep the reference alive.
    TSoundReference* reference = sound->reference.get();
    // Fire and forget: neither the source nor the sound is held any more.
    source = nullptr;
    sound = nullptr;
    ASSERT_TRUE(alIsSource(id));
    EXPECT_EQ(ALState(id), AL_PLAYING);
    EXPECT_EQ(reference->countsources, 1);
    EXPECT_EQ(TSource::LiveSources(), live + 1);
    // After OpenAL stops the source, it and the sound still remain until UpdateWorld runs. The
    // update then deletes the source and, as its last user, the sound.
    ASSERT_TRUE(WaitUntilStopped(id));
    EXPECT_TRUE(alIsSource(id));
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), deleting), 0);
    UpdateWorld();
    EXPECT_FALSE(alIsSource(id));
    EXPECT_EQ(TSource::LiveSources(), live);
    EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), deleting), 1);
}

TEST_F(SoundTest, ADestroyedPausedSourceIsDeletedAtOnce) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "t.wav", 1));
    const int live = TSource::LiveSources();
    // More than OpenAL's 256 sources: none may be left waiting.
    for (int i = 0; i < 300; ++i) {
        // Each paused source dropped here must free its OpenAL source at once. If paused sources
        // were kept waiting, 300 rounds would exhaust OpenAL's sources and a later id would be 0,
        // failing the assert at that index.
        Ref<TSource> source = PlaySound(sound);
        ASSERT_NE(source->id, 0u) << i;
        source->Pause();
        const ALuint id = source->id;
        source = nullptr;
        ASSERT_FALSE(alIsSource(id));
    }
    EXPECT_EQ(TSource::LiveSources(), live);
    EXPECT_EQ(sound->ActiveSources(), 0);
}

TEST_F(SoundTest, PastOpenALsSourcesASourceIsSilentButUsable) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "t.wav", 0.05));
    const int live = TSource::LiveSources();
    std::vector<Ref<TSource>> sources;
    for (int i = 0; i < 300; ++i)
        sources.push_back(CreateSource(sound));
    // Sources created past OpenAL's limit get id 0, and at least one of the 300 must. LiveSources
    // counts only the sources that got an id.
    const auto silent =
        std::count_if(sources.begin(), sources.end(), [](auto& s) { return s->id == 0; });
    EXPECT_GT(silent, 0);
    EXPECT_EQ(TSource::LiveSources(), live + 300 - int(silent));
    Ref<TSource> last = sources.back();
    ASSERT_EQ(last->id, 0u);
    // A source without an id accepts play and position calls, reports state 0, and still counts in
    // the sound's ActiveSources.
    last->Play();
    last->SetPositionf(1, 2, 3);
    EXPECT_EQ(last->GetState(), 0);
    EXPECT_EQ(sound->ActiveSources(), 300);
    // Releasing every handle must bring both counts back to their starting values, whether or not
    // a source had an id.
    sources.clear();
    last = nullptr;
    EXPECT_EQ(TSource::LiveSources(), live);
    EXPECT_EQ(sound->ActiveSources(), 0);
}

TEST_F(SoundTest, EmittedSoundsFollowTheirEntityAndLeaveWhenFinished) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "t.wav", 0.3));
    TPivot* pivot = CreatePivot();
    PositionEntity(pivot, {1, 2, 3});
    // Range 10 and volume 0.5 must reach OpenAL as max distance and gain. The pivot goes onto the
    // world's emit list, and the source starts at the pivot's position with Z negated.
    const Ref<TSource> source = EmitSound(pivot, sound, 10, 0.5f);
    ASSERT_TRUE(source && source->id);
    EXPECT_EQ(world->emitsoundlist.FirstValue(), pivot);
    EXPECT_EQ(source->GetState(), 1);
    ExpectNear(SourceVector(source->id, AL_POSITION).data(), {1, 2, -3}, "emitted at");
    float range = 0, gain = 0;
    alGetSourcef(source->id, AL_MAX_DISTANCE, &range);
    alGetSourcef(source->id, AL_GAIN, &gain);
    EXPECT_EQ(range, 10.f);
    EXPECT_EQ(gain, 0.5f);
    PositionEntity(pivot, {4, 5, 6});
    // The source picks up the pivot's new position only when UpdateWorld runs.
    UpdateWorld();
    ExpectNear(SourceVector(source->id, AL_POSITION).data(), {4, 5, -6}, "followed to");
    ASSERT_TRUE(WaitUntilStopped(source->id));
    // After the sound ends, the next update takes the pivot off the emit list and empties its
    // sources, while the TEmittedSounds part stays on the entity.
    UpdateWorld();
    EXPECT_TRUE(world->emitsoundlist.Empty());
    ASSERT_TRUE(pivot->FindPart<TEmittedSounds>());
    EXPECT_TRUE(pivot->FindPart<TEmittedSounds>()->sources.empty());
}

TEST_F(SoundTest, FreeingAnEntityStopsItsSounds) {
    const Ref<TSound> sound = LoadSound(SoxTone(dir.str(), "t.wav", 0.05));
    TPivot* pivot = CreatePivot();
    const int live = TSource::LiveSources();
    // Only the id is kept and no handle to the source is held, so freeing the entity is the only
    // thing that can end it.
    const ALuint id = EmitSound(pivot, sound, 10, 1, 1)->id;
    EXPECT_EQ(ALState(id), AL_PLAYING);
    const Ref<TEntity> held = pivot; // a freed entity that is still held refuses new sounds
    // Freeing the entity must delete its playing source and clear the emit list at once, without
    // waiting for an update.
    FreeEntity(pivot);
    EXPECT_TRUE(world->emitsoundlist.Empty());
    EXPECT_FALSE(alIsSource(id));
    EXPECT_EQ(TSource::LiveSources(), live);
    EXPECT_FALSE(EmitSound(pivot, sound));
}

TEST_F(SoundTest, TheListenerHearsFromItsEntityWithZTurnedForOpenAL) {
    TListener* listener = CreateListener();
    EXPECT_EQ(listener->GetClass(), CLASS_LISTENER);
    EXPECT_EQ(listener->GetKey("class"), "Listener");
    EXPECT_EQ(CurrentListener(), listener);
    PositionEntity(listener, {1, 2, 3});
    // The listener's position reaches OpenAL as soon as the entity moves, with Z negated and no
    // UpdateWorld call.
    ExpectNear(ListenerPosition().data(), {1, 2, -3}, "position");
    // Looking along the engine's +X: OpenAL's +X too, up stays up.
    listener->AlignToVector({1, 0, 0}, 3);
    ExpectNear(ListenerOrientation().data(), {1, 0, 0, 0, 1, 0}, "facing +X");
    // Ahead in the engine (+Z) is ahead in OpenAL (-Z).
    listener->AlignToVector({0, 0, 1}, 3);
    ExpectNear(ListenerOrientation().data(), {0, 0, -1, 0, 1, 0}, "facing +Z");
    // A child listener follows its parent.
    TPivot* head = CreatePivot();
    TListener* ears = CreateListener(head);
    PositionEntity(head, {7, 0, 0});
    // The most recently created listener becomes current. With no offset of its own it sits at its
    // parent's (7,0,0).
    EXPECT_EQ(CurrentListener(), ears);
    ExpectNear(ListenerPosition().data(), {7, 0, 0}, "child");
}

TEST_F(SoundTest, HidingOrFreeingTheCurrentListenerHandsOver) {
    TListener* first = CreateListener();
    PositionEntity(first, {1, 0, 0});
    TListener* second = CreateListener();
    PositionEntity(second, {2, 0, 0});
    EXPECT_EQ(CurrentListener(), second);
    // Hiding the current listener hands over to the remaining visible one, and OpenAL takes that
    // listener's position.
    HideEntity(second);
    EXPECT_EQ(CurrentListener(), first);
    ExpectNear(ListenerPosition().data(), {1, 0, 0}, "after hiding");
    // A hidden listener's moves are not heard.
    PositionEntity(second, {3, 0, 0});
    ExpectNear(ListenerPosition().data(), {1, 0, 0}, "hidden moved");
    // Showing it again makes it current once more, and the move made while it was hidden now
    // applies.
    ShowEntity(second);
    EXPECT_EQ(CurrentListener(), second);
    ExpectNear(ListenerPosition().data(), {3, 0, 0}, "shown");
    FreeEntity(second);
    EXPECT_EQ(CurrentListener(), first);
    ExpectNear(ListenerPosition().data(), {1, 0, 0}, "after freeing");
    FreeEntity(first);
    // With no listener left, none is current.
    EXPECT_EQ(CurrentListener(), nullptr);
}

// The world's end, after everything the test made: no listener is left current.
TEST_F(SoundTest, FreeingTheWorldLeavesNoListener) {
    CreateListener();
    // The world is freed while a listener still exists, and a new world must start with no current
    // listener.
    FreeWorld(world);
    world = CreateWorld();
    EXPECT_EQ(CurrentListener(), nullptr);
}

// Every sound operation of a program, for the runs without a device below:
// none may fail or reach OpenAL.
bool PlayEverything(const std::string& tone) {
    // Each check returns false at the first sign that a call reached OpenAL: a non-zero id or a
    // non-zero state.
    const Ref<TSound> sound = LoadSound(tone);
    if (!sound) return false;
    const int before = sound->ActiveSources();
    Ref<TSource> source = PlaySound(sound, SOURCE_LOOP);
    // Without a device a source gets no OpenAL id and reports state 0, even right after PlaySound.
    if (!source || source->id || GetSourceState(source) != 0) return false;
    PauseSource(source);
    ResumeSource(source);
    StopSource(source);
    PlaySource(source);
    SetSourceRange(source, 5);
    SetSourceVolume(source, 0.5f);
    SetSourcePitch(source, 2);
    source->SetPositionf(1, 2, 3);
    source->SetVelocity({1, 0, 0});
    source->SetLooping(0);
    TPivot* pivot = CreatePivot();
    const Ref<TSource> emitted = EmitSound(pivot, sound, 10, 1, 1);
    TListener* listener = CreateListener(pivot);
    PositionEntity(pivot, {1, 0, 0});
    HideEntity(listener);
    source = nullptr;
    UpdateWorld();
    // The emitted source is still held, so the sound counts one more active source than before,
    // while LiveSources is 0 because no source got an id.
    const bool idle = GetSourceState(emitted) == 0 && sound->ActiveSources() == before + 1 &&
                      TSource::LiveSources() == 0;
    FreeEntity(pivot);
    return idle;
}

// In a child process: a machine without a sound card.
int PlayWithoutDevice() {
    // The failing driver is set before anything opens the device, because the first answer is
    // remembered for the rest of the process.
    setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
    InitializeEngine();
    TempDir dir;
    const std::string tone = SoxTone(dir.str(), "t.wav", 0.05);
    auto capture = std::make_unique<TSoundLog>();
    const TSoundLog* log = capture.get();
    // Log capture starts before CreateWorld, so the device warning is recorded.
    SetStandardOutput(std::move(capture));
    const bool made = CreateWorld();
    const bool played = PlayEverything(tone);
    // The warning comes first, from CreateWorld, and only once. Loading and deleting are still
    // logged, so sounds are decoded even though nothing plays.
    const std::vector<std::string> expected = {
        "Warning: No sound device could be opened: sound is off.",
        "Loading sound \"" + AbstractPath(tone) + "\"...",
        "Deleting sound \"" + AbstractPath(tone) + "\"."};
    return made && played && log->lines == expected ? 0 : 1;
}

TEST(SoundWithoutDevice, EveryOperationIsSkippedAfterOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process keeps the failed device from carrying over into the other tests of this
    // process.
    EXPECT_EXIT(std::exit(PlayWithoutDevice()), ::testing::ExitedWithCode(0), "");
}

// In a child process: sound stopped with sources playing, one of them held.
int PlayAfterStop() {
    InitializeEngine();
    TempDir dir;
    const std::string tone = SoxTone(dir.str(), "t.wav", 1);
    CreateWorld();
    const Ref<TSound> sound = LoadSound(tone);
    const Ref<TSource> held = PlaySound(sound);
    PlaySound(sound);
    // Both sources must get OpenAL ids; the unheld one is still playing, so it counts as live.
    const bool opened = held->id && TSource::LiveSources() == 2;
    StopOpenAL();
    // After StopOpenAL the context is gone and every source has lost its id. The held source still
    // counts against the sound and reports stopped.
    const bool closed = !alcGetCurrentContext() && TSource::LiveSources() == 0 &&
                        GetSourceState(held) == 0 && sound->ActiveSources() == 1;
    // Later sounds load and play silently.
    const bool silent = PlayEverything(tone);
    return opened && closed && silent ? 0 : 1;
}

TEST(SoundWithoutDevice, StopOpenALEndsSoundForTheRestOfTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PlayAfterStop()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vantor::test
