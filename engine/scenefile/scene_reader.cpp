/*
 * TSceneReader reads line-based scene text. Top-level lines are key=value pairs or the start of an
 * object. ReadObject gathers an object's properties, binary user data and nested objects, up to
 * kMaxDepth, and then hands the block to the build callback, so children are always built before
 * their parent. A bad user data count sets ended_, after which no line is read and every loop
 * unwinds.
 */
#include "scenefile/scene_reader.h"

#include "platform/filesystem.h"
#include "runtime/log.h"
#include "scene/entity.h"
#include "scene/group.h"
#include "scenefile/scene_text.h"

#include <algorithm>

namespace vantor {

namespace {

bool IsUserdataLine(std::string_view line) {
    return LowerAscii(std::string(line)) == "userdata:";
}

// A nested object's opening line: "{" somewhere and two words or more.
bool OpensObject(std::string_view line) {
    return line.find('{') != std::string_view::npos && SceneWords(line).size() >= 2;
}

std::string WithoutQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '"') out += c;
    return out;
}

} // namespace

const std::string* TSceneBlock::Find(const std::string& name) const {
    const auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

std::string TSceneBlock::Value(const std::string& name) const {
    const std::string* v = Find(name);
    return v ? *v : std::string();
}

TSceneReader::TSceneReader(Ref<TStream> stream, std::string name)
    : stream_(std::move(stream)), name_(std::move(name)) {
    // A size of zero or less makes Fraction report 1, and a negative size also lifts the bound in
    // ReadUserdata.
    size_ = stream_->Size();
}

bool TSceneReader::NextLine() {
    return !ended_ && stream_->ReadLine(&line_);
}

bool TSceneReader::ReadHeader() {
    if (!NextLine()) return false;
    int fields = 1;
    for (char c : line_)
        fields += c == '_';
    // The line needs exactly two underscores and a first field of QSN: "QSN_a_b" passes, "QSN_a"
    // does not.
    return fields == 3 && line_.compare(0, line_.find('_'), "QSN") == 0;
}

float TSceneReader::Fraction() {
    if (size_ <= 0 || ended_) return 1;
    return std::clamp(float(stream_->Pos()) / float(size_), 0.0f, 1.0f);
}

void TSceneReader::ReadTopLevel(const TKey& onKey, const TBuild& build) {
    while (NextLine()) {
        std::string_view line = TrimBlanks(line_);
        if (line.empty()) continue;
        // Text from "//" on is dropped, and a value ends at a second "=", so "a = b = c" sets key
        // a to b.
        line = line.substr(0, line.find("//"));
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view rest = line.substr(eq + 1);
            onKey(std::string(TrimBlanks(line.substr(0, eq))),
                  std::string(TrimBlanks(rest.substr(0, rest.find('=')))));
            continue;
        }
        const auto words = SceneWords(line);
        // The lowercased first word is the kind; the built item is not kept at this level.
        if (!words.empty()) ReadObject(LowerAscii(std::string(words[0])), 1, build);
    }
}

TSceneItem TSceneReader::ReadObject(const std::string& kind, int depth, const TBuild& build) {
    if (depth > kMaxDepth) {
        AppLog("Skipped an object nested more than " + std::to_string(kMaxDepth) +
                   " deep in scene file \"" + name_ + "\".",
               LOG_WARNING);
        // The whole block is consumed without being built, so the lines after it are read at the
        // right level.
        SkipBlock();
        return {};
    }
    TSceneBlock block;
    block.kind = kind;
    ReadBlock(block, depth, build);
    return build(block);
}

void TSceneReader::ReadBlock(TSceneBlock& block, int depth, const TBuild& build) {
    while (NextLine()) {
        const std::string_view line = TrimBlanks(line_);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view rest = line.substr(eq + 1);
            // Block keys are lowercased and values lose every quote; a later duplicate key
            // replaces an earlier one.
            block.properties[LowerAscii(std::string(line.substr(0, eq)))] =
                WithoutQuotes(rest.substr(0, rest.find('=')));
        } else if (IsUserdataLine(line)) {
            std::string bytes;
            // On a bad count the block ends early, and ReadObject still builds what was read.
            if (!ReadUserdata(&bytes)) return;
            if (!bytes.empty()) block.userdata = std::move(bytes);
        } else if (OpensObject(line)) {
            const std::string kind = LowerAscii(std::string(SceneWords(line)[0]));
            TSceneItem child = ReadObject(kind, depth + 1, build);
            // Inserting at the front leaves children in reverse file order: A then B gives B, A.
            // Empty items are dropped.
            if (child.entity || child.group) block.children.insert(block.children.begin(), child);
        } else if (line == "}") {
            return;
        }
    }
}

// Counts opening and closing lines, so that depth costs no stack.
void TSceneReader::SkipBlock() {
    int open = 1;
    std::string ignored;
    while (open > 0 && NextLine()) {
        const std::string_view line = TrimBlanks(line_);
        // Property lines are skipped before the brace test, so a value containing "{" opens
        // nothing.
        if (line.find('=') != std::string_view::npos) continue;
        if (IsUserdataLine(line)) {
            // User data is read past so that its binary bytes are not taken for lines.
            if (!ReadUserdata(&ignored)) return;
        } else if (OpensObject(line)) {
            ++open;
        } else if (line == "}") {
            --open;
        }
    }
}

bool TSceneReader::ReadUserdata(std::string* bytes) {
    const std::int32_t count = stream_->ReadInt();
    // A stream of unknown size is bounded by the bytes that arrive.
    const bool beyond = size_ >= 0 && count > size_ - stream_->Pos();
    // Size 1000, position 990 and count 20 exceed the 10 bytes left. With an unknown size, only
    // the short read below catches a count that is too large.
    if (stream_->ReadFailed() || count < 0 || beyond) {
        AppLog("Bad user data count " + std::to_string(count) + " in scene file \"" + name_ +
                   "\": the file ends here.",
               LOG_WARNING);
        ended_ = true;
        return false;
    }
    *bytes = stream_->ReadString(count);
    if (std::int64_t(bytes->size()) != count) {
        AppLog("Scene file \"" + name_ + "\" ends inside user data.", LOG_WARNING);
        ended_ = true;
        return false;
    }
    return true;
}

} // namespace vantor
