// ".phy" bodies: each canonical path is read once and its shape shared.
#include "physics/body.h"

#include "runtime/abstract_path.h"
#include "runtime/log.h"

#include <map>

namespace vantor {

namespace {

// The map is heap-held and never deleted here, so it stays usable from Free calls made during
// static destruction.
std::map<std::string, Ref<TBodyRef>>& Cache() {
    static auto* cache = new std::map<std::string, Ref<TBodyRef>>;
    return *cache;
}

} // namespace

// The cache entry is erased only if it is this very object, so a newer load of the same path is
// left alone.
void TBodyRef::Free() {
    auto it = Cache().find(path);
    // This extra reference keeps the object alive while erasing its cache entry, so the rest of
    // Free runs on live memory.
    Ref<TBodyRef> keep(this);
    if (it != Cache().end() && it->second.get() == this) Cache().erase(it);
    shape = nullptr;
    path.clear();
}

// Each instance raises refcount and records this reference and its path on the new body.
TBody* TBodyRef::Instance(TEntity* parent) {
    ++refcount;
    TBody* body = CreateBodyFromShape(shape, parent);
    body->reference = this;
    body->path = path;
    return body;
}

TBody* LoadBody(const std::string& path, TEntity* parent) {
    const std::string p = AbstractPath(path);
    auto it = Cache().find(p);
    // A cached path reuses the loaded shape and reads no file. An empty path is never served from
    // the cache.
    if (!p.empty() && it != Cache().end()) return it->second->Instance(parent);
    AppLog("Loading body \"" + p + "\"...");
    if (p.empty()) {
        AppLog("Failed to load body \"" + p + "\". Path not found.", LOG_WARNING);
        return nullptr;
    }
    Ref<TShape> shape = TShape::Load(p);
    if (!shape) {
        AppLog("Failed to load body \"" + p + "\".", LOG_WARNING);
        return nullptr;
    }
    auto reference = MakeRef<TBodyRef>();
    reference->path = p;
    reference->shape = shape;
    Cache()[p] = reference;
    return reference->Instance(parent);
}

// Entries with a positive refcount are kept. Erase returns the next iterator, which keeps the loop
// valid.
void ClearBodyCache() {
    for (auto it = Cache().begin(); it != Cache().end();)
        it = it->second->refcount <= 0 ? Cache().erase(it) : std::next(it);
}

} // namespace vantor
