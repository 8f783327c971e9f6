/*
 * Resolves data paths to either loose files or entries inside password-protected .pak packages. A
 * real file or folder wins; otherwise the package next to it is used, with its password set first.
 */
#include "app.h"
#include "globals.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

namespace {

TPasswordSetter& PasswordSetter() {
    // Defaults to the zip stream's setter; SetPackagePasswordSetter swaps it and returns the old
    // one for restoring.
    static TPasswordSetter setter = &SetZipStreamPassword;
    return setter;
}

// Entries inside a package are named after two backslashes.
const std::string kPackageSeparator = "\\\\";

void UsePakPassword(const std::string& pak) {
    PasswordSetter()(pak, PakPassword());
    // Named in the message a wrong password gives.
    SetZipPasswordSetting("the environment variable TAMBLOR_PAK_PASSWORD");
}

} // namespace

TPasswordSetter SetPackagePasswordSetter(TPasswordSetter setter) {
    TPasswordSetter previous = PasswordSetter();
    PasswordSetter() = setter;
    return previous;
}

std::string TApp::AbstractZipDir(const std::string& dir) {
    std::string stripped = StripSlash(dir);
    // A loose folder is returned unchanged, keeping its trailing slash.
    if (FileType(stripped) == FILETYPE_DIR) return dir;
    std::string pak = stripped + ".pak";
    if (FileType(pak) == FILETYPE_FILE) UsePakPassword(pak);
    return "zip::" + pak + kPackageSeparator;
}

std::string TApp::AbstractZipFile(const std::string& path) {
    if (FileType(path) == FILETYPE_FILE) return path;
    std::string pak = StripSlash(ExtractDir(path)) + ".pak";
    if (FileType(pak) == FILETYPE_FILE) {
        UsePakPassword(pak);
        return "zip::" + pak + kPackageSeparator + StripDir(path);
    }
    // Neither exists: the result names both candidates and is not a usable stream name.
    return path + " <=> " + pak;
}

} // namespace tamblor
