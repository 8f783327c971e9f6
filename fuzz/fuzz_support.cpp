#include "fuzz_support.h"

#include "assets/dds_header.h"
#include "assets/dds_writer.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "runtime/log.h"
#include "startup/engine_startup.h"
#include "scene/world.h"
#include "scene/world_api.h"

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace vantor::fuzz {

namespace {

struct TBytesView {
    const uint8_t* data;
    size_t size;
};

std::string Key(const std::string& name) {
    return LowerAscii(ForwardSlashes(name));
}

class TMemoryFiles : public TStreamFactory {
  public:
    Ref<TStream> CreateStream(const std::string&, const std::string& protocol,
                              const std::string& path, bool, bool writeable) override {
        if (protocol != "incbin" || writeable) return nullptr;
        const auto it = files.find(Key(path));
        if (it == files.end()) return nullptr;
        return MakeRef<TMemoryStream>(it->second.data, int64_t(it->second.size));
    }
    std::map<std::string, TBytesView> files;
};

TMemoryFiles& Files() {
    // Registered with the stream protocols, which keep it for the program.
    static TMemoryFiles* files = [] {
        auto* f = new TMemoryFiles;
        RegisterStreamFactory(Ref<TStreamFactory>(f));
        return f;
    }();
    return *files;
}

// <name> in a folder of this process's own under the temporary folder.
std::string TempPath(const std::string& name) {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("vantor-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        // The folder goes with the process when a run ends normally.
        std::atexit([] { std::filesystem::remove_all(dir); });
        return d;
    }();
    return (dir / name).string();
}

// A 4x4 texture from the engine's writer.
std::string GoodDds() {
    const std::string path = TempPath("side.dds");
    Require(SaveDDS(TPixmap(4, 4, PF_RGBA8888), path, DDS_UNCOMPRESSED, 0) == 1,
            "cannot write the side texture");
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ServeSideFiles() {
    static const std::string good = GoodDds();
    // Its level cut short: the loader raises the engine's run-time error.
    static const std::map<std::string, std::string> side = {
        {"good.dds", good},
        {"bad.dds", good.substr(0, DDS_DATA_OFFSET + 16)},
        {"good.mat", "texture0=good.dds\nshader=incbin::fuzz/good.vert,incbin::fuzz/good.frag\n"},
        {"bad.mat", "texture0=bad.dds\n"},
        {"good.vert", "void main() { gl_Position = ftransform(); }\n"},
        {"good.frag", "include \"good.glsl\"\nvoid main() { gl_FragColor = Colour(); }\n"},
        {"good.glsl", "vec4 Colour() { return vec4(1.0); }\n"},
    };
    for (const auto& [name, bytes] : side)
        ServeMemoryFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

} // namespace

void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    // What tests and CI set: no box waits for a click, no sound card is needed.
    setenv("VANTOR_NO_MSGBOX", "1", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Millions of inputs: printing every warning would cost most of the time.
    LogEnabled = Set("VANTOR_FUZZ_LOG") ? 1 : 0;
    InitializeEngine();
    // Kept for the life of the process, as a game's world would be.
    Require(CreateWorld() != nullptr, "CreateWorld failed");
    Files();
    ServeSideFiles();
}

std::string MemoryFile(const std::string& name) {
    return "incbin::fuzz/" + name;
}

void ServeMemoryFile(const std::string& name, const uint8_t* data, size_t size) {
    Files().files[Key("fuzz/" + name)] = {data, size};
}

void RemoveMemoryFile(const std::string& name) {
    Files().files.erase(Key("fuzz/" + name));
}

std::string WriteTempFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = TempPath(name);
    // A new file each time: ext4 flushes a file truncated and written again
    // to the disk on close, which made every input wait for it.
    std::remove(path.c_str());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "cannot write the temporary input file");
    Require(size == 0 || std::fwrite(data, 1, size, f) == size,
            "cannot write the temporary input file");
    std::fclose(f);
    return path;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    // Through the sanitizers' report stream: it stays open when libFuzzer
    // closes standard error (-close_fd_mask).
    __sanitizer_report_error_summary((std::string("fuzz check failed: ") + what).c_str());
    std::abort();
}

int WorldEntities() {
    TWorld* world = CurrentWorld();
    return world ? world->entities.Count() : 0;
}

} // namespace vantor::fuzz
