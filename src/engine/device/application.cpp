// Application state, process lifetime (cleared by Application::Reset).
#include "engine/device/application.h"

#include <cstdlib>
#include <optional>

namespace eng {
namespace {

// Application facts live in one static object, created on first use and shared by all the
// accessors; Reset replaces it whole, so a new field needs only a default value here to be
// covered.
struct AppState {
    RuntimePlatform platform = RuntimePlatform::Headless;
    bool quit = false;
    std::optional<std::string> dataPath;
};
AppState& State() {
    static AppState s;
    return s;
}

std::string DefaultDataPath() {
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/fruitstack.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/fruitstack";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fruitstack";
    return "./fruitstack-data";
}

}  // namespace

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Headless:
            return "Headless";
        case RuntimePlatform::Desktop:
            return "Desktop";
        case RuntimePlatform::Android:
            return "Android";
    }
    return "Headless";
}

void Application::Quit() {
    State().quit = true;
}
bool Application::quitRequested() {
    return State().quit;
}

const std::string& Application::persistentDataPath() {
    AppState& s = State();
    // The default is worked out on the first read and kept, so later changes to the environment
    // have no effect until Reset. A path set beforehand skips this step.
    if (!s.dataPath) s.dataPath = DefaultDataPath();
    return *s.dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
}

void Application::Reset() {
    State() = AppState{};
}

}  // namespace eng
