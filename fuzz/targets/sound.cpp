// Sound files read from memory. Built twice: the WAVE reader (wave) and the
// Ogg Vorbis reader (ogg, VANTOR_FUZZ_OGG). Whatever is read must be whole
// frames of a layout OpenAL plays, within the engine's size limit.
#include "fuzz_support.h"

#include "audio/sound_samples.h"
#include "platform/memory_stream.h"

#if defined(VANTOR_FUZZ_OGG)
#include "audio/ogg_reader.h"
#define READ_SOUND ReadOgg
#else
#include "audio/wave_reader.h"
#define READ_SOUND ReadWave
#endif

using namespace vantor;

#if defined(VANTOR_FUZZ_OGG)
// libvorbisfile 1.3.7 loses the 8-byte serial-number list of a stream whose
// headers it refuses after the first page, inside ov_open_callbacks; no
// engine frame holds it and nothing the engine could free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    TMemoryStream stream(data, int64_t(size));
    TSoundSamples samples;
    std::string why;
    if (READ_SOUND(stream, &samples, &why)) {
        fuzz::Require(samples.channels == 1 || samples.channels == 2,
                      "a layout OpenAL cannot play");
        fuzz::Require(samples.bits == 8 || samples.bits == 16, "a sample size OpenAL cannot play");
        fuzz::Require(samples.rate > 0 && samples.rate <= kMaxSoundRate, "an absurd rate");
        fuzz::Require(samples.Frames() > 0 &&
                          samples.data.size() % size_t(samples.BytesPerFrame()) == 0,
                      "samples that are not whole frames");
        fuzz::Require(int64_t(samples.data.size()) <= kMaxSoundBytes, "more than the size limit");
    } else {
        fuzz::Require(!why.empty(), "a refused sound has no reason");
    }
    return 0;
}
