#include "generators.h"

namespace datagen {

bool WriteLevel(const std::filesystem::path&) {
    return true;
}

} // namespace datagen
