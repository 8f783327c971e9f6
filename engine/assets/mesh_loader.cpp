/*
 * Loads meshes by path and caches one base mesh per resolved path. LoadMesh resolves the path and
 * converts FBX-style and DAE files to GMF. Unless LOAD_UNIQUE is set, it returns a new instance of
 * a cached reference. Otherwise it loads through the extension's registered loader into the
 * private loading world, caches a TMeshReference and returns an instance of it. Unique loads skip
 * the cache and the loading world and return the loaded mesh itself.
 */
#include "assets/mesh_loader.h"

#include "assets/converters.h"
#include "assets/mesh_reference.h"
#include "assets/reference_cache.h"
#include "assets/shared_asset.h"
#include "geometry/mesh.h"
#include "scene/world.h"
#include "scene/world_api.h"

namespace vantor {

namespace {

// Converts FBX and DAE files, and glTF and OBJ files the way FBX files are
// (fbx2gmf reads them all); r becomes the GMF beside them.
bool ConvertIfNeeded(std::string& r) {
    const std::string ext = LowerAscii(ExtractExt(r));
    const bool fbx = ext == "fbx" || ext == "gltf" || ext == "glb" || ext == "obj";
    // Other extensions pass through unchanged; for "tree.obj", a successful conversion makes r
    // "tree.gmf", and a failed one aborts the load.
    if (!fbx && ext != "dae") return true;
    if (!(fbx ? ConvertFBXToGMF(r) : ConvertDAEToGMF(r))) return false;
    r = StripExt(r) + ".gmf";
    return true;
}

} // namespace

TWorld* LoadingWorld() {
    static TWorld* loading = nullptr;
    if (!loading) {
        TWorld* current = CurrentWorld();
        // Kept for the life of the program.
        loading = new TWorld();
        loading->AddRef();
        // The previous current world is restored after the new world is made, so callers see no
        // change of world.
        SetWorld(current);
    }
    return loading;
}

TMesh* LoadMesh(const std::string& path, TEntity* parent, int flags) {
    const bool unique = flags & LOAD_UNIQUE;
    std::string r = AbstractPath(path);
    if (r.empty()) {
        if (!(flags & LOAD_QUIET))
            AppLog("Failed to load mesh \"" + path + "\": Path not found.", LOG_WARNING);
        return nullptr;
    }
    if (!ConvertIfNeeded(r)) return nullptr;
    // The lookup is skipped entirely while no mesh references are alive.
    if (!unique && TMeshReference::Count() > 0)
        if (TMeshReference* ref = TMeshReference::Find(r)) return ref->Instance(parent);

    TMeshLoader* loader = TMeshLoaders::ForPath(r);
    if (!loader) {
        AppLog("Failed to load mesh \"" + r + "\": No loader available for extension.",
               LOG_WARNING);
        return nullptr;
    }
    TWorld* remembered = CurrentWorld();
    // The cached base mesh lives in the loading world, not in the caller's scene; the caller's
    // world is restored whether or not the load succeeds.
    if (!unique) SetWorld(LoadingWorld());
    Print("Loading mesh \"" + r + "\"...");
    Ref<TMesh> mesh = loader->Load(r);
    SetWorld(remembered);
    if (!mesh) {
        AppLog("Failed to load mesh \"" + r + "\": Mesh loader failed.", LOG_WARNING);
        return nullptr;
    }
    if (unique) {
        // Unique meshes attach only to a parent that is still valid.
        if (parent && parent->valid) mesh->SetParent(parent, 0);
        return mesh.get();
    }
    // The reference records the converted path, the base mesh and the file's modification time.
    auto ref = MakeRef<TMeshReference>(r, mesh.get(), FileModificationTime(r));
    TReferenceCache<TMeshReference>::Insert(r, ref.get());
    // The caller gets a copy, never the base mesh.
    return ref->Instance(parent);
}

std::string MeshName(const TMesh* mesh) {
    return mesh && mesh->reference ? mesh->reference->path : std::string();
}

} // namespace vantor
