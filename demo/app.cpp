#include "app.h"
#include "globals.h"

#include "vantor.h"

using namespace vantor;

namespace tamblor {

int TApp::Initialize() {
    LogEnabled = LogMode;
    SetAppTitle(AppName + " - " + AppSubtitle + " " + AppVersion);
    // Nothing of the demo works without its display: stop the way every
    // engine error does.
    if (!Graphics(ScreenWidth, ScreenHeight, 32, 60, 0)) {
        AppLogError("Failed to open a " + std::to_string(ScreenWidth) + "x" +
                        std::to_string(ScreenHeight) + " display.",
                    "Cannot open the display: " + GraphicsError() + ".");
    }
    SetDirectories();
    CreateMainWorld();
    CreateSkyBox();
    SetWorld(MainWorld);
    DrawLoadingScreen();
    return 0;
}

int TApp::SetDirectories() {
    // A failed change leaves the executable's folder to be indexed instead.
    ChangeDir("../data");
    DataDir = CurrentDir();
    RegisterAbstractPath(DataDir);
    return 0;
}

} // namespace tamblor
