#pragma once
// The password of the demo's packages, one rule for the demo that opens them
// and the data generator that writes them.

#include <cstdlib>
#include <string>

namespace tamblor {

// TAMBLOR_PAK_PASSWORD when set, so that a distribution can use its own
// packages and secret.
inline std::string PakPassword() {
    const char* password = std::getenv("TAMBLOR_PAK_PASSWORD");
    return password && *password ? password : "QU1LT8R";
}

} // namespace tamblor
