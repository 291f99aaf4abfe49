// One run of the game on the headless runner: the engine set up from the command line, the
// game's scenes registered and booted, and the automation protocol over it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/lib/options.h"
#include "automation/script_runner.h"
#include "engine/headless_runner.h"
#include "engine/platform.h"

namespace app {

/// Frames of exactly 1/60 s of real time, in every mode.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

/// Everything that does not depend on the mode: log switch, seed, asset roots, the data folder.
/// Returns false (after telling `err`) when the game cannot start. `seed` receives the seed used.
bool SetUpEngine(const Options& options, const std::string& executablePath, std::ostream& err,
                 uint64_t& seed);

/// Where a session's frames go.
enum class Presentation {
    Headless,   // nothing is drawn
    Offscreen,  // drawn offscreen when a screenshot is asked for (needs the SDL backend)
    Window,     // a desktop window (needs the SDL backend)
};

class GameSession {
  public:
    /// Makes a fresh engine, sets it up and boots the game's first scene, as a launch does.
    GameSession(const Options& options, const std::string& executablePath, std::ostream& err,
                Presentation presentation = Presentation::Headless);
    /// Saves and closes the preference store.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// False when the engine could not be set up (the reason went to `err`).
    bool ok() const { return ok_; }
    uint64_t seed() const { return seed_; }
    eng::HeadlessRunner& runner() { return runner_; }
    automation::ScriptRunner& script() { return *script_; }

    /// The SDL platform of a window or offscreen session, or null.
    eng::Platform* platform() const { return platform_.get(); }

  private:
    eng::HeadlessRunner runner_;
    std::unique_ptr<eng::Platform> platform_;
    std::unique_ptr<automation::ScriptRunner> script_;
    uint64_t seed_ = 0;
    bool ok_ = false;
};

/// The autoplay bot over a headless session: plays the levels of `options` and prints one line
/// per level and a summary. Without a data folder it plays a fresh install in a throw-away one,
/// so the player's own save is left alone. Returns the process exit code.
int RunAutoplay(const Options& options, const std::string& executablePath, std::ostream& out,
                std::ostream& err);

}  // namespace app
