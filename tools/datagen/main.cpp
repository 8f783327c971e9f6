// Writes the demo's generated data into the folder given as the argument.
#include "generators.h"

#include "vantor.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <data folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    vantor::LogEnabled = 0;
    vantor::InitializeEngine();
    bool ok = true;
    for (const datagen::TGenerator& g : datagen::Generators()) {
        if (!g.run(root)) {
            std::fprintf(stderr, "datagen: failed to write %s\n", g.name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
