// The desktop's clipboard through SDL.
#include "engine/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

// Moves text between the program and SDL's clipboard, keeping no copy; a refused write becomes
// false.
bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Debug::LogWarning(std::string("Clipboard: cannot copy: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::Text() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands its buffer to the caller, so it is freed once copied; null is accepted.
    SDL_free(text);
    return out;
}

}  // namespace eng
