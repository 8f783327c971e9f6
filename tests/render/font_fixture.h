#pragma once
// Font tests: the embedded default font's files and a plain reading of a
// font description, independent of the engine's key search.

#include "platform/embedded_files.h"

#include <map>
#include <sstream>
#include <string>

namespace vantor::test {

// The bytes registered under an embedded name ("" when absent).
inline std::string EmbeddedBytes(const std::string& name) {
    const TEmbeddedFile* file = FindEmbeddedFile(name);
    if (!file) return "";
    return std::string(static_cast<const char*>(file->data), file->length);
}

// Every "key=value" line by its exact key.
inline std::map<std::string, std::string> IniKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// The pen advance of one character as the description gives it.
inline int IniAdvance(const std::map<std::string, std::string>& keys, unsigned char code) {
    if (code == ' ') return std::stoi(keys.at("SpaceWidth"));
    const std::string n = std::to_string(code - 32);
    return std::stoi(keys.at(n + "A")) + std::stoi(keys.at(n + "C"));
}

} // namespace vantor::test
