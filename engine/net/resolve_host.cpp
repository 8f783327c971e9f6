/*
 * Returns an IPv4 literal at once; any other plausible name is looked up by getaddrinfo on a
 * detached thread, while the caller waits on a condition variable only until its deadline. The
 * lookup state is held through a shared_ptr, so a thread that finishes after the caller timed out
 * still writes into live memory.
 */
#include "net/resolve_host.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vantor {

namespace {

// Letters, digits, '-' and '.', at most 253 bytes: anything else is not sent
// to the resolver.
bool PlausibleHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '-' || c == '.')) return false;
    return true;
}

// Shared with the lookup thread, which may outlive a caller that gave up.
struct TLookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<in_addr> address;
};

} // namespace

std::optional<in_addr> ResolveIPv4(const std::string& host,
                                   std::chrono::steady_clock::time_point deadline) {
    in_addr literal{};
    if (inet_pton(AF_INET, host.c_str(), &literal) == 1) return literal;
    // A deadline already passed starts no thread.
    if (!PlausibleHostName(host) || std::chrono::steady_clock::now() >= deadline) return {};

    auto lookup = std::make_shared<TLookup>();
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        std::optional<in_addr> address;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
            // Only the first IPv4 result is used.
            address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
            freeaddrinfo(found);
        }
        std::lock_guard lock(lookup->mutex);
        lookup->address = address;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    // On timeout the thread keeps running and its result is dropped.
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) return {};
    return lookup->address;
}

} // namespace vantor
