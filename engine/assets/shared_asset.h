#pragma once
// Shared assets (textures, materials): a reference object per resolved path
// holds the data and counts its users; callers hold handles. The loading
// rules are the same for every kind, so one function serves them all.

#include "assets/loader_registry.h"
#include "assets/reference_cache.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"
#include "core/object.h"

#include <string>

namespace vantor {

enum LoadFlags { LOAD_QUIET = 1, LOAD_UNIQUE = 2 };

// Base of a shared asset's reference. `refcount` counts handles (users);
// the TObject count only keeps the object alive while anything points at it.
class TSharedReference : public TObject {
  public:
    int refcount = 0;
    std::string name;

    // Drops the data and leaves the cache; runs when the last user goes.
    virtual void Free() = 0;

    void AddUser() { ++refcount; }
    void ReleaseUser() {
        if (--refcount <= 0) Free();
    }
};

// Base of a handle on a shared reference. A weak handle neither adds to nor
// takes from the reference's count.
template <class TReference> class TSharedHandle : public TObject {
  public:
    TSharedHandle(TReference* ref, int weak) : reference(ref), isweakreference(weak) {
        if (reference && !isweakreference) reference->AddUser();
    }
    ~TSharedHandle() override { Release(); }

    // Releases this handle's use now; later destruction does not release twice.
    void Release() {
        if (!reference) return;
        Ref<TReference> ref = std::move(reference);
        if (!isweakreference) ref->ReleaseUser();
    }

    Ref<TReference> reference;
    int isweakreference = 0;
};

// What LoadSharedAsset needs to know of one kind of asset.
//   TReference: derives from TSharedReference, has `Ref<THandle> Instance()`.
//   TLoader:    has `Ref<TReference> Load(const std::string& path)`.
template <class TReference, class THandle, class TLoader>
Ref<THandle> LoadSharedAsset(const std::string& path, int flags, const char* kind) {
    const bool quiet = flags & LOAD_QUIET;
    const std::string r = AbstractPath(path);
    const std::string what = std::string("Failed to load ") + kind + " \"";
    if (r.empty()) {
        if (!quiet) AppLog(what + path + "\": Path not found.", LOG_WARNING);
        return nullptr;
    }
    if (TReference* cached = TReferenceCache<TReference>::Find(r); cached && cached->refcount > 0)
        return cached->Instance();
    TLoader* loader = TLoaderRegistry<TLoader>::ForPath(r);
    if (!loader) {
        AppLog(what + r + "\": No loader available for extension.", LOG_WARNING);
        return nullptr;
    }
    Print(std::string("Loading ") + kind + " \"" + r + "\"...");
    Ref<TReference> ref = loader->Load(r);
    if (!ref) {
        if (!quiet) AppLog(what + r + "\".", LOG_WARNING);
        return nullptr;
    }
    ref->name = r;
    TReferenceCache<TReference>::Insert(r, ref.get());
    return ref->Instance();
}

} // namespace vantor
