// Network messages: the first byte picks the message, the rest is its
// payload, decoded as a peer's would be. A payload that decodes must write
// back to bytes that decode to the same message.
#include "fuzz_support.h"

#include "net/messages.h"

using namespace vantor;

namespace {

// Decodes once and skips payloads that do not decode. A decoded message is written, decoded again
// and written a second time, and the two written byte strings must match. The check compares
// encodings, so the message types need no equality test, and input bytes that decode need not
// equal what is written back.
template <class T, class Read, class Write> void RoundTrip(TPacket& in, Read read, Write write) {
    const std::optional<T> first = read(in);
    if (!first) return;
    TPacket out;
    write(out, *first);
    const std::optional<T> second = read(out);
    fuzz::Require(second.has_value(), "a written message does not read back");
    TPacket again;
    write(again, *second);
    fuzz::Require(again.Bytes() == out.Bytes(), "a message reads back differently");
}

// Writes the records, then passes each one through AcceptableRecord. Its result is not used here;
// the call only exercises it on every decoded record.
void WriteRecords(TPacket& p, const TEntityRecords& r) {
    WriteEntityRecords(p, r.records);
    for (const TEntityRecord& record : r.records)
        AcceptableRecord(record);
}

void WriteSnapshotChecked(TPacket& p, const TSnapshot& s) {
    WriteSnapshot(p, s);
    for (const TPhysicsRecord& record : s.records)
        AcceptableRecord(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte, and data[0] would read past it.
    if (size == 0) return 0;
    TPacket payload(data + 1, size - 1);
    switch (data[0]) {
    case NETMSG_JOIN:
        RoundTrip<TJoinRequest>(payload, ReadJoinRequest, WriteJoinRequest);
        // value_or supplies the name of a default-built request when decoding fails, so PlayerName
        // runs on every join input.
        PlayerName(ReadJoinRequest(payload).value_or(TJoinRequest{}).name);
        break;
    case NETMSG_JOINANSWER:
        RoundTrip<TJoinAnswer>(payload, ReadJoinAnswer, WriteJoinAnswer);
        break;
    case NETMSG_CHAT:
        RoundTrip<TChatRequest>(payload, ReadChatRequest, WriteChatRequest);
        break;
    case NETMSG_RENAMEANSWER:
        RoundTrip<TRenameAnswer>(payload, ReadRenameAnswer, WriteRenameAnswer);
        break;
    case NETMSG_ENTITIES:
        RoundTrip<TEntityRecords>(payload, ReadEntityRecords, WriteRecords);
        break;
    case NETMSG_PHYSICS:
        RoundTrip<TSnapshot>(payload, ReadSnapshot, WriteSnapshotChecked);
        break;
    // Any other selector, known or not, goes to the generic readers, and ReadLines gets the
    // selector byte as well.
    default:
        ReadIntMessage(payload);
        ReadLines(payload, data[0]);
        break;
    }
    return 0;
}
