#pragma once
// Host names from outside (server-list replies) are looked up on a thread of
// their own, so a slow or silent name server costs the caller no more than
// the deadline it gives.

#include <netinet/in.h>

#include <chrono>
#include <optional>
#include <string>

namespace vantor {

// The IPv4 address of a literal or a host name; none when the name does not
// resolve before the deadline or is not a plausible host name.
std::optional<in_addr> ResolveIPv4(const std::string& host,
                                   std::chrono::steady_clock::time_point deadline);

} // namespace vantor
