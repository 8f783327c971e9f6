// Prints every include against the engine's layer order and every GL call
// outside render and platform; exits 1 when there is one.

#include "layer_rules.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <engine folder>\n", argv[0]);
        return 2;
    }
    const auto found = vantor::layercheck::CheckEngineTree(argv[1]);
    for (const auto& v : found) std::printf("%s\n", vantor::layercheck::Describe(v).c_str());
    std::printf("%zu violation(s)\n", found.size());
    return found.empty() ? 0 : 1;
}
