// Device state, process lifetime (cleared by Device::Reset).
#include "engine/device/device.h"

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/cursor.h"

namespace eng {
namespace {

// Holds the language, URL opener, clipboard and Android activity in one shared state that the
// Device methods read and replace. The opener and clipboard are never null: they start as
// recording versions, and their setters swap null for a fresh one, so the accessors dereference
// them unchecked. The activity may be null, so callers must test it.
struct DeviceState {
    SystemLanguage language = SystemLanguage::English;
    std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<Clipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<AndroidActivity> activity;
};
DeviceState& State() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static DeviceState s;
    return s;
}

}  // namespace

SystemLanguage Device::systemLanguage() {
    return State().language;
}
void Device::SetSystemLanguage(SystemLanguage language) {
    State().language = language;
}

bool Device::OpenURL(const std::string& url) {
    if (url.empty()) {
        Debug::LogWarning("OpenURL: empty URL ignored");
        return false;
    }
    return State().opener->Open(url);
}

void Device::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    State().opener = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}
UrlOpener& Device::urlOpener() {
    return *State().opener;
}
RecordingUrlOpener* Device::recordingUrlOpener() {
    // The cast gives null once another kind of opener is installed.
    return dynamic_cast<RecordingUrlOpener*>(State().opener.get());
}

bool Device::SetClipboardText(const std::string& text) {
    return State().clipboard->SetText(text);
}
std::string Device::ClipboardText() {
    return State().clipboard->Text();
}
void Device::SetClipboard(std::shared_ptr<Clipboard> clipboard) {
    State().clipboard = clipboard ? std::move(clipboard) : std::make_shared<RecordingClipboard>();
}
Clipboard& Device::clipboard() {
    return *State().clipboard;
}
RecordingClipboard* Device::recordingClipboard() {
    return dynamic_cast<RecordingClipboard*>(State().clipboard.get());
}

const std::shared_ptr<AndroidActivity>& Device::activity() {
    return State().activity;
}
void Device::SetActivity(std::shared_ptr<AndroidActivity> activity) {
    State().activity = std::move(activity);
}

void Device::Reset() {
    // Drops this state's shares in the old services, so references obtained earlier from
    // urlOpener() or clipboard() may dangle and must be fetched again.
    State() = DeviceState{};
    Application::Reset();
    Cursor::Reset();
}

}  // namespace eng
