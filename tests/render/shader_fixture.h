#pragma once
// Shared pieces of the shader tests: the log capture, the driver
// capabilities under test, and the engine's own shader programs.

#include "render/shader.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vantor::test {

// Collects the printed lines while alive.
class TShaderLogCapture : public TTextLineWriter {
  public:
    static TShaderLogCapture* Install(std::unique_ptr<TTextLineWriter>* old) {
        auto capture = std::make_unique<TShaderLogCapture>();
        TShaderLogCapture* raw = capture.get();
        *old = SetStandardOutput(std::move(capture));
        return raw;
    }
    void WriteLine(const std::string& line) override { lines += line + "\n"; }
    std::string lines;
};

// The capability flags that shape every shader header.
struct TShaderCaps {
    int maxpasssize, instancing, sm4;
    const char* label;
};
inline const TShaderCaps kShaderCapCombos[] = {
    {1, 0, 0, "plain"},          {1, 0, 1, "sm4_without_instancing"}, {32, 1, 0, "instanced"},
    {32, 1, 1, "instanced_sm4"}, {64, 1, 1, "instanced_nvidia"},
};

// Sets the flags for a scope and restores them after.
class TScopedShaderCaps {
  public:
    explicit TScopedShaderCaps(const TShaderCaps& caps)
        : old_{MaxPassSize, InstancingSupported, ShaderModel4Supported, ""} {
        Apply(caps);
    }
    ~TScopedShaderCaps() { Apply(old_); }

  private:
    static void Apply(const TShaderCaps& caps) {
        MaxPassSize = caps.maxpasssize;
        InstancingSupported = caps.instancing;
        ShaderModel4Supported = caps.sm4;
    }
    TShaderCaps old_;
};

// The programs the engine loads from its own shader files.
struct TShaderProgramFiles {
    std::string vert, frag;
};
inline const std::vector<TShaderProgramFiles> kEngineShaderPrograms = {
    {"abstract::mesh.vert", "abstract::mesh.frag"},
    {"abstract::mesh_diffuse.vert", "abstract::mesh_diffuse.frag"},
    {"abstract::mesh_diffuse_bumpmap.vert", "abstract::mesh_diffuse_bumpmap.frag"},
    {"abstract::mesh_diffuse_bumpmap.vert", "abstract::mesh_diffuse_bumpmap_specular.frag"},
    {"abstract::mesh_shadow.vert", ""},
    {"abstract::query.vert", ""},
};

// Indexes the engine's shader folder.
inline void RegisterEngineShaders() {
    InitializeEngine();
    RegisterAbstractPath(std::string(std::getenv("VANTOR_SOURCE_DIR")) + "/data/Shaders");
}

} // namespace vantor::test
