// Model key files (".ini"): the input is the key file beside a small model,
// read by LoadModel; the instance then carries the keys and frees cleanly.
#include "fuzz_support.h"

#include "assets/gmf_writer.h"
#include "assets/model_api.h"
#include "platform/memory_stream.h"
#include "scene/entity_api.h"

using namespace vantor;

namespace {

// One triangle, written once by the engine's own writer.
const std::string& ModelBytes() {
    static const std::string bytes = [] {
        TGmfEntity root;
        TGmfSurface s;
        s.arrays.push_back({1, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}});
        s.indices = {0, 1, 2};
        root.surfaces.push_back(s);
        TMemoryStream out;
        WriteGMF(root, out);
        return out.Bytes();
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    const std::string& model = ModelBytes();
    fuzz::ServeMemoryFile("keyed.gmf", reinterpret_cast<const uint8_t*>(model.data()),
                          model.size());
    fuzz::ServeMemoryFile("keyed.ini", data, size);
    const int before = fuzz::WorldEntities();
    fuzz::Guarded([] {
        TModel* m = LoadModel(fuzz::MemoryFile("keyed.gmf"));
        fuzz::Require(m != nullptr, "a served model did not load");
        fuzz::Require(m->GetKey("class") == "Model", "a key file replaced the class");
        for (const auto& [key, value] : m->keys)
            fuzz::Require(key.find('"') == std::string::npos &&
                              value.find('"') == std::string::npos,
                          "a key kept a double quote");
        FreeEntity(m);
    });
    fuzz::Require(fuzz::WorldEntities() == before, "a freed model left entities behind");
    return 0;
}
