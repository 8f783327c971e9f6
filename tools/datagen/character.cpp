#include "generators.h"

namespace datagen {

bool WriteCharacter(const std::filesystem::path&) {
    return true;
}

} // namespace datagen
