// Writes the outdoor scene (outdoor.qsn, its companion files and models)
// into the folder given as the argument.
#include "outdoor_scene.h"

#include "vantor.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenegen <folder>\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    vantor::LogEnabled = 0;
    vantor::InitializeEngine();
    if (!vantor::CreateWorld()) return 1;
    scenegen::TOutdoorCounts counts;
    if (!scenegen::WriteOutdoorScene(argv[1], &counts)) {
        std::fprintf(stderr, "scenegen: failed to write the scene into %s\n", argv[1]);
        return 1;
    }
    std::printf("scenegen: %d models, %d groups, %d trees\n", counts.models, counts.groups,
                counts.trees);
    return 0;
}
