// ".phy" shape files, read from memory; a shape that loads must write and
// read itself back to the same bytes and carry a body through a step.
#include "fuzz_support.h"

#include "physics/body.h"
#include "physics/shape.h"
#include "platform/memory_stream.h"
#include "scene/world_api.h"

using namespace vantor;

namespace {

std::string Saved(const TShape& shape) {
    TMemoryStream out;
    fuzz::Require(shape.Save(out) == 1, "a loaded shape cannot be saved");
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::Guarded([&] {
        TMemoryStream stream(data, int64_t(size));
        Ref<TShape> shape = TShape::Load(stream);
        if (!shape) return;
        const std::string bytes = Saved(*shape);
        TMemoryStream again(bytes);
        Ref<TShape> back = TShape::Load(again);
        fuzz::Require(back && Saved(*back) == bytes, "a saved shape does not read back the same");
        TBody* body = CreateBodyFromShape(shape);
        body->SetMass(1);
        body->SetPositionf(0, 5, 0);
        UpdateWorld(1);
        body->Free();
    });
    fuzz::Require(fuzz::WorldEntities() == 0, "the body was not freed");
    return 0;
}
