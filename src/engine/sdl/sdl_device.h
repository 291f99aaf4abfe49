// Device services on the desktop through SDL: the system language and opening URLs.
#pragma once

#include <string>

#include "engine/device/system_language.h"
#include "engine/device/url_opener.h"

namespace eng {

/// The first preferred locale SDL reports that names a known language, else the POSIX
/// environment (LC_ALL, LC_MESSAGES, LANG); Unknown when neither does.
SystemLanguage DetectSystemLanguage();

/// Opens http, https and mailto URLs with SDL_OpenURL (the desktop's browser or mail program,
/// no shell); anything else is refused with a log line.
class SdlUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
};

}  // namespace eng
