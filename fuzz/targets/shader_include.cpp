// Shader include expansion. The input holds up to four files separated by
// zero bytes: the top file, then "a.glsl", "b.glsl" and "c.glsl", all
// served in memory beside each other (and beside the side files).
#include "fuzz_support.h"

#include "render/shader.h"

#include <cstring>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    const char* names[] = {"top.vert", "a.glsl", "b.glsl", "c.glsl"};
    const uint8_t* end = data + size;
    for (const char* name : names) {
        const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size_t(end - data)));
        const uint8_t* stop = zero ? zero : end;
        fuzz::ServeMemoryFile(name, data, size_t(stop - data));
        data = zero ? zero + 1 : end;
    }
    fuzz::Guarded([] { ProcessShaderIncludes(fuzz::MemoryFile("top.vert")); });
    IncludeFailed = 0;
    return 0;
}
