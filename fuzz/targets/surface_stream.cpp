// Surface streams, read from memory into a mesh; a surface that loads must
// be consistent and usable as geometry.
#include "fuzz_support.h"

#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "geometry/surface.h"
#include "platform/memory_stream.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::Guarded([&] {
        TMemoryStream stream(data, int64_t(size));
        Ref<TMesh> mesh(CreateMesh());
        if (Ref<TSurface> s = TSurface::Load(&stream, mesh)) {
            fuzz::Require(s->Check() == 1, "a loaded surface fails its own check");
            s->UpdateNormals();
            s->UpdateTangentsAndBinormals();
            TVec3 hit, normal;
            s->RayCast({0, 100, 0}, {0, -100, 0}, &hit, &normal);
        }
        mesh->Free();
    });
    fuzz::Require(fuzz::WorldEntities() == 0, "the mesh was not freed");
    return 0;
}
