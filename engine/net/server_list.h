#pragma once
// The game-server list: plain HTTP GET queries on a list URL, read through
// libcurl with limits, since every reply comes from outside.

#include <chrono>
#include <string>
#include <vector>

namespace vantor {

// Percent-encodes every character outside 33..122 and the reserved ones
// (' % < > \ ^ [ ] + $ , @ : ; / ! # ? = &).
std::string EncodeURL(const std::string& text);

struct TServerListSettings {
    // Used by Query when no URL is given; none is built in.
    std::string defaulturl;
    int connecttimeout = 5000; // ms
    int totaltimeout = 10000;  // ms
    int resolvetimeout = 2000; // ms for all the host names of one reply
    std::size_t maxreply = 64 * 1024;
    int maxlines = 1000;
    std::size_t maxline = 1024;
};
TServerListSettings& ServerListSettings();

struct THttpReply {
    bool ok = false; // the request was made and answered with a status below 400
    long status = 0;
    std::string body; // cut at maxreply
};
// "http::host/path" is read as "http://host/path"; http and https only, no
// redirects, the settings' timeouts.
THttpReply HttpGet(const std::string& url);

// The reply's lines, trimmed, empty ones left out, at most maxlines of at
// most maxline bytes (longer ones are skipped).
std::vector<std::string> ReplyLines(const std::string& body);

// A list line "address|port|..." as "<address as ENet's host integer>|line";
// empty when the address is neither an IPv4 literal nor a host name that
// resolves before the deadline, or the port is not 1..65535.
std::string ServerEntry(const std::string& line, std::chrono::steady_clock::time_point deadline);

} // namespace vantor
