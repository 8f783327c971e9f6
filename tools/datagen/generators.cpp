#include "generators.h"

namespace datagen {

const std::vector<TGenerator>& Generators() {
    static const std::vector<TGenerator> generators = {
        {"Images/Loading01.dds", WriteLoadingImage},
    };
    return generators;
}

} // namespace datagen
