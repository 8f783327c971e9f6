/*
 * Creates pivots, either empty or as copies made through CopyTo, and joins new ones to the default
 * group.
 */
#include "scene/pivot.h"

#include "scene/group.h"

namespace vantor {

TPivot::TPivot() {
    SetKey("class", "Pivot");
}

TEntity* TPivot::Copy(int recursive) {
    auto* p = new TPivot();
    CopyTo(p, recursive);
    return p;
}

TPivot* CreatePivot(TEntity* parent) {
    auto* p = new TPivot();
    if (parent && parent->valid) p->SetParent(parent, 0);
    JoinDefaultGroup(p);
    return p;
}

} // namespace vantor
