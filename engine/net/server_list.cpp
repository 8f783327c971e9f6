// The server's entry on the game-server list.
#include "net/server_list.h"

#include "math/text.h"
#include "net/resolve_host.h"
#include "net/server.h"
#include "platform/timers.h"

#include <charconv>

namespace vantor {

namespace {

// Publish reads any non-blank line in an OK reply as a refusal.
bool AnyLine(const std::string& body) {
    return !ReplyLines(body).empty();
}

} // namespace

// Splits on LF, trims each line and keeps non-blank ones of at most settings.maxline bytes,
// skipping longer ones, and stops once maxlines are kept; "a\n\n b \n" gives "a" and "b".
std::vector<std::string> ReplyLines(const std::string& body) {
    const TServerListSettings& settings = ServerListSettings();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < body.size() && int(lines.size()) < settings.maxlines) {
        std::size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        if (end - at <= settings.maxline) {
            std::string line = TrimText(std::string_view(body).substr(at, end - at));
            if (!line.empty()) lines.push_back(std::move(line));
        }
        at = end + 1;
    }
    return lines;
}

// The line is host|port, with anything after a second bar kept. The host is resolved first, then
// the port must be all digits from 1 to 65535, so "7777x" or "0" gives an empty entry. A kept
// entry is the address's s_addr as an int, a bar and the whole line.
std::string ServerEntry(const std::string& line, std::chrono::steady_clock::time_point deadline) {
    const auto bar = line.find('|');
    if (bar == std::string::npos) return {};
    const auto address = ResolveIPv4(line.substr(0, bar), deadline);
    if (!address) return {};
    const auto next = line.find('|', bar + 1);
    const std::string portText =
        line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    int port = 0;
    const auto parsed = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (parsed.ec != std::errc() || parsed.ptr != portText.data() + portText.size() || port < 1 ||
        port > 65535)
        return {};
    return std::to_string(int(address->s_addr)) + "|" + line;
}

int TServer::Publish(const std::string& servername, const std::string& gamename,
                     const std::string& listurl) {
    // Port and name go together as the servername field; only the name is URL-encoded.
    const THttpReply reply =
        HttpGet(listurl + "?action=addserver&gamename=" + EncodeURL(gamename) +
                "&servername=" + std::to_string(port) + "|" + EncodeURL(servername));
    if (!reply.ok || AnyLine(reply.body)) return 0;
    // The url is kept only on success; Update then refreshes the entry and Free removes it.
    url = listurl;
    lastrefreshtime = Millisecs();
    return 1;
}

int TServer::Remove() {
    if (url.empty()) return 0;
    const bool ok = HttpGet(url + "?action=removeserver").ok;
    // The entry counts as gone even when the request fails.
    url.clear();
    return ok;
}

int TServer::Refresh() {
    if (url.empty()) return 0;
    // Stamped before the request, so a failing refresh also waits a full period before the next.
    lastrefreshtime = Millisecs();
    return HttpGet(url + "?action=refreshserver").ok;
}

std::vector<std::string> TServer::Query(const std::string& gamename, const std::string& listurl) {
    // An empty listurl falls back to the configured default; with none configured the list is
    // empty.
    const std::string base = listurl.empty() ? ServerListSettings().defaulturl : listurl;
    std::vector<std::string> servers;
    if (base.empty()) return servers;
    const THttpReply reply = HttpGet(base + "?action=listservers&gamename=" + EncodeURL(gamename));
    if (!reply.ok) return servers;
    // One deadline for every name in the reply, however many there are.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(ServerListSettings().resolvetimeout);
    for (const std::string& line : ReplyLines(reply.body)) {
        std::string entry = ServerEntry(line, deadline);
        if (!entry.empty()) servers.push_back(std::move(entry));
    }
    return servers;
}

} // namespace vantor
