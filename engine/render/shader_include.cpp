#include "platform/filesystem.h"
#include "platform/stream.h"
#include "render/shader.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"

#include <vector>

namespace vantor {

int IncludeFailed = 0;

namespace {

// A file that includes itself (directly or through others) would recurse
// without end; no sane shader nests this deep.
constexpr int kMaxIncludeDepth = 32;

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

std::string ExpandIncludes(const std::string& path, int depth) {
    if (depth > kMaxIncludeDepth) {
        AppLog("Shader include \"" + path + "\" is nested too deeply.", LOG_WARNING);
        IncludeFailed = 1;
        return "";
    }
    const std::string resolved = AbstractPath(path);
    Ref<TStream> stream = resolved.empty() ? nullptr : ReadStream(resolved);
    if (!stream) {
        IncludeFailed = 1;
        return "";
    }
    std::string text;
    while (!stream->Eof()) {
        const std::string line = stream->ReadLine();
        const std::vector<std::string> tokens = SplitAtBlanks(LowerAscii(line));
        if (tokens.size() >= 2 && tokens[0] == "include") {
            text += ExpandIncludes(IncludedName(tokens[1], resolved), depth + 1) + "\n";
        } else {
            text += line + "\n";
        }
    }
    stream->Close();
    return text;
}

} // namespace

std::string ProcessShaderIncludes(const std::string& path) {
    return ExpandIncludes(path, 0);
}

} // namespace vantor
