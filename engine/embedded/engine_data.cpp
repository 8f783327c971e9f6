#include "embedded/engine_data.h"

#include "embedded/terrain_patches.h"
#include "platform/embedded_files.h"
#include "runtime/abstract_path.h"

namespace vantor {

// Generated: registers the files of data/ under their lower-case paths.
void RegisterEngineDataFiles();

void RegisterEngineData() {
    RegisterEngineDataFiles();
    RegisterTerrainPatches();
    for (const std::string& name : EmbeddedFileNames("shaders/"))
        RegisterBuiltInAbstractFile("incbin::" + name);
}

} // namespace vantor
