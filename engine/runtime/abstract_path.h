#pragma once
// The virtual file system: every asset name becomes one canonical lower-case
// location, found in registered folders and the ".pak" packages inside them.

#include <string>

namespace vantor {

// Adds every file under `dir` (and every entry of its packages) to the index
// by bare file name; later finds replace earlier ones.
int RegisterAbstractPath(const std::string& dir);
int ClearAbstractPaths();
// A file the engine carries itself (an "incbin::" location), found by its
// bare name only when no registered folder holds that name. Kept by
// ClearAbstractPaths and not counted by AbstractPathCount.
void RegisterBuiltInAbstractFile(const std::string& location);
// The canonical location of a plain, "abstract::", "zip::" or "incbin::"
// name; "" when it cannot be found.
std::string AbstractPath(const std::string& path);
int SetZipStreamPassword(const std::string& path, const std::string& password);
// Names where the passwords come from in messages about undecryptable
// packages (e.g. "the environment variable GAME_PAK_PASSWORD").
void SetZipPasswordSetting(const std::string& setting);

// The location for a lower-case bare file name: the registered folders'
// index first, then the built-in files; "" when neither has it.
std::string FindAbstractName(const std::string& key);
// How many names the index holds.
size_t AbstractPathCount();
// For messages: 'the data folder searched is "/x/data"', or that none is.
std::string DescribeAbstractPathFolders();

} // namespace vantor
