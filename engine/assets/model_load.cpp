/*
 * Turns a model path into a TModel instance, loading the shared TModelRef on first use. LoadModel
 * resolves the path and reuses a cached reference only while it still has instances. Otherwise it
 * loads level files in order until one is missing, creating the reference at the first mesh, so a
 * path without level 0 yields null. NewReference registers the reference in the cache before
 * reading its ".phy", ".ini" and ".lua" companions. The shape is built from the meshes only when
 * no ".phy" was read.
 */
#include "assets/model_load.h"

#include "assets/mesh_loader.h"
#include "assets/model.h"
#include "assets/reference_cache.h"
#include "assets/shared_asset.h"
#include "geometry/mesh.h"
#include "geometry/surface_bodies.h"
#include "math/text.h"
#include "physics/shape.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor {

namespace {

// Level i of a model: the file itself, then "<name>lod<i>.<ext>".
std::string LODFile(const std::string& r, int i) {
    // Example: "trees/oak.x" gives "trees/oak.x" for level 0 and "trees/oaklod2.x" for level 2.
    return i == 0 ? r : StripExt(r) + "lod" + std::to_string(i) + "." + ExtractExt(r);
}

TEntity* LoadLevel(const std::string& file, int i) {
    TWorld* caller = CurrentWorld();
    // The mesh is created in the loading world rather than the caller's, and the caller's world is
    // restored before returning.
    SetWorld(LoadingWorld());
    // Only level 0 loads without LOAD_QUIET; a missing higher level just ends the list.
    TMesh* mesh = LoadMesh(file, nullptr, i == 0 ? 0 : LOAD_QUIET);
    SetWorld(caller);
    return mesh;
}

Ref<TModelRef> NewReference(const std::string& r) {
    auto ref = MakeRef<TModelRef>();
    TReferenceCache<TModelRef>::Insert(r, ref.get());
    ref->path = r;
    // Example: "Models/Oak.x" gives prefix "oak_", which ResetLua joins with "CreateClass".
    ref->prefix = LowerAscii(StripDir(StripExt(r))) + "_";
    ref->shape = TShape::Load(StripExt(r) + ".phy");
    if (Ref<TStream> ini = ReadStream(StripExt(r) + ".ini"))
        ParseModelKeys(ini->ReadAll(), ref->keys);
    const std::string lua = StripExt(r) + ".lua";
    if (Ref<TStream> script = ReadStream(lua)) {
        ref->scriptsource = script->ReadAll();
        ref->ResetLua();
    }
    return ref;
}

// Built from the least detailed level and kept beside the model, so that the
// next run reads it. Packages (and the library's own files) cannot be
// written into: such a model keeps its shape in memory only.
void BuildAndSaveShape(TModelRef& ref) {
    ref.BuildShape();
    if (!ref.shape || ref.path.find("::") != std::string::npos) return;
    const std::string file = StripExt(ref.path) + ".phy";
    if (!ref.shape->Save(file)) AppLog("Failed to save body \"" + file + "\".", LOG_WARNING);
}

} // namespace

void ParseModelKeys(const std::string& text, std::map<std::string, std::string>& keys) {
    for (std::string line : SplitText(text, '\n')) {
        // Quotes are removed before splitting, so key="value" and key=value store the same text.
        std::erase(line, '"');
        const std::vector<std::string> parts = SplitText(line, '=');
        // Only the first two parts are used: the line "a=b=c" stores "b" under "a".
        if (parts.size() < 2) continue;
        const std::string key = LowerAscii(TrimText(parts[0]));
        if (key.empty() || key == "class") continue;
        keys[key] = TrimText(parts[1]);
    }
}

TModel* LoadModel(const std::string& path, TEntity* parent) {
    const std::string r = AbstractPath(path);
    if (r.empty()) {
        AppLog("Failed to load model \"" + path + "\": Path not found.", LOG_WARNING);
        return nullptr;
    }
    // A cached reference with no instances left is not reused; its files are read again into a new
    // reference.
    if (TModelRef* cached = TModelRef::Find(r); cached && cached->instancecount > 0)
        return cached->Instance(parent, nullptr);

    Print("Loading model \"" + r + "\"...");
    Ref<TModelRef> ref;
    for (int i = 0; i < kModelLODs; ++i) {
        TEntity* mesh = LoadLevel(LODFile(r, i), i);
        if (!mesh) break;
        if (!ref) ref = NewReference(r);
        ref->AddLODEntity(mesh);
        // The reference's mesh leaves the mesh list and is hidden; instances show copies of it
        // instead.
        static_cast<TMesh*>(mesh)->meshlink.Unlink();
        mesh->Hide();
    }
    if (!ref) {
        AppLog("Failed to load model.", LOG_WARNING);
        return nullptr;
    }
    if (!ref->shape) BuildAndSaveShape(*ref);
    return ref->Instance(parent, nullptr);
}

TModelRef* FindModelReference(const std::string& path) {
    return TModelRef::Find(AbstractPath(path));
}

} // namespace vantor
