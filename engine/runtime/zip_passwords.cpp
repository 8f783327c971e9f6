#include "runtime/zip_passwords.h"

#include <map>

#include "platform/filesystem.h"
#include "runtime/abstract_path.h"

namespace vantor {

namespace {

std::map<std::string, std::string>& Passwords() {
    static std::map<std::string, std::string> passwords;
    return passwords;
}

std::string& PasswordSetting() {
    static std::string setting = "SetZipStreamPassword";
    return setting;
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

void SetZipPasswordSetting(const std::string& setting) {
    PasswordSetting() = setting;
}

std::string ZipPasswordHint(const std::string& package, bool refused) {
    // Names the package and where its password comes from, never the password.
    const std::string name = "Package \"" + ResolveCase(AbsolutePath(package)) + "\"";
    const std::string setting = "(" + PasswordSetting() + ")";
    if (FindZipPassword(package).empty())
        return name + " is encrypted and no password is set for it " + setting + ".";
    if (refused) return name + " could not be decrypted: its password " + setting + " is wrong.";
    // A wrong password passes libzip's check one time in 256 and then
    // fails in the data, like damage does.
    return name + " is damaged, or its password " + setting + " is wrong.";
}

} // namespace vantor
