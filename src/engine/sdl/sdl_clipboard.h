// The desktop's clipboard through SDL (the video subsystem must be up).
#pragma once

#include <string>

#include "engine/device/clipboard.h"

namespace eng {

class SdlClipboard : public Clipboard {
  public:
    /// SDL_SetClipboardText; false (logged) when SDL refuses it.
    bool SetText(const std::string& text) override;
    /// SDL_GetClipboardText; empty when the clipboard holds no text.
    std::string Text() override;
};

}  // namespace eng
