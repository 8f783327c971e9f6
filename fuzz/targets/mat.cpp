// MAT materials: the text reader with the textures and shaders it names
// (served in memory), without a GL context.
#include "fuzz_support.h"

#include "assets/material_loader.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("input.mat", data, size);
    fuzz::Guarded([] {
        Ref<TMaterialReference> mat = LoadMaterialMat(fuzz::MemoryFile("input.mat"));
        fuzz::Require(mat != nullptr, "a served material did not open");
    });
    return 0;
}
