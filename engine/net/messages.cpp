/*
 * Encoders and decoders for each message payload. Decoders read every field in write order without
 * checking each read, then Checked turns a failed packet into an empty result. Checking values
 * such as ids, names and sizes is left to separate functions the receiver calls.
 */
#include "net/messages.h"

#include "scene/entity.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

bool Finite(const TVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void WriteHalfVec3(TPacket& p, const TVec3& v) {
    p.WriteFloat16(v.x);
    p.WriteFloat16(v.y);
    p.WriteFloat16(v.z);
}

TVec3 ReadHalfVec3(TPacket& p) {
    TVec3 v;
    v.x = p.ReadFloat16();
    v.y = p.ReadFloat16();
    v.z = p.ReadFloat16();
    return v;
}

// One check after all reads: a failed read anywhere in the payload empties the result.
template <class T> std::optional<T> Checked(const TPacket& p, T value) {
    if (p.Failed()) return std::nullopt;
    return value;
}

} // namespace

std::string PlayerName(const std::string& requested) {
    std::string name = requested.substr(0, kMaxNameLength);
    // Rejects rather than strips, so a name holding a tab or DEL becomes empty. The cut counts
    // bytes, so it can split a multi-byte character.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || c == 127;
    });
    return control ? std::string() : name;
}

void WriteJoinRequest(TPacket& p, const TJoinRequest& m) {
    p.WriteShort(m.protocol);
    p.WriteLine(m.name);
}

std::optional<TJoinRequest> ReadJoinRequest(TPacket& p) {
    TJoinRequest m;
    m.protocol = p.ReadShort();
    m.name = p.ReadLine();
    return Checked(p, m);
}

void WriteJoinAnswer(TPacket& p, const TJoinAnswer& m) {
    // Layout: the accepted byte, then either the refusal reason or a name count followed by that
    // many lines.
    p.WriteByte(m.accepted);
    if (!m.accepted) {
        p.WriteByte(m.reason);
        return;
    }
    p.WriteByte(int(m.others.size()));
    WriteLines(p, m.others);
}

std::optional<TJoinAnswer> ReadJoinAnswer(TPacket& p) {
    TJoinAnswer m;
    m.accepted = p.ReadByte() != 0;
    if (!m.accepted) {
        m.reason = p.ReadByte();
        return Checked(p, m);
    }
    // The name count is a single byte read before the names.
    auto others = ReadLines(p, p.ReadByte());
    if (!others) return std::nullopt;
    m.others = std::move(*others);
    return Checked(p, m);
}

void WriteChatRequest(TPacket& p, const TChatRequest& m) {
    p.WriteByte(int(m.recipients.size()));
    p.WriteLine(m.text);
    WriteLines(p, m.recipients);
}

std::optional<TChatRequest> ReadChatRequest(TPacket& p) {
    TChatRequest m;
    // The count comes before the text on the wire, so it is read first even though the names
    // follow the text.
    const int count = p.ReadByte();
    m.text = p.ReadLine();
    auto recipients = ReadLines(p, count);
    if (!recipients) return std::nullopt;
    m.recipients = std::move(*recipients);
    return Checked(p, m);
}

void WriteLines(TPacket& p, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        p.WriteLine(line);
}

std::optional<std::vector<std::string>> ReadLines(TPacket& p, int count) {
    std::vector<std::string> lines;
    // Stops at the first failed read rather than reading count lines from a broken packet.
    for (int i = 0; i < count && !p.Failed(); ++i)
        lines.push_back(p.ReadLine());
    return Checked(p, lines);
}

void WriteRenameAnswer(TPacket& p, const TRenameAnswer& m) {
    p.WriteByte(m.ok);
    if (m.ok) p.WriteLine(m.name);
}

std::optional<TRenameAnswer> ReadRenameAnswer(TPacket& p) {
    TRenameAnswer m;
    m.ok = p.ReadByte() != 0;
    if (m.ok) m.name = p.ReadLine();
    return Checked(p, m);
}

bool SafeModelName(const std::string& name) {
    // At least one character must come before ".gmf"; only bare names pass, with no path
    // separators and no "::".
    if (name.size() <= 4 || name.size() > kMaxModelName) return false;
    if (name.find("::") != std::string::npos || name.find_first_of("/\\") != std::string::npos)
        return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return false;
    // The extension compares case-insensitively: "Tree.GMF" passes, "Tree.gmf.txt" fails.
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".gmf";
}

void WriteEntityRecords(TPacket& p, const std::vector<TEntityRecord>& records) {
    p.WriteShort(int(records.size()));
    for (const TEntityRecord& r : records) {
        p.WriteInt(r.id);
        p.WriteInt(r.entityclass);
        // Only models carry a path and only controllers a size; the reader branches on the class
        // the same way.
        if (r.entityclass == CLASS_MODEL) p.WriteLine(r.path);
        if (r.entityclass == CLASS_CONTROLLER) {
            p.WriteFloat(r.radius);
            p.WriteFloat(r.height);
        }
        WriteHalfVec3(p, r.position);
        WriteHalfVec3(p, r.rotation);
    }
}

std::optional<TEntityRecords> ReadEntityRecords(TPacket& p) {
    TEntityRecords out;
    const int count = p.ReadShort();
    for (int i = 0; i < count && !p.Failed(); ++i) {
        TEntityRecord r;
        r.id = p.ReadInt();
        r.entityclass = p.ReadInt();
        if (r.entityclass == CLASS_MODEL) {
            r.path = p.ReadLine();
        } else if (r.entityclass == CLASS_CONTROLLER) {
            r.radius = p.ReadFloat();
            r.height = p.ReadFloat();
        } else if (!p.Failed()) {
            out.ok = false;
            break;
        }
        r.position = ReadHalfVec3(p);
        r.rotation = ReadHalfVec3(p);
        out.records.push_back(r);
    }
    return Checked(p, out);
}

bool AcceptableRecord(const TEntityRecord& r) {
    if (r.id < 0 || r.id > kMaxNetworkId) return false;
    if (!Finite(r.position) || !Finite(r.rotation)) return false;
    if (r.entityclass == CLASS_MODEL) return SafeModelName(r.path);
    // The bounds are inclusive: radius 0.5 with height 1.8 passes, radius 0 or 12 fails, and any
    // other class fails.
    auto size = [](float v) { return v >= 0.05f && v <= 10; };
    return r.entityclass == CLASS_CONTROLLER && size(r.radius) && size(r.height);
}

void WriteSnapshot(TPacket& p, const TSnapshot& m) {
    // Layout: record count, sequence, rate, then for each record its id, reset byte, and
    // half-float position and rotation.
    p.WriteShort(int(m.records.size()));
    p.WriteInt(m.sequence);
    p.WriteByte(m.rate);
    for (const TPhysicsRecord& r : m.records) {
        p.WriteInt(r.id);
        p.WriteByte(r.reset);
        WriteHalfVec3(p, r.position);
        WriteHalfVec3(p, r.rotation);
    }
}

std::optional<TSnapshot> ReadSnapshot(TPacket& p) {
    TSnapshot m;
    const int count = p.ReadShort();
    m.sequence = p.ReadInt();
    m.rate = p.ReadByte();
    for (int i = 0; i < count && !p.Failed(); ++i) {
        TPhysicsRecord r;
        r.id = p.ReadInt();
        r.reset = p.ReadByte();
        r.position = ReadHalfVec3(p);
        r.rotation = ReadHalfVec3(p);
        m.records.push_back(r);
    }
    return Checked(p, m);
}

bool AcceptableRecord(const TPhysicsRecord& r) {
    return r.id >= 0 && r.id <= kMaxNetworkId && Finite(r.position) && Finite(r.rotation);
}

int ClampedRate(int rate) {
    // For example 0 becomes 1 and 120 becomes 60.
    return std::clamp(rate, 1, 60);
}

std::optional<int> ReadIntMessage(TPacket& p) {
    const int value = p.ReadInt();
    return Checked(p, value);
}

} // namespace vantor
