/*
 * Turns script names into readable locations and reads them. Protocols are split at the first
 * "::". A name is tried with ".lua" and then ".luac", lower-cased with forward slashes, and the
 * first candidate that opens wins. Reading is refused for any protocol outside a fixed list.
 */
#include "script/script_paths.h"

#include "platform/filesystem.h"
#include "platform/stream.h"
#include "runtime/abstract_path.h"

#include <array>

namespace vantor {

namespace {

// Larger files are not taken for scripts.
constexpr int64_t kMaxScriptSize = int64_t(256) << 20;

std::string Candidate(const std::string& protocol, const std::string& rest, const char* ext) {
    // "Scripts/Main.txt" gives "scripts/main.lua"; the protocol keeps the lower case
    // ExtractScriptProtocol gave it.
    const std::string file = LowerAscii(ForwardSlashes(StripExt(rest) + ext));
    return protocol.empty() ? file : protocol + "::" + file;
}

} // namespace

std::string StripScriptProtocol(const std::string& path) {
    const size_t sep = path.find("::");
    // Only the first "::" counts: "zip::a::b" gives "a::b".
    return sep == std::string::npos ? path : path.substr(sep + 2);
}

std::string ExtractScriptProtocol(const std::string& path) {
    const size_t sep = path.find("::");
    return sep == std::string::npos ? "" : LowerAscii(path.substr(0, sep));
}

std::string DetermineScriptPath(const std::string& name) {
    const std::string protocol = ExtractScriptProtocol(name);
    const std::string rest = StripScriptProtocol(name);
    for (const char* ext : {".lua", ".luac"}) {
        const std::string resolved = AbstractPath(Candidate(protocol, rest, ext));
        // An empty resolution is skipped without opening anything.
        if (resolved.empty()) continue;
        if (Ref<TStream> stream = ReadStream(resolved)) {
            // The stream is opened only to prove the file is readable and is closed at once.
            stream->Close();
            return resolved;
        }
    }
    return "";
}

bool ScriptSourceAllowed(const std::string& path) {
    // The empty entry stands for a plain path. The protocol is compared after lower-casing, so
    // "ZIP::x" is allowed.
    static const std::array<const char*, 5> allowed = {"", "abstract", "zip", "zip?", "incbin"};
    const std::string protocol = ExtractScriptProtocol(path);
    for (const char* p : allowed)
        if (protocol == p) return true;
    return false;
}

bool ReadScriptFile(const std::string& path, std::string* bytes) {
    if (!ScriptSourceAllowed(path)) return false;
    Ref<TStream> stream = ReadStream(path);
    if (!stream) return false;
    // kMaxScriptSize is passed as the read limit; the stream is closed whether the read succeeded
    // or not.
    const bool ok = stream->ReadRest(bytes, kMaxScriptSize);
    stream->Close();
    return ok;
}

} // namespace vantor
