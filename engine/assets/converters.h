#pragma once
// FBX and COLLADA files become GMF through the outside converters
// "fbx2gmf" and "dae2fbx", started by absolute path from the engine's tools
// folder with an argument vector, never through a shell or the search path.

#include <cstdint>
#include <string>

namespace vantor {

// The tools folder: the folder set here, else the environment variable
// VANTOR_TOOLS_DIR, else the executable's folder. An empty folder resets.
void SetConverterFolder(const std::string& folder);
std::string ConverterFolder();

// 1 when a usable GMF file beside path exists afterwards, else 0. A GMF
// newer than its source is kept; an old GMF survives a failed conversion.
int ConvertFBXToGMF(const std::string& path);
int ConvertDAEToGMF(const std::string& path);

// Modification time in nanoseconds since the epoch; 0 for a missing file.
std::int64_t FileModificationTime(const std::string& path);

} // namespace vantor
