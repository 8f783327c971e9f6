/*
 * Writes a ".mat" file as one comment line, then one "key=value" line per entry, creating parent
 * folders first; success comes from the stream's state after flushing.
 */
#include "level_material.h"

#include <fstream>

namespace datagen {

bool WriteMaterialFile(const std::filesystem::path& path, const std::string& comment,
                       const TMatKeys& keys) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << "// " << comment << "\n";
    for (const auto& [key, value] : keys)
        out << key << "=" << value << "\n";
    return bool(out.flush());
}

} // namespace datagen
