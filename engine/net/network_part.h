#pragma once
// The network state of an entity, made when it is synced or received: its
// ids, who owns it, and the two transforms received entities move between.

#include "math/math.h"
#include "scene/entity_part.h"

namespace vantor {

class TTerminal;

struct TNetworkPart : TEntityPart {
    TVec3 networkprevposition, networknextposition;
    TQuat networkprevquat, networknextquat;
    int networkprevtime = 0, networknexttime = 0;
    // 0: no snapshot yet; 1: a snapshot's target not yet stepped toward; 2: moving.
    int networktarget = 0;
    int networkmatrixreset = 0;
    int networked = 0;
    int syncpriority = 0;
    int sleepframesent = 0;
    // The remote terminal a received entity came from; its table holds the
    // entity at remotenetworkid.
    TTerminal* client = nullptr;
    TTerminal* owner = nullptr;
    int localnetworkid = -1, remotenetworkid = -1;
    // The local terminal whose table holds the entity at localnetworkid.
    TTerminal* terminal = nullptr;

    // The free hook: the entity leaves both tables; its local terminal
    // tells the peers.
    void Free(TEntity& entity) override;
};

} // namespace vantor
