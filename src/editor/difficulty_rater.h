// How hard a level plays, measured live while it is drawn: the solver deals the level again and
// again (the level tools' measure: each deal played once without helpers and once with a new
// player's helpers) off the frame, and the screen reads the win rates so far.
//
// On the desktop the deals run on a worker thread; in the browser (no threads) Step() plays a
// few per frame. Rate() restarts the measure for a changed level; a measure in progress for the
// old one is dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/level_file.h"

namespace editor {

/// The words for a win rate, in the bands of the shipped curve (docs/levels/difficulty.csv):
/// Easy at 85 % or more without helpers (the first levels and the curve's start), Fair from 60 %
/// (levels 31 … 199), Hard from 40 % (the band from level 200 on), Very hard below 40 % or
/// under 90 % with the helpers (no shipped level is).
enum class Difficulty { Easy, Fair, Hard, VeryHard };
Difficulty DifficultyFor(double winNoHelpers, double winWithHelpers);
/// "Easy", "Fair", "Hard", "Very hard".
const char* DifficultyWord(Difficulty difficulty);

/// The deals a full measure plays, as the level tools measure.
inline constexpr int kRatingDeals = 200;
/// The time Step() may take on the frame without a worker thread: a deal of the largest shipped
/// level (300 cells) takes about 2 ms on the desktop (bench/solver/editor_bench.cpp), so a 60 Hz
/// frame keeps most of its 16.7 ms; small levels get several deals a frame.
inline constexpr double kStepSeconds = 0.004;
/// The level number the solver is told: past the helpers' unlocks and the first level's extra
/// triple, so a new player's helpers are all there.
inline constexpr int kRatedAsLevel = 4;
/// The measure's first seed (every rate of the same level is the same).
inline constexpr uint64_t kRatingSeed = 1;

/// A measure so far.
struct Rating {
    /// The level's Revision() as given to Rate() (0 before any).
    uint64_t revision = 0;
    int dealsDone = 0;
    int dealsWanted = 0;
    /// Wins over dealsDone (0 while none).
    double winNoHelpers = 0, winWithHelpers = 0;
    /// Set when the level cannot be dealt (its tile count is not a multiple of three, or it has
    /// no tiles): no deals are played.
    std::string error;
    bool Done() const { return !error.empty() || (dealsWanted > 0 && dealsDone >= dealsWanted); }
    /// The words for the rates so far (meaningful once some deals are done).
    Difficulty difficulty() const { return DifficultyFor(winNoHelpers, winWithHelpers); }
};

class DifficultyRater {
  public:
    /// Worker: a thread of its own (the desktop default); Inline: Step() plays the deals (the
    /// only mode under Emscripten, where Worker falls back to it).
    enum class Mode { Worker, Inline };
    explicit DifficultyRater(int deals = kRatingDeals, Mode mode = Mode::Worker,
                             uint64_t seed = kRatingSeed);
    /// Stops the worker (it finishes the deal it is playing).
    ~DifficultyRater();
    DifficultyRater(const DifficultyRater&) = delete;
    DifficultyRater& operator=(const DifficultyRater&) = delete;

    /// Starts measuring `level` (its editor revision is carried into the rating), dropping any
    /// measure in progress.
    void Rate(const LevelFile& level, uint64_t revision = 0);
    /// Inline: plays deals of the measure within kStepSeconds (at least one while any is left;
    /// another only when one as long as the last still fits). Worker: nothing (the thread plays).
    /// Call it once a frame.
    void Step();
    /// Inline: plays up to `deals` deals. Worker: nothing.
    void Step(int deals);
    /// The measure so far (a copy; safe from the main thread at any time).
    Rating Current() const;
    /// Blocks until the current measure is done (tests, the command line); Inline plays it here.
    Rating Wait();
    Mode mode() const { return mode_; }

  private:
    struct Job;
    void WorkerLoop();
    /// Plays one deal of `job`, if it is still the current one; false when there is nothing to do.
    bool PlayOne();

    Mode mode_;
    int deals_;
    uint64_t seed_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, doneSignal_;
    Rating rating_;
    uint64_t generation_ = 0;
    std::shared_ptr<Job> job_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace editor
