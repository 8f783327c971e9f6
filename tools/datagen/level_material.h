#pragma once
// Writing ".mat" files: one "key=value" line per entry, in the given order.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

using TMatKeys = std::vector<std::pair<std::string, std::string>>;

bool WriteMaterialFile(const std::filesystem::path& path, const std::string& comment,
                       const TMatKeys& keys);

} // namespace datagen
