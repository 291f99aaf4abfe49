// The window runner's loop, its timed screenshot mode and its frame statistics.
#include "app/lib/window_loop.h"

#ifdef FRUITSTACK_HAVE_SDL

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <thread>
#include <vector>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the engine in fixed steps against real time and draws at most once per pass.
// `FixedStepClock` turns elapsed seconds into a number of whole steps and carries the remainder
// over to the next call. `RunWindowLoop` either steps straight to a screenshot and returns, or
// loops until quit or a step limit, sleeping briefly when no step is due. The times of each drawn
// pass are collected on request and reduced to medians and a 95th percentile at the end.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes its own copy because it sorts, which leaves the caller's samples in order. It picks the
// nearest sample without interpolating: of four values, p = 0.5 gives index 1.5, rounded to 2, the
// upper of the middle two.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::lround(p * double(v.size() - 1)));
    return v[std::min(i, v.size() - 1)];
}

// The number of fixed steps that make up `seconds` (a hair under a whole step counts as one,
// so 0.5 s at 60 fps is exactly 30 steps despite rounding).
int StepsFor(double seconds, double step) {
    // Rounds up, so 0.51 s at 1/60 s is 30.6 and gives 31 steps.
    return seconds > 0 ? int(std::ceil(seconds / step - 1e-6)) : 0;
}

}  // namespace

// A step of zero or less would break the division in `Advance`, and a cap below 1 would let no
// step through, so both are replaced by usable values.
FixedStepClock::FixedStepClock(double stepSeconds, int maxSteps)
    : step_(stepSeconds > 0 ? stepSeconds : 1.0 / 60.0), maxSteps_(std::max(1, maxSteps)) {}

int FixedStepClock::Advance(double realSeconds) {
    // Zero, negative, infinite and NaN times add nothing, so a bad reading cannot spoil the stored
    // remainder.
    if (realSeconds > 0 && std::isfinite(realSeconds)) pending_ += realSeconds;
    // The small addition counts a sum that rounding left just under a whole step as that step.
    int steps = int(std::floor(pending_ / step_ + 1e-9));
    // With the default cap of 4, a stall of 0.1 s holds six steps of 1/60 s: four are returned and
    // the other two are forgotten.
    if (steps > maxSteps_) {
        steps = maxSteps_;
        pending_ = 0;  // the backlog beyond the cap is dropped
        return steps;
    }
    // The tolerance above can grant a step slightly early, which would leave a tiny negative
    // remainder; it is clamped to zero.
    pending_ = std::max(0.0, pending_ - double(steps) * step_);
    return steps;
}

int RunWindowLoop(eng::Runtime& runtime, eng::SdlPlatform& platform,
                  const WindowLoopOptions& options, std::ostream& out, std::ostream& err,
                  FrameStats* statsOut) {
    const double step = options.stepSeconds > 0 ? options.stepSeconds : 1.0 / 60.0;
    runtime.SetPlatform(&platform);
    platform.SetPresentInRender(false);  // this loop draws once per pass itself

    if (!options.screenshotPath.empty()) {
        int steps = StepsFor(options.screenshotAfterSeconds, step);
        // A quit request ends the stepping early, but the screenshot is still attempted.
        for (int i = 0; i < steps && !platform.QuitRequested(); ++i) runtime.Step(step);
        if (!platform.WriteScreenshot(options.screenshotPath)) {
            err << "fruitstack: cannot write the screenshot '" << options.screenshotPath << "'\n";
            return 1;
        }
        // This mode returns before the statistics, so `statsOut` is left untouched.
        return 0;
    }

    FixedStepClock clock(step, options.maxCatchUpSteps);
    int stepsToRun = 1;  // the first frame at once, before any time has passed
    int stepsRun = 0;
    // A `runSeconds` of 0 gives a limit of 0 and the loop never starts; -1 stands for no limit.
    const int stepLimit = options.runSeconds >= 0 ? StepsFor(options.runSeconds, step) : -1;
    std::vector<double> frameMs, stepMs, drawMs, presentMs;
    Clock::time_point last = Clock::now();
    // The limit is tested between passes, so a batch of catch-up steps that began below it runs to
    // its end.
    while (!platform.QuitRequested() && (stepLimit < 0 || stepsRun < stepLimit)) {
        Clock::time_point now = Clock::now();
        stepsToRun += clock.Advance(std::chrono::duration<double>(now - last).count());
        last = now;
        if (stepsToRun == 0) {
            // Ahead of real time (no vsync, or a fast display): wait for the next step.
            double wait = std::min(step - clock.pending(), 0.002);
            // The sleep is at most 2 ms even when the next step is further off, so the quit
            // request and the clock are looked at again soon.
            std::this_thread::sleep_for(std::chrono::duration<double>(std::max(wait, 0.0)));
            continue;
        }
        Clock::time_point t0 = Clock::now();
        for (; stepsToRun > 0; --stepsToRun) {
            runtime.Step(step);
            ++stepsRun;
        }
        Clock::time_point t1 = Clock::now();
        // One picture per pass, however many steps ran: after four catch-up steps only the last
        // state is drawn.
        platform.DrawAndPresent();
        Clock::time_point t2 = Clock::now();
        // Without a request for statistics the sample lists stay empty and do not grow over a long
        // session.
        if (options.frameStats || statsOut) {
            // Measured from the first step to the end of presenting, so time spent waiting for a
            // step is not included.
            frameMs.push_back(Ms(t2 - t0));
            stepMs.push_back(Ms(t1 - t0));
            drawMs.push_back(platform.lastTiming().drawSeconds * 1000.0);
            presentMs.push_back(platform.lastTiming().presentSeconds * 1000.0);
        }
    }

    FrameStats stats;
    stats.frames = int(frameMs.size());
    stats.medianFrameMs = Percentile(frameMs, 0.5);
    stats.p95FrameMs = Percentile(frameMs, 0.95);
    stats.medianStepMs = Percentile(stepMs, 0.5);
    stats.medianDrawMs = Percentile(drawMs, 0.5);
    stats.medianPresentMs = Percentile(presentMs, 0.5);
    // When nothing was presented, the field keeps its -1.
    if (auto first = platform.firstPresentTime())
        stats.firstFrameMs = Ms(*first - options.launchTime);
    if (options.frameStats) {
        out << std::fixed << std::setprecision(2) << "frame-stats: " << stats.frames
            << " frames, median " << stats.medianFrameMs << " ms (p95 " << stats.p95FrameMs
            << " ms; steps " << stats.medianStepMs << ", draw " << stats.medianDrawMs
            << ", present " << stats.medianPresentMs << "), first frame " << stats.firstFrameMs
            << " ms after launch\n";
    }
    if (statsOut) *statsOut = stats;
    return 0;
}

// The returned function holds a reference to `platform`, which must therefore outlive it.
std::function<std::string(const std::string& path)> ScreenshotHook(eng::SdlPlatform& platform) {
    return [&platform](const std::string& path) -> std::string {
        if (platform.WriteScreenshot(path)) return {};
        return "cannot write the screenshot '" + path + "'";
    };
}

}  // namespace app

#endif  // FRUITSTACK_HAVE_SDL
