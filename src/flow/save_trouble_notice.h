// Telling the player once per run that progress cannot be saved: the preference store's first
// trouble (no file this run, a full disk, an I/O error, a lock that does not let go) shows the
// rising toast, at once when a toast layer is on screen and else in the next scene that has one.
// The values stay in memory and are written as soon as the store can take them.
#pragma once

class SaveTroubleNotice {
  public:
    static constexpr const char* kText = "Progress cannot be saved!";

    /// Listens to the preference store (replacing any listener).
    static void Install();
    /// Whether the notice has been given this run.
    static bool Told();
    /// Forgets the notice given and stops listening (every test starts a fresh engine).
    static void ResetForTests();
};
