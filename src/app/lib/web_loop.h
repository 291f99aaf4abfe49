// The browser's frame loop: the page calls the game once per animation frame, so the loop
// hands each frame back instead of running until the end. Only in builds for the browser.
#pragma once

#ifdef __EMSCRIPTEN__

#include <iosfwd>

#include "app/lib/options.h"

namespace app {

/// Where the page keeps the saves: a folder that the page's start-up script backs with
/// IndexedDB (filled from it before `main`, copied back to it after every save).
inline constexpr const char* kWebSaveFolder = "/saves";

/// Starts the game in the page's canvas and hands its frames to the browser. Returns at once
/// (the game lives on past `main`): 0 when it started, 1 when it could not (told to `err`).
int StartWebLoop(const Options& options, std::ostream& err);

}  // namespace app

#endif  // __EMSCRIPTEN__
