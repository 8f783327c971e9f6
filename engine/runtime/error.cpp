#include "runtime/error.h"

#include <cstdio>
#include <cstdlib>

namespace vantor {

void RuntimeError(const std::string& text) { throw TRuntimeError(text); }

int RunGuarded(int (*entry)()) {
    try {
        return entry();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", e.what());
        std::fflush(stderr);
        std::exit(-1);
    }
}

} // namespace vantor
