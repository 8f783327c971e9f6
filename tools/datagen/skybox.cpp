#include "generators.h"

namespace datagen {

bool WriteSkyBox(const std::filesystem::path&) {
    return true;
}

} // namespace datagen
