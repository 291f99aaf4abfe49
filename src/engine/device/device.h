// Device services: the system language, opening URLs, the clipboard and the Android activity.
#pragma once

#include <memory>
#include <string>

#include "engine/device/android_activity.h"
#include "engine/device/clipboard.h"
#include "engine/device/cursor.h"
#include "engine/device/system_language.h"
#include "engine/device/url_opener.h"

namespace eng {

class Device {
  public:
    /// The device's language, set by the platform; English until then.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    /// Hands the URL to the current opener. An empty URL is logged and ignored.
    static bool OpenURL(const std::string& url);
    /// Replaces the opener; null restores a fresh recording opener.
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    static UrlOpener& urlOpener();
    /// The current opener when it is the recording one (the default), else null.
    static RecordingUrlOpener* recordingUrlOpener();

    /// Puts text on the current clipboard; false when it cannot be written.
    static bool SetClipboardText(const std::string& text);
    /// The current clipboard's text (empty when it holds none or cannot be read).
    static std::string ClipboardText();
    /// Replaces the clipboard; null restores a fresh recording clipboard.
    static void SetClipboard(std::shared_ptr<Clipboard> clipboard);
    static Clipboard& clipboard();
    /// The current clipboard when it is the recording one (the default), else null.
    static RecordingClipboard* recordingClipboard();

    /// The running Android activity; null off Android (and by default).
    static const std::shared_ptr<AndroidActivity>& activity();
    static void SetActivity(std::shared_ptr<AndroidActivity> activity);

    /// English, a fresh recording opener and clipboard, no activity; also resets `Application` and
    /// shows the system pointer again (`Cursor`).
    static void Reset();
};

}  // namespace eng
