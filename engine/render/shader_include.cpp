#include "platform/buffered_stream.h"
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "render/shader.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"

#include <algorithm>
#include <vector>

namespace vantor {

int IncludeFailed = 0;

namespace {

// No sane shader nests this deep.
constexpr size_t kMaxIncludeDepth = 32;
// Files that include each other in branches double the text at every
// level without any cycle, so the whole expansion is bounded as well.
constexpr size_t kMaxExpandedBytes = size_t(4) << 20;
constexpr int kMaxIncludedFiles = 1024;

std::vector<std::string> SplitAtBlanks(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : line) {
        if (static_cast<unsigned char>(c) <= 32) {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

std::string IncludedName(std::string name, const std::string& includer) {
    std::erase(name, '"');
    if (name.find(':') != std::string::npos) return name;
    const std::string dir = ExtractDir(includer);
    return dir.empty() ? name : dir + "\\" + name;
}

// One expansion of a shader file: the files being expanded, and what the
// whole expansion has used so far.
class TIncludeExpansion {
  public:
    explicit TIncludeExpansion(std::string root) : root_(std::move(root)) {}

    std::string Run() {
        Expand(root_);
        return stopped_ ? "" : text_;
    }

  private:
    void Expand(const std::string& path);
    void Refuse(const std::string& path, const std::string& why) {
        AppLog("Shader include \"" + path + "\" " + why, LOG_WARNING);
        IncludeFailed = 1;
    }
    // Ends the whole expansion.
    void Stop(const std::string& why) {
        AppLog("Shader \"" + root_ + "\" " + why, LOG_WARNING);
        IncludeFailed = 1;
        stopped_ = true;
    }

    std::string root_;
    std::string text_;
    std::vector<std::string> chain_; // lower-case resolved names, outermost first
    int files_ = 0;
    bool stopped_ = false;
};

void TIncludeExpansion::Expand(const std::string& path) {
    if (chain_.size() > kMaxIncludeDepth) return Refuse(path, "is nested too deeply.");
    const std::string resolved = AbstractPath(path);
    const std::string key = LowerAscii(resolved);
    if (!key.empty() && std::find(chain_.begin(), chain_.end(), key) != chain_.end())
        return Refuse(path, "includes itself.");
    if (++files_ > kMaxIncludedFiles)
        return Stop("includes more than " + std::to_string(kMaxIncludedFiles) + " files.");
    Ref<TStream> file = resolved.empty() ? nullptr : ReadStream(resolved);
    if (!file) {
        IncludeFailed = 1;
        return;
    }
    // Lines are read a byte at a time.
    TBufferedStream stream(file);
    chain_.push_back(key);
    std::string line;
    while (!stopped_ && stream.ReadLine(&line)) {
        const std::vector<std::string> tokens = SplitAtBlanks(LowerAscii(line));
        if (tokens.size() >= 2 && tokens[0] == "include") {
            Expand(IncludedName(tokens[1], resolved));
            text_ += "\n";
        } else {
            text_ += line;
            text_ += '\n';
        }
        if (text_.size() > kMaxExpandedBytes)
            Stop("expands to more than " + std::to_string(kMaxExpandedBytes) + " bytes.");
    }
    chain_.pop_back();
    stream.Close();
}

} // namespace

std::string ProcessShaderIncludes(const std::string& path) {
    return TIncludeExpansion(path).Run();
}

} // namespace vantor
