// The browser's clipboard for the page build: the asynchronous clipboard where the browser
// allows it, with the older copy command as the fallback, and a paste box to read from it (a
// page cannot read the clipboard at once).
#pragma once

#ifdef __EMSCRIPTEN__

#include <string>

#include "engine/device/clipboard.h"

namespace app {

class WebClipboard : public eng::Clipboard {
  public:
    /// navigator.clipboard.writeText (the copy command when it is missing or refused); the
    /// page keeps the text too, as the paste box's suggestion.
    bool SetText(const std::string& text) override;
    /// The text the player pastes into the browser's paste box (the last copied text
    /// suggested); empty when the box is cancelled.
    std::string Text() override;
};

}  // namespace app

#endif
