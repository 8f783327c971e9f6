/*
 * Runs an application entry and turns an escaping exception into a message on standard error and
 * exit status -1.
 */
#include "runtime/error.h"

#include <cstdio>
#include <cstdlib>

namespace vantor {

void RuntimeError(const std::string& text, const std::string& hint) {
    throw TRuntimeError(text, hint);
}

int RunGuarded(int (*entry)()) {
    try {
        return entry();
    } catch (const TRuntimeError& e) {
        // Standard output is flushed first so the message follows what was already printed.
        std::fflush(stdout);
        if (!e.Hint().empty()) std::fprintf(stderr, "Warning: %s\n", e.Hint().c_str());
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        std::exit(-1);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        std::exit(-1);
    }
}

} // namespace vantor
