/*
 * Parses a GMF stream into a tree of block headers whose data is read later, on demand. ReadBlock
 * checks each header against the stream size, records where the block's data starts, seeks past
 * that data and recurses into the children. The tree therefore holds offsets into the still-open
 * stream, not copies. TGmfData later seeks back to one block and reads its fields through Take,
 * which keeps every read inside that block and makes a failure stick.
 */
#include "assets/gmf_node.h"

#include "assets/gmf_format.h"
#include "platform/notify.h"
#include "platform/stream.h"
#include "runtime/log.h"

namespace vantor {

Ref<TGMFNode> TGMFNode::Read(TStream* stream, TGMFNode* parent, const std::string& indent,
                             int debug) {
    Ref<TGMFNode> node = stream ? ReadBlock(*stream, 1) : nullptr;
    if (!node) {
        Notify("Unexpected end of stream.");
        return nullptr;
    }
    if (parent) parent->subnodes.push_back(node);
    if (debug) node->Debug(indent);
    return node;
}

Ref<TGMFNode> TGMFNode::ReadBlock(TStream& stream, int depth) {
    // Read starts at depth 1, so the root plus kMaxDepth - 1 levels below it are accepted.
    if (depth > kMaxDepth) return nullptr;
    const int64_t total = stream.Size();
    if (total - stream.Pos() < kGmfHeaderBytes) return nullptr;
    auto node = MakeRef<TGMFNode>();
    node->id = stream.ReadInt();
    const int32_t children = stream.ReadInt();
    node->size = stream.ReadInt();
    node->data = &stream;
    node->pos = stream.Pos();
    if (stream.ReadFailed() || node->size < 0 || node->size > total - node->pos) return nullptr;
    // A block's children follow its data in the file, so the stream must be past that data before
    // they are read.
    stream.Seek(node->pos + node->size);
    // Every child needs at least its header.
    if (children < 0 || children > (total - stream.Pos()) / kGmfHeaderBytes) return nullptr;
    node->subnodes.reserve(static_cast<size_t>(children));
    for (int32_t i = 0; i < children; ++i) {
        Ref<TGMFNode> child = ReadBlock(stream, depth + 1);
        if (!child) return nullptr;
        node->subnodes.push_back(std::move(child));
    }
    return node;
}

std::string TGMFNode::TagName(int id) {
    static const char* const names[] = {"FILE",        "NODE",        "MESH",       "BONE",
                                        "VERTEXARRAY", "INDICEARRAY", "PROPERTIES", "ANIMATIONKEYS",
                                        "AABB",        "SURFACE"};
    if (id >= GMF_BLOCK_FILE && id <= GMF_BLOCK_SURFACE) return names[id - 1];
    return "UNKNOWN " + std::to_string(id);
}

void TGMFNode::Debug(const std::string& indent) const {
    Print(indent + "{");
    Print(indent + TagName(id) + ", " + std::to_string(size) + ", " +
          std::to_string(subnodes.size()));
    for (const Ref<TGMFNode>& child : subnodes)
        child->Debug(indent + "\t");
    Print(indent + "}");
}

TGmfData::TGmfData(const TGMFNode& node)
    : stream_(*node.data), pos_(node.pos), end_(node.pos + node.size) {
    // All readers share the one stream position, so a block's fields must be read before another
    // TGmfData is made.
    stream_.Seek(pos_);
}

bool TGmfData::Take(int64_t count) {
    // Once a read is rejected, every later Take fails too, so callers may check Failed once after
    // a run of reads.
    if (failed_ || count < 0 || count > Remaining()) {
        failed_ = true;
        return false;
    }
    pos_ += count;
    return true;
}

int32_t TGmfData::Int() {
    return Take(4) ? stream_.ReadInt() : 0;
}

float TGmfData::Float() {
    return Take(4) ? stream_.ReadFloat() : 0.f;
}

TMat4 TGmfData::Matrix() {
    TMat4 m;
    for (int i = 0; i < 16; ++i)
        m.Pointer()[i] = Float();
    return m;
}

std::string TGmfData::String() {
    std::string text;
    if (!Take(1)) return text;
    // pos_ is advanced before each byte is read, which keeps it equal to the stream position. For
    // "ab" plus a zero byte it moves 3, terminator included.
    for (int c = stream_.ReadByte();; c = stream_.ReadByte()) {
        if (c == 0 || c == '\n') break;
        if (c != '\r') text += static_cast<char>(c);
        if (Remaining() == 0) break;
        pos_ += 1;
    }
    return text;
}

bool TGmfData::Bytes(void* buffer, int64_t count) {
    if (!Take(count)) return false;
    if (stream_.Read(buffer, count) == count) return true;
    failed_ = true;
    return false;
}

bool TGmfData::Skip(int64_t count) {
    if (!Take(count)) return false;
    // Take only moves pos_, so the stream is sought to match.
    stream_.Seek(pos_);
    return true;
}

} // namespace vantor
