// System language from SDL's preferred locales and URL opening through SDL_OpenURL.
#include "engine/sdl/sdl_device.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

// Finds the user's language by walking SDL's locale list in order of preference and falling back
// to the environment, and opens URLs only after their scheme passes a check.
SystemLanguage DetectSystemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        SystemLanguage found = SystemLanguage::Unknown;
        // The list ends with an entry whose language is null.
        for (const SDL_Locale* l = locales; l->language && found == SystemLanguage::Unknown; ++l) {
            std::string tag = l->language;
            // Country is optional: "pt" with "BR" becomes "pt_BR", while "pt" alone stays as it
            // is.
            if (l->country) tag += std::string("_") + l->country;
            found = ParseLocaleLanguage(tag);
        }
        SDL_free(locales);
        if (found != SystemLanguage::Unknown) return found;
    }
    return LanguageFromEnvironment();
}

bool SdlUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("OpenURL: refused '" + url + "' (only http, https and mailto open)");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning("OpenURL: cannot open '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
