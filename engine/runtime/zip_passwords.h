#pragma once
// Package passwords, keyed so that every spelling of a package's path
// (letter case, "/" or "\", "." and "..") finds the same entry.

#include <string>

namespace vantor {

// Lower-case absolute path with every "/" written as two backslashes.
std::string ZipPasswordKey(const std::string& package);
void StoreZipPassword(const std::string& package, const std::string& password);
// "" when none is stored.
std::string FindZipPassword(const std::string& package);
// What a user can act on when an encrypted package cannot be read: the
// package and the setting that holds its password. refused: libzip turned
// the password down (rather than the data failing to decode).
std::string ZipPasswordHint(const std::string& package, bool refused);

} // namespace vantor
