/*
 * Per-entity attribute setters. Entities carry a key map and an object map, both looked up by name
 * lowered with LowerAscii, so lookups ignore case. Up to kEntityTargets target slots each link the
 * entity into the target's list of entities aiming at it. Messages are sent immediately or queued
 * in the world with a delay, and callbacks are stored by kind. Render settings are pushed down to
 * children through RecurseKids.
 */
#include "scene/entity.h"

#include "platform/filesystem.h"
#include "runtime/clock.h"
#include "scene/world.h"

namespace vantor {

namespace {

// Target slots run from 0 to kEntityTargets - 1, and every target accessor checks this first.
bool ValidTargetIndex(int index) {
    return index >= 0 && index < kEntityTargets;
}

} // namespace

void TEntity::SetKey(const std::string& key, const std::string& value) {
    // An empty value removes the key rather than storing it.
    if (value.empty())
        keys.erase(LowerAscii(key));
    else
        keys[LowerAscii(key)] = value;
}

std::string TEntity::GetKey(const std::string& key, const std::string& defaultValue) const {
    const auto it = keys.find(LowerAscii(key));
    // A stored empty value also yields the default.
    return it != keys.end() && !it->second.empty() ? it->second : defaultValue;
}

void TEntity::SetObject(const std::string& name, TObject* object) {
    // A null object removes the name.
    if (object)
        objects[LowerAscii(name)] = object;
    else
        objects.erase(LowerAscii(name));
}

TObject* TEntity::GetObject(const std::string& name, TObject* defaultObject) const {
    const auto it = objects.find(LowerAscii(name));
    return it != objects.end() ? it->second.get() : defaultObject;
}

void TEntity::SetTarget(TEntity* t, int index) {
    if (!ValidTargetIndex(index)) return;
    // The slot is cleared before validating t, so passing a null or freed target simply empties
    // the slot.
    ClearTarget(index);
    if (!t || !t->valid) return;
    // Slot storage is allocated lazily on the first real target.
    if (!targets) targets = std::make_unique<TTargets>();
    targets->target[index] = t;
    // Links this entity into the target's targetingentities through the slot's own node, so
    // ClearTarget can unlink it without searching.
    t->targetingentities.AddLast(targets->targetlink[index], this);
}

void TEntity::ClearTarget(int index) {
    if (!targets || !ValidTargetIndex(index)) return;
    targets->target[index] = nullptr;
    // Unlinking the node also removes this entity from the old target's targetingentities.
    targets->targetlink[index].Unlink();
}

TEntity* TEntity::GetTarget(int index) const {
    return targets && ValidTargetIndex(index) ? targets->target[index] : nullptr;
}

void TEntity::RemoveTarget(TEntity* t) {
    // Clears every slot pointing at t, so a target set in several slots is dropped from all of
    // them.
    for (int i = 0; targets && i < kEntityTargets; ++i)
        if (targets->target[i] == t) ClearTarget(i);
}

void TEntity::SendMessage(const std::string& message, void* extra, int delay) {
    // Zero delay delivers at once through the message callback; with no callback set, the message
    // is dropped.
    if (delay == 0) {
        if (MessageReceiveCallback) MessageReceiveCallback(this, message.c_str(), extra);
        return;
    }
    // Delayed messages need a world queue, so an entity outside any world drops them.
    if (!world) return;
    // Due time is the application time truncated to int plus the delay. For example, at 1000.7
    // with delay 250 the message is due at 1250, and TEntityMessage::Update delivers it on its
    // first run at or after that time.
    auto* m = new TEntityMessage(this, message, extra, static_cast<int>(AppTime()) + delay);
    world->queuedmessages.AddFirst(m->link, m);
}

void TEntity::SetCallback(TEntityCallback fn, int kind) {
    // All kinds arrive through one carrier pointer; plain is its view as TEntityFn, used for the
    // kinds whose callback takes only the entity.
    const auto plain = reinterpret_cast<TEntityFn>(fn);
    // Kinds 8 and 10 also keep the entity in the world list that runs them.
    const auto listed = [&](TEntityFn& field, TLink<TEntity>& node, TList<TEntity>* list) {
        field = plain;
        // The node is unlinked first so a repeated set never links twice. It is relinked only for
        // a non-null callback in a world, so clearing the callback also removes the entity from
        // the world's run list.
        node.Unlink();
        if (plain && list) list->AddFirst(node, this);
    };
    switch (kind) {
    case CALLBACK_FREE:
        FreeCallback = plain;
        break;
    case CALLBACK_UPDATEMATRIX:
        UpdateMatrixCallback = plain;
        break;
    case CALLBACK_COLLISION:
        CollisionCallback = reinterpret_cast<TEntityCollisionFn>(fn);
        break;
    case CALLBACK_UPDATE:
        listed(UpdateCallback, updatelink, world ? &world->updateentities : nullptr);
        break;
    case CALLBACK_MESSAGERECEIVE:
        MessageReceiveCallback = reinterpret_cast<TEntityMessageFn>(fn);
        break;
    case CALLBACK_UPDATEPHYSICS:
        listed(UpdatePhysicsCallback, updatephysicslink,
               world ? &world->updatephysicsentities : nullptr);
        break;
    case CALLBACK_DRAW:
        DrawCallback = plain;
        break;
    case CALLBACK_DRAWEACH:
        DrawEachCallback = plain;
        break;
    // Unknown kinds are ignored without effect.
    default:
        break;
    }
}

void TEntity::SetCallback(TEntityMessageFn fn, int kind) {
    // Only kind 9 accepts this signature; any other kind is ignored.
    if (kind == CALLBACK_MESSAGERECEIVE) SetCallback(reinterpret_cast<TEntityCallback>(fn), kind);
}

void TEntity::SetCallback(TEntityCollisionFn fn, int kind) {
    if (kind == CALLBACK_COLLISION) SetCallback(reinterpret_cast<TEntityCallback>(fn), kind);
}

void TEntity::SetOrder(int value, int recursive) {
    order = value;
    RecurseKids<int>(recursive, &TEntity::SetOrder, value);
}

void TEntity::SetColor(const TVec4& c, int recursive) {
    color = c;
    RecurseKids<const TVec4&>(recursive, &TEntity::SetColor, c);
}

void TEntity::SetCollisionType(int type, int recursive) {
    // Stored as a float although it is passed as an int.
    collisiontype = static_cast<float>(type);
    RecurseKids<int>(recursive, &TEntity::SetCollisionType, type);
}

void TEntity::SetViewDistance(int range, int recursive) {
    // Octree nodes keep one list per range: anything else has no list.
    if (range < 0 || range >= kViewRanges) return;
    // On a real change, the entity leaves its octree node and is queued for reinsertion under the
    // new range.
    if (range != viewdistance) {
        RemoveFromOctree();
        viewdistance = range;
        UpdateOctreeNode();
    }
    RecurseKids<int>(recursive, &TEntity::SetViewDistance, range);
}

void TEntity::SetShadowRange(float range, int recursive) {
    shadowdistance = range;
    RecurseKids<float>(recursive, &TEntity::SetShadowRange, range);
}

void TEntity::SetShadowMode(int mode, int recursive) {
    castshadows = mode;
    RecurseKids<int>(recursive, &TEntity::SetShadowMode, mode);
}

void TEntity::SetOcclusionMode(int mode, int recursive) {
    if (mode)
        EnableQueries();
    else
        DisableQueries();
    RecurseKids<int>(recursive, &TEntity::SetOcclusionMode, mode);
}

} // namespace vantor
