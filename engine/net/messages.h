#pragma once
// The wire messages: the id byte that starts every packet, and each
// payload's layout written and read through TPacket. Decoders return
// nothing for a payload that is short or breaks a limit; the caller drops
// that message whole.

#include "math/math.h"
#include "net/packet.h"

#include <optional>
#include <string>
#include <vector>

namespace vantor {

enum TNetMessage {
    NETMSG_CONNECT = 1,    // the ENet connect event, never sent
    NETMSG_DISCONNECT = 2, // the ENet disconnect event, never sent
    NETMSG_PING = 3,
    NETMSG_PONG = 4,
    NETMSG_JOIN = 5,
    NETMSG_JOINANSWER = 6,
    NETMSG_CHAT = 7,
    NETMSG_RENAME = 9,
    NETMSG_RENAMEANSWER = 10,
    NETMSG_PLAYERJOINED = 11,
    NETMSG_PLAYERLEFT = 12,
    NETMSG_LEAVE = 13,
    NETMSG_LEAVEANSWER = 14,
    NETMSG_PLAYERRENAMED = 15,
    NETMSG_ENTITIES = 16,
    NETMSG_PHYSICS = 17,
    NETMSG_REMOVEENTITY = 18,
};

enum TJoinRefusal { JOIN_NAMETAKEN = 1, JOIN_PROTOCOL = 2 };

inline constexpr int kProtocolVersion = 17;
inline constexpr std::size_t kMaxNameLength = 16;
// Network ids a peer may use, and how many entities one sender may have live.
inline constexpr int kMaxNetworkId = 4095;
inline constexpr int kMaxSenderEntities = 1024;
// Entity records per message 16.
inline constexpr int kRecordsPerMessage = 1000;
inline constexpr std::size_t kMaxModelName = 64;

// A name cut to kMaxNameLength; empty when it is empty or holds a control character.
std::string PlayerName(const std::string& requested);

struct TJoinRequest {
    int protocol = kProtocolVersion;
    std::string name;
};
void WriteJoinRequest(TPacket& p, const TJoinRequest& m);
std::optional<TJoinRequest> ReadJoinRequest(TPacket& p);

struct TJoinAnswer {
    int accepted = 0;
    int reason = 0;                  // when refused
    std::vector<std::string> others; // when accepted
};
void WriteJoinAnswer(TPacket& p, const TJoinAnswer& m);
std::optional<TJoinAnswer> ReadJoinAnswer(TPacket& p);

// Chat as a client sends it: no recipients means everyone.
struct TChatRequest {
    std::string text;
    std::vector<std::string> recipients;
};
void WriteChatRequest(TPacket& p, const TChatRequest& m);
std::optional<TChatRequest> ReadChatRequest(TPacket& p);

// Lines: chat as the server passes it on (sender, text), a rename answer's
// name, the player messages' names.
void WriteLines(TPacket& p, const std::vector<std::string>& lines);
std::optional<std::vector<std::string>> ReadLines(TPacket& p, int count);

struct TRenameAnswer {
    int ok = 0;
    std::string name;
};
void WriteRenameAnswer(TPacket& p, const TRenameAnswer& m);
std::optional<TRenameAnswer> ReadRenameAnswer(TPacket& p);

// One record of message 16.
struct TEntityRecord {
    int id = 0;
    int entityclass = 0;
    std::string path;             // models: a bare ".gmf" file name
    float radius = 0, height = 0; // controllers, in this order on the wire
    TVec3 position, rotation;
};
// Model names a peer may ask for: a bare name ending in ".gmf".
bool SafeModelName(const std::string& name);
void WriteEntityRecords(TPacket& p, const std::vector<TEntityRecord>& records);
// Reads records up to an unknown class, which ends the list (ok false:
// its length is unknown); a short payload gives nothing.
struct TEntityRecords {
    std::vector<TEntityRecord> records;
    bool ok = true;
};
std::optional<TEntityRecords> ReadEntityRecords(TPacket& p);
// A record a receiver may act on: an id in range, a safe model name or
// controller size, a finite transform.
bool AcceptableRecord(const TEntityRecord& r);

// One record of message 17.
struct TPhysicsRecord {
    int id = 0;
    int reset = 0;
    TVec3 position, rotation;
};
struct TSnapshot {
    int sequence = 0;
    int rate = 0;
    std::vector<TPhysicsRecord> records;
};
void WriteSnapshot(TPacket& p, const TSnapshot& m);
std::optional<TSnapshot> ReadSnapshot(TPacket& p);
// An id in range and a finite transform.
bool AcceptableRecord(const TPhysicsRecord& r);
// Send rates a receiver takes: 1 to 60 per second.
int ClampedRate(int rate);

// Messages 3, 4 and 18: one int.
std::optional<int> ReadIntMessage(TPacket& p);

} // namespace vantor
