#pragma once
// How script names become files: protocols, the ".lua" and ".luac" search,
// and the sources a script may be run from.

#include <string>

namespace vantor {

// The text after the first "::", or the path itself.
std::string StripScriptProtocol(const std::string& path);
// Lower case of the text before the first "::", or "".
std::string ExtractScriptProtocol(const std::string& path);
// The location of name + ".lua", else of name + ".luac" (any extension of
// name replaced, any letter case, behind any protocol); "" when neither opens.
std::string DetermineScriptPath(const std::string& name);
// Plain files and the engine's own archives only: code is never run from a
// protocol that could fetch it from elsewhere.
bool ScriptSourceAllowed(const std::string& path);
// The whole file, when its source is allowed and it can be read.
bool ReadScriptFile(const std::string& path, std::string* bytes);

} // namespace vantor
