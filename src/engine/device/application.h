// Application facts: which platform the game runs on, the quit request and the folder for data
// that must outlive the process.
#pragma once

#include <string>

namespace eng {

enum class RuntimePlatform { Headless, Desktop, Android };

class Application {
  public:
    /// Set by the platform at start-up; Headless until then.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    /// "Headless", "Desktop" or "Android".
    static const char* PlatformName(RuntimePlatform platform);

    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    /// Folder for saved data. Defaults to $XDG_DATA_HOME/fruitstack, else
    /// $HOME/.local/share/fruitstack, else ./fruitstack-data; `--data-dir` replaces it.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// Back to Headless, no quit request and the default data folder.
    static void Reset();
};

}  // namespace eng
