// Physics snapshots: the transforms of the entities a terminal owns, sent
// at its send rate, and the moves of received entities between them.
#include "net/network_part.h"
#include "net/terminal.h"
#include "physics/body.h"
#include "platform/timers.h"
#include "runtime/log.h"
#include "scene/entity.h"

#include <enet/enet.h>

namespace vantor {

namespace {

TEntity* EntityAt(const TTerminal& t, int id) {
    if (id < 0 || std::size_t(id) >= t.networkentities.size()) return nullptr;
    return t.networkentities[std::size_t(id)];
}

int Active(TEntity* e) {
    auto* body = dynamic_cast<TBody*>(e);
    return body ? body->Active() : 1;
}

void MoveReceived(TTerminal*, TTerminal* sender) {
    const int now = Millisecs();
    for (TEntity* e : sender->networkentities) {
        auto* part = e ? e->FindPart<TNetworkPart>() : nullptr;
        if (!part || !part->networktarget) continue;
        const int span = part->networknexttime - part->networkprevtime;
        if (span <= 0) {
            e->SetPosition(part->networknextposition, 1);
            e->SetQuat(part->networknextquat, 1);
            part->networktarget = 2;
            continue;
        }
        const float t = float(now - part->networkprevtime) / float(span);
        if (t >= 2) {
            // A frame that came too late for any step toward the target lands on it.
            if (part->networktarget == 1) {
                e->SetPosition(part->networknextposition, 1);
                e->SetQuat(part->networknextquat, 1);
            }
            part->networktarget = 2;
            continue;
        }
        part->networktarget = 2;
        e->SetPosition(part->networkprevposition.Blend(part->networknextposition, t), 1);
        e->SetQuat(part->networknextquat.Slerp(part->networkprevquat, 1 - t), 1);
    }
}

} // namespace

void TTerminal::SendPhysics() {
    ++physicssenditerator;
    const int now = Millisecs();
    if (now - lastsendtime < 1000 / physicssendrate) return;
    lastsendtime = now;
    TSnapshot snapshot;
    snapshot.sequence = physicssenditerator;
    snapshot.rate = physicssendrate;
    for (std::size_t id = 0; id < networkentities.size(); ++id) {
        TEntity* e = networkentities[id];
        auto* part = e ? e->FindPart<TNetworkPart>() : nullptr;
        if (!part || part->owner != this) continue;
        const int active = Active(e);
        if (!active && part->sleepframesent && !part->networkmatrixreset) continue;
        snapshot.records.push_back(
            {int(id), part->networkmatrixreset, e->GetPosition(1), e->GetRotation(1)});
        part->networkmatrixreset = 0;
        part->sleepframesent = !active;
    }
    if (snapshot.records.empty()) return;
    TPacket packet;
    WriteSnapshot(packet, snapshot);
    Broadcast(NETMSG_PHYSICS, &packet, 2, ENET_PACKET_FLAG_UNSEQUENCED);
}

void TTerminal::ReceivePhysics(TTerminal* sender, TPacket& packet) {
    const auto snapshot = ReadSnapshot(packet);
    if (!snapshot) return;
    if (snapshot->sequence <= sender->physicsreceiveiterator) {
        Print("Out of sync " + std::to_string(snapshot->sequence) + ", " +
              std::to_string(sender->physicsreceiveiterator));
        return;
    }
    sender->physicsreceiveiterator = snapshot->sequence;
    const int rate = ClampedRate(snapshot->rate);
    if (TakesPeerRate()) physicssendrate = rate;
    const int now = Millisecs();
    for (const TPhysicsRecord& r : snapshot->records) {
        if (!AcceptableRecord(r)) continue;
        TEntity* e = EntityAt(*sender, r.id);
        auto* part = e ? e->FindPart<TNetworkPart>() : nullptr;
        if (!part || part->owner == this) continue;
        part->networkprevtime = now;
        part->networkprevposition = e->GetPosition(1);
        part->networkprevquat = e->GetQuaternion(1);
        part->networknexttime = now + 1000 / rate;
        part->networknextposition = r.position;
        part->networknextquat = TQuat::FromEuler(r.rotation);
        part->networktarget = 1;
        if (r.reset) {
            e->SetPosition(r.position, 1);
            e->SetQuat(part->networknextquat, 1);
            part->networkprevposition = r.position;
            part->networkprevquat = part->networknextquat;
        }
    }
    SnapshotReceived(sender, *snapshot);
}

void TTerminal::UpdatePhysics() {
    ForEachSender(MoveReceived);
}

} // namespace vantor
