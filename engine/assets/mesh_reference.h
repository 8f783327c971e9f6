#pragma once
// A loaded mesh, cached by its resolved path. Every load of the path
// returns a new instance: a copy of the base mesh sharing its surfaces.

#include "core/object.h"

#include <cstdint>
#include <string>

namespace vantor {

class TEntity;
class TMesh;

class TMeshReference : public TObject {
  public:
    TMeshReference(const std::string& path, TMesh* mesh, std::int64_t time);
    ~TMeshReference() override;

    std::string path;
    Ref<TMesh> mesh;
    int instancecount = 0;
    std::int64_t time = 0;

    // The cached reference for path (lower-cased first), or null.
    static TMeshReference* Find(const std::string& path);
    // Live references.
    static int Count();

    TMesh* Instance(TEntity* parent = nullptr);
    // Leaves the cache and frees the base mesh; the last instance runs it.
    void Free();
};

} // namespace vantor
