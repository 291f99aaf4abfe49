// The window runner: fixed engine frames of 1/60 s fed from real time, one drawn frame per
// loop, a timed screenshot mode, frame statistics, and the automation protocol's screenshot
// hook. Only in builds with the SDL backend.
#pragma once

#ifdef FRUITSTACK_HAVE_SDL

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/runtime.h"
#include "engine/sdl/sdl_platform.h"

namespace app {

/// Real time in, whole fixed steps out. A stall (a window drag, a breakpoint) gives at most
/// `maxSteps` catch-up steps; the rest of the backlog is dropped, so the game slows down for a
/// moment instead of racing through seconds of play.
class FixedStepClock {
  public:
    /// `stepSeconds`: one engine frame, seconds.
    explicit FixedStepClock(double stepSeconds = 1.0 / 60.0, int maxSteps = 4);
    /// Adds real seconds; returns how many steps to run now (0..maxSteps).
    int Advance(double realSeconds);
    /// Real seconds waiting for the next step (0 ≤ pending < step after `Advance`).
    double pending() const { return pending_; }
    double stepSeconds() const { return step_; }

  private:
    double step_;
    int maxSteps_;
    double pending_ = 0;
};

struct WindowLoopOptions {
    /// One engine frame, seconds.
    double stepSeconds = 1.0 / 60.0;
    /// Steps run at most per loop to catch up with real time.
    int maxCatchUpSteps = 4;
    /// With a path: run `screenshotAfterSeconds` of game time in fixed steps (as fast as the
    /// machine goes, no real-time pacing), write the frame as PNG and return 0 (1 when it cannot
    /// be written).
    std::string screenshotPath;
    double screenshotAfterSeconds = 0;
    /// Print frame statistics to `out` at the end: median and 95th percentile of a loop's work
    /// (steps, drawing, presenting), and the time from launch to the first presented frame.
    bool frameStats = false;
    /// End after this much game time (seconds of fixed steps); negative: until quit.
    double runSeconds = -1;
    /// What "launch" means for the statistics.
    std::chrono::steady_clock::time_point launchTime = eng::SdlPlatform::ProcessStartTime();
};

/// What `RunWindowLoop` measured (milliseconds).
struct FrameStats {
    int frames = 0;  // loops that drew a frame
    double medianFrameMs = 0, p95FrameMs = 0;
    double medianStepMs = 0, medianDrawMs = 0, medianPresentMs = 0;
    double firstFrameMs = -1;  // launch to the first presented frame; −1 when none was
};

/// Runs the game in the platform's window until it is closed (or `Application::Quit`). The
/// runtime must be booted. Returns the process exit code. `stats`, when given, receives the
/// measurements.
int RunWindowLoop(eng::Runtime& runtime, eng::SdlPlatform& platform,
                  const WindowLoopOptions& options, std::ostream& out, std::ostream& err,
                  FrameStats* stats = nullptr);

/// The automation protocol's `screenshot` command: writes the current frame as PNG through the
/// platform; returns an error text, empty on success.
std::function<std::string(const std::string& path)> ScreenshotHook(eng::SdlPlatform& platform);

}  // namespace app

#endif  // FRUITSTACK_HAVE_SDL
