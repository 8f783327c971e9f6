#pragma once
// TListener: the entity that carries OpenAL's listener. The newest listener,
// or the last one shown, is current; hiding or freeing it passes the part
// to the first visible listener of its world.

#include "scene/entity.h"

namespace vantor {

class TListener : public TEntity {
  public:
    TListener();

    int GetClass() const override { return CLASS_LISTENER; }
    TEntity* Copy(int recursive) override;
    void Free() override;
    void SetWorld(TWorld* newWorld) override;
    void DoUpdateMatrixStuff() override;
    void HideUpdate() override;
    void ShowUpdate() override;

    TLink<TEntity> link; // in world->listeners
};

// A new listener in the current world, under parent when one is given; it
// becomes the current listener.
TListener* CreateListener(TEntity* parent = nullptr);
// The listener OpenAL hears through; null when there is none.
TListener* CurrentListener();

} // namespace vantor
