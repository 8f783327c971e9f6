#pragma once
// The scene file's syntax: the header, scene keys, object blocks with their
// properties, user data and nested objects. What an object becomes is left
// to the builder the reader is given, called as each block completes, inner
// blocks first.

#include "platform/stream.h"
#include "scene/entity.h"
#include "scene/group.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantor {

// What a completed object yields: an entity, a group or nothing.
struct TSceneItem {
    Ref<TEntity> entity;
    Ref<TGroup> group;
};

struct TSceneBlock {
    std::string kind;
    // Names in lower case; values with their double quotes removed.
    std::map<std::string, std::string> properties;
    std::string userdata;
    // Newest first.
    std::vector<TSceneItem> children;

    // Null when absent.
    const std::string* Find(const std::string& name) const;
    // The value, or "" when absent.
    std::string Value(const std::string& name) const;
};

class TSceneReader {
  public:
    // Deeper blocks are skipped with a warning: nesting costs stack.
    static constexpr int kMaxDepth = 64;

    using TBuild = std::function<TSceneItem(TSceneBlock& block)>;
    using TKey = std::function<void(const std::string& key, const std::string& value)>;

    // name: how warnings call the file.
    TSceneReader(Ref<TStream> stream, std::string name);

    // Three "_"-separated fields, "QSN" first.
    bool ReadHeader();
    // Every further line: scene keys to onKey, objects to build.
    void ReadTopLevel(const TKey& onKey, const TBuild& build);
    // How much of the file has been read, 0 ... 1.
    float Fraction();

  private:
    TSceneItem ReadObject(const std::string& kind, int depth, const TBuild& build);
    void ReadBlock(TSceneBlock& block, int depth, const TBuild& build);
    void SkipBlock();
    // Reads one line into line_; false at the end (or after a bad count).
    bool NextLine();
    // The byte block after a "userdata:" line; false (and the end of the
    // file) when its count cannot be right.
    bool ReadUserdata(std::string* bytes);

    Ref<TStream> stream_;
    std::string name_;
    std::string line_;
    std::int64_t size_ = -1; // unknown below 0
    bool ended_ = false;
};

} // namespace vantor
