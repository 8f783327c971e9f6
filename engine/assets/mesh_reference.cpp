/*
 * One cached reference per loaded mesh path, holding the base mesh that instances copy. Instance
 * makes the copy, links it back to the reference, parents it, adds it to the default group and
 * counts it. Free removes the reference from the cache and frees the base. A file-level counter
 * tracks live references so LoadMesh can skip cache lookups while there are none.
 */
#include "assets/mesh_reference.h"

#include "assets/reference_cache.h"
#include "geometry/mesh.h"
#include "platform/filesystem.h"
#include "runtime/log.h"
#include "scene/group.h"

namespace vantor {

namespace {

int liveReferences = 0;

} // namespace

TMeshReference::TMeshReference(const std::string& path, TMesh* mesh, std::int64_t time)
    : path(path), mesh(mesh), time(time) {
    ++liveReferences;
}

TMeshReference::~TMeshReference() {
    --liveReferences;
    Print("Deleting mesh reference \"" + path + "\"");
}

TMeshReference* TMeshReference::Find(const std::string& path) {
    // Lookups use the lower-cased path as the key.
    return TReferenceCache<TMeshReference>::Find(LowerAscii(path));
}

int TMeshReference::Count() {
    return liveReferences;
}

TMesh* TMeshReference::Instance(TEntity* parent) {
    // Once the base mesh is missing or no longer valid, no more instances can be made.
    if (!mesh || !mesh->valid) return nullptr;
    auto* copy = static_cast<TMesh*>(mesh->Copy(1));
    // The back link lets MeshName report the path and lets the instance be traced to its cache
    // entry.
    copy->reference = this;
    if (parent && parent->valid) copy->SetParent(parent, 0);
    JoinDefaultGroup(copy);
    ++instancecount;
    return copy;
}

void TMeshReference::Free() {
    TReferenceCache<TMeshReference>::Remove(path, this);
    // The base is moved out first, so this reference no longer holds it when it is freed, and the
    // cache entry is already gone.
    if (Ref<TMesh> base = std::move(mesh)) base->Free();
}

} // namespace vantor
