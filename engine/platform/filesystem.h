#pragma once
// The file system as the engine sees it: "\" and "/" are both separators and
// names are found without regard to ASCII letter case, as on the platform the
// engine's data was first authored on.

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

enum { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };

// 0 missing (or a dangling link, or neither file nor folder), 1 file, 2 folder.
int FileType(const std::string& path);
// Lexical normalisation against the working directory; always starts with "/".
std::string AbsolutePath(const std::string& path);
// The real on-disk spelling of `path`; the part that cannot be found is kept
// as given, so the result can also name a file about to be created.
std::string ResolveCase(const std::string& path);
std::string StripSlash(const std::string& path);
std::string ExtractDir(const std::string& path);
std::string StripDir(const std::string& path);
std::string ExtractExt(const std::string& path);
std::string StripExt(const std::string& path);
std::string LowerAscii(std::string text);
std::string CurrentDir();
bool ChangeDir(const std::string& path);
std::vector<std::string> ReadDir(const std::string& path, bool* ok = nullptr);
std::string ExecutablePath();
std::string ExecutableDir();

// Device and inode of what `path` names (links followed); false if missing.
bool FileIdentity(const std::string& path, uint64_t* device, uint64_t* inode);
// Every "\" turned into "/".
std::string ForwardSlashes(std::string path);

} // namespace vantor
