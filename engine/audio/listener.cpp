/*
 * Tracks which listener entity drives OpenAL's listener. One static pointer names the current
 * listener: it is set on creation and on show, and handed to the first visible listener of the
 * world on hide or free. Whenever the current listener moves or changes, its matrix is copied to
 * OpenAL's position and orientation. Each world keeps its listeners in a list, so that a successor
 * can be found.
 */
#include "audio/listener.h"

#include "audio/al_space.h"
#include "audio/audio_device.h"
#include "scene/group.h"
#include "scene/world.h"

#include <AL/al.h>

namespace vantor {

namespace {

TListener*& Current() {
    static TListener* current = nullptr;
    return current;
}

void Place(const TMat4& m) {
    // Listeners still work as plain entities on a machine with no sound card.
    if (!AudioDeviceAvailable()) return;
    alListenerfv(AL_POSITION, ToAL(m.Translation()).data());
    alListenerfv(AL_ORIENTATION, ListenerOrientation(m).data());
}

TListener* FirstVisible(TWorld* world) {
    if (!world) return nullptr;
    TListener* found = nullptr;
    world->listeners.ForEach([&](TEntity* e) {
        // Hidden listeners are passed over; with none visible, the current listener becomes null.
        if (!found && !e->Hidden()) found = static_cast<TListener*>(e);
    });
    return found;
}

// The first visible listener of the world takes over from `leaving`.
void HandOver(TListener* leaving, TWorld* world) {
    // Only the current listener hands over; hiding or freeing another one only places the current
    // one again.
    if (Current() == leaving) Current() = FirstVisible(world);
    if (Current()) Place(Current()->mat);
}

} // namespace

TListener::TListener() {
    SetKey("class", "Listener");
    if (world) world->listeners.AddLast(link, this);
    Current() = this;
    Place(mat);
}

TEntity* TListener::Copy(int recursive) {
    auto* l = new TListener();
    CopyTo(l, recursive);
    return l;
}

void TListener::Free() {
    if (!valid) return;
    link.Unlink();
    // Unlinked before the hand-over, so FirstVisible cannot pick the listener being freed.
    HandOver(this, world);
    TEntity::Free();
}

void TListener::SetWorld(TWorld* newWorld) {
    TEntity::SetWorld(newWorld);
    // The check keeps a listener from being added twice to the same world's list.
    if (world && link.List() != &world->listeners) world->listeners.AddLast(link, this);
}

void TListener::DoUpdateMatrixStuff() {
    TEntity::DoUpdateMatrixStuff();
    if (Current() == this && !Hidden()) Place(mat);
}

void TListener::HideUpdate() {
    TEntity::HideUpdate();
    HandOver(this, world);
}

void TListener::ShowUpdate() {
    TEntity::ShowUpdate();
    Current() = this;
    Place(mat);
}

TListener* CreateListener(TEntity* parent) {
    auto* l = new TListener();
    if (parent && parent->valid) l->SetParent(parent, 0);
    JoinDefaultGroup(l);
    return l;
}

TListener* CurrentListener() {
    return Current();
}

} // namespace vantor
