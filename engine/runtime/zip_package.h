#pragma once
// Reading the table of contents of a zip package.

#include <string>
#include <vector>

namespace vantor {

// The stored entry names of the package at `path` (its real on-disk path),
// in ascending byte order; false when it cannot be opened as a package.
bool ListZipEntries(const std::string& path, std::vector<std::string>* names);

} // namespace vantor
