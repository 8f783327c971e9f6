#pragma once
// The demo's start-up: display, data folder and package resolution.

#include <string>

namespace tamblor {

class TApp {
  public:
    // A folder name, or "zip::" + its package + "\\" when only the package
    // "<folder>.pak" exists (its password then registered).
    static std::string AbstractZipDir(const std::string& dir);
    // A file name, or the same name inside "<its folder>.pak"; when neither
    // exists, a name showing both places tried.
    static std::string AbstractZipFile(const std::string& path);
    static int CreateMainWorld();
    static int CreateSkyBox();
    // Start-up steps from the log switch to the loading screen.
    static int Initialize();
    // Makes ../data (from the executable's folder) the working directory and
    // indexes it.
    static int SetDirectories();
    static int DrawLoadingScreen();
};

// Registers a package's password; tests put a recorder in its place.
using TPasswordSetter = int (*)(const std::string& package, const std::string& password);
// Installs setter and returns the previous one.
TPasswordSetter SetPackagePasswordSetter(TPasswordSetter setter);

} // namespace tamblor
