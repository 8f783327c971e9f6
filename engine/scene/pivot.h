#pragma once
// TPivot: the plain, invisible entity, a handle for positions and hierarchies.

#include "scene/entity.h"

namespace vantor {

class TPivot : public TEntity {
  public:
    TPivot();

    int GetClass() const override { return CLASS_PIVOT; }
    TEntity* Copy(int recursive) override;
};

// A new pivot in the current world, under parent when one is given.
TPivot* CreatePivot(TEntity* parent = nullptr);

} // namespace vantor
