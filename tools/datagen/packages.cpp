#include "generators.h"

namespace datagen {

bool WritePackages(const std::filesystem::path&) {
    return true;
}

} // namespace datagen
