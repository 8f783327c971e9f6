/*
 * HttpGet fetches a URL with libcurl into a THttpReply and takes its body size limit and timeouts
 * from the shared ServerListSettings. Collect appends to the body up to that limit and then stops
 * the transfer, and HttpGet still counts such a cut reply as successful.
 */
#include "net/server_list.h"

#include <curl/curl.h>

#include <algorithm>

namespace vantor {

namespace {

struct TReplySink {
    std::string* body;
    std::size_t limit;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<TReplySink*>(user);
    const std::size_t bytes = size * count;
    // min keeps room at 0 rather than wrapping once the body already holds the limit.
    const std::size_t room = sink->limit - std::min(sink->limit, sink->body->size());
    sink->body->append(data, std::min(bytes, room));
    // Beyond the limit the transfer ends: the rest is never read.
    return bytes <= room ? bytes : 0;
}

std::string HttpAddress(const std::string& url) {
    if (url.rfind("http::", 0) == 0) return "http://" + url.substr(6);
    return url;
}

} // namespace

TServerListSettings& ServerListSettings() {
    static TServerListSettings settings;
    return settings;
}

THttpReply HttpGet(const std::string& url) {
    // Initialised once, on the first call. If that fails, every call returns an empty, not-ok
    // reply.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    THttpReply reply;
    if (!started) return reply;
    const TServerListSettings& settings = ServerListSettings();
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    const std::string address = HttpAddress(url);
    TReplySink sink{&reply.body, settings.maxreply};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connecttimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(settings.totaltimeout));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);
    // Collect returning 0 makes curl report a write error; with a full body that means the size
    // cut, not a failure.
    const bool cut = result == CURLE_WRITE_ERROR && reply.body.size() >= settings.maxreply;
    reply.ok = (result == CURLE_OK || cut) && reply.status > 0 && reply.status < 400;
    return reply;
}

} // namespace vantor
