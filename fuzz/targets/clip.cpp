// The demo's clip list, read into a character without a mesh.
#include "fuzz_support.h"

#include "character.h"
#include "clip_file.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("animations.txt", data, size);
    fuzz::Guarded([] {
        tamblor::TCharacter character;
        fuzz::Require(tamblor::LoadClipFile(fuzz::MemoryFile("animations.txt"), character),
                      "a served clip file did not open");
        // Each clip once round its range, as the demo's loop would play it.
        for (int id = 0; id < character.AnimCount; ++id)
            if (tamblor::TAnimation* clip = character.AnimationFromID(id)) clip->Play(nullptr);
    });
    return 0;
}
