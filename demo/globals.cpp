#include "globals.h"

#include <cstdlib>

namespace tamblor {

const std::string AppName = "Tamblor";
const std::string AppSubtitle = "Animation Demo";
const std::string AppVersion = "";

std::string PakPassword() {
    const char* password = std::getenv("TAMBLOR_PAK_PASSWORD");
    return password && *password ? password : "QU1LT8R";
}

std::string DataDir;
TLoopState LoopState;

} // namespace tamblor
