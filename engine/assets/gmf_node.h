#pragma once
// The block tree of a GMF file. Every block header is checked against the
// stream before it is trusted, so a damaged file gives a null tree, never a
// read outside the stream.

#include "math/math.h"
#include "core/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

class TStream;

class TGMFNode : public TObject {
  public:
    int id = 0;
    int size = 0;
    TStream* data = nullptr; // the open input stream, owned by the reader
    int64_t pos = 0;         // where this block's own data starts
    std::vector<Ref<TGMFNode>> subnodes;

    // One block and its children (added to parent's subnodes when given).
    // Null, after the notification "Unexpected end of stream.", when a block
    // is cut short, claims more data or children than the stream holds, or
    // nests deeper than kMaxDepth. With debug set the tree is printed.
    static Ref<TGMFNode> Read(TStream* stream, TGMFNode* parent, const std::string& indent,
                              int debug);
    static std::string TagName(int id);
    // Blocks are never written back.
    int Write(TStream*) { return 0; }
    void Debug(const std::string& indent) const;

    static constexpr int kMaxDepth = 64;

  private:
    static Ref<TGMFNode> ReadBlock(TStream& stream, int depth);
};

// Reads the fields of one block's own data, never past its end: a read that
// would cross it yields zeros and marks the reader failed.
class TGmfData {
  public:
    explicit TGmfData(const TGMFNode& node);

    int64_t Remaining() const { return end_ - pos_; }
    bool Failed() const { return failed_; }
    int32_t Int();
    float Float();
    TMat4 Matrix();
    // Up to a zero byte, a line feed or the end of the block; carriage
    // returns are dropped. Fails only when no byte is left at all.
    std::string String();
    bool Bytes(void* buffer, int64_t count);
    bool Skip(int64_t count);

  private:
    bool Take(int64_t count);
    TStream& stream_;
    int64_t pos_, end_;
    bool failed_ = false;
};

} // namespace vantor
