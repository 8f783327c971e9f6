#include "runtime/zip_passwords.h"

#include <map>

#include "platform/filesystem.h"

namespace vantor {

namespace {

std::map<std::string, std::string>& Passwords() {
    static std::map<std::string, std::string> passwords;
    return passwords;
}

} // namespace

std::string ZipPasswordKey(const std::string& package) {
    std::string key;
    for (char c : LowerAscii(AbsolutePath(package))) {
        if (c == '/') {
            key += "\\\\";
        } else {
            key += c;
        }
    }
    return key;
}

void StoreZipPassword(const std::string& package, const std::string& password) {
    Passwords()[ZipPasswordKey(package)] = password;
}

std::string FindZipPassword(const std::string& package) {
    const auto it = Passwords().find(ZipPasswordKey(package));
    return it == Passwords().end() ? "" : it->second;
}

} // namespace vantor
