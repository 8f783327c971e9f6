// Entities on the network: syncing local ones, creating the ones peers
// describe, and removing them on every side.
#include "assets/model.h"
#include "assets/model_load.h"
#include "net/network_part.h"
#include "net/terminal.h"
#include "physics/controller.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "scene/entity.h"

#include <enet/enet.h>

#include <algorithm>

namespace vantor {

namespace {

// The bare file name of a location such as "abstract::models/box.gmf".
std::string BareName(const std::string& path) {
    // Cuts after the last '/', '\\' or ':', so "dir\\crate.gmf" gives "crate.gmf" and a path with
    // none of them comes back whole; the receiving side puts "abstract::" back in front.
    const auto cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Any class other than CLASS_MODEL becomes a controller; when LoadModel gives null,
// ReceiveEntities skips the record.
TEntity* CreateRecordedEntity(const TEntityRecord& r) {
    if (r.entityclass == CLASS_MODEL) return LoadModel("abstract::" + r.path);
    // Controllers take (height, radius); the wire carries (radius, height).
    return CreateController(r.height, r.radius, 0.5f, 45);
}

// Counts occupied slots only, holes left by removals not counted; ReceiveEntities uses it to cap
// how many entities one sender may have.
int LiveEntities(const TTerminal& t) {
    return int(std::count_if(t.networkentities.begin(), t.networkentities.end(),
                             [](TEntity* e) { return e != nullptr; }));
}

} // namespace

// Only models carry a path and only controllers a size; a model with no reference, or another
// class, leaves those fields at the record's defaults.
TEntityRecord EntityRecordOf(TEntity* entity, int id) {
    TEntityRecord r;
    r.id = id;
    r.entityclass = entity->GetClass();
    if (auto* model = dynamic_cast<TModel*>(entity)) {
        if (model->reference) r.path = BareName(model->reference->path);
    } else if (auto* controller = dynamic_cast<TController*>(entity)) {
        r.radius = controller->radius;
        r.height = controller->height;
    }
    r.position = entity->GetPosition(1);
    r.rotation = entity->GetRotation(1);
    return r;
}

// Leaves the local table through RemoveEntity, which also tells the peers, then clears the
// sender's slot only while it still holds this entity, so a slot already emptied or taken by
// another entity is left alone.
void TNetworkPart::Free(TEntity& entity) {
    if (terminal) terminal->RemoveEntity(&entity);
    if (client && remotenetworkid >= 0 &&
        std::size_t(remotenetworkid) < client->networkentities.size() &&
        client->networkentities[std::size_t(remotenetworkid)] == &entity)
        client->networkentities[std::size_t(remotenetworkid)] = nullptr;
    client = nullptr;
}

// Gives the entity the lowest free slot of this table and announces it reliably on channel 1: to
// every peer but client when a received entity is passed on, else to all. For example, [A, null,
// B] gives id 1, and [A, B] gives id 2 and grows by one.
int TTerminal::SyncEntity(TEntity* entity, int priority, TTerminal* client) {
    if (!entity) return -1;
    const int entityclass = entity->GetClass();
    if (entityclass != CLASS_MODEL && entityclass != CLASS_CONTROLLER)
        RuntimeError("Unsupported entity class.");
    TNetworkPart& part = entity->MakePart<TNetworkPart>();
    // An entity this terminal already syncs keeps its id and is not announced again.
    if (part.terminal == this) return part.localnetworkid;
    auto hole = std::find(networkentities.begin(), networkentities.end(), nullptr);
    const int id = int(hole - networkentities.begin());
    if (id > kMaxNetworkId) {
        AppLog("Every network id is in use", LOG_WARNING);
        return -1;
    }
    if (hole == networkentities.end()) networkentities.push_back(nullptr);
    networkentities[std::size_t(id)] = entity;
    part.syncpriority = priority;
    part.localnetworkid = id;
    part.terminal = this;
    TPacket packet;
    WriteEntityRecords(packet, {EntityRecordOf(entity, id)});
    if (client) {
        part.owner = client;
        Relay(client, NETMSG_ENTITIES, &packet, 1, ENET_PACKET_FLAG_RELIABLE);
    } else {
        part.owner = this;
        Broadcast(NETMSG_ENTITIES, &packet, 1, ENET_PACKET_FLAG_RELIABLE);
    }
    return id;
}

// Empties the slot so SyncEntity's hole search can reuse it, and sends peers the id they know the
// entity by.
void TTerminal::RemoveEntity(TEntity* entity) {
    auto* part = entity ? entity->FindPart<TNetworkPart>() : nullptr;
    if (!part || part->terminal != this) return;
    const int id = part->localnetworkid;
    if (id >= 0 && std::size_t(id) < networkentities.size())
        networkentities[std::size_t(id)] = nullptr;
    TPacket packet;
    packet.WriteInt(id);
    // The owner of a received entity knows it by its own id and freed it itself.
    if (part->owner && part->owner != this)
        Relay(part->owner, NETMSG_REMOVEENTITY, &packet, 1, ENET_PACKET_FLAG_RELIABLE);
    else
        Broadcast(NETMSG_REMOVEENTITY, &packet, 1, ENET_PACKET_FLAG_RELIABLE);
    // Reset so a later SyncEntity treats the entity as new and gives it a fresh id.
    part->localnetworkid = -1;
    part->owner = nullptr;
    part->terminal = nullptr;
}

// A record is skipped when it fails AcceptableRecord, names a model outside a non-empty
// allowedmodels, or uses an id the sender already fills; reading stops once the sender has
// kMaxSenderEntities live entities.
void TTerminal::ReceiveEntities(TTerminal* sender, TPacket& packet) {
    const auto records = ReadEntityRecords(packet);
    if (!records) return;
    for (const TEntityRecord& r : records->records) {
        if (!AcceptableRecord(r)) continue;
        if (r.entityclass == CLASS_MODEL && !allowedmodels.empty() && !allowedmodels.count(r.path))
            continue;
        auto& table = sender->networkentities;
        const auto slot = std::size_t(r.id);
        if (slot < table.size() && table[slot]) continue;
        if (LiveEntities(*sender) >= kMaxSenderEntities) break;
        TEntity* entity = CreateRecordedEntity(r);
        if (!entity) continue;
        entity->SetCollisionType(1);
        TNetworkPart& part = entity->MakePart<TNetworkPart>();
        // client and remotenetworkid tie the entity to its slot in the sender's table, which the
        // part's Free hook empties.
        part.client = sender;
        part.networked = 1;
        part.remotenetworkid = r.id;
        part.owner = sender;
        // The table grows up to the id with null holes, so ids may arrive in any order.
        if (slot >= table.size()) table.resize(slot + 1, nullptr);
        table[slot] = entity;
        entity->SetPosition(r.position, 1);
        entity->SetRotation(r.rotation, 1);
        // On a server this re-syncs the entity for the other players.
        EntityReceived(sender, entity);
    }
    if (!records->ok) AppLog("A peer described an entity of an unsupported class", LOG_WARNING);
}

void TTerminal::ReceiveRemoval(TTerminal* sender, TPacket& packet) {
    const auto id = ReadIntMessage(packet);
    if (!id) return;
    auto& table = sender->networkentities;
    if (*id < 0 || std::size_t(*id) >= table.size() || !table[std::size_t(*id)]) {
        AppLog("Entity does not exist " + std::to_string(*id), LOG_WARNING);
        return;
    }
    // Emptying the slot and clearing client before Free keeps the part's Free hook off the
    // sender's table; on a server the hook's RemoveEntity still tells the other players.
    TEntity* entity = std::exchange(table[std::size_t(*id)], nullptr);
    entity->FindPart<TNetworkPart>()->client = nullptr;
    entity->Free();
}

// Chunks every live entity into messages of at most kRecordsPerMessage records; the do-while
// yields one empty message when there are none, and records worth 2.5 messages give two full
// messages and one half full.
std::vector<Ref<TPacket>> TTerminal::EntityMessages() const {
    std::vector<TEntityRecord> records;
    for (std::size_t id = 0; id < networkentities.size(); ++id)
        if (TEntity* e = networkentities[id]) records.push_back(EntityRecordOf(e, int(id)));
    std::vector<Ref<TPacket>> messages;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(kRecordsPerMessage, records.size() - at);
        messages.push_back(MakeRef<TPacket>());
        WriteEntityRecords(*messages.back(),
                           {records.begin() + long(at), records.begin() + long(at + n)});
        at += n;
    } while (at < records.size());
    return messages;
}

// Swapping the table out first leaves the sender's table empty, so each part's Free hook finds its
// id out of range and touches nothing.
void TTerminal::FreeReceivedEntities(TTerminal* sender) {
    std::vector<TEntity*> received;
    received.swap(sender->networkentities);
    for (TEntity* e : received) {
        if (!e) continue;
        e->FindPart<TNetworkPart>()->client = nullptr;
        e->Free();
    }
}

// Unlike RemoveEntity, this sends no removal message and frees nothing; the entities only stop
// being synced.
void TTerminal::ReleaseLocalEntities() {
    for (TEntity* e : networkentities)
        if (e) {
            auto* part = e->FindPart<TNetworkPart>();
            part->terminal = nullptr;
            part->localnetworkid = -1;
            part->owner = nullptr;
        }
    networkentities.clear();
}

} // namespace vantor
