#pragma once
// Entity parts: data that only some entities carry (a material painted on
// the entity, later a physics body, sound sources, network or script state).
// A part is made on first use and owned by its entity, so entities without
// it pay one pointer and adding a part rebuilds only the files that use it.
//
// How a subsystem adds one, in its own files:
//   struct TSoundPart : TEntityPart { TList<TSource> sources; void Free(TEntity&) override; };
//   entity.MakePart<TSoundPart>().sources ...   // made here on first use
//   if (auto* p = entity.FindPart<TSoundPart>()) ...   // null until then

#include <memory>

namespace vantor {

class TEntity;
class TWorld;

class TEntityPart {
  public:
    TEntityPart() = default;
    TEntityPart(const TEntityPart&) = delete;
    TEntityPart& operator=(const TEntityPart&) = delete;
    virtual ~TEntityPart() = default;

    // The entity is being freed: drop what the part holds and leave world lists.
    virtual void Free(TEntity&) {}
    // A copy of the entity is being made: give dst what copies carry.
    virtual void CopyTo(const TEntity& /*src*/, TEntity& /*dst*/) const {}
    // The entity moved to newWorld: world lists the part is in follow it.
    virtual void SetWorld(TEntity&, TWorld* /*newWorld*/) {}

  private:
    friend class TEntity;
    const void* kind_ = nullptr;
    std::unique_ptr<TEntityPart> next_;
};

// One address per part type names its kind; no registration needed.
template <class P> inline constexpr char kEntityPartKind = 0;

} // namespace vantor
