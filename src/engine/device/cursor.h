// The system pointer's visibility: game code asks, a platform backend reads and applies it
// (the window backend shows or hides the desktop mouse cursor; headless has none to hide).
#pragma once

namespace eng {

class Cursor {
  public:
    /// Asks the platform to show (true) or hide (false) the system pointer.
    static void SetVisible(bool visible);
    /// What was last asked for; true until someone hides it.
    static bool visible();
    /// Visible again (a fresh runtime).
    static void Reset();
};

}  // namespace eng
